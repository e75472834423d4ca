// The printer as a spooler command (TRAVO_PRINTER="|lp -d office" and the like). The command
// is started at the first byte of a report, reads the whole report on its standard input and
// gets its end when the report ends: one job per report, however often the report closes its
// files in between. The command's own output would spoil the screen, so it goes nowhere; its
// exit status says whether the job was taken.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "base/failure.hpp"
#include "printer/printer_port.hpp"

extern char** environ;

namespace travo {

namespace {

// What the shell answers when it cannot find or run the command.
constexpr int command_not_found = 127;
constexpr int command_not_runnable = 126;

[[noreturn]] void printer_failure(FailureCode code) { throw Failure{code, FailureOrigin::printer}; }

// A spooler that has gone away must not end the program with SIGPIPE: for the one write the
// signal is held back, and a signal it raised is taken before it is let through again.
ssize_t write_without_sigpipe(int fd, unsigned char byte) {
  sigset_t pipe_only;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  const bool already_pending = sigismember(&pending, SIGPIPE) == 1;
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &pipe_only, &previous);
  const ssize_t written = ::write(fd, &byte, 1);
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

class SpoolerPrinterPort : public PrinterPort {
 public:
  explicit SpoolerPrinterPort(std::string command) : command_(std::move(command)) {}
  ~SpoolerPrinterPort() override { finish_job(); }
  SpoolerPrinterPort(const SpoolerPrinterPort&) = delete;
  SpoolerPrinterPort& operator=(const SpoolerPrinterPort&) = delete;

  void connect() override {
    if (fd_ >= 0) return;
    start_job();
  }

  void send(unsigned char byte) override {
    if (fd_ < 0) printer_failure(FailureCode::device_unavailable);
    for (;;) {
      const ssize_t written = write_without_sigpipe(fd_, byte);
      if (written == 1) return;
      if (written < 0 && errno == EINTR) continue;
      // A spooler that stopped reading refuses the rest without saying why.
      printer_failure(written < 0 && errno == EPIPE ? FailureCode::device_unavailable
                                                    : FailureCode::device_io_error);
    }
  }

  // The job outlives the closing of the printer file and channel within one report.
  void disconnect() override {}

  void end_of_report() override {
    if (fd_ < 0) return;
    const int status = finish_job();
    if (status < 0) printer_failure(FailureCode::device_io_error);
    if (WIFEXITED(status)) {
      const int exit_status = WEXITSTATUS(status);
      if (exit_status == 0) return;
      if (exit_status == command_not_found || exit_status == command_not_runnable)
        printer_failure(FailureCode::device_unavailable);
    }
    printer_failure(FailureCode::device_io_error);
  }

 private:
  void start_job() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) printer_failure(FailureCode::device_unavailable);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The spooler starts with the signals as a fresh process has them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char shell[] = "/bin/sh";
    char option[] = "-c";
    char* arguments[] = {shell, option, command_.data(), nullptr};
    pid_t child = -1;
    const int result = posix_spawn(&child, shell, &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (result != 0) {
      ::close(ends[1]);
      printer_failure(FailureCode::device_unavailable);
    }
    fd_ = ends[1];
    child_ = child;
  }

  // Closes the job's input and waits for the spooler; its wait status, or -1.
  int finish_job() {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (child_ < 0) return -1;
    int status = 0;
    pid_t waited = -1;
    do {
      waited = ::waitpid(child_, &status, 0);
    } while (waited < 0 && errno == EINTR);
    child_ = -1;
    return waited < 0 ? -1 : status;
  }

  std::string command_;
  int fd_ = -1;
  pid_t child_ = -1;
};

}  // namespace

std::unique_ptr<PrinterPort> make_spooler_port(std::string command) {
  return std::make_unique<SpoolerPrinterPort>(std::move(command));
}

}  // namespace travo
