#include "commands/year_files_on_host.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>
#include <utility>

#include "base/failure.hpp"
#include "base/printable_text.hpp"
#include "base/upper_case.hpp"
#include "files/host_disk.hpp"
#include "files/input_file.hpp"

namespace travo {

namespace {

bool names_a_year_file(const std::string& name) {
  const std::string upper = upper_case(name);
  const auto ends_in = [&upper](std::string_view end) {
    return upper.size() > end.size() &&
           upper.compare(upper.size() - end.size(), end.size(), end) == 0;
  };
  return ends_in("BS") || ends_in("B.S");
}

std::vector<std::string> year_files_in(const std::string& folder, std::error_code& error) {
  std::vector<std::string> files;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code ignored;
    if (entry->is_regular_file(ignored) && names_a_year_file(entry->path().filename())) {
      files.push_back(entry->path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The files, each once: a file is the same file by whatever path it is reached (its device
// and its number on it), and is kept where it is first named. A file that cannot be looked at
// is kept, for its reading to say why.
std::vector<std::string> each_once(const std::vector<std::string>& files) {
  std::set<std::pair<dev_t, ino_t>> seen;
  std::vector<std::string> once;
  for (const std::string& file : files) {
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && !seen.insert({info.st_dev, info.st_ino}).second) {
      continue;
    }
    once.push_back(file);
  }
  return once;
}

}  // namespace

std::string year_file_named_by(const std::optional<std::string>& output,
                               const std::vector<std::string>& paths) {
  if (!output) return "";
  std::ostringstream ignored_err;
  bool ignored_trouble = false;
  for (const std::string& file : year_files_of(paths, ignored_err, ignored_trouble)) {
    std::error_code ignored;
    if (std::filesystem::equivalent(*output, file, ignored)) return file;
  }
  return "";
}

std::vector<std::string> year_files_of(const std::vector<std::string>& paths, std::ostream& err,
                                       bool& trouble, std::string_view command) {
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
      files.push_back(path);
      continue;
    }
    const std::vector<std::string> in_folder = year_files_in(path, error);
    if (error || in_folder.empty()) {
      err << "travo " << command << ": " << printable(path) << ": "
          << (error ? "cannot be read: " + error.message() : "holds no year file") << '\n';
      trouble = true;
    }
    files.insert(files.end(), in_folder.begin(), in_folder.end());
  }
  return each_once(files);
}

std::string refusal_of(const YearContentsOnHost& year) {
  if (year.damage) return damage_text(*year.damage);
  if (!year.unreadable.empty()) return "cannot be read: " + year.unreadable;
  return "";
}

std::optional<std::string> bytes_of_small_file(const std::string& path, std::size_t at_most,
                                               std::string& why, bool& too_large) {
  too_large = false;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    why = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    return std::nullopt;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  InputFile file(fd, path, std::make_shared<HostDisk>());
  std::optional<std::string> bytes;
  try {
    bytes = file.read_at_most(at_most);
  } catch (const Failure& failure) {
    why = failure_text(failure);
    return std::nullopt;
  }
  too_large = !bytes;
  return bytes;
}

}  // namespace travo
