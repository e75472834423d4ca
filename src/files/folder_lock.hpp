#pragma once
// The hold a save, a load or a sub-command has on a folder of year files while it reads or
// replaces one: a save holds it alone from the moment it looks at the old file to the moment its
// renames are on the disk, so that no other save can slip in between its check and its rename;
// a reader holds it with other readers, so that no one reads a year between a save's two
// renames.
//
// The hold is an advisory lock (flock) on the folder itself, not on a file: no lock file lies in
// the data directory for a PC to take for data or for the user to remove, and a process that is
// killed lets go of its hold as the host closes its descriptors. Every year of one folder shares
// the one lock; a save holds it for a few milliseconds.

#include <chrono>
#include <filesystem>

namespace travo {

enum class LockKind { shared, exclusive };

// How long a save or a read waits for another that holds its folder: a save holds it for
// milliseconds, so one that holds it for seconds is stuck.
constexpr std::chrono::milliseconds folder_lock_wait{10'000};

class FolderLock {
 public:
  // Holds nothing.
  FolderLock() = default;
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  // Waits at most `longest` for the folder's lock of that kind. Raises permission_denied when
  // another holds it all that time, as a PC refuses a file another program holds. A folder that
  // cannot be opened for the lock, or a file system without locks, is not held, and the work
  // goes on as it would without a lock, since nothing better can be done there.
  static FolderLock take(const std::filesystem::path& folder, LockKind kind,
                         std::chrono::milliseconds longest);

  bool held() const { return fd_ >= 0; }

 private:
  explicit FolderLock(int descriptor) : fd_(descriptor) {}

  int fd_ = -1;
};

}  // namespace travo
