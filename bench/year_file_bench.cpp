// Saving and loading a full register of 90 transactions on drive C, dialogue included (the
// answers come from the scripted terminal).

#include <benchmark/benchmark.h>

#include <string>

#include "register/transaction_register.hpp"
#include "session/session.hpp"
#include "support/temporary_session.hpp"
#include "yearfile/load_year_file.hpp"
#include "yearfile/save_year_file.hpp"

namespace travo {
namespace {

using benchmarks::TemporarySession;

void fill_register(Session& session) {
  for (int j = 1; j <= max_transactions; ++j) {
    Transaction& t = session.transactions.slot(j);
    const std::string n = std::to_string(j);
    t.event_no = " " + n;
    t.ref_no = "REF" + n;
    t.firm = "ACME HOLDINGS " + n;
    t.trans_date = "12 MAY 1990";
    t.shares = "1000";
    t.value = "2500.5";
    t.orig_cost = "2000";
    t.orig_date = "1 JAN 1985";
    t.gain_text = " 150.25";
    t.bought_sold = j % 2 == 0 ? "B" : "S";
    t.investor = j % 3 == 0 ? "RP" : (j % 3 == 1 ? "R" : "P");
    t.orig_rpi = "94.6";
    t.indexed_cost_text = " 2439.8";
    t.trans_rpi = "125.1";
    t.index_allowance_text = " .322";
  }
  session.header.transaction_count = max_transactions;
  session.data_dir = "C:";
}

void BM_save_ninety_transactions(benchmark::State& state) {
  TemporarySession run;
  fill_register(run.session);
  for (auto _ : state) {
    run.terminal.type("1990\r\r");
    save_year_file(run.session);
  }
  state.SetItemsProcessed(max_transactions * state.iterations());
}
BENCHMARK(BM_save_ninety_transactions)->Unit(benchmark::kMicrosecond);

void BM_load_ninety_transactions(benchmark::State& state) {
  TemporarySession run;
  fill_register(run.session);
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
