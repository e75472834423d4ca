#pragma once
// A pseudo-terminal standing in for the user's terminal, for the tests and the benchmarks that
// drive the tty terminal or the whole program as a user would: the terminal side is theirs
// (what a terminal emulator sends and what it is sent), the program side is the program's
// standard input and output, in a child process of its own (TerminalChild) or in this one
// (StandardStreamsOn).

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace travo::testkit {

// Writes all the bytes to a descriptor, waiting while one that does not block is full; stops at
// the first error.
void write_all(int fd, std::string_view bytes);

class PseudoTerminal {
 public:
  // A new pseudo-terminal of that size; its terminal side never blocks.
  PseudoTerminal(int rows, int columns);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int terminal_side() const { return terminal_side_; }
  int program_side() const { return program_side_; }

  // Bytes typed at the terminal, as the program side will read them.
  void send(std::string_view bytes) const { write_all(terminal_side_, bytes); }
  // The terminal's new size, as a resized window tells it.
  void resize(int rows, int columns) const;
  // The program side's modes as they stand.
  termios modes() const;
  // Gives up this process's hold of the program side, once a child holds it, so that the
  // terminal side reads the end of it when the child has gone.
  void close_program_side();

  // What the program side wrote that has come, without waiting: its bytes are added to `into`
  // when one is given; returns how many came.
  long read_waiting(std::string* into = nullptr) const;
  // Whether something comes to read within the time.
  bool wait_readable(std::chrono::milliseconds timeout) const;
  // Everything written, read until the terminal has been quiet for the time given.
  std::string take_until_quiet(std::chrono::milliseconds quiet) const;
  // The same, counting the bytes without keeping them.
  long count_until_quiet(std::chrono::milliseconds quiet) const;
  // Reads until the text has come, at most for the time given; whether it came. What was read
  // before it and with it is gone.
  bool read_until(std::string_view text, std::chrono::milliseconds timeout) const;

 private:
  int terminal_side_ = -1;
  int program_side_ = -1;
};

// A child process whose controlling terminal and standard input, output and error are the
// program side of a pseudo-terminal. Killed and reaped at the end unless it has been reaped.
class TerminalChild {
 public:
  // Runs `body` in the child, which ends with the status it returns (an execv does not return).
  TerminalChild(const PseudoTerminal& terminal, const std::function<int()>& body);
  ~TerminalChild();
  TerminalChild(const TerminalChild&) = delete;
  TerminalChild& operator=(const TerminalChild&) = delete;

  pid_t pid() const { return pid_; }
  void signal(int signal_number) const;
  // Its wait status once it has ended, waiting at most `timeout` while `meanwhile` runs between
  // looks (to read what it writes, so that it never waits on a full terminal); killed when it
  // has not ended by then.
  int wait_status(std::chrono::milliseconds timeout, const std::function<void()>& meanwhile);
  // Ends it with SIGKILL unless it has ended by itself, and gives the CPU time it used, user and
  // system, in milliseconds.
  double end_and_take_cpu_ms(bool kill);

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

// Standard input and output on the program side of a pseudo-terminal for as long as this
// lives, for a tty terminal made in this process; the real ones again afterwards.
class StandardStreamsOn {
 public:
  explicit StandardStreamsOn(const PseudoTerminal& terminal);
  ~StandardStreamsOn();
  StandardStreamsOn(const StandardStreamsOn&) = delete;
  StandardStreamsOn& operator=(const StandardStreamsOn&) = delete;

 private:
  int saved_in_ = -1;
  int saved_out_ = -1;
};

}  // namespace travo::testkit
