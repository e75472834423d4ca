// Saving and loading a full register of 90 transactions on drive C, dialogue included (the
// answers come from the scripted terminal), in a folder on the disk (support/disk_folder.hpp:
// TRAVO_BENCH_DIR, else the build directory; the context names its file system). The save is
// timed in turn with its floor (support/in_turn.hpp): the same bytes written as carefully as a
// save must write them, in one write.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "register/transaction_register.hpp"
#include "session/session.hpp"
#include "support/disk_folder.hpp"
#include "support/in_turn.hpp"
#include "support/spread.hpp"
#include "testkit/dialogue.hpp"
#include "testkit/sample_register.hpp"
#include "testkit/sandbox.hpp"
#include "yearfile/load_year_file.hpp"
#include "yearfile/save_year_file.hpp"

namespace travo {
namespace {

using testkit::DialogueSession;

// A full register, its year file on drive C.
void hold_full_register(Session& session) {
  testkit::fill_register(session, max_transactions, testkit::figured_transaction);
  session.data_dir = "C:";
}

// The save, dialogue included, and its floor: the bytes the save wrote, put in place of the
// file as a careful writer puts them, in one write (a new file, write, fsync, close, rename
// over the old one, fsync of the folder); in turn.
void BM_save_ninety_transactions(benchmark::State& state) {
  DialogueSession run({}, {.keep_screens = false});
  hold_full_register(run.session);
  run.terminal.type("1990\r\r");
  save_year_file(run.session);
  const std::filesystem::path folder = run.sandbox.drive('C');
  const std::string bytes = testkit::read_bytes(folder / "1990BS");
  const std::string target = (folder / "FLOOR").string();
  const std::string temporary = target + ".NEW";
  const std::vector<benchmarks::Way> ways{
      {"save",
       [&] {
         run.terminal.type("1990\r\r");
         save_year_file(run.session);
       }},
      {"floor",
       [&] {
         const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
         const bool written =
             fd >= 0 &&
             ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
             ::fsync(fd) == 0;
         if (fd >= 0) ::close(fd);
         const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
         const bool in_place = written && std::rename(temporary.c_str(), target.c_str()) == 0 &&
                               dir >= 0 && ::fsync(dir) == 0;
         if (dir >= 0) ::close(dir);
         if (!in_place) state.SkipWithError("the careful write failed");
       }},
  };
  benchmarks::run_in_turn(state, ways, "floor", benchmarks::TimeUnit::microseconds);
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_save_ninety_transactions)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

void BM_load_ninety_transactions(benchmark::State& state) {
  DialogueSession run({}, {.keep_screens = false});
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
BENCHMARK(BM_load_ninety_transactions)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

}  // namespace
}  // namespace travo

int main(int argc, char** argv) {
  travo::benchmarks::use_disk_folder();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
