// The tty terminal on a pseudo-terminal: the test plays the terminal emulator, sending the
// bytes xterm and tmux send for each key and reading what the program draws.

#include "terminal/tty_terminal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/failure.hpp"
#include "keyboard/key_names.hpp"
#include "terminal/host_terminal.hpp"
#include "testkit/missing_tool.hpp"
#include "testkit/pseudo_terminal.hpp"

namespace travo {
namespace {

// The bytes of a text, as the screen and the transcript take them.
std::vector<unsigned char> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

using Clock = std::chrono::steady_clock;
using testkit::write_all;

// What the program side of the pseudo-terminal runs; it tells the test what happened through a
// pipe of its own, one line at a time, and reads go-aheads from another.
struct ChildSide {
  int report_fd;
  int control_fd;
  void report(const std::string& line) const { write_all(report_fd, line + "\n"); }
  void wait_for_go_ahead() const {
    char c;
    while (::read(control_fd, &c, 1) < 0 && errno == EINTR) {
    }
  }
};

// The test's pipes to and from the child: the reports it sends, the go-aheads it reads.
struct ChildPipes {
  ChildPipes() {
    // A program side that died early must fail the test, not kill it with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    if (::pipe(report) != 0 || ::pipe(control) != 0) throw std::runtime_error("pipe");
  }
  int report[2] = {-1, -1};
  int control[2] = {-1, -1};
};

class PtyChild {
 public:
  PtyChild(const std::string& term, int rows, int columns,
           const std::function<void(const ChildSide&)>& body)
      : pty_(rows, columns),
        // Read before the program side exists, so that no take-over can come first.
        modes_at_start_(pty_.modes()),
        child_(pty_, [&] { return run_child(term, body); }) {
    ::close(pipes_.report[1]);
    ::close(pipes_.control[0]);
    report_ = pipes_.report[0];
    control_ = pipes_.control[1];
  }

  ~PtyChild() {
    for (int fd : {report_, control_}) ::close(fd);
  }

  void send(std::string_view bytes) { pty_.send(bytes); }
  void go_ahead() { write_all(control_, "g"); }

  // The next line the program side reports, reading what it draws meanwhile.
  std::optional<std::string> next_report(int timeout_ms = 5000) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      const auto newline = reports_.find('\n');
      if (newline != std::string::npos) {
        std::string line = reports_.substr(0, newline);
        reports_.erase(0, newline + 1);
        return line;
      }
      if (!pump(deadline)) return std::nullopt;
    }
  }

  // Reads what the program draws until it has been quiet for a while.
  void drain(int quiet_ms = 150) {
    for (;;) {
      const std::size_t before = output_.size();
      pump(Clock::now() + std::chrono::milliseconds(quiet_ms));
      if (output_.size() == before) return;
    }
  }

  // Waits until the drawn output contains the text.
  bool wait_for_output(std::string_view text, int timeout_ms = 5000) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (output_.find(text) == std::string::npos) {
      if (!pump(deadline)) return false;
    }
    return true;
  }

  std::string take_output() {
    std::string out;
    out.swap(output_);
    return out;
  }

  void resize(int rows, int columns) { pty_.resize(rows, columns); }
  void signal(int signal_number) { child_.signal(signal_number); }

  int wait_status() {
    const int status = child_.wait_status(
        std::chrono::seconds(5), [&] { pump(Clock::now() + std::chrono::milliseconds(20)); });
    drain();
    return status;
  }

  // The terminal's modes before the program side ran.
  const termios& modes_at_start() const { return modes_at_start_; }
  // The program side is held open here, so that they can still be read when the program has
  // gone.
  termios modes() const { return pty_.modes(); }
  // The modes the host leaves the terminal in, set before the program side takes it over.
  void set_modes(const termios& modes) {
    ASSERT_EQ(::tcsetattr(pty_.program_side(), TCSANOW, &modes), 0);
  }

 private:
  int run_child(const std::string& term, const std::function<void(const ChildSide&)>& body) {
    ::close(pipes_.report[0]);
    ::close(pipes_.control[1]);
    ::setenv("TERM", term.c_str(), 1);
    ::unsetenv("ESCDELAY");
    // The size is the pseudo-terminal's, unless a test says otherwise.
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    const ChildSide side{pipes_.report[1], pipes_.control[0]};
    try {
      body(side);
    } catch (...) {
      side.report("exception");
    }
    return 0;
  }

  // One wait for either side; false when the deadline passed with nothing to read.
  bool pump(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[2] = {{pty_.terminal_side(), POLLIN, 0}, {report_, POLLIN, 0}};
    const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
    if (ready <= 0) return false;
    bool got = false;
    if (fds[0].revents & POLLIN) got = pty_.read_waiting(&output_) > 0;
    if (fds[1].revents & POLLIN) {
      char buffer[4096];
      const ssize_t n = ::read(report_, buffer, sizeof buffer);
      if (n > 0) {
        reports_.append(buffer, static_cast<std::size_t>(n));
        got = true;
      }
    }
    return got || (fds[0].revents | fds[1].revents) == 0;
  }

  ChildPipes pipes_;
  testkit::PseudoTerminal pty_;
  termios modes_at_start_{};
  testkit::TerminalChild child_;
  int report_ = -1;
  int control_ = -1;
  std::string output_;
  std::string reports_;
};

// The program side of most tests: take over the terminal, present the screen, then report
// every key until Ctrl+D, and give the terminal back.
void present_and_report_keys(const ChildSide& side, const Screen& screen) {
  std::optional<TtyTerminal> terminal;
  try {
    terminal.emplace(Settings::from_environment());
  } catch (const std::runtime_error&) {
    side.report("no terminal type");
    return;
  }
  terminal->present(screen);
  side.report("ready");
  for (;;) {
    const Key key = terminal->read_key();
    if (key == Key::character(4)) break;
    side.report(testkit::key_name(key));
  }
  terminal->restore();
  side.report("restored");
}

// The same with an empty screen.
void report_keys(const ChildSide& side) { present_and_report_keys(side, Screen()); }

class TtyTerminalKeys : public testing::TestWithParam<const char*> {};

struct Typed {
  const char* bytes;
  const char* key;
};

