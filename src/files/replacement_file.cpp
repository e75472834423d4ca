#include "files/replacement_file.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.hpp"
#include "files/host_errors.hpp"

namespace travo {

namespace fs = std::filesystem;

namespace {

// Enough tries for every name a crowd of saves of one year could be holding at once.
constexpr int name_attempts = 1000;

std::string temporary_stem(const fs::path& file) {
  return file.filename().string() + "+" + std::to_string(getpid()) + "-";
}

// Writes all of the bytes, again after an interruption; the host's error, or 0.
int write_all(Disk& disk, int out, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t m = disk.write(out, bytes.data(), bytes.size());
    if (m < 0) {
      if (errno != EINTR) return errno;
      continue;
    }
    bytes.remove_prefix(static_cast<std::size_t>(m));
  }
  return 0;
}

// Copies what is left of `in` to `out`; the host's error, or 0.
int copy_bytes(Disk& disk, int in, int out) {
  char buffer[8192];
  for (;;) {
    const ssize_t n = disk.read(in, buffer, sizeof buffer);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    const int error = write_all(disk, out, std::string_view(buffer, static_cast<std::size_t>(n)));
    if (error != 0) return error;
  }
}

bool all_digits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// The process that named a temporary file NAME+PID-N of this NAME; nothing for another entry.
std::optional<pid_t> maker_of(std::string_view entry, std::string_view name) {
  if (entry.size() <= name.size() + 1 || entry.substr(0, name.size()) != name ||
      entry[name.size()] != '+') {
    return std::nullopt;
  }
  const std::string_view rest = entry.substr(name.size() + 1);
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || !all_digits(rest.substr(0, dash)) ||
      !all_digits(rest.substr(dash + 1))) {
    return std::nullopt;
  }
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
  if (error != std::errc{} || end != rest.data() + dash || pid <= 0) return std::nullopt;
  return pid;
}

// A process of another user is running too, although it may not be signalled.
bool runs(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

// The temporary files of these names that a save killed part-way has left: their process no
// longer runs, so nothing will ever finish or remove them. Those of a save still running
// stay. Nothing here may stop the save, so a folder that cannot be listed is passed over.
void remove_stale_temporaries(Disk& disk, const fs::path& directory,
                              const std::vector<std::string>& entries,
                              std::initializer_list<std::string> names) {
  for (const std::string& entry : entries) {
    for (const std::string& name : names) {
      const auto pid = maker_of(entry, name);
      if (pid && !runs(*pid)) disk.remove(directory / entry);
    }
  }
}

// The host cannot make a file without a name here: the file system has no such files (or the
// kernel predates them).
bool cannot_be_unnamed(int error_number) {
  return error_number == EOPNOTSUPP || error_number == EISDIR || error_number == EINVAL ||
         error_number == ENOSYS;
}

// The disk cannot give a file a second name: no hard links on it, too many already, or the
// host keeps them from a file of another owner.
bool cannot_link(int error_number) {
  return error_number == EPERM || error_number == EOPNOTSUPP || error_number == EMLINK ||
         error_number == EXDEV || error_number == ENOSYS;
}

// The owner and group of the old file, where the host lets the program set them, then its
// mode; each only where the new file differs, which it mostly does not (the user's own file in
// the user's own folder).
void take_owner_and_mode(Disk& disk, int descriptor, const struct stat& old) {
  struct stat made {};
  const bool known = disk.status(descriptor, made) == 0;
  bool mode_differs = !known || (made.st_mode & 07777) != (old.st_mode & 07777);
  if (!known || made.st_uid != old.st_uid || made.st_gid != old.st_gid) {
    if (disk.set_owner(descriptor, old.st_uid, old.st_gid) != 0) {
      disk.set_owner(descriptor, static_cast<uid_t>(-1), old.st_gid);
    }
    // A change of owner may have cleared the set-id bits.
    mode_differs = true;
  }
  if (mode_differs) disk.set_mode(descriptor, old.st_mode & 07777);
}

}  // namespace

ReplacementFile ReplacementFile::start(std::shared_ptr<Disk> disk, ReplacementPlace place,
                                       FolderLock lock) {
  const fs::path directory = place.target.parent_path();
  remove_stale_temporaries(*disk, directory, place.folder_entries,
                           {place.target.filename().string(), place.backup.filename().string()});
  int fd = disk->create_unnamed(directory);
  const bool unnamed = fd >= 0;
  fs::path temporary;
  if (!unnamed) {
    if (!cannot_be_unnamed(errno)) raise_host_error_in_words(errno);
    const std::string stem = temporary_stem(place.target);
    for (int attempt = 0;; ++attempt) {
      temporary = directory / (stem + std::to_string(attempt));
      fd = disk->create(temporary);
      if (fd >= 0) break;
      if (errno != EEXIST || attempt >= name_attempts) raise_host_error_in_words(errno);
    }
  }
  if (place.old) take_owner_and_mode(*disk, fd, *place.old);
  return {fd, unnamed, std::move(temporary), std::move(place), std::move(disk), std::move(lock)};
}

