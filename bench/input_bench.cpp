// What typed and pasted input costs. Three levels:
// - bytes to keys through the KeyDecoder alone, against the floor of turning each byte into a
//   key with no decoding at all;
// - a burst of 250 characters through a pseudo-terminal into the tty terminal and the line
//   editor of this process, up to the echo reaching the other side, against the floor of one
//   read and one write of the same bytes;
// - a paste of 250 characters at the data-directory prompt of the built program as a whole
//   process, timed from the write of the paste until its last character is echoed, against a
//   raw echo program (the floor) and nano (if installed) on the same kind of pseudo-terminal.
//
// The paste benchmarks also count the read and write calls of the program per paste (from
// /proc/<pid>/io). With TRAVO_STRACE_TO=<file> set, the *_under_strace benchmarks attach
// strace -c to each program for one paste and write its summary to <file>.<program>; their
// counters are its read, write, poll and signal calls. TRAVO_BINARY_UNDER_TEST names another
// build of the program to measure (an older one, to compare).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/line_editor.hpp"
#include "keyboard/key_decoder.hpp"
#include "keyboard/keys.hpp"
#include "output/screen.hpp"
#include "terminal/tty_terminal.hpp"
#include "testkit/pseudo_terminal.hpp"
#include "testkit/sandbox.hpp"

