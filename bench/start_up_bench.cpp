// Programs started as whole processes on a fresh pseudo-terminal of 80 by 25, each timed from
// fork until its first complete screen has reached the terminal, all stopped at that same
// point: the built program until its banner is whole (it then waits for its key); `tput clear`,
// the floor, until its clearing sequence has come; and `travo --version`, which loads the same
// process and its libraries but draws nothing, until its line has come. What a complete screen
// is, is measured once before the timing: every byte the program writes until it waits (or
// ends), the terminal quiet for a while. The three are timed in turn (support/in_turn.hpp);
// besides the wall time of each, its own CPU time from wait4 (<name>_cpu_ms; the CPU column is
// the harness's own).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/in_turn.hpp"
#include "support/spread.hpp"
#include "testkit/pseudo_terminal.hpp"
#include "testkit/sandbox.hpp"

namespace travo {
namespace {

using testkit::PseudoTerminal;
using testkit::TempDir;
using testkit::TerminalChild;

// The quiet that ends the measuring of the first screen, and the longest a timed run may wait.
constexpr int quiet_ms = 500;
constexpr int give_up_ms = 5000;

struct Program {
  const char* path;
  std::vector<const char*> arguments;
  // It waits for a key after its first screen, and is ended then; else it ends by itself.
  bool waits_for_a_key;
};

// The program with standard input, output and error on a new pseudo-terminal of its own.
struct ProgramOnPty {
  ProgramOnPty(const Program& program, const std::string& drive_c)
      : pty(25, 80), child(pty, [&] { return run(program, drive_c); }) {
    pty.close_program_side();
  }

  static int run(const Program& program, const std::string& drive_c) {
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("TRAVO_DRIVE_C", drive_c.c_str(), 1);
    ::setenv("TRAVO_PRINTER", (drive_c + "/LPT1.PRN").c_str(), 1);
    std::vector<char*> argv;
    for (const char* argument : program.arguments) argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    ::execv(program.path, argv.data());
    return 127;
  }

  PseudoTerminal pty;
  TerminalChild child;
};

// Reads what comes until `wanted` bytes have come (or, with wanted 0, until the terminal has
// been quiet for quiet_ms); returns how many came, -1 when the program ended or went quiet
// for give_up_ms first.
long read_screen(const PseudoTerminal& pty, long wanted) {
  long got = 0;
  for (;;) {
    if (wanted > 0 && got >= wanted) return got;
    if (!pty.wait_readable(std::chrono::milliseconds(wanted > 0 ? give_up_ms : quiet_ms)))
      return wanted > 0 ? -1 : got;
    const long n = pty.read_waiting();
    if (n <= 0) return wanted > 0 ? -1 : got;
    got += n;
  }
}

// How many bytes the program's first complete screen is: all it writes until it waits (or
// ends); 0 when it wrote nothing.
long first_screen_bytes(const Program& program, const std::string& drive_c) {
  ProgramOnPty started(program, drive_c);
  const long bytes = read_screen(started.pty, 0);
  started.child.end_and_take_cpu_ms(program.waits_for_a_key);
  return bytes;
}

// The three programs in turn, each timed until its first complete screen has come whole;
// against `tput clear`.
void BM_start_up_to_the_first_screen(benchmark::State& state) {
  TempDir dir;
  const std::string drive_c = dir.path().string();
  struct Started {
    std::string name;
    Program program;
    long screen_bytes = 0;
    std::shared_ptr<ProgramOnPty> on_pty = nullptr;
    long got = -1;
  };
  std::vector<Started> programs{
      {"travo", {TRAVO_BINARY, {"travo"}, true}},
      {"tput_clear", {"/usr/bin/tput", {"tput", "clear"}, false}},
      {"travo_version", {TRAVO_BINARY, {"travo", "--version"}, false}},
  };
  std::vector<benchmarks::Way> ways;
  for (Started& started : programs) {
    started.screen_bytes = first_screen_bytes(started.program, drive_c);
    if (started.screen_bytes <= 0) {
      state.SkipWithError(("nothing came from " + started.name).c_str());
      return;
    }
    state.counters[started.name + "_screen_bytes"] = static_cast<double>(started.screen_bytes);
    ways.push_back(
        {started.name,
         [&] {
           started.on_pty = std::make_shared<ProgramOnPty>(started.program, drive_c);
           started.got = read_screen(started.on_pty->pty, started.screen_bytes);
         },
         [&](benchmarks::Recorded& recorded) {
           recorded[started.name + "_cpu_ms"].push_back(
               started.on_pty->child.end_and_take_cpu_ms(started.program.waits_for_a_key));
           started.on_pty.reset();
           if (started.got < 0)
             state.SkipWithError(
                 ("the first screen of " + started.name + " did not come whole").c_str());
         }});
  }
  benchmarks::run_in_turn(state, ways, "tput_clear", benchmarks::TimeUnit::milliseconds);
}
BENCHMARK(BM_start_up_to_the_first_screen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

}  // namespace
}  // namespace travo
