#include "files/input_file.hpp"

#include <cerrno>

#include "base/failure.hpp"
#include "files/host_errors.hpp"

namespace travo {

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(other.fd_),
      path_(std::move(other.path_)),
      disk_(std::move(other.disk_)),
      lock_(std::move(other.lock_)) {
  other.fd_ = -1;
}

InputFile::~InputFile() {
  if (fd_ >= 0) disk_->close(fd_);
}

FileIdentity InputFile::identity() {
  struct stat status {};
  if (disk_->status(fd_, status) != 0) raise_host_error(errno);
  return identity_of(status);
}

std::optional<std::string> InputFile::read_at_most(std::size_t limit) {
  const std::int64_t size = identity().size;
  if (size < 0 || static_cast<std::uint64_t>(size) > limit) return std::nullopt;
  std::string data;
  // Room for the whole file at once, so that the text never holds twice its size on the way.
  data.reserve(static_cast<std::size_t>(size));
  char buffer[8192];
  for (;;) {
    const ssize_t n = disk_->read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      // A file that grows while it is read is caught here, whatever its size said before.
      if (static_cast<std::size_t>(n) > limit - data.size()) return std::nullopt;
      data.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      return data;
    } else if (errno != EINTR) {
      raise_host_error(errno);
    }
  }
}

}  // namespace travo
