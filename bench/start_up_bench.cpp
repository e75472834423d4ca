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
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/in_turn.hpp"
#include "support/spread.hpp"
#include "testkit/sandbox.hpp"

namespace travo {
namespace {

using testkit::TempDir;

// The quiet that ends the measuring of the first screen, and the longest a timed run may wait.
constexpr int quiet_ms = 500;
constexpr int give_up_ms = 5000;

struct Program {
  const char* path;
  std::vector<const char*> arguments;
  // It waits for a key after its first screen, and is ended then; else it ends by itself.
  bool waits_for_a_key;
};

// Starts the program with standard input, output and error on a new pseudo-terminal.
pid_t start_on_pty(int& master, const Program& program, const std::string& drive_c) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("TRAVO_DRIVE_C", drive_c.c_str(), 1);
    ::setenv("TRAVO_PRINTER", (drive_c + "/LPT1.PRN").c_str(), 1);
    std::vector<char*> argv;
    for (const char* argument : program.arguments) argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    ::execv(program.path, argv.data());
    ::_exit(127);
  }
  return pid;
}

// Reads what comes until `wanted` bytes have come (or, with wanted 0, until the terminal has
// been quiet for quiet_ms); returns how many came, -1 when the program ended or went quiet
// for give_up_ms first.
long read_screen(int master, long wanted) {
  long got = 0;
  char buffer[4096];
  for (;;) {
    if (wanted > 0 && got >= wanted) return got;
    pollfd readable{master, POLLIN, 0};
    const int ready = ::poll(&readable, 1, wanted > 0 ? give_up_ms : quiet_ms);
    if (ready == 0) return wanted > 0 ? -1 : got;
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) return wanted > 0 ? -1 : got;
    got += n;
  }
}

// The program's CPU time, user and system, in milliseconds.
double cpu_ms(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Ends the program (one that waits for a key) and collects its CPU time.
double end_and_collect(pid_t pid, bool waits_for_a_key) {
  if (waits_for_a_key) ::kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  return cpu_ms(usage);
}

// How many bytes the program's first complete screen is: all it writes until it waits (or
// ends); 0 when it wrote nothing.
long first_screen_bytes(const Program& program, const std::string& drive_c) {
  int master = -1;
  const pid_t pid = start_on_pty(master, program, drive_c);
  const long bytes = pid < 0 ? 0 : read_screen(master, 0);
  if (pid > 0) end_and_collect(pid, program.waits_for_a_key);
  ::close(master);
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
    pid_t pid = -1;
    int master = -1;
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
           started.pid = start_on_pty(started.master, started.program, drive_c);
           started.got = started.pid < 0 ? -1 : read_screen(started.master, started.screen_bytes);
         },
         [&](benchmarks::Recorded& recorded) {
           if (started.pid > 0)
             recorded[started.name + "_cpu_ms"].push_back(
                 end_and_collect(started.pid, started.program.waits_for_a_key));
           ::close(started.master);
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
