// Saving and loading a full register of 90 transactions on drive C, dialogue included (the
// answers come from the scripted terminal).

#include <benchmark/benchmark.h>

#include <string>

#include "register/transaction_register.hpp"
#include "session/session.hpp"
#include "support/temporary_session.hpp"
#include "testing/sample_register.hpp"
#include "yearfile/load_year_file.hpp"
#include "yearfile/save_year_file.hpp"

namespace travo {
namespace {

using benchmarks::TemporarySession;

// A full register, its year file on drive C.
void hold_full_register(Session& session) {
  testing::fill_register(session, max_transactions, testing::figured_transaction);
  session.data_dir = "C:";
}

void BM_save_ninety_transactions(benchmark::State& state) {
  TemporarySession run;
  hold_full_register(run.session);
  for (auto _ : state) {
    run.terminal.type("1990\r\r");
    save_year_file(run.session);
  }
  state.SetItemsProcessed(max_transactions * state.iterations());
}
BENCHMARK(BM_save_ninety_transactions)->Unit(benchmark::kMicrosecond);

void BM_load_ninety_transactions(benchmark::State& state) {
  TemporarySession run;
  hold_full_register(run.session);
  run.terminal.type("1990\r\r");
  save_year_file(run.session);
  for (auto _ : state) {
    run.terminal.type("1990\r\r\r\r\r");
    load_year_file(run.session);
  }
  if (run.session.header.transaction_count != max_transactions) {
    state.SkipWithError("the register did not load whole");
  }
  state.SetItemsProcessed(max_transactions * state.iterations());
}
BENCHMARK(BM_load_ninety_transactions)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace travo