namespace travo {
namespace {

using testkit::PseudoTerminal;
using testkit::StandardStreamsOn;
using testkit::TerminalChild;
using testkit::write_all;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr std::size_t paste_length = 250;

// 249 letters A to Y and then Z: the Z on the terminal says the whole paste has been echoed.
std::string paste_text() {
  std::string text;
  for (std::size_t k = 0; k + 1 < paste_length; ++k) text += static_cast<char>('A' + k % 25);
  text += 'Z';
  return text;
}

const std::string data_directory_prompt = "WHICH DRIVE AND DIRECTORY ARE YOU USING ?";

// ---------------------------------------------------------------------------------------------
// Bytes to keys.

struct DecoderInput {
  const char* name;
  std::string bytes;
};

std::vector<DecoderInput> decoder_inputs() {
  std::string keys;
  for (int k = 0; k < 25; ++k) keys += "\x1b[D\x1b[1;5C\x1bOH\x1b[3~\x1b[6~";
  std::string utf8;
  for (int k = 0; k < 50; ++k)
    utf8 +=
        "\xC2\xA3\xE2\x95\x94\xE2\x80\x99"
        "A";
  return {{"plain_paste", paste_text()}, {"cursor_keys", keys}, {"utf8_text", utf8}};
}

// The decoder fed one block as read(2) gives it, every key taken.
void BM_decode_block(benchmark::State& state) {
  const DecoderInput input = decoder_inputs().at(static_cast<std::size_t>(state.range(0)));
  KeyDecoder decoder;
  long keys = 0;
  for (auto _ : state) {
    decoder.feed(input.bytes);
    while (const std::optional<Decoded> decoded = decoder.take()) {
      benchmark::DoNotOptimize(decoded->key);
      ++keys;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.bytes.size()));
  state.counters["keys_per_block"] =
      benchmark::Counter(static_cast<double>(keys) / static_cast<double>(state.iterations()));
  state.SetLabel(input.name);
}
BENCHMARK(BM_decode_block)->Arg(0)->Arg(1)->Arg(2);

// The floor: each byte of the block made a key and handed on, with no decoding.
void BM_decode_block_floor(benchmark::State& state) {
  const DecoderInput input = decoder_inputs().at(static_cast<std::size_t>(state.range(0)));
  std::vector<Key> keys;
  keys.reserve(input.bytes.size());
  for (auto _ : state) {
    keys.clear();
    for (char c : input.bytes) keys.push_back(Key::character(static_cast<unsigned char>(c)));
    for (const Key& key : keys) benchmark::DoNotOptimize(key);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.bytes.size()));
  state.SetLabel(input.name);
}
BENCHMARK(BM_decode_block_floor)->Arg(0)->Arg(1)->Arg(2);

// ---------------------------------------------------------------------------------------------
// A burst through a pseudo-terminal into this process.

// The prompt, the line editor after it and a tty terminal on a fresh pseudo-terminal; each
// iteration types the paste into the editor as its keys arrive, presenting once the burst is
// taken, then clears the answer with Esc outside the timing.
void BM_burst_through_tty_terminal(benchmark::State& state) {
  PseudoTerminal pty(screen_rows, screen_columns);
  StandardStreamsOn streams(pty);
  ::setenv("TERM", "xterm-256color", 1);
  ::unsetenv("ESCDELAY");
  auto terminal = std::make_unique<TtyTerminal>(Settings::from_environment());
  Screen screen;
  for (char c : "           " + data_directory_prompt + " ") {
    screen.write_char(static_cast<unsigned char>(c));
  }
  terminal->present(screen);
  pty.count_until_quiet(milliseconds(5));
  const std::string paste = paste_text();
  LineEditor editor(screen, *terminal);
  for (auto _ : state) {
    pty.send(paste);
    for (std::size_t k = 0; k < paste.size(); ++k)
      editor.take(terminal->present_then_read_key(screen));
    terminal->present(screen);
    if (!pty.read_until("Z", seconds(1))) {
      state.SkipWithError("the paste was not echoed");
      break;
    }
    state.PauseTiming();
    editor.take(Key::character(keys::escape));
    terminal->present(screen);
    pty.count_until_quiet(milliseconds(5));
    state.ResumeTiming();
  }
  terminal.reset();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(paste.size()));
}
BENCHMARK(BM_burst_through_tty_terminal)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The floor of the same burst: one read of the bytes on the program side and one write of them
// back, up to their arrival on the other side.
void BM_burst_through_pseudo_terminal_floor(benchmark::State& state) {
  PseudoTerminal pty(screen_rows, screen_columns);
  termios raw{};
  ::tcgetattr(pty.program_side(), &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(pty.program_side(), TCSANOW, &raw);
  const std::string paste = paste_text();
  char buffer[4096];
  for (auto _ : state) {
    pty.send(paste);
    std::size_t got = 0;
    while (got < paste.size()) {
      const ssize_t n = ::read(pty.program_side(), buffer, sizeof buffer);
      if (n <= 0) break;
      write_all(pty.program_side(), std::string_view(buffer, static_cast<std::size_t>(n)));
      got += static_cast<std::size_t>(n);
    }
    if (!pty.read_until("Z", seconds(1))) {
      state.SkipWithError("the paste was not echoed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(paste.size()));
}
BENCHMARK(BM_burst_through_pseudo_terminal_floor)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------
// A paste into a whole process.

// A program on a pseudo-terminal of 80 by 25 of its own, killed at the end.
class ProgramOnPty {
 public:
  // Runs `body` in the child (which execs or returns an exit status).
  explicit ProgramOnPty(const std::function<int()>& body)
      : pty_(screen_rows, screen_columns), child_(pty_, body) {
    pty_.close_program_side();
  }

  pid_t pid() const { return child_.pid(); }
  const PseudoTerminal& terminal() const { return pty_; }

  // Reads until the text has come; false after two seconds without it.
  bool wait_for(std::string_view text) const { return pty_.read_until(text, seconds(2)); }
  // Reads until nothing has come for the time given.
  void wait_until_quiet(int quiet_ms) const { pty_.count_until_quiet(milliseconds(quiet_ms)); }

  // The read and write calls the program has made so far.
  std::pair<long, long> reads_and_writes() const {
    std::ifstream io("/proc/" + std::to_string(pid()) + "/io");
    std::string name;
    long value = 0;
    long reads = -1;
    long writes = -1;
    while (io >> name >> value) {
      if (name == "syscr:") reads = value;
      if (name == "syscw:") writes = value;
    }
    return {reads, writes};
  }

 private:
  PseudoTerminal pty_;
  TerminalChild child_;
};

const char* binary_under_test() {
  const char* other = std::getenv("TRAVO_BINARY_UNDER_TEST");
  return other != nullptr && *other != '\0' ? other : TRAVO_BINARY;
}

// A program made ready for a paste: what it is, how the answer is cleared after one.
struct PasteTarget {
  std::unique_ptr<ProgramOnPty> program;
  std::string clear;
  int quiet_ms;
};

int exec_with_terminal(const std::vector<std::string>& words) {
  ::setenv("TERM", "xterm-256color", 1);
  ::unsetenv("ESCDELAY");
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  return 127;
}

// The built program at its first prompt, the data directory's; Esc clears the answer.
PasteTarget travo_at_prompt(const testkit::TempDir& dir) {
  const std::string drive_c = dir.path().string();
  auto program = std::make_unique<ProgramOnPty>([&drive_c] {
    ::setenv("TRAVO_DRIVE_C", drive_c.c_str(), 1);
    ::setenv("TRAVO_PRINTER", (drive_c + "/LPT1.PRN").c_str(), 1);
    return exec_with_terminal({binary_under_test()});
  });
  if (!program->wait_for("PRESS ENTER")) return {};
  program->terminal().send("\r");
  if (!program->wait_for(data_directory_prompt)) return {};
  program->wait_until_quiet(20);
  // Esc, then the escape delay before it is taken as the key.
  return {std::move(program), "\x1b", 60};
}

// The floor: a program that puts its terminal in raw mode and writes back what it reads.
PasteTarget raw_echo() {
  auto program = std::make_unique<ProgramOnPty>([] {
    termios raw{};
    ::tcgetattr(STDIN_FILENO, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    if (::write(STDOUT_FILENO, "ready", 5) != 5) return 1;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) return 0;
      write_all(STDOUT_FILENO, std::string_view(buffer, static_cast<std::size_t>(n)));
    }
  });
  if (!program->wait_for("ready")) return {};
  return {std::move(program), "\r\n", 10};
}

constexpr const char* nano_path = "/usr/bin/nano";

// nano with a new file in the folder given; Ctrl+K cuts the pasted line.
PasteTarget nano_with_new_file(const testkit::TempDir& dir) {
  const std::string file = (dir.path() / "paste.txt").string();
  auto program = std::make_unique<ProgramOnPty>([&file] {
    return exec_with_terminal({nano_path, "--ignorercfiles", file});
  });
  if (!program->wait_for("New File")) return {};
  program->wait_until_quiet(50);
  return {std::move(program), "\x0b", 30};
}

// Times the paste from its write until the Z arrives; the answer is cleared outside the timing.
void time_pastes(benchmark::State& state, PasteTarget target) {
  if (!target.program) {
    state.SkipWithError("the program did not come to its prompt");
    return;
  }
  ProgramOnPty& program = *target.program;
  const std::string paste = paste_text();
  long reads = 0;
  long writes = 0;
  for (auto _ : state) {
    const auto before = program.reads_and_writes();
    program.terminal().send(paste);
    if (!program.terminal().read_until("Z", seconds(1))) {
      state.SkipWithError("the paste was not echoed");
      return;
    }
    state.PauseTiming();
    program.wait_until_quiet(5);
    const auto after = program.reads_and_writes();
    reads += after.first - before.first;
    writes += after.second - before.second;
    program.terminal().send(target.clear);
    program.wait_until_quiet(target.quiet_ms);
    state.ResumeTiming();
  }
  const auto per_paste = [&state](long count) {
    return benchmark::Counter(static_cast<double>(count) / static_cast<double>(state.iterations()));
  };
  state.counters["reads"] = per_paste(reads);
  state.counters["writes"] = per_paste(writes);
}

void BM_paste_into_travo(benchmark::State& state) {
  testkit::TempDir dir;
  time_pastes(state, travo_at_prompt(dir));
}
BENCHMARK(BM_paste_into_travo)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_paste_into_raw_echo(benchmark::State& state) { time_pastes(state, raw_echo()); }
BENCHMARK(BM_paste_into_raw_echo)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_paste_into_nano(benchmark::State& state) {
  if (::access(nano_path, X_OK) != 0) {
    state.SkipWithError("nano is not installed");
    return;
  }
  testkit::TempDir dir;
  time_pastes(state, nano_with_new_file(dir));
}
BENCHMARK(BM_paste_into_nano)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

// ---------------------------------------------------------------------------------------------
// One paste under strace.

// The calls of each kind in a summary of strace -c.
std::map<std::string, long> calls_in_summary(const std::string& path) {
  std::map<std::string, long> calls;
  std::ifstream summary(path);
  std::string line;
  while (std::getline(summary, line)) {
    std::istringstream words(line);
    std::vector<std::string> word;
    for (std::string w; words >> w;) word.push_back(w);
    if (word.size() < 5 || word.back() == "total" || word[0].find('.') == std::string::npos) {
      continue;
    }
    try {
      calls[word.back()] = std::stol(word[3]);
    } catch (const std::exception&) {
    }
  }
  return calls;
}

void paste_under_strace(benchmark::State& state, PasteTarget target, const std::string& name) {
  const char* prefix = std::getenv("TRAVO_STRACE_TO");
  if (!target.program) {
    state.SkipWithError("the program did not come to its prompt");
    return;
  }
  const std::string summary = std::string(prefix) + "." + name;
  ProgramOnPty& program = *target.program;
  const std::string paste = paste_text();
  for (auto _ : state) {
    const pid_t tracer = ::fork();
    if (tracer == 0) {
      const std::string pid = std::to_string(program.pid());
      ::execl("/usr/bin/strace", "strace", "-qq", "-c", "-o", summary.c_str(), "-p", pid.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Attached once the program's status names a tracer.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    for (;;) {
      std::ifstream status("/proc/" + std::to_string(program.pid()) + "/status");
      std::string line;
      bool traced = false;
      while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0) traced = std::stol(line.substr(10)) != 0;
      }
      if (traced) break;
      if (Clock::now() > deadline) {
        state.SkipWithError("strace did not attach");
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    program.terminal().send(paste);
    if (!program.terminal().read_until("Z", seconds(1))) {
      state.SkipWithError("the paste was not echoed");
    }
    program.wait_until_quiet(100);
    ::kill(tracer, SIGINT);
    ::waitpid(tracer, nullptr, 0);
  }
  long all = 0;
  for (const auto& [call, count] : calls_in_summary(summary)) {
    state.counters[call] = benchmark::Counter(static_cast<double>(count));
    all += count;
  }
  state.counters["all_calls"] = benchmark::Counter(static_cast<double>(all));
}

// Registered only when TRAVO_STRACE_TO says where the summaries go.
[[maybe_unused]] const bool strace_benchmarks_registered = [] {
  const char* prefix = std::getenv("TRAVO_STRACE_TO");
  if (prefix == nullptr || *prefix == '\0') return false;
  benchmark::RegisterBenchmark("BM_paste_into_travo_under_strace", [](benchmark::State& state) {
    testkit::TempDir dir;
    paste_under_strace(state, travo_at_prompt(dir), "travo");
  })->Iterations(1);
  benchmark::RegisterBenchmark("BM_paste_into_raw_echo_under_strace", [](benchmark::State& state) {
    paste_under_strace(state, raw_echo(), "raw_echo");
  })->Iterations(1);
  if (::access(nano_path, X_OK) == 0) {
    benchmark::RegisterBenchmark("BM_paste_into_nano_under_strace", [](benchmark::State& state) {
      testkit::TempDir dir;
      paste_under_strace(state, nano_with_new_file(dir), "nano");
    })->Iterations(1);
  }
  return true;
}();

}  // namespace
}  // namespace travo
