#include "files/host_disk.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace travo {

int HostDisk::open_existing(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

int HostDisk::create(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

ssize_t HostDisk::read(int descriptor, char* buffer, std::size_t size) {
  return ::read(descriptor, buffer, size);
}

ssize_t HostDisk::write(int descriptor, const char* bytes, std::size_t size) {
  return ::write(descriptor, bytes, size);
}

int HostDisk::set_mode(int descriptor, mode_t mode) { return ::fchmod(descriptor, mode); }

int HostDisk::flush(int descriptor) { return ::fsync(descriptor); }

int HostDisk::close(int descriptor) { return ::close(descriptor); }

int HostDisk::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return std::rename(from.c_str(), to.c_str());
}

int HostDisk::remove(const std::filesystem::path& path) { return ::unlink(path.c_str()); }

void HostDisk::flush_directory(const std::filesystem::path& directory) {
  // A host that cannot flush a directory still holds a whole file, old or new.
  const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor >= 0) {
    ::fsync(descriptor);
    ::close(descriptor);
  }
}

}  // namespace travo
