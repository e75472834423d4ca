#include "commands/rpi_series_on_host.hpp"

#include "base/printable_text.hpp"
#include "commands/year_files_on_host.hpp"

namespace travo {

namespace {

// The whole series from 1947 is some 4,000 rows; anything far larger is no series.
constexpr std::size_t max_series_bytes = std::size_t{16} * 1024 * 1024;

}  // namespace

RpiSeriesRead read_rpi_series_on_host(const std::string& path) {
  RpiSeriesRead read;
  bool too_large = false;
  const std::optional<std::string> bytes =
      bytes_of_small_file(path, max_series_bytes, read.refusal, too_large);
  if (too_large) read.refusal = "too large for an RPI series";
  if (!bytes) return read;
  return read_rpi_series(*bytes);
}

void tell_rpi_series_read(std::ostream& err, std::string_view command, std::string_view path,
                          const RpiSeriesRead& read, bool on_terminal) {
  const std::string prefix =
      "travo " + std::string(command) + ": " + printable(path, on_terminal) + ": ";
  if (!read.series) err << prefix << printable(read.refusal, on_terminal) << '\n';
  for (const std::string& warning : read.warnings) {
    err << prefix << "warning: " << printable(warning, on_terminal) << '\n';
  }
}

}  // namespace travo
