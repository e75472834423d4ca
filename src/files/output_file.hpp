#pragma once
// A file a sub-command writes (travo export --output, travo report --output): written whole or
// not at all, with the care of the year file and without its backup. The bytes go to a
// temporary file in the target's folder, which is flushed to the disk and renamed over the
// target only once it is complete; a full disk, a refused rename or any other failure leaves
// the old file as it was and nothing beside it.

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "files/disk.hpp"

namespace travo {

// Makes `bytes` the whole of the host file `path` on the disk given. A file that exists keeps
// its mode, and its owner and group as far as the host allows; a symbolic link is followed and
// stays. A file there that is no regular file (a terminal, /dev/null, a pipe) cannot be
// replaced, and is written to as it stands. Raises the failure code of a host error, with the
// host's words for it as its detail.
void write_file_whole(const std::shared_ptr<Disk>& disk, const std::filesystem::path& path,
                      std::string_view bytes);
// The same for bytes made in pieces, written one after another, so that they need never stand
// together in memory.
void write_file_whole(const std::shared_ptr<Disk>& disk, const std::filesystem::path& path,
                      const std::vector<std::string_view>& pieces);

}  // namespace travo
