#pragma once
// A disk that refuses one step of the file work with an error number, as a full disk, a
// write-protected disk or a failing drive would. It stands in front of the host's disk and
// passes every other call through to it; a test gives it to the HostFiles (or the session) it
// builds in place of the host's own. It can also hold a save inside its work, before each
// rename, for as long as a test wants another session to find it there.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>

#include "files/disk.hpp"
#include "files/host_disk.hpp"

namespace travo::testkit {

struct DiskFault {
  // create_unnamed refuses only the temporary file without a name, as a file system that
  // has none does (EOPNOTSUPP); create refuses both kinds of temporary file.
  enum class Step { create, write, flush, rename, read, create_unnamed, lock };
  Step step = Step::write;
  int error_number = 0;
  // For writing: how many bytes the disk takes into each file before it fails.
  std::size_t after_bytes = 0;
};

class FaultyDisk final : public Disk {
 public:
  // Without a fault every call is the host's own, until set_fault gives one.
  explicit FaultyDisk(std::optional<DiskFault> fault = std::nullopt) : fault_(fault) {}

  // Every call from now on meets this fault (nullopt: none); the bytes each file has taken
  // are counted afresh.
  void set_fault(std::optional<DiskFault> fault);
  // Runs before every rename from now on (nothing: none), with the name the file is to take:
  // a test's hold, which returns when the save may go on.
  void set_before_rename(std::function<void(const std::filesystem::path& to)> hold) {
    before_rename_ = std::move(hold);
  }

  // Runs before every write from now on (nothing: none): a test's look at the save's screen.
  void set_before_write(std::function<void()> look) { before_write_ = std::move(look); }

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
  // lock refuses every folder's lock as a file system without flock does (ENOLCK, EOPNOTSUPP).
  int lock(int descriptor, int operation) override;

 private:
  // -1 with the fault's error number when the fault is at this step; else 0.
  int refuse_at(DiskFault::Step step) const;
  bool fails_at(DiskFault::Step step) const { return fault_ && fault_->step == step; }

  std::optional<DiskFault> fault_;
  std::function<void(const std::filesystem::path& to)> before_rename_;
  std::function<void()> before_write_;
  HostDisk host_;
  // The bytes each open file has taken so far.
  std::map<int, std::size_t> written_;
};

}  // namespace travo::testkit
