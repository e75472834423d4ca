// Presenting the screen through the curses terminal to a pseudo-terminal of 80 by 25: after one
// typed character, after a clear_screen with a whole new screen (the real menu and the first
// page of the list of a 90-transaction year, in turn), and after a scroll. Only the present is
// timed (manual time); the terminal's other side is read outside it, after every present. The
// CPU column is the whole loop's; cpu_us is the present's own thread CPU time. Each benchmark
// counts the bytes that reach the terminal per present; the whole new screen also gives the
// floor those bytes are measured against (floor_bytes: one byte for each cell whose character
// or colour changes, and eight, the shortest colour sequence, for each change of colour along
// them), and is timed in turn (support/in_turn.hpp) with the floor of its time: the same bytes
// written to the terminal in one write.

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "console/line_editor.hpp"
#include "register/transaction_register.hpp"
#include "session/session.hpp"
#include "shell/start_up.hpp"
#include "support/pseudo_terminal.hpp"
#include "support/in_turn.hpp"
#include "support/spread.hpp"
#include "support/temporary_session.hpp"
#include "terminal/curses_terminal.hpp"
#include "terminal/keys.hpp"
#include "testing/sample_register.hpp"

namespace travo {
namespace {

using benchmarks::PseudoTerminal;
using benchmarks::StandardStreamsOn;
using benchmarks::TemporarySession;

constexpr int shortest_colour_sequence = 8;

// The menu and the first page of the transaction list of a year of 90 transactions, as the
// program draws them.
std::vector<Screen> menu_and_list() {
  TemporarySession run;
  testing::fill_register(run.session, max_transactions, testing::portfolio_transaction);
  run.terminal.keep_screens(true);
  run.terminal.type("R\r");
  try {
    main_menu(run.session);
  } catch (const InputExhausted&) {
  }
  return run.terminal.screens();
}

double thread_cpu_seconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The time of one action, by the clock and as this thread's CPU time.
class Timed {
 public:
  explicit Timed(benchmark::State& state) : state_(state) {}
  template <typename Action>
  void operator()(Action&& action) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = thread_cpu_seconds();
    action();
    cpu_seconds_ += thread_cpu_seconds() - cpu_start;
    state_.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  void report() {
    state_.counters["cpu_us"] =
        cpu_seconds_ * 1e6 / static_cast<double>(std::max<benchmark::IterationCount>(state_.iterations(), 1));
  }

 private:
  benchmark::State& state_;
  double cpu_seconds_ = 0;
};

struct Changes {
  long cells = 0;
  long colour_changes = 0;
  long floor_bytes() const { return cells + colour_changes * shortest_colour_sequence; }
};

Changes changes_between(const Screen& from, const Screen& to) {
  Changes changes;
  int attribute = -1;
  for (int r = 1; r <= screen_rows; ++r) {
    for (int c = 1; c <= screen_columns; ++c) {
      if (from.cell(r, c) == to.cell(r, c)) continue;
      ++changes.cells;
      if (to.cell(r, c).attribute != attribute) {
        attribute = to.cell(r, c).attribute;
        ++changes.colour_changes;
      }
    }
  }
  return changes;
}

// A curses terminal on a fresh pseudo-terminal, with the first screen already shown.
struct CursesOnPty {
  explicit CursesOnPty(const Screen& first) : pty(screen_rows, screen_columns), streams(pty) {
    ::setenv("TERM", "xterm-256color", 1);
    terminal = std::make_unique<CursesTerminal>();
    terminal->present(first);
    pty.take_all();
  }

