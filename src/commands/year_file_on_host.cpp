#include "commands/year_file_on_host.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "base/code_page_437.hpp"
#include "base/failure.hpp"
#include "files/folder_lock.hpp"
#include "files/host_disk.hpp"
#include "files/host_files.hpp"
#include "files/input_file.hpp"

namespace travo {

YearContentsOnHost read_year_contents_on_host(const std::string& path) {
  YearContentsOnHost year;
  // Read with other readers, never between a save's two renames.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  FolderLock lock;
  try {
    lock = FolderLock::take(folder.empty() ? "." : folder, LockKind::shared, folder_lock_wait);
  } catch (const Failure& failure) {
    year.unreadable = failure.detail;
    return year;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    year.unreadable = std::strerror(errno);
    return year;
  }
  // A folder, a device or a pipe is no year file; reading one might never end.
  if (!S_ISREG(info.st_mode)) {
    year.unreadable = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    return year;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    year.unreadable = std::strerror(errno);
    return year;
  }
  // The file's own reading, as the load reads it: its limits and host errors hold here too.
  InputFile file(fd, path, std::make_shared<HostDisk>());
  std::optional<std::string> bytes;
  try {
    bytes = file.read_at_most(max_year_file_bytes);
  } catch (const Failure& failure) {
    year.unreadable = failure_text(failure);
    return year;
  }
  if (!bytes) {
    year.damage = year_file_too_large();
    return year;
  }
  auto read = read_year_file_bytes(*bytes);
  if (auto* damage = std::get_if<YearFileDamage>(&read)) {
    year.damage = *damage;
    return year;
  }
  year.contents = std::move(std::get<YearFileContents>(read));
  return year;
}

YearOnHost read_year_on_host(const std::string& path) {
  YearContentsOnHost read = read_year_contents_on_host(path);
  YearOnHost year;
  year.unreadable = std::move(read.unreadable);
  year.damage = std::move(read.damage);
  year.header = std::move(read.contents.header);
  std::vector<Transaction>& transactions = read.contents.transactions;
  for (std::size_t i = 0; i < transactions.size(); ++i) {
    year.transactions.slot(static_cast<int>(i) + 1) = std::move(transactions[i]);
  }
  return year;
}

std::string damage_text(const YearFileDamage& damage) {
  // A file too large to read is damaged in no one line.
  if (damage.line == 0) return "damaged: " + failure_text(damage.failure);
  return "damaged in line " + std::to_string(damage.line) + ": " + failure_text(damage.failure);
}

}  // namespace travo
