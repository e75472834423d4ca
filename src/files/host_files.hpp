#pragma once
// The one place that turns a PC path (drive, directories, name) into a host path and host
// errors into failure codes.
//
// Drive letters stand for the host directories named by TRAVO_DRIVE_A to TRAVO_DRIVE_Z (the
// working directory when a letter has none). Every component of a path is prepared as the PC
// would hold it (upper case, 8.3) and then looked up on the host without regard to case, so
// that c:\shares finds a host folder Shares and a year file is found again whatever case its
// year is typed in. Directories are never created; new files take the prepared name.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/settings.hpp"

namespace travo {

// For tests: the host refusing one step of the file work with an error number, as a full
// disk, a write-protected disk or a failing drive would.
struct DiskFault {
  enum class Step { create, write, flush, rename, read };
  Step step = Step::write;
  int error_number = 0;
  // For writing: how many bytes the disk takes before it fails.
  std::size_t after_bytes = 0;
};

// A file open for reading.
class InputFile {
 public:
  InputFile(int descriptor, std::optional<DiskFault> fault) : fd_(descriptor), fault_(fault) {}
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&&) = delete;
  ~InputFile();

  // Everything the file holds. Raises the failure code of a host error.
  std::string read_all();

 private:
  int fd_ = -1;
  std::optional<DiskFault> fault_;
};

// A file being written in place of an old one of the same name. The bytes go to a temporary
// file beside it; commit flushes them to the disk and renames the new file over the old one,
// so that the old file stays whole until the new one is complete. Left without commit (a
// failure on the way), the temporary file is removed and the old file is untouched.
class ReplacementFile {
 public:
  ReplacementFile(int descriptor, std::filesystem::path temporary, std::filesystem::path target,
                  std::optional<DiskFault> fault);
  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile& operator=(ReplacementFile&&) = delete;
  ~ReplacementFile();

  // Raises the failure code of a host error (61 when the disk is full, and so on).
  void write(std::string_view bytes);
  void commit();

  const std::filesystem::path& target() const { return target_; }

 private:
  void throw_fault_if(DiskFault::Step step) const;

  int fd_ = -1;
  std::filesystem::path temporary_;
  std::filesystem::path target_;
  std::optional<DiskFault> fault_;
  std::size_t written_ = 0;
  bool committed_ = false;
};

class HostFiles {
 public:
  explicit HostFiles(Settings settings) : settings_(std::move(settings)) {}

  // The host path of the program file named by pc_path (no extension) or pc_path + ".EXE",
  // found case-insensitively. Raises 64 for a malformed name, 75 when access is refused, 67
  // when no file can be opened, 53 for every other reason.
  std::string find_program(std::string_view pc_path) const;

  // Opens an existing file. Raises 64 for a malformed name, 76 for a missing directory, 53
  // for a missing file, and the code of any other host error.
  InputFile open_for_reading(std::string_view pc_path) const;

  // Starts a file that will replace the one named by pc_path, or be created under its
  // prepared name. Raises 64, 76, 75 for a read-only file or a directory of that name, and
  // the code of any other host error. The old file is not touched here.
  ReplacementFile open_for_replacing(std::string_view pc_path) const;

  // The host directory that stands for a drive letter.
  std::filesystem::path drive_root(char drive) const;

  // For tests: every file opened from now on meets this fault (nullopt: none).
  void simulate_fault(std::optional<DiskFault> fault) { fault_ = fault; }

 private:
  // The host directory named by the drive and directories of a PC path.
  std::filesystem::path host_directory(std::string_view pc_path, std::string& name) const;

  Settings settings_;
  std::optional<DiskFault> fault_;
};

}  // namespace travo
