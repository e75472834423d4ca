#pragma once
// What a session saw of a year file on disk when it last loaded or saved it, so that a save can
// tell when another program (another session of this one, most often) has replaced or changed
// the file since: the work saved there would otherwise be lost without a word.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>

namespace travo {

// A file as the host tells it apart: which file it is (device and inode: a save by rename
// makes a new one) and what it holds as far as its size and last change to the nanosecond say.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity identity_of(const struct stat& status);

// For each year file the session has loaded or saved, by the host path its name was found at,
// what it saw there last.
class FilesSeen {
 public:
  void remember(const std::filesystem::path& file, const FileIdentity& seen);
  // The session no longer knows the file as its own: a load refused it.
  void forget(const std::filesystem::path& file);
  // What the session saw of the file last; nothing for one it never loaded or saved.
  std::optional<FileIdentity> seen(const std::filesystem::path& file) const;
  // Whether the file is one the session has seen and is no longer what it saw. A file never
  // seen, or one gone since (nothing there can be lost), has not changed.
  bool changed_since_seen(const std::filesystem::path& file,
                          const std::optional<FileIdentity>& now) const;

 private:
  std::map<std::filesystem::path, FileIdentity> seen_;
};

}  // namespace travo
