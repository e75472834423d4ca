#include "files/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "base/failure.hpp"

namespace travo {

namespace {

// Short enough that a save waiting behind another starts at once when it is done, long enough
// that twenty waiting sessions cost nothing.
constexpr std::chrono::milliseconds look_again{5};

}  // namespace

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), refusal_(std::exchange(other.refusal_, 0)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    refusal_ = std::exchange(other.refusal_, 0);
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

FolderLock FolderLock::take(Disk& disk, const std::filesystem::path& folder, LockKind kind,
                            std::chrono::milliseconds longest,
                            const std::function<void()>& before_waiting) {
  FolderLock unguarded;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    unguarded.refusal_ = errno;
    return unguarded;
  }
  FolderLock lock(fd);
  const int operation = (kind == LockKind::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  const auto give_up = std::chrono::steady_clock::now() + longest;
  bool waiting = false;
  for (;;) {
    if (disk.lock(fd, operation) == 0) return lock;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      unguarded.refusal_ = errno;
      return unguarded;
    }
    if (std::chrono::steady_clock::now() >= give_up) {
      throw Failure{FailureCode::permission_denied,
                    FailureOrigin::general,
                    {},
                    "another session is saving in its folder"};
    }
    if (!waiting && before_waiting) before_waiting();
    waiting = true;
    std::this_thread::sleep_for(look_again);
  }
}

std::string unguarded_folder_text(std::string_view shown_folder, int refusal) {
  return "saves in " + std::string(shown_folder) +
         " were not guarded against a second program: the folder cannot be locked (" +
         std::strerror(refusal) + ")";
}

}  // namespace travo
