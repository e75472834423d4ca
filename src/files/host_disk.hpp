#pragma once
// The host's own disk: each call of Disk is the POSIX call of that name, and nothing more.

#include "files/disk.hpp"

namespace travo {

class HostDisk final : public Disk {
 public:
  int open_existing(const std::filesystem::path& path) override;
  int create(const std::filesystem::path& path) override;
  int create_unnamed(const std::filesystem::path& directory) override;
  int name_unnamed(int descriptor, const std::filesystem::path& path) override;
  int link(const std::filesystem::path& existing, const std::filesystem::path& path) override;
  int status(int descriptor, struct stat& status) override;
  ssize_t read(int descriptor, char* buffer, std::size_t size) override;
  ssize_t write(int descriptor, const char* bytes, std::size_t size) override;
  int set_mode(int descriptor, mode_t mode) override;
  int set_owner(int descriptor, uid_t owner, gid_t group) override;
  int flush(int descriptor) override;
  int close(int descriptor) override;
  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int remove(const std::filesystem::path& path) override;
  void flush_directory(const std::filesystem::path& directory) override;
  int lock(int descriptor, int operation) override;
};

}  // namespace travo