TEST_P(TtyTerminalKeys, DecodesWhatTheTerminalSendsForEachKey) {
  PtyChild child(GetParam(), 25, 80, report_keys);
  const auto ready = child.next_report();
  ASSERT_TRUE(ready.has_value());
  if (*ready == "no terminal type") {
    TRAVO_SKIP_FOR_MISSING(std::string("the description of ") + GetParam() + " (ncurses-term)");
  }
  ASSERT_EQ(*ready, "ready");

  const Typed cases[] = {
      {"A", "A"},
      {"z", "z"},
      {"\r", "Enter"},
      {"\n", "^J"},
      {"\x1bOM", "Enter"},
      {"\x7f", "Backspace"},
      {"\x08", "Backspace"},
      {"\t", "Tab"},
      {"\x03", "^C"},
      {"\x1d", "^]"},
      {"\x1c", "^\\"},
      {"\x0b", "^K"},
      // Ctrl+Z stops the program and is no key; here, where nothing could continue it (its
      // process group orphaned), the stop is not made and the key after it is the next.
      {"\x1ax", "x"},
      {"\x11", "^Q"},
      {"\x1b", "Esc"},
      {"\x1b[D", "left"},
      {"\x1bOD", "left"},
      {"\x1b[C", "right"},
      {"\x1bOC", "right"},
      {"\x1b[A", "up"},
      {"\x1b[B", "down"},
      {"\x1b[H", "home"},
      {"\x1bOH", "home"},
      {"\x1b[1~", "home"},
      {"\x1b[F", "end"},
      {"\x1bOF", "end"},
      {"\x1b[4~", "end"},
      {"\x1b[2~", "insert"},
      {"\x1b[3~", "del"},
      {"\x1b[5~", "page_up"},
      {"\x1b[6~", "page_down"},
      {"\x1b[1;5D", "ctrl_left"},
      {"\x1b[1;5C", "ctrl_right"},
      {"\x1b[1;5F", "ctrl_end"},
      {"\x1b[1;5H", "ctrl_home"},
      {"\x1b[6;5~", "ctrl_page_down"},
      {"\x1bOP", "F1"},
      {"\x1bOS", "F4"},
      {"\x1b[15~", "F5"},
      {"\x1b[24~", "F12"},
      {"\x1bx", "alt-x"},
      {"\x1bQ", "alt-Q"},
      // A sequence of no known key is one ignored key, not Esc and a burst of characters.
      {"\x1b[99;9~", "other"},
      {"\xC2\xA3", "byte 156"},
      {"\xE2\x95\x94", "byte 201"},
  };
  for (const Typed& typed : cases) {
    child.send(typed.bytes);
    EXPECT_EQ(child.next_report(), std::optional<std::string>(typed.key))
        << testing::PrintToString(std::string(typed.bytes));
  }

  // A character the PC's set lacks is refused with the bell.
  child.drain();
  child.take_output();
  child.send("\xE2\x82\xAC");
  child.send("b");
  EXPECT_EQ(child.next_report(), std::optional<std::string>("b"));
  child.drain();
  EXPECT_NE(child.take_output().find('\a'), std::string::npos);

  child.send("\x04");
  EXPECT_EQ(child.next_report(), std::optional<std::string>("restored"));
  const int status = child.wait_status();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TtyTerminalKeys,
                         // xterm-kitty is not described on this system: xterm-256color stands in.
                         testing::Values("xterm-256color", "tmux-256color", "screen-256color",
                                         "linux", "vt220", "xterm-kitty"),
                         [](const auto& instance) {
                           std::string name = instance.param;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

TEST(TtyTerminal, EscapeActsWithoutWaitingForAnotherKey) {
  PtyChild child("xterm-256color", 25, 80, report_keys);
  ASSERT_EQ(child.next_report(), std::optional<std::string>("ready"));
  const auto sent = Clock::now();
  child.send("\x1b");
  EXPECT_EQ(child.next_report(), std::optional<std::string>("Esc"));
  EXPECT_LT(Clock::now() - sent, std::chrono::milliseconds(500));
}

TEST(TtyTerminal, GivesTheTerminalBackOnRestore) {
  PtyChild child("xterm-256color", 25, 80, report_keys);
  const termios before = child.modes_at_start();
  ASSERT_EQ(child.next_report(), std::optional<std::string>("ready"));
  EXPECT_EQ(child.modes().c_lflag & (ICANON | ECHO | ISIG), 0u);
  child.send("\x04");
  EXPECT_EQ(child.next_report(), std::optional<std::string>("restored"));
  child.wait_status();
  const std::string output = child.take_output();
  EXPECT_NE(output.find("\x1b[?1049l"), std::string::npos) << "left the alternate screen";
  EXPECT_EQ(child.modes().c_lflag & (ICANON | ECHO | ISIG),
            before.c_lflag & (ICANON | ECHO | ISIG));
}

// Every field of the terminal's modes, each compared on its own so that a failure names it.
void expect_same_modes(const termios& got, const termios& wanted, const std::string& when) {
  EXPECT_EQ(got.c_iflag, wanted.c_iflag) << when << ": input modes";
  EXPECT_EQ(got.c_oflag, wanted.c_oflag) << when << ": output modes";
  EXPECT_EQ(got.c_cflag, wanted.c_cflag) << when << ": control modes";
  EXPECT_EQ(got.c_lflag, wanted.c_lflag) << when << ": local modes";
  for (std::size_t i = 0; i < NCCS; ++i) {
    EXPECT_EQ(got.c_cc[i], wanted.c_cc[i]) << when << ": control character " << i;
  }
}

// The program side of the take-over tests: once the test has set the host's modes, the terminal
// taken over, given back, taken over again and given back again, a report at each step.
void take_over_twice(const ChildSide& side) {
  side.report("waiting");
  side.wait_for_go_ahead();
  TtyTerminal terminal(Settings::from_environment());
  Screen screen;
  for (unsigned char c : bytes_of("MENU")) screen.write_char(c);
  const auto step = [&](const char* what) {
    side.report(what);
    side.wait_for_go_ahead();
  };
  terminal.present(screen);
  step("taken over");
  terminal.restore();
  step("given back");
  terminal.present(screen);
  step("taken over again");
  terminal.restore();
  step("given back again");
}

// Modes as a host may leave them: the pseudo-terminal's own (a shell's cooked mode), and one
// with every input, output and local mode the program sets or clears turned on, and a read
// that waits for four bytes or three tenths of a second.
termios host_modes_of(bool everything_on, const termios& fresh) {
  termios modes = fresh;
  if (everything_on) {
    modes.c_iflag |= BRKINT | ICRNL | IGNCR | INLCR | IXON | PARMRK | ISTRIP | IXOFF | IMAXBEL;
    modes.c_oflag |= OPOST | ONLCR | OCRNL | ONLRET;
    modes.c_lflag |= ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHONL | IEXTEN | ECHOCTL | TOSTOP;
    modes.c_cc[VMIN] = 4;
    modes.c_cc[VTIME] = 3;
  }
  return modes;
}

// While the terminal is taken over, every byte typed reaches the program at once and as it is:
// no echo, no line editing, no signal keys, no flow control, no CR and NL translated either way,
// a read done by one byte; the modes the program does not need are the host's; and the host's
// are back exactly on every restore.
TEST(TtyTerminal, SetsItsModesAndPutsTheHostsBackExactly) {
  for (const bool everything_on : {false, true}) {
    const std::string which = everything_on ? "every mode on" : "the pseudo-terminal's own";
    PtyChild child("xterm-256color", 25, 80, take_over_twice);
    ASSERT_EQ(child.next_report(), std::optional<std::string>("waiting")) << which;
    child.set_modes(host_modes_of(everything_on, child.modes_at_start()));
    const termios host = child.modes();
    child.go_ahead();

    termios program = host;
    program.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | IGNCR | INLCR | IXON | PARMRK);
    program.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    program.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | ECHO | ECHONL | IEXTEN);
    program.c_lflag |= NOFLSH;
    program.c_cc[VMIN] = 1;
    program.c_cc[VTIME] = 0;
    for (const char* step : {"taken over", "given back", "taken over again", "given back again"}) {
      ASSERT_EQ(child.next_report(), std::optional<std::string>(step)) << which;
      const bool given_back = std::string_view(step).starts_with("given back");
      expect_same_modes(child.modes(), given_back ? host : program, which + ", " + step);
      child.go_ahead();
    }
    EXPECT_EQ(child.wait_status(), 0) << which;
  }
}

