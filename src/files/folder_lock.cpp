#include "files/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "base/failure.hpp"

namespace travo {

namespace {

// Short enough that a save waiting behind another starts at once when it is done, long enough
// that twenty waiting sessions cost nothing.
constexpr std::chrono::milliseconds look_again{5};

}  // namespace

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

FolderLock FolderLock::take(const std::filesystem::path& folder, LockKind kind,
                            std::chrono::milliseconds longest) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {};
  FolderLock lock(fd);
  const int operation = (kind == LockKind::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  const auto give_up = std::chrono::steady_clock::now() + longest;
  for (;;) {
    if (::flock(fd, operation) == 0) return lock;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return {};
    if (std::chrono::steady_clock::now() >= give_up) {
      throw Failure{FailureCode::permission_denied,
                    FailureOrigin::general,
                    {},
                    "another session is saving in its folder"};
    }
    std::this_thread::sleep_for(look_again);
  }
}

}  // namespace travo
