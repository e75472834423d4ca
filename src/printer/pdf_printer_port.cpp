#include "printer/pdf_printer_port.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>

#include "base/failure.hpp"
#include "printer/printed_paper.hpp"
#include "printer/printer_port.hpp"

namespace travo {

namespace {

// The local date and time of the report's first byte, as a name sorts and reads:
// 2024-05-01-143012.
std::string date_and_time_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
  return {text, length};
}

// Makes the folder and any of its parents that are missing, each for the user alone (0700), as
// the reports are the user's own; the host's error, or 0.
int make_missing_folders(const std::string& folder) {
  struct stat seen {};
  if (::stat(folder.c_str(), &seen) == 0) return 0;
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    if (end == std::string::npos) return 0;
  }
}

std::string host_error_text(int error) { return std::strerror(error); }

bool write_whole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

class PdfPrinterPort : public PrinterPort {
 public:
  PdfPrinterPort(std::string folder, PaperSize paper)
      : folder_(folder.empty() ? "." : std::move(folder)), paper_(paper) {}
  ~PdfPrinterPort() override {
    if (fd_ < 0) return;
    // A report that never ended still leaves on paper what was printed of it.
    try {
      finish_report();
    } catch (const Failure&) {
    }
  }
  PdfPrinterPort(const PdfPrinterPort&) = delete;
  PdfPrinterPort& operator=(const PdfPrinterPort&) = delete;

  void connect() override {
    if (fd_ >= 0) return;
    require_pdf_font();
    open_new_file();
    bytes_.clear();
  }

  void send(std::span<const unsigned char> bytes, std::size_t& sent) override {
    if (fd_ < 0) printer_failure(FailureCode::device_unavailable);
    bytes_.append(bytes.begin(), bytes.end());
    sent = bytes.size();
  }

  // The PDF outlives the closing of the printer file and channel within one report.
  void disconnect() override {}

  void end_of_report() override {
    if (fd_ < 0) return;
    finish_report();
  }

  void title_report(const std::string& title) override { title_ = title; }

 private:
  // The name is taken with O_EXCL, so that two reports of the same second, or two programs
  // printing at once, never write into one file.
  void open_new_file() {
    if (const int error = make_missing_folders(folder_); error != 0) {
      printer_failure(
          FailureCode::device_unavailable,
          "the folder " + folder_ + " for the PDFs cannot be made: " + host_error_text(error));
    }
    const std::string stem = folder_ + "/travo-" + date_and_time_now();
    for (int n = 1;; ++n) {
      std::string path = stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".pdf";
      fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) {
        path_ = std::move(path);
        return;
      }
      if (errno != EEXIST && errno != EINTR) {
        printer_failure(
            FailureCode::device_unavailable,
            "no PDF can be made in the folder " + folder_ + ": " + host_error_text(errno));
      }
    }
  }

  void finish_report() {
    const int fd = fd_;
    fd_ = -1;
    bool written = false;
    try {
      PrintedPaper paper;
      paper.feed(bytes_);
      written = write_whole(fd, pdf_of(paper, paper_, title_));
    } catch (const Failure&) {
    }
    bytes_.clear();
    title_.clear();
    if (::close(fd) != 0 && errno != EINTR) written = false;
    if (!written) {
      // Half a PDF is no report: nothing is left that a viewer would fail to open.
      ::unlink(path_.c_str());
      printer_failure(FailureCode::device_io_error);
    }
  }

  std::string folder_;
  PaperSize paper_;
  std::string path_;
  std::string bytes_;
  std::string title_;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<PrinterPort> make_pdf_port(std::string folder, PaperSize paper) {
  return std::make_unique<PdfPrinterPort>(std::move(folder), paper);
}

}  // namespace travo
