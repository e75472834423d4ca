#include "printer/port_write.hpp"

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <optional>

namespace travo {

namespace {

// The program ignores SIGPIPE, but a port must not depend on that: for the one write the
// signal is held back, and a signal it raised is taken before it is let through again.
ssize_t write_without_sigpipe(int fd, std::span<const unsigned char> bytes) {
  sigset_t pipe_only;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  const bool already_pending = sigismember(&pending, SIGPIPE) == 1;
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &pipe_only, &previous);
  const ssize_t written = ::write(fd, bytes.data(), bytes.size());
  const int error = errno;
  if (written < 0 && error == EPIPE && !already_pending) {
    const timespec no_wait{0, 0};
    while (sigtimedwait(&pipe_only, nullptr, &no_wait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return written;
}

}  // namespace

int write_in_time(int fd, PortDescriptor kind, std::span<const unsigned char> bytes,
                  std::size_t& sent, std::chrono::milliseconds timeout) {
  using clock = std::chrono::steady_clock;
  // Set when the reader has no room, from the first write since the last bytes it took.
  std::optional<clock::time_point> deadline;
  while (!bytes.empty()) {
    const ssize_t written = kind == PortDescriptor::pipe ? write_without_sigpipe(fd, bytes)
                                                         : ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      const auto taken = static_cast<std::size_t>(written);
      sent += taken;
      bytes = bytes.subspan(taken);
      deadline.reset();
      continue;
    }
    const int error = written < 0 ? errno : EAGAIN;
    if (error == EINTR) continue;
    if (error != EAGAIN) return error;
    // The reader has not made room: wait until it does, or until the time is up.
    if (!deadline) deadline = clock::now() + timeout;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - clock::now());
    if (left.count() <= 0) return ETIMEDOUT;
    pollfd writable{fd, POLLOUT, 0};
    ::poll(&writable, 1, static_cast<int>(left.count()));
  }
  return 0;
}

}  // namespace travo
