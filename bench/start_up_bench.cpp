// Programs started as whole processes on a fresh pseudo-terminal of 80 by 25, each timed from
// fork until its first complete screen has reached the terminal, all stopped at that same
// point: the built program until its banner is whole (it then waits for its key); nano, a
// peer, on a new empty file until its first screen is whole; `tput clear`, the floor, until its
// clearing sequence has come; `travo --version`, which loads the same process and its libraries
// but draws nothing, until its line has come; and a program of nothing but one write of the
// bytes of the built program's first screen (support/same_bytes_floor.cpp), until they have
// come. What a complete screen is, is measured once before the timing: every byte the program
// writes until it waits (or ends), the terminal quiet for a while. They are timed in turn
// (support/in_turn.hpp); besides the wall time of each, its own CPU time from wait4
// (<name>_cpu_ms; the CPU column is the harness's own), and travo's time per nano's and per the
// same bytes' floor. TRAVO_BENCH_BEFORE names another build of the program, timed in the same
// turns as travo_before.
//
// The second benchmark is the peak resident memory of a whole session on the pseudo-terminal
// (/usr/bin/time's %M, from wait4): the program started, its title screen, the menu on drive C
// and L to leave, against nano started on a new empty file and left with ^X.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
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
  std::string path;
  std::vector<std::string> arguments;
  // It waits for a key after its first screen, and is ended then; else it ends by itself.
  bool waits_for_a_key;
  // A file the program leaves when it is ended (nano's lock on the file it edits), removed
  // after each run so that every run starts alike.
  std::string left_behind = {};
};

// Ends the program; its CPU time in milliseconds.
double end_program(const Program& program, TerminalChild& child) {
  const double cpu_ms = child.end_and_take_cpu_ms(program.waits_for_a_key);
  if (!program.left_behind.empty()) std::filesystem::remove(program.left_behind);
  return cpu_ms;
}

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
    for (const std::string& argument : program.arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.path.c_str(), argv.data());
    return 127;
  }

  PseudoTerminal pty;
  TerminalChild child;
};

// The built program, or the one TRAVO_BENCH_BEFORE names.
std::string travo_binary() { return TRAVO_BINARY; }
std::optional<std::string> travo_before() {
  const char* before = std::getenv("TRAVO_BENCH_BEFORE");
  if (before == nullptr || *before == '\0') return std::nullopt;
  return before;
}

constexpr const char* nano_path = "/usr/bin/nano";
bool nano_installed() { return ::access(nano_path, X_OK) == 0; }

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

// The program's first complete screen: all it writes until it waits (or ends); empty when it
// wrote nothing.
std::string first_screen(const Program& program, const std::string& drive_c) {
  ProgramOnPty started(program, drive_c);
  const std::string screen = started.pty.take_until_quiet(std::chrono::milliseconds(quiet_ms));
  end_program(program, started.child);
  return screen;
}

struct Started {
  std::string name;
  Program program;
  long screen_bytes = 0;
  std::shared_ptr<ProgramOnPty> on_pty = nullptr;
  long got = -1;
};

// The programs to time: the built one first (its first screen is the floor's bytes), then its
// peers and floors.
std::vector<Started> programs_to_start(const std::string& drive_c, const std::string& screen) {
  std::vector<Started> programs{
      {"travo", {travo_binary(), {"travo"}, true}},
      {"tput_clear", {"/usr/bin/tput", {"tput", "clear"}, false}},
      {"travo_version", {travo_binary(), {"travo", "--version"}, false}},
      {"same_bytes", {SAME_BYTES_FLOOR, {"same_bytes_floor", screen}, false}},
  };
  if (nano_installed())
    programs.push_back(
        {"nano", {nano_path, {"nano", drive_c + "/new.txt"}, true, drive_c + "/.new.txt.swp"}});
  if (const auto before = travo_before())
    programs.push_back({"travo_before", {*before, {"travo"}, true}});
  return programs;
}