// What each take-over sends before the first paint, and what each restore ends with, from the
// description's own strings: the line-drawing set made ready (enacs), the screen of its own
// (smcup), scrolling over the whole screen (csr), no attributes (sgr0), no insert mode (rmir),
// wrapping margins (smam), the keypad mode (smkx); then back, the cursor on the bottom row's
// first column (cup), the shell's screen (rmcup), a carriage return, the keypad mode off
// (rmkx) and the user's cursor shape.
TEST(TtyTerminal, TakesTheTerminalOverAndGivesItBackWithTheDescriptionsStrings) {
  const struct {
    const char* term;
    std::string take_over;
    std::string give_back;
  } cases[] = {
      {"xterm-256color",
       "\x1b[?1049h\x1b[22;0;0t\x1b[1;25r\x1b(B\x1b[m\x1b[4l\x1b[?7h\x1b[?1h\x1b=",
       "\x1b[25;1H\x1b[?1049l\x1b[23;0;0t\r\x1b[?1l\x1b>\x1b[0 q"},
      {"tmux-256color", "\x1b(B\x1b)0\x1b[?1049h\x1b[1;25r\x1b[m\x0f\x1b[4l\x1b[?1h\x1b=",
       "\x1b[25;1H\x1b[?1049l\r\x1b[?1l\x1b>\x1b[0 q"},
      {"screen-256color", "\x1b(B\x1b)0\x1b[?1049h\x1b[1;25r\x1b[m\x0f\x1b[4l\x1b[?1h\x1b=",
       "\x1b[25;1H\x1b[?1049l\r\x1b[?1l\x1b>"},
      // No screen of its own and no keypad mode: the shell goes on below the last screen, on
      // the bottom row the new line leaves blank.
      {"linux", "\x1b)0\x1b[1;25r\x1b[m\x0f\x1b[4l\x1b[?7h", "\x1b[25;1H\r\n"},
      {"vt220", "\x1b)0\x1b[1;25r\x1b[m\x1b(B\x1b[4l\x1b[?7h",
       "\x1b[25;1H\r\x1b"
       "D"},
  };
  for (const auto& each : cases) {
    PtyChild child(each.term, 25, 80, take_over_twice);
    ASSERT_EQ(child.next_report(), std::optional<std::string>("waiting")) << each.term;
    child.go_ahead();
    for (const char* step : {"taken over", "given back", "taken over again", "given back again"}) {
      ASSERT_EQ(child.next_report(), std::optional<std::string>(step)) << each.term;
      child.drain(50);
      const std::string sent = child.take_output();
      const std::string where =
          std::string(each.term) + ", " + step + ": " + testing::PrintToString(sent);
      if (std::string_view(step).starts_with("given back")) {
        EXPECT_TRUE(sent.ends_with(each.give_back)) << where;
      } else {
        EXPECT_TRUE(sent.starts_with(each.take_over)) << where;
        EXPECT_NE(sent.find("MENU", each.take_over.size()), std::string::npos) << where;
      }
      child.go_ahead();
    }
    EXPECT_EQ(child.wait_status(), 0) << each.term;
  }
}

// The size is the one the terminal tells, unless LINES or COLUMNS says otherwise; a value that
// is no positive number says nothing.
TEST(TtyTerminal, LinesAndColumnsInTheEnvironmentOverrideTheTerminalsSize) {
  const struct {
    const char* lines;
    const char* columns;
    const char* notice;  // the too-small notice's second line, or none where the screen fits
  } cases[] = {
      {nullptr, "60", "This terminal has 60 columns and 25 rows."},
      {"24", nullptr, "This terminal has 80 columns and 24 rows."},
      {"20", "70", "This terminal has 70 columns and 20 rows."},
      {"30", "100", nullptr},
      {"abc", "-5", nullptr},
      {"0", "79x", nullptr},
  };
  for (const auto& each : cases) {
    const std::string which = std::string("LINES=") + (each.lines ? each.lines : "(unset)") +
                              " COLUMNS=" + (each.columns ? each.columns : "(unset)");
    PtyChild child("xterm-256color", 25, 80, [&each](const ChildSide& side) {
      if (each.lines != nullptr) ::setenv("LINES", each.lines, 1);
      if (each.columns != nullptr) ::setenv("COLUMNS", each.columns, 1);
      Screen screen;
      for (unsigned char c : bytes_of("ITEMS BOUGHT AND SOLD ")) screen.write_char(c);
      present_and_report_keys(side, screen);
    });
    ASSERT_EQ(child.next_report(), std::optional<std::string>("ready")) << which;
    child.drain(50);
    const std::string shown = child.take_output();
    if (each.notice != nullptr) {
      EXPECT_NE(shown.find(each.notice), std::string::npos) << which;
      EXPECT_EQ(shown.find("ITEMS BOUGHT AND SOLD"), std::string::npos) << which;
    } else {
      EXPECT_NE(shown.find("ITEMS BOUGHT AND SOLD"), std::string::npos)
          << which << ": " << testing::PrintToString(shown);
      EXPECT_EQ(shown.find("TRAVO needs a terminal"), std::string::npos) << which;
      // Behind the notice every key is refused: only a screen that fits is left with one.
      child.send("\x04");
      EXPECT_EQ(child.next_report(), std::optional<std::string>("restored")) << which;
    }
  }
}

