#include "files/input_file.hpp"

#include <cerrno>

#include "base/failure.hpp"
#include "files/host_errors.hpp"

namespace travo {

InputFile::InputFile(InputFile&& other) noexcept : fd_(other.fd_), disk_(std::move(other.disk_)) {
  other.fd_ = -1;
}

InputFile::~InputFile() {
  if (fd_ >= 0) disk_->close(fd_);
}

std::string InputFile::read_all() {
  std::string data;
  char buffer[8192];
  for (;;) {
    const ssize_t n = disk_->read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      data.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      return data;
    } else if (errno != EINTR) {
      throw Failure{failure_code_of_errno(errno)};
    }
  }
}

}  // namespace travo
