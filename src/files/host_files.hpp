#pragma once
// The one place that turns a PC path (drive, directories, name) into a host path and host
// errors into failure codes.
//
// Drive letters stand for the host directories named by TRAVO_DRIVE_A to TRAVO_DRIVE_Z (the
// working directory when a letter has none). Every component of a path is prepared as the PC
// would hold it (upper case, 8.3) and then looked up on the host without regard to case, so
// that c:\shares finds a host folder Shares and a year file is found again whatever case its
// year is typed in. Directories are never created; new files take the prepared name.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/settings.hpp"
#include "files/disk.hpp"
#include "files/file_identity.hpp"
#include "files/folder_lock.hpp"
#include "files/input_file.hpp"
#include "files/replacement_file.hpp"

namespace travo {

class HostFiles {
 public:
  // Every file is opened on the disk given: the host's own (HostDisk) in the program.
  HostFiles(Settings settings, std::shared_ptr<Disk> disk)
      : settings_(std::move(settings)), disk_(std::move(disk)) {}

  // The host path of the program file named by pc_path (no extension) or pc_path + ".EXE",
  // found case-insensitively. Raises bad_file_name for a malformed name,
  // path_file_access_error when access is refused, too_many_files when no file can be opened,
  // file_not_found for every other reason.
  std::string find_program(std::string_view pc_path) const;

  // Opens an existing file, holding its folder's lock with other readers for as long as it is
  // open (waiting for a save that holds it). Raises bad_file_name for a malformed name,
  // path_not_found for a missing directory, file_not_found for a missing file,
  // permission_denied when a save holds the folder longer than lock_wait, and the code of any
  // other host error.
  InputFile open_for_reading(std::string_view pc_path) const;

  // Starts a file that will replace the one named by pc_path, or be created under its
  // prepared name; a symbolic link of that name is followed to the file it points to. The
  // file replaced is kept beside it under its backup name (backup_name), which is found
  // without regard to case as well. Raises bad_file_name, path_not_found,
  // path_file_access_error for a read-only file or a directory of that name, and the code of
  // any other host error. The old file is not touched here. The folder's lock is taken alone
  // before the old file is looked at, waiting at most lock_wait for the saves and reads that
  // hold it (permission_denied after that), and is held by the replacement file until it is in
  // or given up: what it tells of the file it replaces stays true until then.
  ReplacementFile open_for_replacing(std::string_view pc_path) const;

  // How long a save or a read waits for another that holds its folder.
  void set_lock_wait(std::chrono::milliseconds longest) { lock_wait_ = longest; }
  std::chrono::milliseconds lock_wait() const { return lock_wait_; }

  // The host directory that stands for a drive letter.
  std::filesystem::path drive_root(char drive) const;

 private:
  // Raises device_unavailable for a drive whose folder is missing or no folder, and the host's
  // failure for one that cannot be read, naming the drive's folder (Failure::note_at_exit).
  void require_drive_folder(char drive, const std::filesystem::path& folder) const;

  // The host directory named by the drive and directories of a PC path.
  std::filesystem::path host_directory(std::string_view pc_path, std::string& name) const;

  Settings settings_;
  // The disk every file is opened on; each file keeps it for as long as it is open.
  std::shared_ptr<Disk> disk_;
  std::chrono::milliseconds lock_wait_ = folder_lock_wait;
};

}  // namespace travo