// The child plays a shell with job control: the program runs as a job of its own in the
// foreground. The job is stopped by the shell's SIGTSTP once the test says so (a stop asked
// from outside) or by Ctrl+Z typed at the terminal; the shell reports it stopped, and at the
// test's next go-ahead lets it go on as `fg` does (the terminal given back to it, SIGCONT).
void run_as_a_job(const ChildSide& side, bool stopped_by_the_shell,
                  const std::function<void()>& job_body) {
  ::signal(SIGTTOU, SIG_IGN);
  const pid_t job = ::fork();
  if (job == 0) {
    ::setpgid(0, 0);
    ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    ::signal(SIGTTOU, SIG_DFL);
    job_body();
    ::_exit(0);
  }
  ::setpgid(job, job);
  ::tcsetpgrp(STDIN_FILENO, job);
  if (stopped_by_the_shell) {
    side.wait_for_go_ahead();
    ::kill(job, SIGTSTP);
  }
  int status = 0;
  ::waitpid(job, &status, WUNTRACED);
  side.report(WIFSTOPPED(status) ? "stopped" : "not stopped");
  side.wait_for_go_ahead();
  ::tcsetpgrp(STDIN_FILENO, job);
  ::kill(job, SIGCONT);
  ::waitpid(job, &status, 0);
}

const std::string xterm_given_back = "\x1b[25;1H\x1b[?1049l\x1b[23;0;0t\r\x1b[?1l\x1b>\x1b[0 q";

// A stop asked from outside: the terminal is given back as the shell had it before the program
// stops, and once the shell lets it go on, the program takes the terminal over again and
// paints its whole screen.
TEST(TtyTerminal, AStopGivesTheTerminalBackAndGoingOnPaintsTheScreenAgain) {
  PtyChild child("xterm-256color", 25, 80, [](const ChildSide& side) {
    run_as_a_job(side, true, [&side] {
      Screen screen;
      for (unsigned char c : bytes_of("MENU")) screen.write_char(c);
      present_and_report_keys(side, screen);
    });
  });
  const termios host = child.modes_at_start();
  ASSERT_EQ(child.next_report(), std::optional<std::string>("ready"));
  child.drain(50);
  EXPECT_NE(child.take_output().find("MENU"), std::string::npos);
  child.go_ahead();
  ASSERT_EQ(child.next_report(), std::optional<std::string>("stopped"));
  child.drain(50);
  const std::string given_back = child.take_output();
  EXPECT_TRUE(given_back.ends_with(xterm_given_back)) << testing::PrintToString(given_back);
  expect_same_modes(child.modes(), host, "stopped");

  child.go_ahead();
  EXPECT_TRUE(child.wait_for_output("MENU")) << "the screen painted again";
  EXPECT_EQ(child.modes().c_lflag & (ICANON | ECHO | ISIG), 0u) << "taken over again";
  child.send("x");
  EXPECT_EQ(child.next_report(), std::optional<std::string>("x"));
  child.send("\x04");
  EXPECT_EQ(child.next_report(), std::optional<std::string>("restored"));
}

// An answer typed on the screen, each character shown before the next key is read, until
// Enter; every key reported.
void type_an_answer(const ChildSide& side) {
  TtyTerminal terminal(Settings::from_environment());
  Screen screen;
  for (unsigned char c : bytes_of("WHICH DRIVE AND DIRECTORY ARE YOU USING ? "))
    screen.write_char(c);
  side.report("ready");
  for (;;) {
    const Key key = terminal.present_then_read_key(screen);
    side.report(testkit::key_name(key));
    if (key == Key::character(keys::enter)) break;
    screen.write_char(key.ch);
  }
  terminal.restore();
}

// Ctrl+Z typed stops the program as it stops any job: the terminal given back first, the
// process stopped (the shell sees it stop), and at fg the screen painted again with the answer
// as it was typed; Ctrl+Z is no key of the answer, and the keys typed behind it come after.
TEST(TtyTerminal, CtrlZStopsTheProgramAndFgPaintsTheAnswerAgain) {
  PtyChild child("xterm-256color", 25, 80, [](const ChildSide& side) {
    run_as_a_job(side, false, [&side] { type_an_answer(side); });
  });
  const termios host = child.modes_at_start();
  ASSERT_EQ(child.next_report(), std::optional<std::string>("ready"));
  child.send("C:");
  ASSERT_EQ(child.next_report(), std::optional<std::string>("C"));
  ASSERT_EQ(child.next_report(), std::optional<std::string>(":"));
  child.drain(50);
  child.take_output();
  // Ctrl+Z with keys behind it in the same burst.
  child.send("\x1a\\SH");
  ASSERT_EQ(child.next_report(), std::optional<std::string>("stopped"));
  child.drain(50);
  const std::string given_back = child.take_output();
  EXPECT_TRUE(given_back.ends_with(xterm_given_back)) << testing::PrintToString(given_back);
  expect_same_modes(child.modes(), host, "stopped");

  child.go_ahead();
  EXPECT_TRUE(child.wait_for_output("WHICH DRIVE AND DIRECTORY ARE YOU USING ? C:"))
      << "the screen painted again with the answer: "
      << testing::PrintToString(child.take_output());
  for (const char* key : {"\\", "S", "H"}) {
    EXPECT_EQ(child.next_report(), std::optional<std::string>(key));
  }
  child.send("\r");
  EXPECT_EQ(child.next_report(), std::optional<std::string>("Enter"));
  EXPECT_EQ(child.wait_status(), 0);
}

class TtyTerminalSignals : public testing::TestWithParam<int> {};

TEST_P(TtyTerminalSignals, GivesTheTerminalBackAndDiesOfTheSignal) {
  PtyChild child("xterm-256color", 25, 80, report_keys);
  const termios before = child.modes_at_start();
  ASSERT_EQ(child.next_report(), std::optional<std::string>("ready"));
  child.drain();
  child.take_output();
  child.signal(GetParam());
  const int status = child.wait_status();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), GetParam());
  const std::string output = child.take_output();
  EXPECT_NE(output.find("\x1b[?1049l"), std::string::npos) << "left the alternate screen";
  EXPECT_NE(output.find("\x1b[?25h"), std::string::npos) << "cursor shown again";
  EXPECT_NE(output.find("\x1b[0 q"), std::string::npos) << "the user's cursor shape again";
  EXPECT_NE(output.find("\x1b]112\x07"), std::string::npos) << "the user's cursor colour again";
  EXPECT_EQ(child.modes().c_lflag & (ICANON | ECHO | ISIG),
            before.c_lflag & (ICANON | ECHO | ISIG));
  expect_same_modes(child.modes(), before, "after the signal");
}

