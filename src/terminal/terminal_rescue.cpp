#include "terminal/terminal_rescue.hpp"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "terminfo/capabilities.hpp"

namespace travo {

namespace {

// The state an emergency needs to give the terminal back: a signal handler and an exit hook
// can reach nothing but a static, so the reset sequences and the host's terminal modes wait
// here, written at every take-over and resize. The sequences are made anew in the buffer not
// in use and then put in use in one store, so that a signal that comes meanwhile writes the
// whole of the ones before.
struct EmergencyRestore {
  char bytes[2][512];
  std::size_t length[2];
  volatile std::sig_atomic_t in_use;
  termios modes;
  volatile std::sig_atomic_t armed;
  bool exit_hook_registered;
};
EmergencyRestore emergency{};

constexpr std::array fatal_signals = {SIGHUP,  SIGINT, SIGQUIT, SIGTERM, SIGABRT,
                                      SIGSEGV, SIGBUS, SIGFPE,  SIGILL};

void restore_in_emergency() {
  if (emergency.armed == 0) return;
  emergency.armed = 0;
  const std::sig_atomic_t in_use = emergency.in_use;
  write_to_terminal(emergency.bytes[in_use], emergency.length[in_use]);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &emergency.modes);
}

// Only async-signal-safe calls: write, tcsetattr, sigaction, sigprocmask, raise.
extern "C" void restore_then_die(int signal_number) {
  restore_in_emergency();
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  sigset_t this_one;
  sigemptyset(&this_one);
  sigaddset(&this_one, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &this_one, nullptr);
  ::raise(signal_number);
}

extern "C" void restore_at_exit() { restore_in_emergency(); }

void catch_fatal_signals() {
  struct sigaction action {};
  action.sa_handler = restore_then_die;
  sigemptyset(&action.sa_mask);
  for (int signal_number : fatal_signals) {
    struct sigaction previous {};
    ::sigaction(signal_number, nullptr, &previous);
    // A signal the host told us to ignore stays ignored.
    if (previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

void write_to_terminal(const char* at, std::size_t left) {
  while (left > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, at, left);
    if (written <= 0) return;
    at += written;
    left -= static_cast<std::size_t>(written);
  }
}

void prepare_rescue() {
  ::tcgetattr(STDIN_FILENO, &emergency.modes);
  catch_fatal_signals();
  if (!emergency.exit_hook_registered) {
    std::atexit(restore_at_exit);
    emergency.exit_hook_registered = true;
  }
}

void arm_rescue(const std::string& reset) {
  const std::string bytes = without_padding(reset);
  const std::sig_atomic_t next = 1 - emergency.in_use;
  const std::size_t length = std::min(bytes.size(), sizeof emergency.bytes[next]);
  std::memcpy(emergency.bytes[next], bytes.data(), length);
  emergency.length[next] = length;
  emergency.in_use = next;
  emergency.armed = 1;
}

void rearm_rescue() {
  catch_fatal_signals();
  emergency.armed = 1;
}

void disarm_rescue() {
  emergency.armed = 0;
  release_fatal_signals();
}

void release_fatal_signals() {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  for (int signal_number : fatal_signals) {
    struct sigaction current {};
    ::sigaction(signal_number, nullptr, &current);
    if (current.sa_handler == restore_then_die)
      ::sigaction(signal_number, &default_action, nullptr);
  }
}

}  // namespace travo
