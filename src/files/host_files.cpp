#include "files/host_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "base/code_page_437.hpp"
#include "base/failure.hpp"
#include "base/upper_case.hpp"
#include "files/host_errors.hpp"
#include "files/pc_path.hpp"

namespace travo {

namespace fs = std::filesystem;

namespace {

// The host spelling of a PC name: the PC's own letters and digits stay, its other characters
// become the Unicode characters that the screen shows for them, so that a folder typed with a
// pound sign is the folder the user sees with one.
std::string host_name_of(std::string_view pc_name) {
  std::string name;
  for (char c : pc_name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x7F) {
      name += c;
    } else {
      name += utf8_of_cp437(byte);
    }
  }
  return name;
}

enum class EntryKind { directory, file, any };

struct HostEntry {
  std::string name;
  struct stat status {};
};

bool is_kind(const struct stat& status, EntryKind kind) {
  switch (kind) {
    case EntryKind::directory: return S_ISDIR(status.st_mode);
    case EntryKind::file: return S_ISREG(status.st_mode);
    case EntryKind::any: return true;
  }
  return false;
}

std::vector<std::string> entry_names(const fs::path& directory) {
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) raise_host_error(errno);
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(listing);
    if (entry == nullptr) break;
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  const int error = errno;
  closedir(listing);
  if (error != 0) raise_host_error(error);
  std::sort(names.begin(), names.end());
  return names;
}

// The entry of the directory that carries one of the wanted names (upper case, in order of
// preference), whatever the case of its letters on the host. Among several spellings of one
// name the exact one wins, then the first in byte order, so the choice never changes between
// runs.
std::optional<HostEntry> find_entry(const fs::path& directory,
                                    const std::vector<std::string>& names,
                                    const std::vector<std::string>& wanted, EntryKind kind) {
  for (const std::string& want : wanted) {
    std::vector<std::string> spellings;
    for (const std::string& name : names) {
      if (upper_case(name) == want) spellings.push_back(name);
    }
    std::stable_partition(spellings.begin(), spellings.end(),
                          [&](const std::string& name) { return name == want; });
    for (const std::string& name : spellings) {
      HostEntry entry{name, {}};
      if (stat((directory / name).c_str(), &entry.status) == 0 && is_kind(entry.status, kind)) {
        return entry;
      }
    }
  }
  return std::nullopt;
}

std::optional<HostEntry> find_entry(const fs::path& directory,
                                    const std::vector<std::string>& wanted, EntryKind kind) {
  return find_entry(directory, entry_names(directory), wanted, kind);
}

}  // namespace

fs::path HostFiles::drive_root(char drive) const {
  if (auto setting = settings_.get(std::string("TRAVO_DRIVE_") + drive)) return {*setting};
  return {"."};
}

// A drive whose folder is missing is a drive without its disk; one that cannot be read fails as
// the host says. Either way the screen's message cannot say which folder the drive stands for,
// so the failure names it for the end of the run, as the printer names its device.
void HostFiles::require_drive_folder(char drive, const fs::path& folder) const {
  const std::string setting = std::string("TRAVO_DRIVE_") + drive;
  const std::string named = std::string("drive ") + drive + ": is " +
                            (settings_.get(setting) ? folder.string() : "the working directory");
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
      throw Failure{FailureCode::device_unavailable,
                    FailureOrigin::general,
                    {},
                    {},
                    named + ", which does not exist"};
    }
    throw Failure{failure_code_of_errno(error),
                  FailureOrigin::general,
                  {},
                  {},
                  named + ", which cannot be read: " + std::strerror(error)};
  }
  if (!S_ISDIR(status.st_mode)) {
    throw Failure{FailureCode::device_unavailable,
                  FailureOrigin::general,
                  {},
                  {},
                  named + ", which is not a folder"};
  }
  // Its files are found by listing it, and reached through it.
  if (access(folder.c_str(), R_OK | X_OK) != 0) {
    const int error = errno;
    throw Failure{failure_code_of_errno(error),
                  FailureOrigin::general,
                  {},
                  {},
                  named + ", which cannot be read: " + std::strerror(error)};
  }
}

