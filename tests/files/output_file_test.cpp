// A sub-command's output file: whole or not at all. A disk that refuses any step leaves the
// file that was there byte for byte and nothing beside it.

#include "files/output_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "base/failure.hpp"
#include "testkit/failures.hpp"
#include "testkit/faulty_disk.hpp"
#include "testkit/names.hpp"
#include "testkit/sandbox.hpp"

namespace travo {
namespace {

namespace fs = std::filesystem;
using testkit::DiskFault;
using testkit::FaultyDisk;

// The two texts differ in letter and in length, so neither a mixture of them nor a file cut short
// can compare equal to either one.
const std::string old_bytes(37873, 'o');
const std::string new_bytes(40000, 'n');

TEST(OutputFile, ADiskThatRefusesAnyStepLeavesTheOldFileWholeAndNothingBesideIt) {
  struct Case {
    DiskFault fault;
    FailureCode code;
    const char* detail;
  };
  const Case cases[] = {
      {{DiskFault::Step::write, ENOSPC, 20480}, FailureCode::disk_full, "No space left on device"},
      {{DiskFault::Step::write, ENOSPC, 0}, FailureCode::disk_full, "No space left on device"},
      {{DiskFault::Step::write, EIO, 100}, FailureCode::device_io_error, "Input/output error"},
      {{DiskFault::Step::flush, EDQUOT, 0}, FailureCode::disk_full, "Disk quota exceeded"},
      {{DiskFault::Step::rename, EACCES, 0},
       FailureCode::path_file_access_error,
       "Permission denied"},
      {{DiskFault::Step::create, ENOSPC, 0}, FailureCode::disk_full, "No space left on device"},
      {{DiskFault::Step::create_unnamed, EOPNOTSUPP, 0}, FailureCode{}, ""},
  };
  // The folder and the disk are made afresh inside the loop, so a fault or a leftover file from
  // one case cannot colour the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail);
    testkit::TempDir dir;
    const fs::path output = dir.path() / "year.json";
    write_bytes(output, old_bytes);
    auto disk = std::make_shared<FaultyDisk>(c.fault);
    // The zero code marks a case that expects success. A new case that expects a failure must
    // therefore have a code other than FailureCode{}, or it would be checked against the new
    // bytes.
    if (c.code == FailureCode{}) {
      // No unnamed temporary file on this disk: a named one takes its place, and is renamed.
      write_file_whole(disk, output, new_bytes);
      EXPECT_EQ(read_bytes(output), new_bytes);
    } else {
      try {
        write_file_whole(disk, output, new_bytes);
        // Reached only if nothing was thrown. It records the failure without leaving the test, so
        // the file's bytes and the folder's entries are still compared.
        ADD_FAILURE() << "the disk took it all";
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.code, c.code);
        EXPECT_EQ(failure.detail, c.detail);
      }
      EXPECT_EQ(read_bytes(output), old_bytes);
    }
    EXPECT_EQ(testkit::entry_names(dir.path()), (std::set<std::string>{"year.json"}));
  }
}

TEST(OutputFile, ANewFileIsMadeAndAnOldOneReplacedKeepingItsModeAndItsLink) {
  testkit::TempDir dir;
  auto disk = std::make_shared<FaultyDisk>();
  write_file_whole(disk, dir.path() / "new.txt", "new");
  EXPECT_EQ(read_bytes(dir.path() / "new.txt"), "new");
  write_bytes(dir.path() / "kept.txt", old_bytes);
  fs::permissions(dir.path() / "kept.txt", fs::perms(0640));
  fs::create_directory(dir.path() / "reports");
  // The target is relative to the link's own folder: from reports, ../kept.txt is the kept.txt one
  // level up. Resolving it against the working directory would miss that file.
  fs::create_symlink("../kept.txt", dir.path() / "reports" / "link.txt");
  write_file_whole(disk, dir.path() / "reports" / "link.txt", new_bytes);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "reports" / "link.txt"));
  EXPECT_EQ(read_bytes(dir.path() / "kept.txt"), new_bytes);
  EXPECT_EQ(fs::status(dir.path() / "kept.txt").permissions(), fs::perms(0640));
  EXPECT_EQ(testkit::entry_names(dir.path()),
            (std::set<std::string>{"kept.txt", "new.txt", "reports"}));
  // A temporary file left beside the link, rather than beside the file it points to, would show
  // here.
  EXPECT_EQ(testkit::entry_names(dir.path() / "reports"), (std::set<std::string>{"link.txt"}));
}

TEST(OutputFile, ADeviceIsWrittenAsItStands) {
  auto disk = std::make_shared<FaultyDisk>();
  // Putting a temporary file in place by a rename would turn the device into a regular file, which
  // the check after this call would notice.
  write_file_whole(disk, "/dev/null", new_bytes);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  try {
    // This disk has no fault set: on Linux the device itself answers a write with ENOSPC, so a
    // real host error is carried through to the code and the detail.
    write_file_whole(disk, "/dev/full", new_bytes);
    ADD_FAILURE() << "/dev/full took it all";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, FailureCode::disk_full);
    EXPECT_EQ(failure.detail, "No space left on device");
  }
}

TEST(OutputFile, AFolderThatIsNotThereIsToldAsTheHostTellsIt) {
  testkit::TempDir dir;
  EXPECT_EQ(failure_raised([&] {
              write_file_whole(std::make_shared<FaultyDisk>(), dir.path() / "none" / "x", "x");
            }),
            FailureCode::path_not_found);
}

}  // namespace
}  // namespace travo
