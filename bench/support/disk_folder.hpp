#pragma once
// The folder whose disk the save, load and printing benchmarks write to: TRAVO_BENCH_DIR, or
// the build directory when it is not set (not the system's temporary folder, which may be a
// tmpfs and would measure no disk). Its sandboxes are made there, and the benchmark's context
// names the folder and the kind of file system it is on.

#include <benchmark/benchmark.h>
#include <linux/magic.h>
#include <stdlib.h>
#include <sys/statfs.h>

#include <cstdio>
#include <string>

namespace travo::benchmarks {

// The kind of file system a folder is on, as statfs tells it.
inline std::string file_system_of(const std::string& folder) {
  struct statfs info {};
  if (::statfs(folder.c_str(), &info) != 0) return "unknown (statfs failed)";
  switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4 share it
      return "ext4";
    case TMPFS_MAGIC: return "tmpfs (memory, no disk)";
    case BTRFS_SUPER_MAGIC: return "btrfs";
    case XFS_SUPER_MAGIC: return "xfs";
    case OVERLAYFS_SUPER_MAGIC: return "overlayfs";
    case NFS_SUPER_MAGIC: return "nfs";
    default: {
      char magic[32];
      std::snprintf(magic, sizeof magic, "magic 0x%lx", static_cast<unsigned long>(info.f_type));
      return magic;
    }
  }
}

// Makes the folder the temporary folder of this process (TMPDIR, which the sandboxes use) and
// says which it is; returns it.
inline std::string use_disk_folder() {
  const char* given = std::getenv("TRAVO_BENCH_DIR");
  const std::string folder = given != nullptr && *given != '\0' ? given : TRAVO_BENCH_DEFAULT_DIR;
  ::setenv("TMPDIR", folder.c_str(), 1);
  benchmark::AddCustomContext("disk_folder", folder);
  benchmark::AddCustomContext("file_system", file_system_of(folder));
  return folder;
}

}  // namespace travo::benchmarks