// Killed, the program leaves the shell where a normal end leaves it: on the bottom row, given
// its screen back where the terminal has one of its own, else after a new line that scrolls the
// program's last screen up a row, so that "Terminated" and the prompt are on a blank row below
// it, never over it.
TEST(TtyTerminal, KilledItEndsOnACleanRowAsANormalEndDoes) {
  const struct {
    const char* term;
    int rows;  // the terminal's rows when it is killed: 30 after a resize
    std::string ending;
  } cases[] = {
      {"xterm-256color", 25, "\x1b[25;1H\x1b[?1049l\x1b[23;0;0t\r"},
      {"linux", 25, "\x1b[1;25r\x1b[25;1H\r\n"},
      {"vt100", 25, "\x1b[1;25r\x1b[25;1H\r\n"},
      {"ansi", 25, "\x1b[25;1H\r\n"},
      {"linux", 30, "\x1b[1;30r\x1b[30;1H\r\n"},
  };
  for (const auto& each : cases) {
    PtyChild child(each.term, 25, 80, [](const ChildSide& side) {
      Screen screen;
      screen.set_cursor(15, 12);
      for (unsigned char c : bytes_of("WHICH DRIVE AND DIRECTORY ARE YOU USING ? "))
        screen.write_char(c);
      present_and_report_keys(side, screen);
    });
    ASSERT_EQ(child.next_report(), std::optional<std::string>("ready")) << each.term;
    child.drain();
    if (each.rows != 25) {
      child.resize(each.rows, 80);
      child.drain();
    }
    child.take_output();
    child.signal(SIGTERM);
    const int status = child.wait_status();
    EXPECT_TRUE(WIFSIGNALED(status)) << each.term;
    const std::string rescued = child.take_output();
    EXPECT_TRUE(rescued.ends_with(each.ending))
        << each.term << " of " << each.rows << " rows: " << testing::PrintToString(rescued);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, TtyTerminalSignals,
                         testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT));

TEST(TtyTerminal, OneEchoedCharacterCostsAFewBytes) {
  PtyChild child("xterm-256color", 25, 80, [](const ChildSide& side) {
    TtyTerminal terminal(Settings::from_environment());
    Screen screen;
    for (unsigned char c : bytes_of("HOW MANY TRANSACTIONS ? ")) screen.write_char(c);
    terminal.present(screen);
    side.report("first");
    side.wait_for_go_ahead();
    screen.write_char('7');
    terminal.present(screen);
    side.report("second");
    side.wait_for_go_ahead();
    screen.write_char(0x9C);
    terminal.present(screen);
    side.report("third");
    side.wait_for_go_ahead();
    terminal.present(screen);
    side.report("fourth");
    side.wait_for_go_ahead();
  });
  ASSERT_EQ(child.next_report(), std::optional<std::string>("first"));
  child.drain();
  EXPECT_NE(child.take_output().find("HOW MANY TRANSACTIONS ? "), std::string::npos);

  child.go_ahead();
  ASSERT_EQ(child.next_report(), std::optional<std::string>("second"));
  child.drain();
  const std::string digit = child.take_output();
  EXPECT_NE(digit.find('7'), std::string::npos);
  EXPECT_LE(digit.size(), 16u) << testing::PrintToString(digit);

  child.go_ahead();
  ASSERT_EQ(child.next_report(), std::optional<std::string>("third"));
  child.drain();
  const std::string pound = child.take_output();
  EXPECT_NE(pound.find("£"), std::string::npos);
  EXPECT_LE(pound.size(), 16u) << testing::PrintToString(pound);

  // Nothing changed, nothing sent.
  child.go_ahead();
  ASSERT_EQ(child.next_report(), std::optional<std::string>("fourth"));
  child.drain();
  EXPECT_EQ(child.take_output(), "");
}

TEST(TtyTerminal, AScrolledTextWindowCostsLittle) {
  PtyChild child("xterm-256color", 25, 80, [](const ChildSide& side) {
    TtyTerminal terminal(Settings::from_environment());
    Screen screen;
    for (int row = 1; row <= 24; ++row) {
      for (unsigned char c : bytes_of("ROW " + std::to_string(row) + std::string(60, 'x')))
        screen.write_char(c);
      if (row < 24) screen.line_end();
    }
    terminal.present(screen);
    side.report("full");
    side.wait_for_go_ahead();
    screen.line_end();
    for (unsigned char c : bytes_of("NEW")) screen.write_char(c);
    terminal.present(screen);
    side.report("scrolled");
    side.wait_for_go_ahead();
  });
  ASSERT_EQ(child.next_report(), std::optional<std::string>("full"));
  child.drain();
  child.take_output();
  child.go_ahead();
  ASSERT_EQ(child.next_report(), std::optional<std::string>("scrolled"));
  child.drain();
  const std::string scrolled = child.take_output();
  // The terminal scrolls; the 23 rows that moved up are not sent again.
  EXPECT_NE(scrolled.find("NEW"), std::string::npos);
  EXPECT_LT(scrolled.size(), 100u) << testing::PrintToString(scrolled);
  child.go_ahead();
}

TEST(TtyTerminal, ShowsTheCursorAsTheModelSays) {
  PtyChild child("xterm-256color", 25, 80, [](const ChildSide& side) {
    TtyTerminal terminal(Settings::from_environment());
    Screen screen;
    const auto show = [&](const char* what) {
      terminal.present(screen);
      side.report(what);
      side.wait_for_go_ahead();
    };
    show("normal");
    screen.set_insert_cursor(true);
    show("insert");
    screen.set_insert_cursor(false);
    show("normal again");
    terminal.restore();
    side.report("restored");
  });
  const std::pair<const char*, const char*> steps[] = {
      {"normal", "\x1b[3 q"},  // a blinking underline
      {"insert", "\x1b[1 q"},  // a blinking block
      {"normal again", "\x1b[3 q"},
      // DECSCUSR 0: the shape the user chose, not the description's steady block.
      {"restored", "\x1b[0 q"},
  };
  for (const auto& [step, sequence] : steps) {
    ASSERT_EQ(child.next_report(), std::optional<std::string>(step));
    child.drain();
    const std::string output = child.take_output();
    EXPECT_NE(output.find(sequence), std::string::npos) << step;
    if (std::string_view(step) != "restored") {
      child.go_ahead();
    } else {
      EXPECT_EQ(output.find("\x1b[2 q"), std::string::npos) << "a steady block at exit";
    }
  }
}

