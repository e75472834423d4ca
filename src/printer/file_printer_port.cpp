// The printer as a host file: every report appends to it, each output step in one write, so
// that what the report sent before a failure is in the file. The file is opened at the first
// connection of a report and closed at its end: the report's closing of its printer file
// between its lines leaves nothing for the host to do. The file may be a FIFO with a program
// behind it: it is opened without blocking, so that nobody reading it is "Device unavailable"
// at once, a reader that leaves is "Device I/O error", and one that stops reading "Device
// timeout".

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/failure.hpp"
#include "printer/port_write.hpp"
#include "printer/printer_port.hpp"

namespace travo {

namespace {

class FilePrinterPort : public PrinterPort {
 public:
  FilePrinterPort(std::string path, PortTimeouts timeouts)
      : path_(std::move(path)), timeouts_(timeouts) {}
  ~FilePrinterPort() override {
    if (fd_ >= 0) ::close(fd_);
  }
  FilePrinterPort(const FilePrinterPort&) = delete;
  FilePrinterPort& operator=(const FilePrinterPort&) = delete;

  void connect() override {
    if (fd_ >= 0) return;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    // A file that cannot be opened is a printer port that does not exist.
    if (fd_ < 0) printer_failure(FailureCode::device_unavailable);
    struct stat info {};
    kind_ = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) ? PortDescriptor::regular_file
                                                              : PortDescriptor::pipe;
  }

  void send(std::span<const unsigned char> bytes, std::size_t& sent) override {
    if (fd_ < 0) printer_failure(FailureCode::device_unavailable);
    const int error = write_in_time(fd_, kind_, bytes, sent, timeouts_.byte_taken);
    if (error == 0) return;
    if (error == ETIMEDOUT) printer_failure(FailureCode::device_timeout);
    if (error == EPIPE) printer_failure(FailureCode::device_io_error);
    // The host refuses the byte without any word from a printer: a printer that cannot be
    // used, as when its port is missing.
    printer_failure(FailureCode::device_unavailable);
  }

  // The file stays open until the report ends; the next connection of the report finds it so.
  void disconnect() override {}

  void end_of_report() override {
    if (fd_ < 0) return;
    const int result = ::close(fd_);
    fd_ = -1;
    if (result != 0 && errno != EINTR) printer_failure(FailureCode::device_io_error);
  }

 private:
  std::string path_;
  PortTimeouts timeouts_;
  int fd_ = -1;
  PortDescriptor kind_ = PortDescriptor::pipe;
};

}  // namespace

std::unique_ptr<PrinterPort> make_file_port(std::string path, PortTimeouts timeouts) {
  return std::make_unique<FilePrinterPort>(std::move(path), timeouts);
}

}  // namespace travo
