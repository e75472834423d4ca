#pragma once
// The disk calls that the input and replacement files make, behind one interface, so that a
// test can put a failing disk in place of the host's without the real calls checking for it.
// Every call answers as the host's own does: a descriptor or 0 when it works, -1 with errno
// set when it does not.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>

namespace travo {

class Disk {
 public:
  virtual ~Disk() = default;

  // An existing file, for reading.
  virtual int open_existing(const std::filesystem::path& path) = 0;
  // A new file for writing that must not exist yet.
  virtual int create(const std::filesystem::path& path) = 0;
  // A new file for writing in the directory that has no name until name_unnamed gives it one,
  // so that nothing is left behind when the program is killed before; -1 with EOPNOTSUPP (or
  // another errno of the host's) where the file system cannot make one.
  virtual int create_unnamed(const std::filesystem::path& directory) = 0;
  virtual int name_unnamed(int descriptor, const std::filesystem::path& path) = 0;
  // A second name for an existing file.
  virtual int link(const std::filesystem::path& existing, const std::filesystem::path& path) = 0;
  virtual int status(int descriptor, struct stat& status) = 0;
  virtual ssize_t read(int descriptor, char* buffer, std::size_t size) = 0;
  virtual ssize_t write(int descriptor, const char* bytes, std::size_t size) = 0;
  virtual int set_mode(int descriptor, mode_t mode) = 0;
  virtual int set_owner(int descriptor, uid_t owner, gid_t group) = 0;
  // Flushes the file's bytes to the disk itself.
  virtual int flush(int descriptor) = 0;
  virtual int close(int descriptor) = 0;
  virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual int remove(const std::filesystem::path& path) = 0;
  // Flushes the directory's entries (a rename in it) to the disk, where the host can.
  virtual void flush_directory(const std::filesystem::path& directory) = 0;
  // flock(2) on a folder opened for its lock (FolderLock).
  virtual int lock(int descriptor, int operation) = 0;
};

}  // namespace travo