fs::path HostFiles::host_directory(std::string_view pc_path, std::string& name) const {
  const PcPath path = parse_pc_path(pc_path);
  fs::path directory = drive_root(path.drive);
  require_drive_folder(path.drive, directory);
  for (const std::string& component : path.directories) {
    // A directory is found by its name as written, or as the PC would have shortened it.
    const auto entry =
        find_entry(directory, {host_name_of(component), host_name_of(eight_three_name(component))},
                   EntryKind::directory);
    if (!entry) throw Failure{FailureCode::path_not_found};
    directory /= entry->name;
  }
  name = path.name;
  return directory;
}

std::string HostFiles::find_program(std::string_view pc_path) const {
  try {
    std::string name;
    const fs::path directory = host_directory(pc_path, name);
    const std::string prepared = eight_three_name(name);
    std::vector<std::string> wanted;
    if (prepared.find('.') == std::string::npos) wanted.push_back(host_name_of(prepared + ".EXE"));
    wanted.push_back(host_name_of(prepared));
    const auto entry = find_entry(directory, wanted, EntryKind::file);
    if (!entry) throw Failure{FailureCode::file_not_found};
    const fs::path program = directory / entry->name;
    const int fd = open(program.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) raise_host_error(errno);
    close(fd);
    return program.string();
  } catch (const Failure& failure) {
    if (failure.code == FailureCode::bad_file_name ||
        failure.code == FailureCode::path_file_access_error ||
        failure.code == FailureCode::too_many_files) {
      throw;
    }
    throw Failure{FailureCode::file_not_found};
  }
}

InputFile HostFiles::open_for_reading(std::string_view pc_path) const {
  std::string name;
  const fs::path directory = host_directory(pc_path, name);
  FolderLock lock = FolderLock::take(directory, LockKind::shared, lock_wait_);
  const auto entry = find_entry(
      directory, {host_name_of(eight_three_name(name)), host_name_of(name)}, EntryKind::any);
  if (!entry) throw Failure{FailureCode::file_not_found};
  // A folder or a device of that name is no year file; reading one would never end.
  if (!S_ISREG(entry->status.st_mode)) throw Failure{FailureCode::path_file_access_error};
  const int fd = disk_->open_existing(directory / entry->name);
  if (fd < 0) {
    if (errno == ENOENT) throw Failure{FailureCode::file_not_found};
    raise_host_error(errno);
  }
  return {fd, directory / entry->name, disk_, std::move(lock)};
}

ReplacementFile HostFiles::open_for_replacing(std::string_view pc_path) const {
  std::string name;
  const fs::path directory = host_directory(pc_path, name);
  const std::string pc_name = eight_three_name(name);
  const std::string prepared = host_name_of(pc_name);
  FolderLock lock = FolderLock::take(directory, LockKind::exclusive, lock_wait_);
  // The folder is listed once for the year, its backup and the temporary files left behind,
  // unless the year is a link into another folder.
  std::vector<std::string> entries = entry_names(directory);
  const auto existing = find_entry(directory, entries, {prepared}, EntryKind::any);
  ReplacementPlace place;
  // An old file keeps its host spelling, so that replacing it never leaves two of one name.
  place.file = directory / (existing ? existing->name : prepared);
  place.target = place.file;
  if (existing) {
    if (!S_ISREG(existing->status.st_mode)) throw Failure{FailureCode::path_file_access_error};
    // A read-only year file refuses to be written, as on the PC, although the directory
    // would let a new one take its place.
    if (access(place.file.c_str(), W_OK) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS)) {
      raise_host_error(errno);
    }
    place.old = existing->status;
    // A year file kept elsewhere and linked into the data directory is replaced where it is,
    // and the link stays.
    struct stat link_status {};
    if (lstat(place.file.c_str(), &link_status) == 0 && S_ISLNK(link_status.st_mode)) {
      std::error_code error;
      place.target = fs::canonical(place.file, error);
      if (error) raise_host_error(error.value());
      if (place.target.parent_path() != directory)
        entries = entry_names(place.target.parent_path());
    }
  }
  const fs::path folder = place.target.parent_path();
  const std::string backup = host_name_of(backup_name(pc_name));
  const auto old_backup = find_entry(folder, entries, {backup}, EntryKind::any);
  place.backup = folder / (old_backup ? old_backup->name : backup);
  place.backup_is_replaced_file = old_backup && place.old &&
                                  old_backup->status.st_dev == place.old->st_dev &&
                                  old_backup->status.st_ino == place.old->st_ino;
  place.folder_entries = std::move(entries);
  return ReplacementFile::start(disk_, std::move(place), std::move(lock));
}

}  // namespace travo
