/*
 * Drives a program through a pseudo-terminal: bytes go in at the terminal side, and what the
 * program writes is collected there by reads that do not block, with poll doing the waiting. The
 * program side is handed either to a forked child or to this process's own standard input and
 * output. After forking, the parent should give up its own program side, or the terminal side will
 * not see the end when the child goes. A child is reaped once, and the reaped flag keeps the
 * destructor from touching its pid again.
 */
#include "testkit/pseudo_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace travo::testkit {

namespace {

using Clock = std::chrono::steady_clock;

winsize size_of(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  return size;
}

int milliseconds_in(std::chrono::milliseconds time) { return static_cast<int>(time.count()); }

}  // namespace

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // A full terminal or an interrupted call is no error: poll waits up to 100 ms for room, then
    // the same remaining bytes are tried again.
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd writable{fd, POLLOUT, 0};
      ::poll(&writable, 1, 100);
      continue;
    }
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

PseudoTerminal::PseudoTerminal(int rows, int columns) {
  winsize size = size_of(rows, columns);
  if (::openpty(&terminal_side_, &program_side_, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty");
  }
  ::fcntl(terminal_side_, F_SETFL, ::fcntl(terminal_side_, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal() {
  ::close(terminal_side_);
  close_program_side();
}

void PseudoTerminal::resize(int rows, int columns) const {
  const winsize size = size_of(rows, columns);
  ::ioctl(terminal_side_, TIOCSWINSZ, &size);
}

termios PseudoTerminal::modes() const {
  termios modes{};
  ::tcgetattr(program_side_, &modes);
  return modes;
}

void PseudoTerminal::close_program_side() {
  // Setting -1 afterwards makes a second call harmless, which the destructor relies on when a test
  // has already closed this side.
  if (program_side_ >= 0) ::close(program_side_);
  program_side_ = -1;
}

long PseudoTerminal::read_waiting(std::string* into) const {
  long total = 0;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(terminal_side_, buffer, sizeof buffer);
    // Nothing waiting, the end and an error all stop the loop alike, so a return of 0 means only
    // that no bytes came.
    if (n <= 0) return total;
    if (into != nullptr) into->append(buffer, static_cast<std::size_t>(n));
    total += n;
  }
}

bool PseudoTerminal::wait_readable(std::chrono::milliseconds timeout) const {
  pollfd readable{terminal_side_, POLLIN, 0};
  return ::poll(&readable, 1, milliseconds_in(timeout)) > 0;
}

std::string PseudoTerminal::take_until_quiet(std::chrono::milliseconds quiet) const {
  std::string bytes;
  read_waiting(&bytes);
  // A terminal that is readable and gives nothing has lost its program side.
  while (wait_readable(quiet) && read_waiting(&bytes) > 0) {
  }
  return bytes;
}

long PseudoTerminal::count_until_quiet(std::chrono::milliseconds quiet) const {
  long total = read_waiting();
  while (wait_readable(quiet)) {
    const long more = read_waiting();
    // Poll reports a hung-up terminal as readable at once, so without this check the loop would
    // spin forever after the program side has gone.
    if (more == 0) break;
    total += more;
  }
  return total;
}

// Only the end of what came before is kept, as much as may hold the start of the text.
bool PseudoTerminal::read_until(std::string_view text, std::chrono::milliseconds timeout) const {
  if (text.empty()) return true;
  const auto deadline = Clock::now() + timeout;
  std::string seen;
  for (;;) {
    const std::size_t kept = seen.size();
    if (read_waiting(&seen) > 0) {
      if (seen.find(text, kept >= text.size() ? kept - text.size() + 1 : 0) != std::string::npos) {
        return true;
      }
      // One byte less than the text is kept, enough for a match split between two reads. Looking
      // for "READY", a read ending in "READ" leaves those four bytes, and a following "Y"
      // completes it.
      if (seen.size() >= text.size()) seen.erase(0, seen.size() - text.size() + 1);
      continue;
    }
    if (Clock::now() > deadline) return false;
    // Short waits bring the loop back to the deadline check even when nothing arrives.
    wait_readable(std::chrono::milliseconds(50));
  }
}

TerminalChild::TerminalChild(const PseudoTerminal& terminal, const std::function<int()>& body) {
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    ::close(terminal.terminal_side());
    // login_tty starts a new session, makes the program side its controlling terminal and puts it
    // on descriptors 0, 1 and 2. Status 127 tells that this failed and body never ran.
    if (::login_tty(terminal.program_side()) != 0) ::_exit(127);
    // Nothing may unwind out of the child into the code that made it.
    int status = 1;
    try {
      // If body throws, status stays 1. Leaving through _exit skips the exit handlers and the
      // stdio buffers copied from the parent, which would otherwise be written twice.
      status = body();
    } catch (...) {
    }
    ::_exit(status);
  }
}

TerminalChild::~TerminalChild() {
  // Once reaped, the pid may belong to another process, so it must not be signalled.
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

void TerminalChild::signal(int signal_number) const { ::kill(pid_, signal_number); }

int TerminalChild::wait_status(std::chrono::milliseconds timeout,
                               const std::function<void()>& meanwhile) {
  int status = 0;
  const auto deadline = Clock::now() + timeout;
  // A return of 0 means the child is still running. After a timeout the status is that of the
  // SIGKILL, unless the child ended just before it.
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    meanwhile();
    if (Clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
  }
  reaped_ = true;
  return status;
}

double TerminalChild::end_and_take_cpu_ms(bool kill) {
  // Without kill, the wait below lasts as long as the child does, and nobody reads its output
  // meanwhile.
  if (kill) ::kill(pid_, SIGKILL);
  int status = 0;
  rusage usage{};
  ::wait4(pid_, &status, 0, &usage);
  reaped_ = true;
  // Seconds and microseconds are summed apart: 1 s 200000 µs user and 50000 µs system give 1000 +
  // 250 = 1250 ms.
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

StandardStreamsOn::StandardStreamsOn(const PseudoTerminal& terminal) {
  // Text still buffered belongs to the real output and must leave before descriptor 1 is switched;
  // the destructor flushes stdout for the same reason the other way round.
  std::cout.flush();
  std::fflush(stdout);
  saved_in_ = ::dup(STDIN_FILENO);
  saved_out_ = ::dup(STDOUT_FILENO);
  ::dup2(terminal.program_side(), STDIN_FILENO);
  ::dup2(terminal.program_side(), STDOUT_FILENO);
}

StandardStreamsOn::~StandardStreamsOn() {
  std::fflush(stdout);
  ::dup2(saved_in_, STDIN_FILENO);
  ::dup2(saved_out_, STDOUT_FILENO);
  ::close(saved_in_);
  ::close(saved_out_);
}

}  // namespace travo::testkit
