#pragma once
// A file open for reading.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "files/disk.hpp"
#include "files/file_identity.hpp"
#include "files/folder_lock.hpp"

namespace travo {

class InputFile {
 public:
  // The lock, when one is given, is held for as long as the file is open.
  InputFile(int descriptor, std::filesystem::path path, std::shared_ptr<Disk> disk,
            FolderLock lock = {})
      : fd_(descriptor), path_(std::move(path)), disk_(std::move(disk)), lock_(std::move(lock)) {}
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&&) = delete;
  ~InputFile();

  // The host path its name was found at (the link's own, for a file reached through one).
  const std::filesystem::path& path() const { return path_; }
  // The file as the host tells it apart now. Raises the failure code of a host error.
  FileIdentity identity();

  // Everything the file holds when that is at most limit bytes; nothing when it holds more,
  // found out before more than the limit and one buffer are ever held. Raises the failure
  // code of a host error.
  std::optional<std::string> read_at_most(std::size_t limit);

 private:
  int fd_ = -1;
  std::filesystem::path path_;
  std::shared_ptr<Disk> disk_;
  // No save replaces the year while it is read.
  FolderLock lock_;
};

}  // namespace travo
