// The printer as a spooler command (TRAVO_PRINTER="|lp -d office" and the like). The command
// is started at the first byte of a report, reads the whole report on its standard input and
// gets its end when the report ends: one job per report, however often the report closes its
// files in between. The command's own output would spoil the screen, so it goes nowhere; its
// exit status says whether the job was taken.
//
// No spooler may hold the user: one that stops reading is "Device timeout" after the port's
// time, and at the end of a report the program waits for the job's outcome only for a while.
// The spooler therefore does not run as a child of the program but under a watcher of its own,
// and both belong to the system at once; the watcher sends the spooler's wait status back
// through a pipe. A spooler still busy when the program stops listening finishes on its own
// and is reaped by the system: never a zombie of this program, or of the base program after a
// hand-over.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>

#include "base/failure.hpp"
#include "printer/port_write.hpp"
#include "printer/printer_port.hpp"

namespace travo {

namespace {

// What the shell answers when it cannot find or run the command.
constexpr int command_not_found = 127;
constexpr int command_not_runnable = 126;

// A pipe whose ends no program started from here inherits.
bool open_pipe(int ends[2]) { return ::pipe2(ends, O_CLOEXEC) == 0; }

void put_on(int fd, int target) {
  if (fd != target) ::dup2(fd, target);
}

// In the forked processes only calls that are safe after fork: nothing that allocates.
[[noreturn]] void start_spooler_and_watch(int job_input, int outcome, char* const arguments[]) {
  // The spooler and its watcher start with the signals as a fresh process has them: nothing
  // ignored (SIGPIPE above all), nothing blocked, none of the program's handlers.
  struct sigaction fresh {};
  fresh.sa_handler = SIG_DFL;
  sigemptyset(&fresh.sa_mask);
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    ::sigaction(signal_number, &fresh, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);

  // The process the program waits for leaves at once: the watcher below is the system's.
  const pid_t watcher = ::fork();
  if (watcher != 0) ::_exit(watcher < 0 ? 1 : 0);

  const int nowhere = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t spooler = ::fork();
  if (spooler == 0) {
    put_on(job_input, STDIN_FILENO);
    put_on(nowhere, STDOUT_FILENO);
    put_on(nowhere, STDERR_FILENO);
    ::execve("/bin/sh", arguments, environ);
    ::_exit(command_not_found);
  }
  // A spooler that could not be started leaves no outcome: a job that failed.
  if (spooler < 0) ::_exit(1);
  // The watcher keeps nothing of the program's but the outcome pipe: above all not the job's
  // input, so that a spooler that stops reading is seen at once.
  put_on(nowhere, STDIN_FILENO);
  put_on(nowhere, STDOUT_FILENO);
  put_on(nowhere, STDERR_FILENO);
  constexpr int outcome_fd = 3;
  put_on(outcome, outcome_fd);
  ::close_range(outcome_fd + 1, ~0U, 0);
  int status = 0;
  pid_t waited = -1;
  do {
    waited = ::waitpid(spooler, &status, 0);
  } while (waited < 0 && errno == EINTR);
  // A program that no longer listens closes the pipe: this write ends the watcher quietly.
  if (waited == spooler) {
    [[maybe_unused]] const ssize_t ignored = ::write(outcome_fd, &status, sizeof status);
  }
  ::_exit(0);
}

// The process that starts the watcher leaves at once; whether it started it.
bool started_the_watcher(pid_t starter) {
  int status = 0;
  pid_t waited = -1;
  do {
    waited = ::waitpid(starter, &status, 0);
  } while (waited < 0 && errno == EINTR);
  return waited == starter && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What became of a job, as far as the program waited to see.
enum class JobEnd {
  taken,
  // The command could not be found or run: a printer that is not there.
  spooler_missing,
  refused,
  // Not finished in time: left to finish on its own, its outcome unknown.
  still_running,
};

JobEnd job_end_of(int status) {
  if (WIFEXITED(status)) {
    const int exit_status = WEXITSTATUS(status);
    if (exit_status == 0) return JobEnd::taken;
    if (exit_status == command_not_found || exit_status == command_not_runnable)
      return JobEnd::spooler_missing;
  }
  return JobEnd::refused;
}

// Why a spooler was not there, for the user to read once the terminal is given back: the
// command as it was set, and where the usual spoolers come from.
std::string spooler_missing_detail(const std::string& command, bool not_runnable) {
  return "the spooler command '" + command + "' could not be started: " +
         (not_runnable ? "its program cannot be run" : "its program was not found") +
         " (on Debian, lp comes with the package cups-client, lpr with cups-bsd)";
}

// Waits until fd has something to read or its writer has gone; false when the time ran out.
bool readable_within(int fd, std::chrono::milliseconds timeout) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now());
    pollfd readable{fd, POLLIN, 0};
    const int ready = ::poll(&readable, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

class SpoolerPrinterPort : public PrinterPort {
 public:
  SpoolerPrinterPort(std::string command, PortTimeouts timeouts)
      : command_(std::move(command)), timeouts_(timeouts) {}
  // A job cut short by the end of the program gets the end of its input; nobody waits.
  ~SpoolerPrinterPort() override {
    close_input();
    close_outcome();
  }
  SpoolerPrinterPort(const SpoolerPrinterPort&) = delete;
  SpoolerPrinterPort& operator=(const SpoolerPrinterPort&) = delete;

  void connect() override {
    if (fd_ >= 0) return;
    start_job();
  }

  void send(std::span<const unsigned char> bytes, std::size_t& sent) override {
    if (fd_ < 0) printer_failure(FailureCode::device_unavailable);
    const int error = write_in_time(fd_, PortDescriptor::pipe, bytes, sent, timeouts_.byte_taken);
    if (error == 0) return;
    if (error == ETIMEDOUT) printer_failure(FailureCode::device_timeout);
    // A spooler that stopped reading is an error of the printer, unless it is a command that
    // was never there.
    if (error == EPIPE && finish_job() == JobEnd::spooler_missing) spooler_missing();
    printer_failure(FailureCode::device_io_error);
  }

  // The job outlives the closing of the printer file and channel within one report.
  void disconnect() override {}

  // A spooler still at work after the port's time has the report, whatever becomes of it.
  void end_of_report() override {
    if (fd_ < 0) return;
    switch (finish_job()) {
      case JobEnd::taken:
      case JobEnd::still_running: return;
      case JobEnd::spooler_missing: spooler_missing();
      case JobEnd::refused: printer_failure(FailureCode::device_io_error);
    }
  }

 private:
  [[noreturn]] void spooler_missing() const {
    printer_failure(FailureCode::device_unavailable,
                    spooler_missing_detail(command_, last_exit_status_ == command_not_runnable));
  }

  void start_job() {
    int job[2];
    if (!open_pipe(job)) printer_failure(FailureCode::device_unavailable);
    int outcome[2];
    if (!open_pipe(outcome)) {
      ::close(job[0]);
      ::close(job[1]);
      printer_failure(FailureCode::device_unavailable);
    }
    char shell[] = "/bin/sh";
    char option[] = "-c";
    char* arguments[] = {shell, option, command_.data(), nullptr};
    const pid_t starter = ::fork();
    if (starter == 0) {
      ::close(job[1]);
      ::close(outcome[0]);
      start_spooler_and_watch(job[0], outcome[1], arguments);
    }
    ::close(job[0]);
    ::close(outcome[1]);
    if (starter < 0 || !started_the_watcher(starter)) {
      ::close(job[1]);
      ::close(outcome[0]);
      printer_failure(FailureCode::device_unavailable);
    }
    // Writes that cannot proceed wait in write_in_time, for a time, not for ever.
    ::fcntl(job[1], F_SETFL, ::fcntl(job[1], F_GETFL) | O_NONBLOCK);
    fd_ = job[1];
    outcome_fd_ = outcome[0];
  }

  // Ends the job's input and waits, for the port's time at most, for the spooler's wait
  // status. A watcher that vanished without one leaves a job that failed.
  JobEnd finish_job() {
    close_input();
    JobEnd end = JobEnd::still_running;
    if (readable_within(outcome_fd_, timeouts_.job_finished)) {
      int status = 0;
      ssize_t got = -1;
      do {
        // The watcher writes the status in one piece, which a pipe delivers whole.
        got = ::read(outcome_fd_, &status, sizeof status);
      } while (got < 0 && errno == EINTR);
      end = got == sizeof status ? job_end_of(status) : JobEnd::refused;
      if (got == sizeof status && WIFEXITED(status)) last_exit_status_ = WEXITSTATUS(status);
    }
    close_outcome();
    return end;
  }

  void close_input() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
  }

  void close_outcome() {
    if (outcome_fd_ < 0) return;
    ::close(outcome_fd_);
    outcome_fd_ = -1;
  }

  std::string command_;
  PortTimeouts timeouts_;
  int fd_ = -1;
  int outcome_fd_ = -1;
  int last_exit_status_ = 0;
};

}  // namespace

std::unique_ptr<PrinterPort> make_spooler_port(std::string command, PortTimeouts timeouts) {
  return std::make_unique<SpoolerPrinterPort>(std::move(command), timeouts);
}

}  // namespace travo