TEST(TtyTerminal, ATooSmallTerminalShowsANoticeUntilResized) {
  PtyChild child("xterm-256color", 20, 60, [](const ChildSide& side) {
    TtyTerminal terminal(Settings::from_environment());
    Screen screen;
    for (unsigned char c : bytes_of("ITEMS BOUGHT AND SOLD ")) screen.write_char(c);
    terminal.present(screen);
    side.report("ready");
    for (;;) {
      if (terminal.read_key() == Key::character(4)) break;
    }
    terminal.restore();
    side.report("restored");
  });
  ASSERT_EQ(child.next_report(), std::optional<std::string>("ready"));
  child.drain();
  const std::string notice = child.take_output();
  EXPECT_NE(notice.find("TRAVO needs a terminal of at least 80 columns and 25 rows"),
            std::string::npos);
  EXPECT_EQ(notice.find("ITEMS BOUGHT AND SOLD"), std::string::npos);

  child.resize(25, 80);
  EXPECT_TRUE(child.wait_for_output("ITEMS BOUGHT AND SOLD "));
  child.send("\x04");
  EXPECT_EQ(child.next_report(), std::optional<std::string>("restored"));
}

TEST(TtyTerminal, ShowsThePcCharactersAndColours) {
  PtyChild child("xterm-256color", 25, 80, [](const ChildSide& side) {
    TtyTerminal terminal(Settings::from_environment());
    Screen screen;
    screen.set_colours(30, 1);  // blinking yellow on blue
    for (unsigned char c : bytes_of("\x9C\xC9\xCD\xBB")) screen.write_char(c);
    terminal.present(screen);
    side.report("ready");
    terminal.restore();
  });
  ASSERT_EQ(child.next_report(), std::optional<std::string>("ready"));
  child.wait_status();
  const std::string output = child.take_output();
  EXPECT_NE(output.find("£╔═╗"), std::string::npos);
  // Yellow is bright colour 11 of the terminal's 16, blue its colour 4; blinking is SGR 5.
  EXPECT_NE(output.find(";5m"), std::string::npos);
  EXPECT_NE(output.find("\x1b[93m"), std::string::npos);
  EXPECT_NE(output.find("\x1b[44m"), std::string::npos);
}

// The bytes the test sends, and the key reported for each in turn.
struct Sent {
  std::string bytes;
  std::vector<std::string> keys;
};

void expect_keys(PtyChild& child, const std::vector<Sent>& sent) {
  for (const Sent& each : sent) {
    child.send(each.bytes);
    for (const std::string& key : each.keys) {
      EXPECT_EQ(child.next_report(), std::optional<std::string>(key))
          << testing::PrintToString(each.bytes);
    }
  }
}

std::size_t bells_in(const std::string& output) {
  return static_cast<std::size_t>(std::count(output.begin(), output.end(), '\a'));
}

TEST(TtyTerminal, BytesThatAreNoCharacterAreRefusedAndTheKeysAfterThemArrive) {
  PtyChild child("xterm-256color", 25, 80, report_keys);
  ASSERT_EQ(child.next_report(), std::optional<std::string>("ready"));
  child.drain();
  child.take_output();
  expect_keys(child, {
                         {"AB\243CDEF\r", {"A", "B", "C", "D", "E", "F", "Enter"}},
                         {"\351C", {"C"}},
                         {"\300\200x\003", {"x", "^C"}},
                     });
  child.drain();
  EXPECT_EQ(bells_in(child.take_output()), 4u) << "one bell for each byte that began nothing";
  child.send("\x04");
  EXPECT_EQ(child.next_report(), std::optional<std::string>("restored"));
}

TEST(TtyTerminal, MouseReportsAndTypographicPunctuation) {
  PtyChild child("xterm-256color", 25, 80, report_keys);
  ASSERT_EQ(child.next_report(), std::optional<std::string>("ready"));
  expect_keys(child, {
                         // An SGR click pressed and released, then an X10 click.
                         {"A\x1b[<0;10;5M\x1b[<0;10;5m\x1b[M !!B", {"A", "B"}},
                         {"\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x94\xC2\xA0", {"'", "\"", "-", " "}},
                     });
  child.send("\x04");
  EXPECT_EQ(child.next_report(), std::optional<std::string>("restored"));
}

// ESCDELAY says how long the bytes of one key's sequence may take to arrive.
TEST(TtyTerminal, TheEscapeDelayIsTheOneEscdelaySays) {
  const auto send_slowly = [](PtyChild& child) {
    for (const char* part : {"\x1b", "[", "D"}) {
      child.send(part);
      std::this_thread::sleep_for(std::chrono::milliseconds(80));
    }
  };
  {
    PtyChild child("xterm-256color", 25, 80, [](const ChildSide& side) {
      ::setenv("ESCDELAY", "200", 1);
      report_keys(side);
    });
    ASSERT_EQ(child.next_report(), std::optional<std::string>("ready"));
    send_slowly(child);
    EXPECT_EQ(child.next_report(), std::optional<std::string>("left"));
    child.send("\x04");
    EXPECT_EQ(child.next_report(), std::optional<std::string>("restored"));
  }
  {
    // Without it the delay is short: the same bytes are Esc and two characters.
    PtyChild child("xterm-256color", 25, 80, report_keys);
    ASSERT_EQ(child.next_report(), std::optional<std::string>("ready"));
    send_slowly(child);
    EXPECT_EQ(child.next_report(), std::optional<std::string>("Esc"));
    EXPECT_EQ(child.next_report(), std::optional<std::string>("["));
    EXPECT_EQ(child.next_report(), std::optional<std::string>("D"));
    child.send("\x04");
    EXPECT_EQ(child.next_report(), std::optional<std::string>("restored"));
  }
}

// A Latin-1 locale, made for the test from the system's locale sources.
class Latin1Locale : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/travo-locale.XXXXXX";
    if (::mkdtemp(pattern) == nullptr) GTEST_SKIP() << "no temporary directory";
    directory_ = pattern;
    const std::string command =
        "localedef -i en_GB -f ISO-8859-1 " + directory_ + "/en_GB.ISO-8859-1 >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
      TRAVO_SKIP_FOR_MISSING("what localedef needs to make en_GB.ISO-8859-1 (locales)");
    }
  }
  void TearDown() override {
    if (!directory_.empty()) std::system(("rm -rf " + directory_).c_str());
  }
  std::string directory_;
};

