#include "files/file_identity.hpp"

namespace travo {

FileIdentity identity_of(const struct stat& status) {
  constexpr std::int64_t ns_per_second = 1'000'000'000;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino),
                      static_cast<std::int64_t>(status.st_size),
                      static_cast<std::int64_t>(status.st_mtim.tv_sec) * ns_per_second +
                          static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

void FilesSeen::remember(const std::filesystem::path& file, const FileIdentity& seen) {
  seen_[file] = seen;
}

void FilesSeen::forget(const std::filesystem::path& file) { seen_.erase(file); }

std::optional<FileIdentity> FilesSeen::seen(const std::filesystem::path& file) const {
  const auto seen = seen_.find(file);
  if (seen == seen_.end()) return std::nullopt;
  return seen->second;
}

bool FilesSeen::changed_since_seen(const std::filesystem::path& file,
                                   const std::optional<FileIdentity>& now) const {
  const auto seen = seen_.find(file);
  return seen != seen_.end() && now && *now != seen->second;
}

}  // namespace travo
