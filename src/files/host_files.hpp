#pragma once
// The one place that turns a PC path (drive, directories, name) into a host path and host
// errors into failure codes.
//
// Drive letters stand for the host directories named by TRAVO_DRIVE_A to TRAVO_DRIVE_Z (the
// working directory when a letter has none). Every component of a path is prepared as the PC
// would hold it (upper case, 8.3) and then looked up on the host without regard to case, so
// that c:\shares finds a host folder Shares and a year file is found again whatever case its
// year is typed in. Directories are never created; new files take the prepared name.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/settings.hpp"
#include "files/disk.hpp"
#include "files/file_identity.hpp"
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

  // Opens an existing file. Raises bad_file_name for a malformed name, path_not_found for a
  // missing directory, file_not_found for a missing file, and the code of any other host error.
  InputFile open_for_reading(std::string_view pc_path) const;

  // Starts a file that will replace the one named by pc_path, or be created under its
  // prepared name; a symbolic link of that name is followed to the file it points to. The
  // file replaced is kept beside it under its backup name (backup_name), which is found
  // without regard to case as well. Raises bad_file_name, path_not_found,
  // path_file_access_error for a read-only file or a directory of that name, and the code of
  // any other host error. The old file is not touched here.
  ReplacementFile open_for_replacing(std::string_view pc_path) const;

  // The host directory that stands for a drive letter.
  std::filesystem::path drive_root(char drive) const;

 private:
  // The host directory named by the drive and directories of a PC path.
  std::filesystem::path host_directory(std::string_view pc_path, std::string& name) const;

  Settings settings_;
  // The disk every file is opened on; each file keeps it for as long as it is open.
  std::shared_ptr<Disk> disk_;
};

}  // namespace travo
