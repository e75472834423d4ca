#pragma once
// A file being written in place of an old one of the same name. The bytes go to a temporary
// file beside it; commit flushes them to the disk and renames the new file over the old one,
// so that the old file stays whole until the new one is complete. Left without commit (a
// failure on the way), the temporary file is removed and the old file is untouched.
//
// The file replaced is kept as its backup: before the new file takes its place it gets the
// backup's name as a second name (or, where the disk has no second names, a copy does), which
// then takes the place of the old backup in one rename. So at every instant the folder holds a
// whole year file, and once the new one is in, the one before it is the backup.
//
// The temporary file has no name at all where the file system can make one so: a save killed
// part-way then leaves nothing. Elsewhere it is named NAME+PID-N (and the backup's on its way
// BACKUP+PID-N): the "+" cannot stand in a PC name, so no lookup ever takes one for a year, and
// every save removes those of its two names that a process no longer running has left.

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/disk.hpp"
#include "files/file_identity.hpp"
#include "files/folder_lock.hpp"

namespace travo {

// Where a replacement goes, as the lookup found it.
struct ReplacementPlace {
  // The host path the file's name was found at, or is to be made at: the name a session
  // knows the file by.
  std::filesystem::path file;
  // Where the bytes go: the file itself, or the file its symbolic link points to (the link
  // stays).
  std::filesystem::path target;
  // The file replaced, when there is one (followed through a link).
  std::optional<struct stat> old;
  // Where the file replaced is kept, beside the target.
  std::filesystem::path backup;
  // The backup and the file replaced are one file under two names (a save killed between its
  // two renames leaves them so).
  bool backup_is_replaced_file = false;
  // The names in the target's folder as the lookup listed them, for the temporary files a
  // killed save left there.
  std::vector<std::string> folder_entries;
};

class ReplacementFile {
 public:
  // Starts the temporary file beside the target, with the mode, owner and group of the old
  // file when there is one (owner and group as far as the host lets the program set them).
  // Raises the failure code of a host error. The lock, held from before the place was looked
  // up, is held until the file is in and its folder on the disk, or the file is given up.
  static ReplacementFile start(std::shared_ptr<Disk> disk, ReplacementPlace place,
                               FolderLock lock = {});

  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile& operator=(ReplacementFile&&) = delete;
  ~ReplacementFile();

  // Raises the failure code of a host error (disk_full when the disk is full, and so on).
  void write(std::string_view bytes);
  void commit();

  const std::filesystem::path& file() const { return place_.file; }
  const std::filesystem::path& target() const { return place_.target; }
  // The file this one replaces as the lookup found it; nothing for a new file.
  std::optional<FileIdentity> replaced() const;
  // After commit: the new file as the host tells it apart.
  const FileIdentity& written() const { return written_; }

 private:
  ReplacementFile(int descriptor, bool unnamed, std::filesystem::path temporary,
                  ReplacementPlace place, std::shared_ptr<Disk> disk, FolderLock lock);

  // Gives the old file the backup's name, through a temporary name of its own.
  void keep_backup();
  void copy_old_file_to(const std::filesystem::path& copy);

  int fd_ = -1;
  // Not yet linked into the folder: the temporary file has no name.
  bool unnamed_ = false;
  std::filesystem::path temporary_;
  // The backup on its way, while it has its temporary name.
  std::optional<std::filesystem::path> backup_temporary_;
  ReplacementPlace place_;
  std::shared_ptr<Disk> disk_;
  FileIdentity written_;
  bool committed_ = false;
  // Let go only once the destructor has removed what a failed save left.
  FolderLock lock_;
};

}  // namespace travo
