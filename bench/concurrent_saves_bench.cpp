// Many sessions saving one year at once, each in a process of its own on one folder of the disk
// (support/disk_folder.hpp), as users of one data directory on a shared drive would: every
// session, round after round, loads the year, puts its own mark (its number and the round) in
// its own transaction and saves. A save that said DATA SAVED and whose mark a later load does
// not find was lost without a question: another session replaced the year without having seen
// it and without being asked. A save that asks (the year changed since it was loaded) is
// answered by leaving it, and the session tries again at its next round.
//
//     build/default/bench/concurrent_saves_bench                   # 20 sessions x 100 rounds
//     build/default/bench/concurrent_saves_bench --benchmark_filter=/5/20
//
// Counters: saved (DATA SAVED), asked (the changed year asked about), refused (a save refused,
// the folder held past the wait), lost (saves lost without a question: the goal is 0).

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "support/disk_folder.hpp"
#include "testkit/dialogue.hpp"
#include "testkit/sample_register.hpp"
#include "testkit/sandbox.hpp"
#include "yearfile/load_year_file.hpp"
#include "yearfile/save_year_file.hpp"

namespace travo {
namespace {

using testkit::DialogueSession;

struct Tally {
  long saved = 0;
  long asked = 0;
  long refused = 0;
  long lost = 0;
  // The round of the session's last save that said DATA SAVED; 0 for none.
  long last = 0;
};

std::string mark_of(int session, long round) {
  return "S" + std::to_string(session) + " " + std::to_string(round);
}

// The session's own transaction, after a load: is the mark of its last save still there? A
// save found lost is counted once.
void look_for_last_save(const Session& session, int own, Tally& tally) {
  if (tally.last == 0) return;
  if (session.transactions.slot(own + 1).firm != mark_of(own, tally.last)) {
    ++tally.lost;
    tally.last = 0;
  }
}

void save_round(DialogueSession& d, int own, long round, Tally& tally) {
  d.session.transactions.slot(own + 1).firm = mark_of(own, round);
  // The year, then nothing: a question asked is left unanswered, which gives the save up.
  d.terminal.type("1989\n");
  try {
    d.run(save_year_file);
  } catch (const Failure&) {
    ++tally.refused;
    return;
  }
  if (testkit::row_text(d.screen(), 5) == "DATA SAVED AS \\1989BS") {
    ++tally.saved;
    tally.last = round;
  } else {
    ++tally.asked;
  }
}

Tally run_session(const std::string& folder, int own, long rounds) {
  DialogueSession d({{"TRAVO_DRIVE_C", folder}}, {.keep_screens = false});
  d.session.data_dir = "C:";
  Tally tally;
  for (long round = 1; round <= rounds; ++round) {
    d.terminal.type("1989\n\n\n\n\n");
    try {
      d.run(load_year_file);
    } catch (const Failure&) {
      ++tally.refused;
      continue;
    }
    look_for_last_save(d.session, own, tally);
    save_round(d, own, round, tally);
  }
  d.terminal.type("1989\n\n\n\n\n");
  d.run(load_year_file);
  look_for_last_save(d.session, own, tally);
  return tally;
}

void BM_concurrent_saves(benchmark::State& state) {
  benchmarks::use_disk_folder();
  const auto sessions = static_cast<int>(state.range(0));
  const long rounds = state.range(1);
  Tally total;
  for (auto _ : state) {
    DialogueSession maker({}, {.keep_screens = false});
    maker.session.data_dir = "C:";
    testkit::fill_register(maker.session, sessions, testkit::figured_transaction);
    maker.terminal.type("1989\n\n");
    maker.run(save_year_file);
    const std::string folder = maker.sandbox.drive('C').string();
    std::vector<std::array<int, 2>> pipes(static_cast<std::size_t>(sessions));
    std::vector<pid_t> children;
    for (int own = 0; own < sessions; ++own) {
      auto& ends = pipes[static_cast<std::size_t>(own)];
      if (::pipe(ends.data()) != 0) state.SkipWithError("no pipe");
      const pid_t child = ::fork();
      if (child == 0) {
        const Tally tally = run_session(folder, own, rounds);
        (void)!::write(ends[1], &tally, sizeof tally);
        ::_exit(0);
      }
      ::close(ends[1]);
      children.push_back(child);
    }
    for (int own = 0; own < sessions; ++own) {
      Tally tally;
      const int from = pipes[static_cast<std::size_t>(own)][0];
      if (::read(from, &tally, sizeof tally) != sizeof tally) state.SkipWithError("a session died");
      ::close(from);
      total.saved += tally.saved;
      total.asked += tally.asked;
      total.refused += tally.refused;
      total.lost += tally.lost;
    }
    for (const pid_t child : children) ::waitpid(child, nullptr, 0);
  }
  state.counters["saved"] = static_cast<double>(total.saved);
  state.counters["asked"] = static_cast<double>(total.asked);
  state.counters["refused"] = static_cast<double>(total.refused);
  state.counters["lost"] = static_cast<double>(total.lost);
}
BENCHMARK(BM_concurrent_saves)
    ->Args({20, 100})
    ->Args({5, 20})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace travo
