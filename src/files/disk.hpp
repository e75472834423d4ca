#pragma once
// The disk calls that the input and replacement files make, behind one interface, so that a
// test can put a failing disk in place of the host's without the real calls checking for it.
// Every call answers as the host's own does: a descriptor or 0 when it works, -1 with errno
// set when it does not.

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
  virtual ssize_t read(int descriptor, char* buffer, std::size_t size) = 0;
  virtual ssize_t write(int descriptor, const char* bytes, std::size_t size) = 0;
  virtual int set_mode(int descriptor, mode_t mode) = 0;
  // Flushes the file's bytes to the disk itself.
  virtual int flush(int descriptor) = 0;
  virtual int close(int descriptor) = 0;
  virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual int remove(const std::filesystem::path& path) = 0;
  // Flushes the directory's entries (a rename in it) to the disk, where the host can.
  virtual void flush_directory(const std::filesystem::path& directory) = 0;
};

}  // namespace travo
