#include "files/output_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "base/failure.hpp"
#include "files/host_errors.hpp"
#include "files/replacement_file.hpp"

namespace travo {

namespace fs = std::filesystem;

namespace {

// A device or a pipe takes the bytes as they come: there is nothing to rename over it.
void write_in_place(const fs::path& path, const std::vector<std::string_view>& pieces) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) raise_host_error_in_words(errno);
  int error = 0;
  for (std::string_view bytes : pieces) {
    while (error == 0 && !bytes.empty()) {
      const ssize_t count = ::write(fd, bytes.data(), bytes.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        error = count < 0 ? errno : EIO;
      } else {
        bytes.remove_prefix(static_cast<std::size_t>(count));
      }
    }
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) raise_host_error_in_words(error);
}

// The names in the folder, for the temporary files a killed run left there; a folder that
// cannot be listed has none to remove, and the file's own creation will say what is wrong.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    names.push_back(entry->path().filename().string());
  }
  return names;
}

ReplacementPlace place_of(const fs::path& path, const struct stat* old) {
  ReplacementPlace place;
  // A name without a folder is in the working directory, where its temporary file goes too.
  place.file = path.has_parent_path() ? path : fs::path(".") / path;
  place.target = place.file;
  if (old != nullptr) {
    place.old = *old;
    struct stat link {};
    if (::lstat(place.file.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      std::error_code error;
      place.target = fs::canonical(place.file, error);
      if (error) raise_host_error_in_words(error.value());
    }
  }
  // No backup: the file's own name stands for it, which the replacement then leaves alone.
  place.backup = place.target;
  place.folder_entries = names_in(place.target.parent_path());
  return place;
}

}  // namespace

void write_file_whole(const std::shared_ptr<Disk>& disk, const fs::path& path,
                      std::string_view bytes) {
  write_file_whole(disk, path, std::vector<std::string_view>{bytes});
}

void write_file_whole(const std::shared_ptr<Disk>& disk, const fs::path& path,
                      const std::vector<std::string_view>& pieces) {
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    write_in_place(path, pieces);
    return;
  }
  ReplacementFile file = ReplacementFile::start(disk, place_of(path, exists ? &old : nullptr));
  for (const std::string_view piece : pieces) file.write(piece);
  file.commit();
}

}  // namespace travo
