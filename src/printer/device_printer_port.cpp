// The printer as a host device such as /dev/usb/lp0 or /dev/lp0. Before every write the printer
// is asked for its status (where the driver answers LPGETSTATUS), so that paper out, off line
// and other faults become their failure codes instead of a write that waits for ever; the
// driver takes what the printer takes and says how much, so a fault in the middle of a step
// leaves on the paper what reached it. The device is opened without blocking: a printer that
// stays busy becomes "Device timeout".

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "base/failure.hpp"
#include "printer/printer_port.hpp"

namespace travo {

namespace {

// The lp driver cannot be polled for room, so a busy printer is asked again at this interval.
constexpr auto busy_poll = std::chrono::milliseconds(10);

// What a refusal of the host means for the printer. The lp driver says ENOSPC for paper out
// and EIO for a printer that is off line.
FailureCode code_of_errno(int error) {
  switch (error) {
    case ENOSPC: return FailureCode::out_of_paper;
    case EIO: return FailureCode::device_fault;
    case EBUSY:
    case ETIMEDOUT: return FailureCode::device_timeout;
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
    case EACCES:
    case EPERM:
    case EBADF:
    case EINVAL: return FailureCode::device_unavailable;
    default: return FailureCode::device_io_error;
  }
}

class DevicePrinterPort : public PrinterPort {
 public:
  DevicePrinterPort(std::string path, PortTimeouts timeouts)
      : path_(std::move(path)), timeouts_(timeouts) {}
  ~DevicePrinterPort() override {
    if (fd_ >= 0) ::close(fd_);
  }
  DevicePrinterPort(const DevicePrinterPort&) = delete;
  DevicePrinterPort& operator=(const DevicePrinterPort&) = delete;

  void connect() override {
    if (fd_ >= 0) return;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) printer_failure(code_of_errno(errno));
    has_status_ = true;
  }

  void send(std::span<const unsigned char> bytes, std::size_t& sent) override {
    if (fd_ < 0) printer_failure(FailureCode::device_unavailable);
    // How long a busy printer may keep a byte waiting before it counts as not ready.
    auto deadline = std::chrono::steady_clock::now() + timeouts_.byte_taken;
    check_status();
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written > 0) {
        const auto taken = static_cast<std::size_t>(written);
        sent += taken;
        bytes = bytes.subspan(taken);
        if (bytes.empty()) return;
        // The driver stopped short: the printer may have something to say about the rest.
        check_status();
        deadline = std::chrono::steady_clock::now() + timeouts_.byte_taken;
        continue;
      }
      const int error = written < 0 ? errno : EAGAIN;
      if (error == EINTR) continue;
      if (error != EAGAIN) {
        // The printer's own account of a refused byte comes first.
        check_status();
        printer_failure(code_of_errno(error));
      }
      check_status();
      if (std::chrono::steady_clock::now() >= deadline) {
        printer_failure(FailureCode::device_timeout);
      }
      std::this_thread::sleep_for(busy_poll);
    }
  }

  void disconnect() override {
    if (fd_ < 0) return;
    const int result = ::close(fd_);
    fd_ = -1;
    if (result != 0 && errno != EINTR) printer_failure(FailureCode::device_io_error);
  }

 private:
  void check_status() {
    if (!has_status_) return;
    int status = 0;
    if (::ioctl(fd_, LPGETSTATUS, &status) != 0) {
      // Not an lp device (or a driver without the question): nothing to ask from now on.
      if (errno == ENOTTY || errno == EINVAL) {
        has_status_ = false;
        return;
      }
      printer_failure(code_of_errno(errno));
    }
    if (const auto code = printer_status_code(status)) printer_failure(*code);
  }

  std::string path_;
  PortTimeouts timeouts_;
  int fd_ = -1;
  bool has_status_ = true;
};

}  // namespace

std::unique_ptr<PrinterPort> make_device_port(std::string path, PortTimeouts timeouts) {
  return std::make_unique<DevicePrinterPort>(std::move(path), timeouts);
}

}  // namespace travo
