#pragma once
// A file being written in place of an old one of the same name. The bytes go to a temporary
// file beside it; commit flushes them to the disk and renames the new file over the old one,
// so that the old file stays whole until the new one is complete. Left without commit (a
// failure on the way), the temporary file is removed and the old file is untouched.

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "files/disk.hpp"

namespace travo {

class ReplacementFile {
 public:
  // Starts the temporary file beside the target, with the mode of the old file when there is
  // one. Raises the failure code of a host error.
  static ReplacementFile start(std::shared_ptr<Disk> disk, std::filesystem::path target,
                               std::optional<mode_t> old_mode);

  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile& operator=(ReplacementFile&&) = delete;
  ~ReplacementFile();

  // Raises the failure code of a host error (61 when the disk is full, and so on).
  void write(std::string_view bytes);
  void commit();

  const std::filesystem::path& target() const { return target_; }

 private:
  ReplacementFile(int descriptor, std::filesystem::path temporary, std::filesystem::path target,
                  std::shared_ptr<Disk> disk);

  int fd_ = -1;
  std::filesystem::path temporary_;
  std::filesystem::path target_;
  std::shared_ptr<Disk> disk_;
  bool committed_ = false;
};

}  // namespace travo
