#include "printer/printer_port.hpp"

#include <linux/lp.h>
#include <sys/stat.h>

#include <utility>

#include "base/failure.hpp"
#include "printer/pdf_printer_port.hpp"

namespace travo {

namespace {

bool names_a_device(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return S_ISCHR(info.st_mode);
  // A printer that is not plugged in has no device node yet; it is still a printer, and its
  // absence is "Device unavailable", not a new file.
  return path.starts_with("/dev/");
}

}  // namespace

std::unique_ptr<PrinterPort> choose_printer_port(const Settings& settings) {
  const auto setting = settings.get("TRAVO_PRINTER");
  if (!setting) return make_file_port("LPT1.PRN");
  if (setting->starts_with("pdf:"))
    return make_pdf_port(setting->substr(4), paper_size_of(settings));
  if (setting->front() == '|') return make_spooler_port(setting->substr(1));
  if (names_a_device(*setting)) return make_device_port(*setting);
  return make_file_port(*setting);
}

// The status lines as the lp driver reads them: the error line is active low, and only when it
// is down do paper out and deselection say what the fault is.
void printer_failure(FailureCode code) { throw Failure{code, FailureOrigin::printer}; }

void printer_failure(FailureCode code, std::string detail) {
  throw Failure{code, FailureOrigin::printer, {}, std::move(detail)};
}

std::optional<FailureCode> printer_status_code(int status) {
  if ((status & LP_PERRORP) != 0) return std::nullopt;
  if ((status & LP_POUTPA) != 0) return FailureCode::out_of_paper;
  if ((status & LP_PSELECD) == 0) return FailureCode::device_fault;
  return FailureCode::device_io_error;
}

}  // namespace travo
