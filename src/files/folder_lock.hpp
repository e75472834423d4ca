#pragma once
// The hold a save, a load or a sub-command has on a folder of year files while it reads or
// replaces one: a save holds it alone from the moment it looks at the old file to the moment its
// renames are on the disk, so that no other save can slip in between its check and its rename;
// a reader holds it with other readers, so that no one reads a year between a save's two
// renames. The folder held is the one that holds the real file, a year file reached through a
// symbolic link being held where it is replaced.
//
// The hold is an advisory lock (flock) on the folder itself, not on a file: no lock file lies in
// the data directory for a PC to take for data or for the user to remove, and a process that is
// killed lets go of its hold as the host closes its descriptors. Every year of one folder shares
// the one lock; a save holds it for a few milliseconds.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "files/disk.hpp"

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

  // Waits at most `longest` for the folder's lock of that kind, on the disk given. When another
  // holds it, before_waiting (if any) is called once before the wait begins, so that the user
  // can be told. Raises permission_denied when another holds it all that time, as a PC refuses
  // a file another program holds. A folder that cannot be opened for the lock, or whose file
  // system refuses locks, is not held and the work goes on as it would without a lock, since
  // nothing better can be done there; refusal() then tells why, for the user to be told that the
  // folder was not guarded.
  static FolderLock take(Disk& disk, const std::filesystem::path& folder, LockKind kind,
                         std::chrono::milliseconds longest,
                         const std::function<void()>& before_waiting = {});

  bool held() const { return fd_ >= 0; }
  // The host's error number by which the folder could not be locked at all; 0 for a lock that
  // is held, or one never taken.
  int refusal() const { return refusal_; }

 private:
  explicit FolderLock(int descriptor) : fd_(descriptor) {}

  int fd_ = -1;
  int refusal_ = 0;
};

// What the user is told, once the work is done, of a folder that could not be locked: "saves
// in FOLDER were not guarded against a second program (...)", the folder as the message shows
// it and the host's words for the refusal.
std::string unguarded_folder_text(std::string_view shown_folder, int refusal);

}  // namespace travo
