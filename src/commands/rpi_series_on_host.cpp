#include "commands/rpi_series_on_host.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "base/failure.hpp"
#include "files/host_disk.hpp"
#include "files/input_file.hpp"

namespace travo {

namespace {

// The whole series from 1947 is some 4,000 rows; anything far larger is no series.
constexpr std::size_t max_series_bytes = std::size_t{16} * 1024 * 1024;

}  // namespace

std::optional<RpiSeries> read_rpi_series_on_host(const std::string& path, std::string& why) {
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
  if (!bytes) {
    why = "too large for an RPI series";
    return std::nullopt;
  }
  RpiSeries series = rpi_series_of(*bytes);
  if (series.months() == 0) {
    why = R"(holds no monthly RPI figure ("1989 JUN","115.4" or 1989-06,115.4))";
    return std::nullopt;
  }
  return series;
}

}  // namespace travo
