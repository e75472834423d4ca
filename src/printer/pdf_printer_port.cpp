#include "printer/pdf_printer_port.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <utility>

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

// A report's PDF on its way: a file without a name in the folder where the host can make one
// (a kill then leaves nothing), else one under a name no viewer takes for a PDF
// (travo-DATE.pdf+PID-N), removed when the report fails.
struct PdfOnItsWay {
  int fd = -1;
  // Empty for a file without a name.
  std::string temporary;
};

// Nothing here refuses: a file system without unnamed files has the named temporary instead.
int open_unnamed(const std::string& folder) {
#ifdef O_TMPFILE
  if (::access("/proc/self/fd", F_OK) != 0) return -1;
  return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
  (void)folder;
  return -1;
#endif
}

// Gives the whole PDF its name, never over another file: false when that name is taken; raises
// nothing, the host's error left in errno for any other refusal.
bool name_pdf(const PdfOnItsWay& pdf, const std::string& name, bool& refused) {
  refused = false;
  int result = 0;
  if (pdf.temporary.empty()) {
    // Through the descriptor's entry in /proc, which needs no privilege, unlike AT_EMPTY_PATH.
    const std::string self = "/proc/self/fd/" + std::to_string(pdf.fd);
    result = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
  } else {
    result = ::renameat2(AT_FDCWD, pdf.temporary.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
      // A file system that cannot rename without replacing: a second name, then the first goes.
      result = ::link(pdf.temporary.c_str(), name.c_str());
      if (result == 0) ::unlink(pdf.temporary.c_str());
    }
  }
  if (result == 0) return true;
  refused = errno != EEXIST;
  return false;
}

class PdfPrinterPort : public PrinterPort {
 public:
  PdfPrinterPort(std::string folder, PaperSize paper)
      : folder_(folder.empty() ? "." : std::move(folder)), paper_(paper) {}
  ~PdfPrinterPort() override {
    if (pdf_.fd < 0) return;
    // A report that never ended still leaves on paper what was printed of it.
    try {
      finish_report();
    } catch (const Failure&) {
    }
  }
  PdfPrinterPort(const PdfPrinterPort&) = delete;
  PdfPrinterPort& operator=(const PdfPrinterPort&) = delete;

  void connect() override {
    if (pdf_.fd >= 0) return;
    require_pdf_font();
    open_new_file();
    bytes_.clear();
  }

  void send(std::span<const unsigned char> bytes, std::size_t& sent) override {
    if (pdf_.fd < 0) printer_failure(FailureCode::device_unavailable);
    bytes_.append(bytes.begin(), bytes.end());
    sent = bytes.size();
  }

  // The PDF outlives the closing of the printer file and channel within one report.
  void disconnect() override {}

  void end_of_report() override {
    if (pdf_.fd < 0) return;
    finish_report();
  }

  void title_report(const std::string& title) override { title_ = title; }

 private:
  // The report's file is made at its first byte, where a missing printer would be found out,
  // but has its name travo-DATE.pdf (DATE that of the first byte) only once it is whole and on
  // the disk: a kill or a full disk on the way leaves no half PDF that looks like a report.
  void open_new_file() {
    if (const int error = make_missing_folders(folder_); error != 0) {
      printer_failure(
          FailureCode::device_unavailable,
          "the folder " + folder_ + " for the PDFs cannot be made: " + host_error_text(error));
    }
    stem_ = folder_ + "/travo-" + date_and_time_now();
    pdf_ = {open_unnamed(folder_), {}};
    if (pdf_.fd >= 0) return;
    const std::string named = stem_ + ".pdf+" + std::to_string(::getpid()) + "-";
    for (int n = 0;; ++n) {
      std::string temporary = named + std::to_string(n);
      pdf_.fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (pdf_.fd >= 0) {
        pdf_.temporary = std::move(temporary);
        return;
      }
      if (errno != EEXIST && errno != EINTR) {
        printer_failure(
            FailureCode::device_unavailable,
            "no PDF can be made in the folder " + folder_ + ": " + host_error_text(errno));
      }
    }
  }

  // The first free name of travo-DATE.pdf, travo-DATE-2.pdf ...; two reports of the same
  // second, or two programs printing at once, never take one name.
  bool give_name(const PdfOnItsWay& pdf) const {
    for (int n = 1;; ++n) {
      const std::string name = stem_ + (n == 1 ? "" : "-" + std::to_string(n)) + ".pdf";
      bool refused = false;
      if (name_pdf(pdf, name, refused)) return true;
      if (refused) return false;
    }
  }

  void finish_report() {
    const PdfOnItsWay pdf = std::exchange(pdf_, PdfOnItsWay{});
    bool whole = false;
    try {
      PrintedPaper paper;
      paper.feed(bytes_);
      whole = write_whole(pdf.fd, pdf_of(paper, paper_, title_));
    } catch (const Failure&) {
    }
    bytes_.clear();
    title_.clear();
    // Whole and on the disk before it has a report's name.
    const bool named = whole && ::fsync(pdf.fd) == 0 && give_name(pdf);
    ::close(pdf.fd);
    if (!named) {
      // Half a PDF is no report: nothing is left that a viewer would fail to open.
      if (!pdf.temporary.empty()) ::unlink(pdf.temporary.c_str());
      printer_failure(FailureCode::device_io_error);
    }
    // The name reaches the disk with the folder.
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
  }

  std::string folder_;
  PaperSize paper_;
  // The folder and the name's beginning, travo-DATE, fixed at the report's first byte.
  std::string stem_;
  PdfOnItsWay pdf_;
  std::string bytes_;
  std::string title_;
};

}  // namespace

std::unique_ptr<PrinterPort> make_pdf_port(std::string folder, PaperSize paper) {
  return std::make_unique<PdfPrinterPort>(std::move(folder), paper);
}

}  // namespace travo