  PseudoTerminal pty;
  StandardStreamsOn streams;
  // Made once standard input and output are the pseudo-terminal; given back before they are
  // restored.
  std::unique_ptr<CursesTerminal> terminal;
};

void report_bytes(benchmark::State& state, long bytes, long presents) {
  state.counters["bytes_per_present"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(presents));
}

// One character typed at the end of the menu's answer and presented. Every sixty characters the
// answer is cleared with Esc, outside the timing and the count.
void BM_present_one_typed_character(benchmark::State& state) {
  const std::vector<Screen> screens = menu_and_list();
  Screen screen = screens.at(0);
  CursesOnPty run(screen);
  auto editor = std::make_unique<LineEditor>(screen, (*run.terminal));
  Timed timed(state);
  long bytes = 0;
  long presents = 0;
  for (auto _ : state) {
    editor->take(Key::character(static_cast<unsigned char>('A' + presents % 26)));
    timed([&] { (*run.terminal).present(screen); });
    bytes += run.pty.take_waiting();
    if (++presents % 60 == 0) {
      bytes += run.pty.take_all();
      editor->take(Key::character(keys::escape));
      (*run.terminal).present(screen);
      run.pty.take_all();
    }
  }
  bytes += run.pty.take_all();
  report_bytes(state, bytes, presents);
  timed.report();
}
BENCHMARK(BM_present_one_typed_character)
    ->Iterations(6000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

// The menu and the first list page in turn: each present is a clear_screen and a new screen.
// In turn with it, its floor: the bytes curses sent for the same change, written to a terminal
// of their own in one write.
void BM_present_whole_new_screen(benchmark::State& state) {
  const std::vector<Screen> screens = menu_and_list();
  const Screen& menu = screens.at(0);
  const Screen& list = screens.at(1);
  CursesOnPty run(list);
  std::string sent[2];
  (*run.terminal).present(menu);
  sent[0] = run.pty.take_all_bytes();
  (*run.terminal).present(list);
  sent[1] = run.pty.take_all_bytes();
  PseudoTerminal floor_pty(screen_rows, screen_columns);
  long presents = 0;
  long writes = 0;
  double present_cpu_seconds = 0;
  const std::vector<benchmarks::Way> ways{
      {"present",
       [&] {
         const double cpu_start = thread_cpu_seconds();
         (*run.terminal).present(presents % 2 == 0 ? menu : list);
         present_cpu_seconds = thread_cpu_seconds() - cpu_start;
       },
       [&](benchmarks::Recorded& recorded) {
         recorded["present_cpu_us"].push_back(present_cpu_seconds * 1e6);
         recorded["present_bytes"].push_back(static_cast<double>(run.pty.take_all(1)));
         ++presents;
       }},
      {"one_write",
       [&] {
         const std::string& bytes = sent[writes % 2];
         if (::write(floor_pty.slave(), bytes.data(), bytes.size()) !=
             static_cast<ssize_t>(bytes.size()))
           state.SkipWithError("the terminal took part of the screen");
       },
       [&](benchmarks::Recorded& recorded) {
         recorded["one_write_bytes"].push_back(static_cast<double>(floor_pty.take_all(1)));
         ++writes;
       }},
  };
  benchmarks::run_in_turn(state, ways, "one_write", benchmarks::TimeUnit::microseconds);
  const Changes to_menu = changes_between(list, menu);
  const Changes to_list = changes_between(menu, list);
  state.counters["changed_cells"] =
      benchmark::Counter(static_cast<double>(to_menu.cells + to_list.cells) / 2.0);
  state.counters["colour_changes"] = benchmark::Counter(
      static_cast<double>(to_menu.colour_changes + to_list.colour_changes) / 2.0);
  state.counters["floor_bytes"] = benchmark::Counter(
      static_cast<double>(to_menu.floor_bytes() + to_list.floor_bytes()) / 2.0);
}
BENCHMARK(BM_present_whole_new_screen)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

// A full text window scrolled by one line, a new line of sixty characters written at its foot.
void BM_present_after_scroll(benchmark::State& state) {
  Screen screen;
  for (int r = 1; r < text_window_rows; ++r) {
    for (char c : "LINE " + std::to_string(r) + " OF THE TRANSACTION LIST WITH ITS FIGURES") {
      screen.write_char(static_cast<unsigned char>(c));
    }
    screen.line_end();
  }
  CursesOnPty run(screen);
  Timed timed(state);
  long bytes = 0;
  long presents = 0;
  for (auto _ : state) {
    const std::string line = "LINE " + std::to_string(presents) + " WRITTEN AT THE FOOT OF THE WINDOW";
    for (char c : line) screen.write_char(static_cast<unsigned char>(c));
    screen.line_end();
    timed([&] { (*run.terminal).present(screen); });
    bytes += run.pty.take_waiting();
    ++presents;
  }
  bytes += run.pty.take_all();
  report_bytes(state, bytes, presents);
  timed.report();
}
BENCHMARK(BM_present_after_scroll)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

}  // namespace
}  // namespace travo
