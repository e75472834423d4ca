/*
 * Passes disk calls on to the host's disk, but refuses the step that the current fault names: the
 * call returns -1 with the fault's errno and the host is not asked. A write fault can let some
 * bytes through first, so bytes are counted per descriptor. The hooks for write and rename run
 * before the fault is looked at, so they run for a refused call too.
 */
#include "testkit/faulty_disk.hpp"

#include <algorithm>
#include <cerrno>

namespace travo::testkit {

// The counts go back to 0, so the new fault's after_bytes is measured from here, even for files
// already partly written.
void FaultyDisk::set_fault(std::optional<DiskFault> fault) {
  fault_ = fault;
  for (auto& [descriptor, written] : written_) written = 0;
}

int FaultyDisk::refuse_at(DiskFault::Step step) const {
  if (!fails_at(step)) return 0;
  errno = fault_->error_number;
  return -1;
}

int FaultyDisk::open_existing(const std::filesystem::path& path) {
  return host_.open_existing(path);
}

int FaultyDisk::create(const std::filesystem::path& path) {
  if (refuse_at(DiskFault::Step::create) != 0) return -1;
  const int descriptor = host_.create(path);
  if (descriptor >= 0) written_[descriptor] = 0;
  return descriptor;
}

int FaultyDisk::create_unnamed(const std::filesystem::path& directory) {
  // A fault at create refuses unnamed files as well; one at create_unnamed is not asked about in
  // create(), so a named file can still be made.
  if (refuse_at(DiskFault::Step::create) != 0 || refuse_at(DiskFault::Step::create_unnamed) != 0) {
    return -1;
  }
  const int descriptor = host_.create_unnamed(directory);
  if (descriptor >= 0) written_[descriptor] = 0;
  return descriptor;
}

int FaultyDisk::name_unnamed(int descriptor, const std::filesystem::path& path) {
  return host_.name_unnamed(descriptor, path);
}

int FaultyDisk::link(const std::filesystem::path& existing, const std::filesystem::path& path) {
  return host_.link(existing, path);
}

int FaultyDisk::status(int descriptor, struct stat& status) {
  return host_.status(descriptor, status);
}

ssize_t FaultyDisk::read(int descriptor, char* buffer, std::size_t size) {
  if (refuse_at(DiskFault::Step::read) != 0) return -1;
  return host_.read(descriptor, buffer, size);
}

// A disk that fills up takes the bytes it has room for, then refuses the rest.
ssize_t FaultyDisk::write(int descriptor, const char* bytes, std::size_t size) {
  if (before_write_) before_write_();
  if (!fails_at(DiskFault::Step::write)) return host_.write(descriptor, bytes, size);
  std::size_t& written = written_[descriptor];
  // With after_bytes 10 and 4 written, a write of 8 has room for 6 and comes back short; the next
  // finds no room and fails. The comparison keeps the unsigned subtraction from wrapping.
  const std::size_t room = fault_->after_bytes > written ? fault_->after_bytes - written : 0;
  if (room == 0) return refuse_at(DiskFault::Step::write);
  const ssize_t taken = host_.write(descriptor, bytes, std::min(size, room));
  // Only what the host took counts; a -1 cast to size_t would wreck the count.
  if (taken > 0) written += static_cast<std::size_t>(taken);
  return taken;
}

int FaultyDisk::set_mode(int descriptor, mode_t mode) { return host_.set_mode(descriptor, mode); }

int FaultyDisk::set_owner(int descriptor, uid_t owner, gid_t group) {
  return host_.set_owner(descriptor, owner, group);
}

int FaultyDisk::flush(int descriptor) {
  if (refuse_at(DiskFault::Step::flush) != 0) return -1;
  return host_.flush(descriptor);
}

int FaultyDisk::close(int descriptor) {
  // The host may give this number to the next file opened, which must not inherit the count.
  written_.erase(descriptor);
  return host_.close(descriptor);
}

int FaultyDisk::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (before_rename_) before_rename_(to);
  if (refuse_at(DiskFault::Step::rename) != 0) return -1;
  return host_.rename(from, to);
}

int FaultyDisk::remove(const std::filesystem::path& path) { return host_.remove(path); }

void FaultyDisk::flush_directory(const std::filesystem::path& directory) {
  host_.flush_directory(directory);
}

int FaultyDisk::lock(int descriptor, int operation) {
  if (refuse_at(DiskFault::Step::lock) != 0) return -1;
  return host_.lock(descriptor, operation);
}

}  // namespace travo::testkit
