#include "commands/rpi_series_on_host.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "base/failure.hpp"
#include "base/printable_text.hpp"
#include "files/host_disk.hpp"
#include "files/input_file.hpp"

namespace travo {

namespace {

// The whole series from 1947 is some 4,000 rows; anything far larger is no series.
constexpr std::size_t max_series_bytes = std::size_t{16} * 1024 * 1024;

// The file's bytes, or nothing with why in `why`.
std::optional<std::string> series_bytes(const std::string& path, std::string& why) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    why = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    return std::nullopt;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  InputFile file(fd, path, std::make_shared<HostDisk>());
  std::optional<std::string> bytes;
  try {
    bytes = file.read_at_most(max_series_bytes);
  } catch (const Failure& failure) {
    why = failure_text(failure);
    return std::nullopt;
  }
  if (!bytes) why = "too large for an RPI series";
  return bytes;
}

}  // namespace

RpiSeriesRead read_rpi_series_on_host(const std::string& path) {
  RpiSeriesRead read;
  const std::optional<std::string> bytes = series_bytes(path, read.refusal);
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
