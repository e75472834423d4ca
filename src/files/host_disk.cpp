#include "files/host_disk.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace travo {

int HostDisk::open_existing(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

int HostDisk::create(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

int HostDisk::create_unnamed(const std::filesystem::path& directory) {
#ifdef O_TMPFILE
  // Without /proc the file could never be given its name (name_unnamed).
  if (::access("/proc/self/fd", F_OK) != 0) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
  (void)directory;
  errno = EOPNOTSUPP;
  return -1;
#endif
}

int HostDisk::name_unnamed(int descriptor, const std::filesystem::path& path) {
  // Through the descriptor's entry in /proc, which needs no privilege, unlike AT_EMPTY_PATH.
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
}

int HostDisk::link(const std::filesystem::path& existing, const std::filesystem::path& path) {
  return ::link(existing.c_str(), path.c_str());
}

int HostDisk::status(int descriptor, struct stat& status) { return ::fstat(descriptor, &status); }

ssize_t HostDisk::read(int descriptor, char* buffer, std::size_t size) {
  return ::read(descriptor, buffer, size);
}

ssize_t HostDisk::write(int descriptor, const char* bytes, std::size_t size) {
  return ::write(descriptor, bytes, size);
}

int HostDisk::set_mode(int descriptor, mode_t mode) { return ::fchmod(descriptor, mode); }

int HostDisk::set_owner(int descriptor, uid_t owner, gid_t group) {
  return ::fchown(descriptor, owner, group);
}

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

int HostDisk::lock(int descriptor, int operation) { return ::flock(descriptor, operation); }

}  // namespace travo
