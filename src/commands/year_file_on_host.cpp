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
#include "base/printable_text.hpp"
#include "files/folder_lock.hpp"
#include "files/host_disk.hpp"
#include "files/host_files.hpp"
#include "files/input_file.hpp"

namespace travo {

namespace {

// The folder that holds the real file at path, every link followed; the folder of the path as
// written when the file cannot be found, for its reading to say why.
std::filesystem::path real_folder_of(const std::string& path) {
  std::error_code error;
  std::filesystem::path real = std::filesystem::canonical(path, error);
  if (error) real = path;
  std::filesystem::path folder = real.parent_path();
  return folder.empty() ? "." : folder;
}

// 10, or 0.3 for a wait shorter than a second.
std::string seconds_of(std::chrono::milliseconds wait) {
  const auto tenths = wait.count() / 100;
  return std::to_string(tenths / 10) + (tenths % 10 == 0 ? "" : "." + std::to_string(tenths % 10));
}

}  // namespace

FolderLock ReadingHolds::hold(const std::string& path, std::vector<std::string>& notes) {
  const std::filesystem::path folder = real_folder_of(path);
  const std::string shown = printable(folder.string(), on_terminal_);
  std::chrono::milliseconds wait = wait_;
  {
    const std::lock_guard<std::mutex> guard(mutex_);
    if (waited_out_.contains(folder)) wait = std::chrono::milliseconds{0};
  }
  try {
    FolderLock lock = FolderLock::take(*disk_, folder, LockKind::shared, wait);
    const std::lock_guard<std::mutex> guard(mutex_);
    if (lock.refusal() != 0 && unguarded_.insert(folder).second) {
      notes.push_back("travo " + command_ + ": " + unguarded_folder_text(shown, lock.refusal()));
    }
    return lock;
  } catch (const Failure&) {
    // Held all the wait by a save that is stuck or stopped: the file it would replace is still
    // whole, and so is read.
    const std::lock_guard<std::mutex> guard(mutex_);
    if (waited_out_.insert(folder).second) {
      notes.push_back("travo " + command_ + ": " + shown + ": a save has held the folder for " +
                      seconds_of(wait_) +
                      " s; its year files are read without waiting longer, as a save leaves "
                      "each whole at every moment");
    }
    return {};
  }
}

YearContentsOnHost read_year_contents_on_host(const std::string& path, ReadingHolds& holds) {
  YearContentsOnHost year;
  // Read with other readers, never between a save's two renames.
  const FolderLock lock = holds.hold(path, year.notes);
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
  InputFile file(fd, path, holds.disk());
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

YearOnHost read_year_on_host(const std::string& path, ReadingHolds& holds) {
  YearContentsOnHost read = read_year_contents_on_host(path, holds);
  YearOnHost year;
  year.notes = std::move(read.notes);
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
