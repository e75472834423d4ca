#pragma once
// A pseudo-terminal standing in for the user's terminal: while one is installed, standard input
// and output are its program side, and everything the program writes can be read and counted
// from the other side.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

namespace travo::benchmarks {

class PseudoTerminal {
 public:
  PseudoTerminal(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
      throw std::runtime_error("openpty");
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PseudoTerminal() {
    ::close(master_);
    ::close(slave_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int master() const { return master_; }
  int slave() const { return slave_; }

  // Everything written so far that has reached this side, without waiting.
  long take_waiting() {
    long total = 0;
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) return total;
      total += n;
    }
  }

  // Everything written, waiting until the terminal has been quiet for a few milliseconds, as
  // the bytes themselves.
  std::string take_all_bytes(int quiet_ms = 5) {
    std::string bytes;
    char buffer[65536];
    pollfd waiting{master_, POLLIN, 0};
    do {
      for (ssize_t n; (n = ::read(master_, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    } while (::poll(&waiting, 1, quiet_ms) > 0);
    return bytes;
  }

  // Everything written, waiting until the terminal has been quiet for a few milliseconds.
  long take_all(int quiet_ms = 5) {
    long total = take_waiting();
    pollfd waiting{master_, POLLIN, 0};
    while (::poll(&waiting, 1, quiet_ms) > 0) {
      const long more = take_waiting();
      if (more == 0) break;
      total += more;
    }
    return total;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

// Standard input and output on the program side of a pseudo-terminal for as long as this
// lives; the benchmark's own report goes to the real ones again afterwards.
class StandardStreamsOn {
 public:
  explicit StandardStreamsOn(const PseudoTerminal& terminal) {
    std::cout.flush();
    std::fflush(stdout);
    saved_in_ = ::dup(STDIN_FILENO);
    saved_out_ = ::dup(STDOUT_FILENO);
    ::dup2(terminal.slave(), STDIN_FILENO);
    ::dup2(terminal.slave(), STDOUT_FILENO);
  }
  ~StandardStreamsOn() {
    std::fflush(stdout);
    ::dup2(saved_in_, STDIN_FILENO);
    ::dup2(saved_out_, STDOUT_FILENO);
    ::close(saved_in_);
    ::close(saved_out_);
  }
  StandardStreamsOn(const StandardStreamsOn&) = delete;
  StandardStreamsOn& operator=(const StandardStreamsOn&) = delete;

 private:
  int saved_in_ = -1;
  int saved_out_ = -1;
};

}  // namespace travo::benchmarks