TEST_F(Latin1Locale, TypesAndShowsThePoundSignAsTheLocalesByte) {
  const std::string locales = directory_;
  PtyChild child("xterm-256color", 25, 80, [&locales](const ChildSide& side) {
    ::setenv("LOCPATH", locales.c_str(), 1);
    ::setenv("LC_ALL", "en_GB.ISO-8859-1", 1);
    Screen screen;
    for (unsigned char c : bytes_of("COST \2345 \202 \311\315")) screen.write_char(c);
    present_and_report_keys(side, screen);
  });
  ASSERT_EQ(child.next_report(), std::optional<std::string>("ready"));
  child.drain();
  const std::string shown = child.take_output();
  // The pound sign is Latin-1's byte A3, the e acute E9; the box lines Latin-1 lacks are the
  // terminal's line-drawing set (ESC ( 0, with l a corner and q a line).
  EXPECT_NE(shown.find("COST \2435 \351 "), std::string::npos) << testing::PrintToString(shown);
  EXPECT_EQ(shown.find("\xC2\xA3"), std::string::npos) << "UTF-8 on a Latin-1 terminal";
  const std::size_t line_drawing = shown.find("\x1b(0");
  ASSERT_NE(line_drawing, std::string::npos) << testing::PrintToString(shown);
  EXPECT_NE(shown.find("lq", line_drawing), std::string::npos) << testing::PrintToString(shown);

  expect_keys(child, {{"\xA3", {"byte 156"}}, {"\xE9", {"byte 130"}}, {"\244b", {"b"}}});
  child.drain();
  EXPECT_EQ(bells_in(child.take_output()), 1u) << "the currency sign the PC lacks";
  child.send("\x04");
  EXPECT_EQ(child.next_report(), std::optional<std::string>("restored"));
}

TEST(TtyTerminal, AnUnknownTermIsDrawnWithXtermAndSaidAtTheEnd) {
  for (const char* term : {"xterm-misspelt", ""}) {
    PtyChild child(term, 25, 80, [](const ChildSide& side) {
      if (std::getenv("TERM")[0] == '\0') ::unsetenv("TERM");
      Screen screen;
      screen.set_colours(14, 1);
      for (unsigned char c : bytes_of("MENU")) screen.write_char(c);
      present_and_report_keys(side, screen);
    });
    ASSERT_EQ(child.next_report(), std::optional<std::string>("ready")) << term;
    child.drain();
    const std::string drawn = child.take_output();
    EXPECT_NE(drawn.find("\x1b[?1049h"), std::string::npos) << term << ": the screen of its own";
    EXPECT_NE(drawn.find("\x1b[93m"), std::string::npos) << term << ": colours";
    EXPECT_NE(drawn.find("MENU"), std::string::npos) << term;
    expect_keys(child, {{"\x1b[D\x1bOH\x1b[1;5D", {"left", "home", "ctrl_left"}}});
    child.send("\x04");
    EXPECT_EQ(child.next_report(), std::optional<std::string>("restored")) << term;
    child.wait_status();
    const std::string said = child.take_output();
    const std::string note =
        *term == '\0' ? "travo: TERM is not set; the screen was drawn with the xterm-256color "
                        "description instead"
                      : "travo: TERM=xterm-misspelt is not described on this system; the screen "
                        "was drawn with the xterm-256color description instead";
    const std::size_t at = said.find(note);
    EXPECT_NE(at, std::string::npos) << term << ": " << testing::PrintToString(said);
    EXPECT_GT(at, said.find("\x1b[?1049l")) << term << ": said after the terminal was given back";
  }
}

TEST(TtyTerminal, ATerminalThatCannotPlaceTheCursorIsRefusedBeforeAnythingIsSent) {
  for (const char* term : {"dumb", "lpr"}) {
    PtyChild child(term, 25, 80, [](const ChildSide& side) {
      try {
        make_host_terminal(Settings::from_environment());
        side.report("taken over");
      } catch (const ProgramExit& exit) {
        side.report("refused with status " + std::to_string(exit.status));
      }
    });
    const termios before = child.modes_at_start();
    EXPECT_EQ(child.next_report(), std::optional<std::string>("refused with status 3")) << term;
    child.wait_status();
    const std::string said = child.take_output();
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << term << ": " << testing::PrintToString(said);
    EXPECT_NE(said.find(std::string("travo: TRAVO cannot draw its screen on TERM=") + term),
              std::string::npos)
        << testing::PrintToString(said);
    EXPECT_NE(said.find("set TERM to your terminal's type, such as TERM=xterm-256color, or "
                        "redirect standard input to use the plain-text mode"),
              std::string::npos);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line";
    EXPECT_EQ(child.modes().c_lflag & (ICANON | ECHO | ISIG),
              before.c_lflag & (ICANON | ECHO | ISIG));
  }
}

// 80 by 24 is the usual window, and what a status line leaves of 80 by 25.
TEST(TtyTerminal, KeysBehindTheTooSmallNoticeAreRefusedNotKept) {
  PtyChild child("xterm-256color", 24, 80, [](const ChildSide& side) {
    Screen screen;
    for (unsigned char c : bytes_of("WHICH DRIVE AND DIRECTORY ARE YOU USING ? ")) {
      screen.write_char(c);
    }
    present_and_report_keys(side, screen);
  });
  ASSERT_EQ(child.next_report(), std::optional<std::string>("ready"));
  child.drain();
  const std::string notice = child.take_output();
  EXPECT_NE(notice.find("TRAVO needs a terminal of at least 80 columns and 25 rows"),
            std::string::npos);
  EXPECT_NE(notice.find("This terminal has 80 columns and 24 rows."), std::string::npos)
      << testing::PrintToString(notice);

  child.send("c:\rL\r\x1b[D");
  EXPECT_EQ(child.next_report(300), std::nullopt) << "a key acted behind the notice";
  child.drain();
  EXPECT_EQ(bells_in(child.take_output()), 6u);

  child.resize(25, 80);
  EXPECT_TRUE(child.wait_for_output("WHICH DRIVE AND DIRECTORY ARE YOU USING ? "));
  child.send("x");
  EXPECT_EQ(child.next_report(), std::optional<std::string>("x")) << "the first key after it";
  child.send("\x04");
  EXPECT_EQ(child.next_report(), std::optional<std::string>("restored"));
}

