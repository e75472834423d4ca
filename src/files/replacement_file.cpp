#include "files/replacement_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/failure.hpp"
#include "files/host_errors.hpp"

namespace travo {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void raise_host_error(int error_number) {
  throw Failure{failure_code_of_errno(error_number)};
}

}  // namespace

ReplacementFile ReplacementFile::start(std::shared_ptr<Disk> disk, fs::path target,
                                       std::optional<mode_t> old_mode) {
  // The "+" cannot stand in a PC name, so no lookup ever takes the temporary file for a year.
  const std::string stem = target.filename().string() + "+" + std::to_string(getpid()) + "-";
  for (int attempt = 0;; ++attempt) {
    fs::path temporary = target.parent_path() / (stem + std::to_string(attempt));
    const int fd = disk->create(temporary);
    if (fd >= 0) {
      if (old_mode) disk->set_mode(fd, *old_mode);
      return ReplacementFile(fd, std::move(temporary), std::move(target), std::move(disk));
    }
    if (errno != EEXIST || attempt >= 1000) raise_host_error(errno);
  }
}

ReplacementFile::ReplacementFile(int descriptor, fs::path temporary, fs::path target,
                                 std::shared_ptr<Disk> disk)
    : fd_(descriptor), temporary_(std::move(temporary)), target_(std::move(target)), disk_(std::move(disk)) {}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : fd_(other.fd_),
      temporary_(std::move(other.temporary_)),
      target_(std::move(other.target_)),
      disk_(std::move(other.disk_)),
      committed_(other.committed_) {
  other.fd_ = -1;
  other.committed_ = true;
}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) disk_->close(fd_);
  if (!committed_) disk_->remove(temporary_);
}

void ReplacementFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = disk_->write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      raise_host_error(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void ReplacementFile::commit() {
  if (disk_->flush(fd_) != 0) raise_host_error(errno);
  const int fd = fd_;
  fd_ = -1;
  if (disk_->close(fd) != 0) raise_host_error(errno);
  if (disk_->rename(temporary_, target_) != 0) raise_host_error(errno);
  committed_ = true;
  // The rename itself reaches the disk with the directory.
  disk_->flush_directory(target_.parent_path());
}

}  // namespace travo
