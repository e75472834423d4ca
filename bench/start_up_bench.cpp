// The built program started as a whole process on a pseudo-terminal of 80 by 25, timed until the
// banner waits for its key ("PRESS ENTER" has reached the terminal); against the floor of
// `tput clear`, a process that only sets up the terminal description and clears the screen.

#include <benchmark/benchmark.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "support/pseudo_terminal.hpp"
#include "testing/sandbox.hpp"

namespace travo {
namespace {

using testing::TempDir;

// Starts the program with standard input, output and error on a new pseudo-terminal.
pid_t start_on_pty(int& master, const char* path, char* const argv[],
                   const std::string& drive_c) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("TRAVO_DRIVE_C", drive_c.c_str(), 1);
    ::setenv("TRAVO_PRINTER", (drive_c + "/LPT1.PRN").c_str(), 1);
    ::execv(path, argv);
    ::_exit(127);
  }
  return pid;
}

// Reads the terminal until the text has come, or the program has ended.
bool read_until(int master, const std::string& text) {
  std::string seen;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(n));
    if (seen.find(text) != std::string::npos) return true;
  }
}

void drain(int master) {
  char buffer[4096];
  while (::read(master, buffer, sizeof buffer) > 0) {
  }
}

void BM_start_up_to_banner(benchmark::State& state) {
  TempDir dir;
  char* const argv[] = {const_cast<char*>("travo"), nullptr};
  for (auto _ : state) {
    int master = -1;
    const pid_t pid = start_on_pty(master, TRAVO_BINARY, argv, dir.path().string());
    if (pid < 0 || !read_until(master, "PRESS ENTER")) {
      state.SkipWithError("the banner did not come");
      break;
    }
    state.PauseTiming();
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(master);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_start_up_to_banner)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_tput_clear(benchmark::State& state) {
  TempDir dir;
  char* const argv[] = {const_cast<char*>("tput"), const_cast<char*>("clear"), nullptr};
  for (auto _ : state) {
    int master = -1;
    const pid_t pid = start_on_pty(master, "/usr/bin/tput", argv, dir.path().string());
    int status = 0;
    drain(master);
    ::waitpid(pid, &status, 0);
    state.PauseTiming();
    ::close(master);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("tput clear failed");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_tput_clear)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
}  // namespace travo