// The programs in turn, each timed until its first complete screen has come whole; against
// `tput clear`.
void BM_start_up_to_the_first_screen(benchmark::State& state) {
  TempDir dir;
  const std::string drive_c = dir.path().string();
  const std::string screen = first_screen({travo_binary(), {"travo"}, true}, drive_c);
  if (screen.empty() || screen.find('\0') != std::string::npos) {
    state.SkipWithError("the first screen of travo cannot be handed to the floor");
    return;
  }
  std::vector<Started> programs = programs_to_start(drive_c, screen);
  std::vector<benchmarks::Way> ways;
  for (Started& started : programs) {
    started.screen_bytes = static_cast<long>(first_screen(started.program, drive_c).size());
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
               end_program(started.program, started.on_pty->child));
           started.on_pty.reset();
           if (started.got < 0)
             state.SkipWithError(
                 ("the first screen of " + started.name + " did not come whole").c_str());
         }});
  }
  benchmarks::run_in_turn(state, ways, "tput_clear", benchmarks::TimeUnit::milliseconds);
  for (const char* peer : {"nano", "same_bytes", "travo_before"}) {
    const auto found = state.counters.find(std::string(peer) + "_ms");
    if (found != state.counters.end() && found->second.value > 0)
      state.counters[std::string("travo_per_") + peer] =
          state.counters["travo_ms"].value / found->second.value;
  }
}
// What a session waits to see before it types its next keys.
struct SessionStep {
  const char* shown;
  const char* typed;
};

// A program under /usr/bin/time on the pseudo-terminal, led through its steps; its peak
// resident memory in kilobytes, or -1 when a step did not come or the program did not end.
double peak_memory_of_session(const std::string& path, const std::vector<SessionStep>& steps,
                              const std::vector<std::string>& arguments,
                              const std::string& drive_c) {
  const std::string report = drive_c + "/peak-memory.txt";
  std::vector<std::string> timed = {"time", "-f", "%M", "-o", report, path};
  timed.insert(timed.end(), arguments.begin(), arguments.end());
  ProgramOnPty started({"/usr/bin/time", timed, false}, drive_c);
  for (const SessionStep& step : steps) {
    if (!started.pty.read_until(step.shown, std::chrono::milliseconds(give_up_ms))) return -1;
    started.pty.send(step.typed);
  }
  const int status = started.child.wait_status(std::chrono::milliseconds(give_up_ms),
                                               [&] { started.pty.read_waiting(); });
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  std::ifstream in(report);
  double kilobytes = -1;
  in >> kilobytes;
  return kilobytes;
}

// The whole session of the program and of nano, in turn; the time of each is the whole
// session's, its peak memory is <name>_peak_kb.
void BM_peak_memory_of_a_whole_session(benchmark::State& state) {
  if (::access("/usr/bin/time", X_OK) != 0 || !nano_installed()) {
    state.SkipWithError("needs /usr/bin/time and nano");
    return;
  }
  TempDir dir;
  const std::string drive_c = dir.path().string();
  const std::vector<SessionStep> travo_session = {
      {"PRESS ENTER", "\r"}, {"ARE YOU USING ?", "c:\\\r"}, {"TO LEAVE PROGRAM", "L\r"}};
  struct Session {
    std::string name;
    std::string path;
    std::vector<SessionStep> steps;
    std::vector<std::string> arguments;
    double peak_kb = -1;
  };
  std::vector<Session> sessions = {
      {"travo", travo_binary(), travo_session, {}},
      {"nano", nano_path, {{"Exit", "\x18"}}, {drive_c + "/new.txt"}},
  };
  if (const auto before = travo_before())
    sessions.push_back({"travo_before", *before, travo_session, {}});
  std::vector<benchmarks::Way> ways;
  for (Session& session : sessions) {
    ways.push_back({session.name,
                    [&] {
                      session.peak_kb = peak_memory_of_session(session.path, session.steps,
                                                               session.arguments, drive_c);
                    },
                    [&](benchmarks::Recorded& recorded) {
                      recorded[session.name + "_peak_kb"].push_back(session.peak_kb);
                      if (session.peak_kb < 0)
                        state.SkipWithError(
                            ("the session of " + session.name + " did not go through").c_str());
                    }});
  }
  benchmarks::run_in_turn(state, ways, "nano", benchmarks::TimeUnit::milliseconds);
  state.counters["travo_peak_per_nano"] =
      state.counters["travo_peak_kb"].value / state.counters["nano_peak_kb"].value;
}
BENCHMARK(BM_peak_memory_of_a_whole_session)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

BENCHMARK(BM_start_up_to_the_first_screen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

}  // namespace
}  // namespace travo