// The program side of the burst tests: a count of the keys taken in row 1, column 1, shown
// through present_then_read_key as the line editor and the console ask for keys. The count is
// a letter of the PC's Greek (alpha for none, then beta, Gamma, ...), which no control sequence
// can contain. The keys are read only after the go-ahead, so that every byte the test sent
// before it has arrived; each key is reported as it is taken.
void count_keys_in_a_burst(const ChildSide& side) {
  TtyTerminal terminal(Settings::from_environment());
  Screen screen;
  unsigned char count = 0xE0;
  screen.put_cell(1, 1, count);
  terminal.present(screen);
  side.report("ready");
  side.wait_for_go_ahead();
  for (;;) {
    const Key key = terminal.present_then_read_key(screen);
    if (key == Key::character(4)) break;
    screen.put_cell(1, 1, ++count);
    side.report(testkit::key_name(key));
  }
  terminal.restore();
  side.report("restored");
}

// The count as the terminal shows it, in UTF-8.
std::string shown_count(int keys) {
  static const char* const greek[] = {"α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ"};
  return greek[keys];
}

TEST(TtyTerminal, KeysThatHaveArrivedAreTakenBeforeTheScreenIsDrawn) {
  PtyChild child("xterm-256color", 25, 80, count_keys_in_a_burst);
  ASSERT_EQ(child.next_report(), std::optional<std::string>("ready"));
  child.drain();
  child.take_output();
  child.send("abcdef");
  child.drain(50);
  child.go_ahead();
  for (const char* key : {"a", "b", "c", "d", "e", "f"}) {
    EXPECT_EQ(child.next_report(), std::optional<std::string>(key));
  }
  // The screen after the last key is drawn before the wait for the next one, and it is the
  // only one drawn.
  EXPECT_TRUE(child.wait_for_output(shown_count(6)));
  child.drain();
  const std::string drawn = child.take_output();
  for (int keys = 1; keys < 6; ++keys) {
    EXPECT_EQ(drawn.find(shown_count(keys)), std::string::npos)
        << "the screen after key " << keys
        << " of the burst was drawn: " << testing::PrintToString(drawn);
  }

  // Typed one at a time, each key's screen is drawn before the next key is awaited.
  child.send("g");
  EXPECT_EQ(child.next_report(), std::optional<std::string>("g"));
  EXPECT_TRUE(child.wait_for_output(shown_count(7)));
  child.send("h");
  EXPECT_EQ(child.next_report(), std::optional<std::string>("h"));
  EXPECT_TRUE(child.wait_for_output(shown_count(8)));
  child.send("\x04");
  EXPECT_EQ(child.next_report(), std::optional<std::string>("restored"));
}

// A burst may end in something that is no key yet, or no key at all: the last screen is drawn
// all the same before the program waits, and the keys after the pause still come.
TEST(TtyTerminal, TheScreenIsDrawnBeforeEveryWaitThatEndsABurst) {
  const struct {
    const char* burst;
    int keys_taken;
    std::vector<std::string> keys;
    const char* after_the_pause;
    std::vector<std::string> keys_after_the_pause;
  } cases[] = {
      // A byte that is no character: the bell, and the wait for the next key.
      {"ab\xff", 2, {"a", "b"}, "z", {"z"}},
      // An Esc that waits the escape delay before it is the Esc key.
      {"ab\x1b", 3, {"a", "b", "Esc"}, "z", {"z"}},
      // The first byte of a pound sign in UTF-8, whose second byte comes after the pause.
      {"ab\xc2", 2, {"a", "b"}, "\xa3z", {"byte 156", "z"}},
  };
  for (const auto& each : cases) {
    const std::string burst = testing::PrintToString(std::string(each.burst));
    PtyChild child("xterm-256color", 25, 80, count_keys_in_a_burst);
    ASSERT_EQ(child.next_report(), std::optional<std::string>("ready"));
    child.drain();
    child.take_output();
    child.send(each.burst);
    child.drain(50);
    child.go_ahead();
    for (const std::string& key : each.keys) {
      EXPECT_EQ(child.next_report(), std::optional<std::string>(key)) << burst;
    }
    EXPECT_TRUE(child.wait_for_output(shown_count(each.keys_taken))) << burst;
    child.send(each.after_the_pause);
    for (const std::string& key : each.keys_after_the_pause) {
      EXPECT_EQ(child.next_report(), std::optional<std::string>(key)) << burst;
    }
    child.send("\x04");
    EXPECT_EQ(child.next_report(), std::optional<std::string>("restored")) << burst;
  }
}

// The write calls this process has made, or nothing where they cannot be counted: where the
// system does not count them, or under the address sanitizer, which makes write calls of its
// own to probe memory.
std::optional<long> writes_so_far() {
#if defined(__SANITIZE_ADDRESS__)
  return std::nullopt;
#else
  std::ifstream io("/proc/self/io");
  std::string name;
  long value = 0;
  while (io >> name >> value) {
    if (name == "syscw:") return value;
  }
  return std::nullopt;
#endif
}

TEST(TtyTerminal, AWholeNewScreenReachesTheTerminalInOneWrite) {
  PtyChild child("xterm-256color", 25, 80, [](const ChildSide& side) {
    TtyTerminal terminal(Settings::from_environment());
    Screen screen;
    terminal.present(screen);
    side.report("first");
    side.wait_for_go_ahead();
    for (int screen_number = 1; screen_number <= 2; ++screen_number) {
      screen.clear();
      screen.set_colours(screen_number == 1 ? 14 : 7, screen_number == 1 ? 1 : 0);
      for (int row = 1; row <= 24; ++row) {
        for (unsigned char c :
             bytes_of("SCREEN " + std::to_string(screen_number) + " ROW " + std::to_string(row))) {
          screen.write_char(c);
        }
        screen.line_end();
      }
      const std::optional<long> before = writes_so_far();
      terminal.present(screen);
      const std::optional<long> after = writes_so_far();
      if (!before || !after) {
        side.report("not counted");
      } else {
        side.report(std::to_string(*after - *before));
      }
    }
    side.wait_for_go_ahead();
  });
  ASSERT_EQ(child.next_report(), std::optional<std::string>("first"));
  child.go_ahead();
  for (int screen_number = 1; screen_number <= 2; ++screen_number) {
    const std::optional<std::string> writes = child.next_report();
    ASSERT_TRUE(writes.has_value());
    if (*writes == "not counted") GTEST_SKIP() << "write calls cannot be counted here";
    EXPECT_EQ(*writes, "1") << "screen " << screen_number;
  }
  child.drain();
  const std::string drawn = child.take_output();
  EXPECT_NE(drawn.find("SCREEN 2 ROW 24"), std::string::npos);
  child.go_ahead();
}

}  // namespace
}  // namespace travo