ReplacementFile::ReplacementFile(int descriptor, bool unnamed, fs::path temporary,
                                 ReplacementPlace place, std::shared_ptr<Disk> disk,
                                 FolderLock lock)
    : fd_(descriptor),
      unnamed_(unnamed),
      temporary_(std::move(temporary)),
      place_(std::move(place)),
      disk_(std::move(disk)),
      lock_(std::move(lock)) {}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      unnamed_(other.unnamed_),
      temporary_(std::move(other.temporary_)),
      backup_temporary_(std::exchange(other.backup_temporary_, std::nullopt)),
      place_(std::move(other.place_)),
      disk_(std::move(other.disk_)),
      written_(other.written_),
      committed_(std::exchange(other.committed_, true)),
      lock_(std::move(other.lock_)) {}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) disk_->close(fd_);
  if (!committed_ && !unnamed_) disk_->remove(temporary_);
  if (backup_temporary_) disk_->remove(*backup_temporary_);
}

std::optional<FileIdentity> ReplacementFile::replaced() const {
  if (!place_.old) return std::nullopt;
  return identity_of(*place_.old);
}

void ReplacementFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = disk_->write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      raise_host_error_in_words(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void ReplacementFile::commit() {
  if (disk_->flush(fd_) != 0) raise_host_error_in_words(errno);
  struct stat status {};
  if (disk_->status(fd_, status) != 0) raise_host_error_in_words(errno);
  written_ = identity_of(status);
  if (unnamed_) {
    // Whole and on the disk: only now does the new file get a name in the folder.
    const std::string stem = temporary_stem(place_.target);
    for (int attempt = 0;; ++attempt) {
      fs::path temporary = place_.target.parent_path() / (stem + std::to_string(attempt));
      if (disk_->name_unnamed(fd_, temporary) == 0) {
        temporary_ = std::move(temporary);
        unnamed_ = false;
        break;
      }
      if (errno != EEXIST || attempt >= name_attempts) raise_host_error_in_words(errno);
    }
  }
  const int fd = std::exchange(fd_, -1);
  if (disk_->close(fd) != 0) raise_host_error_in_words(errno);
  // The backup first: the old year is never replaced before it is kept.
  if (place_.old && place_.backup != place_.target) keep_backup();
  if (disk_->rename(temporary_, place_.target) != 0) raise_host_error_in_words(errno);
  committed_ = true;
  // The renames themselves reach the disk with the directory.
  disk_->flush_directory(place_.target.parent_path());
  // Only now may another save look at the year: it finds this one in.
  lock_ = FolderLock{};
}

void ReplacementFile::keep_backup() {
  const fs::path directory = place_.target.parent_path();
  const std::string stem = temporary_stem(place_.backup);
  for (int attempt = 0;; ++attempt) {
    const fs::path temporary = directory / (stem + std::to_string(attempt));
    if (disk_->link(place_.target, temporary) == 0) {
      backup_temporary_ = temporary;
      break;
    }
    const int error = errno;
    // Gone since the lookup: there is nothing left to replace, nor to keep.
    if (error == ENOENT) return;
    if (error == EEXIST && attempt < name_attempts) continue;
    if (!cannot_link(error)) raise_host_error_in_words(error);
    copy_old_file_to(temporary);
    if (backup_temporary_) break;
    if (attempt >= name_attempts) raise_host_error_in_words(EEXIST);
  }
  if (disk_->rename(*backup_temporary_, place_.backup) != 0) raise_host_error_in_words(errno);
  // A backup that already is the year file (a save killed between its two renames left it so)
  // is the same file under both names: the rename then does nothing, and the second name goes.
  if (place_.backup_is_replaced_file) disk_->remove(*backup_temporary_);
  backup_temporary_.reset();
}

// Leaves backup_temporary_ empty when the name was taken, for the caller to try the next.
void ReplacementFile::copy_old_file_to(const fs::path& copy) {
  const int in = disk_->open_existing(place_.target);
  if (in < 0) raise_host_error_in_words(errno);
  const int out = disk_->create(copy);
  if (out < 0) {
    const int error = errno;
    disk_->close(in);
    if (error == EEXIST) return;
    raise_host_error_in_words(error);
  }
  backup_temporary_ = copy;
  take_owner_and_mode(*disk_, out, *place_.old);
  int error = copy_bytes(*disk_, in, out);
  if (error == 0 && disk_->flush(out) != 0) error = errno;
  disk_->close(in);
  if (disk_->close(out) != 0 && error == 0) error = errno;
  if (error != 0) raise_host_error_in_words(error);
}

}  // namespace travo
