// Presenting the screen through the tty terminal to a pseudo-terminal of 80 by 25: after one
// typed character, after a clear_screen with a whole new screen (the real menu and the first
// page of the list of a 90-transaction year, in turn), and after a scroll. Only the present is
// timed; the terminal's other side is read outside it, after every present. Each present is
// timed in turn with the floor of its time, the same bytes written to a terminal in one write;
// the CPU column is the whole loop's, present_cpu_us the present's own thread CPU time. The
// whole new screen also gives the floor its bytes are measured against (floor_bytes: one byte
// for each cell whose character or colour changes, and eight, the shortest colour sequence, for
// each change of colour along them).

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "console/line_editor.hpp"
#include "keyboard/keys.hpp"
#include "register/transaction_register.hpp"
#include "session/session.hpp"
#include "shell/start_up.hpp"
#include "support/in_turn.hpp"
#include "support/spread.hpp"
#include "terminal/tty_terminal.hpp"
#include "testkit/dialogue.hpp"
#include "testkit/pseudo_terminal.hpp"
#include "testkit/sample_register.hpp"

namespace travo {
namespace {

using std::chrono::milliseconds;
using testkit::DialogueSession;
using testkit::PseudoTerminal;
using testkit::StandardStreamsOn;

constexpr int shortest_colour_sequence = 8;

// The menu and the first page of the transaction list of a year of 90 transactions, as the
// program draws them.
std::vector<Screen> menu_and_list() {
  DialogueSession run;
  testkit::fill_register(run.session, max_transactions, testkit::portfolio_transaction);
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

// A tty terminal on a fresh pseudo-terminal, with the first screen already shown.
struct TtyOnPty {
  explicit TtyOnPty(const Screen& first) : pty(screen_rows, screen_columns), streams(pty) {
    ::setenv("TERM", "xterm-256color", 1);
    terminal = std::make_unique<TtyTerminal>(Settings::from_environment());
    terminal->present(first);
    pty.count_until_quiet(milliseconds(5));
  }

  PseudoTerminal pty;
  StandardStreamsOn streams;
  // Made once standard input and output are the pseudo-terminal; given back before they are
  // restored.
  std::unique_ptr<TtyTerminal> terminal;
};

// Timed in turn (support/in_turn.hpp): the present of the screen as `prepare` left it, and
// its floor, one write of the bytes that present sent, to a terminal of its own. `prepare`
// changes the screen for the next present, untimed. Counted: the bytes of a present, its own
// thread CPU time.
void present_against_one_write(benchmark::State& state, TtyOnPty& run,
                               const std::function<const Screen&()>& prepare) {
  PseudoTerminal floor_pty(screen_rows, screen_columns);
  const Screen* next = &prepare();
  std::string sent;
  double cpu_start = 0;
  const std::vector<benchmarks::Way> ways{
      {"present", [&] { (*run.terminal).present(*next); },
       [&](benchmarks::Recorded& recorded) {
         // Read outside the timing: the thread's CPU clock is a system call of its own.
         const double cpu_seconds = thread_cpu_seconds() - cpu_start;
         sent = run.pty.take_until_quiet(milliseconds(1));
         recorded["present_bytes"].push_back(static_cast<double>(sent.size()));
         recorded["present_cpu_us"].push_back(cpu_seconds * 1e6);
         next = &prepare();
       },
       [&] { cpu_start = thread_cpu_seconds(); }},
      {"one_write",
       [&] {
         if (::write(floor_pty.program_side(), sent.data(), sent.size()) !=
             static_cast<ssize_t>(sent.size()))
           state.SkipWithError("the terminal took part of the bytes");
       },
       [&](benchmarks::Recorded&) { floor_pty.count_until_quiet(milliseconds(1)); }},
  };
  benchmarks::run_in_turn(state, ways, "one_write", benchmarks::TimeUnit::microseconds);
}

// One character typed at the end of the menu's answer and presented. Every sixty characters the
// answer is cleared with Esc and presented, outside the timing and the count.
void BM_present_one_typed_character(benchmark::State& state) {
  const std::vector<Screen> screens = menu_and_list();
  Screen screen = screens.at(0);
  TtyOnPty run(screen);
  LineEditor editor(screen, *run.terminal);
  long typed = 0;
  present_against_one_write(state, run, [&]() -> const Screen& {
    if (typed > 0 && typed % 60 == 0) {
      editor.take(Key::character(keys::escape));
      (*run.terminal).present(screen);
      run.pty.count_until_quiet(milliseconds(5));
    }
    editor.take(Key::character(static_cast<unsigned char>('A' + typed % 26)));
    ++typed;
    return screen;
  });
}
BENCHMARK(BM_present_one_typed_character)
    ->Iterations(6000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

// The menu and the first list page in turn: each present is a clear_screen and a new screen.
void BM_present_whole_new_screen(benchmark::State& state) {
  const std::vector<Screen> screens = menu_and_list();
  const Screen& menu = screens.at(0);
  const Screen& list = screens.at(1);
  TtyOnPty run(list);
  long presents = 0;
  present_against_one_write(state, run,
                            [&]() -> const Screen& { return presents++ % 2 == 0 ? menu : list; });
  const Changes to_menu = changes_between(list, menu);
  const Changes to_list = changes_between(menu, list);
  state.counters["changed_cells"] =
      benchmark::Counter(static_cast<double>(to_menu.cells + to_list.cells) / 2.0);
  state.counters["colour_changes"] = benchmark::Counter(
      static_cast<double>(to_menu.colour_changes + to_list.colour_changes) / 2.0);
  state.counters["floor_bytes"] =
      benchmark::Counter(static_cast<double>(to_menu.floor_bytes() + to_list.floor_bytes()) / 2.0);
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
  TtyOnPty run(screen);
  long lines = 0;
  present_against_one_write(state, run, [&]() -> const Screen& {
    const std::string line =
        "LINE " + std::to_string(lines++) + " WRITTEN AT THE FOOT OF THE WINDOW";
    for (char c : line) screen.write_char(static_cast<unsigned char>(c));
    screen.line_end();
    return screen;
  });
}
BENCHMARK(BM_present_after_scroll)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

}  // namespace
}  // namespace travo
