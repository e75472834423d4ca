#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "base/failure.hpp"
#include "files/file_identity.hpp"
#include "files/host_disk.hpp"
#include "files/host_errors.hpp"
#include "files/host_files.hpp"
#include "files/pc_path.hpp"
#include "testkit/failures.hpp"
#include "testkit/faulty_disk.hpp"
#include "testkit/names.hpp"
#include "testkit/sandbox.hpp"

namespace travo {
namespace {

namespace fs = std::filesystem;

// Every entry under a directory, as paths relative to it.
std::set<std::string> entries_under(const fs::path& root) {
  std::set<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    entries.insert(fs::relative(entry.path(), root).string());
  }
  return entries;
}

// Drives C and D in a sandbox, C holding a folder Shares with a folder Old; drive Q, as every
// other, without a disk. The files are on a disk that fails only when a test says so.
class HostFilesTest : public testing::Test {
 protected:
  HostFilesTest() : files(dir.settings(), disk) {
    fs::create_directories(drive_c() / "Shares" / "Old");
  }

  fs::path drive_c() const { return dir.path() / "C"; }

  void save(const std::string& pc_path, const std::string& bytes) {
    ReplacementFile file = files.open_for_replacing(pc_path);
    file.write(bytes);
    file.commit();
  }
  std::string load(const std::string& pc_path) {
    return files.open_for_reading(pc_path)
        .read_at_most(std::numeric_limits<std::size_t>::max())
        .value();
  }

  Sandbox dir{"CD"};
  std::shared_ptr<FaultyDisk> disk = std::make_shared<FaultyDisk>();
  HostFiles files;
};

TEST_F(HostFilesTest, ANewFileTakesThePreparedNameInTheFolderFoundWhateverItsCase) {
  struct Case {
    const char* pc_path;
    const char* host_path;  // under the temporary directory
  };
  const Case cases[] = {
      {"C:\\SHARES\\1989BS", "C/Shares/1989BS"},
      {"c:\\shares\\1990-91BS", "C/Shares/1990-91B.S"},
      {"C:/SHARES/OLD/1989aBS", "C/Shares/Old/1989ABS"},
      {"\\1989BS", "C/1989BS"},
      {"C:\\SHARES\\\\1988BS", "C/Shares/1988BS"},
      {"C:1987BS", "C/1987BS"},
      {"C:\\SHARES\\..\\1986BS", "C/1986BS"},
      {"D:\\1989BS", "D/1989BS"},
      {"C:\\SHARES\\LONGNAMEXYZ.TEXT", "C/Shares/LONGNAME.TEX"},
      {"C:\\SHARES\\\x9C"
       "1989BS",
       "C/Shares/\xC2\xA3"
       "1989BS"},
  };
  for (const Case& c : cases) {
    const std::string bytes = std::string("saved as ") + c.pc_path;
    save(c.pc_path, bytes);
    EXPECT_EQ(read_bytes(dir.path() / c.host_path), bytes) << c.pc_path;
    EXPECT_EQ(load(c.pc_path), bytes) << c.pc_path;
  }
}

TEST_F(HostFilesTest, AFileIsFoundAgainWhateverCaseTheYearIsTypedIn) {
  write_bytes(drive_c() / "Shares" / "1989abs", "lower");
  write_bytes(drive_c() / "Shares" / "1990-91BS", "long name from another source");
  EXPECT_EQ(load("C:\\SHARES\\1989ABS"), "lower");
  EXPECT_EQ(load("c:\\Shares\\1989aBS"), "lower");
  EXPECT_EQ(load("C:\\SHARES\\1990-91BS"), "long name from another source");
  // Replacing keeps the host spelling of the old file: no second file of the same name. The
  // old file is its backup now.
  save("C:\\SHARES\\1989ABS", "new");
  EXPECT_EQ(read_bytes(drive_c() / "Shares" / "1989abs"), "new");
  EXPECT_EQ(read_bytes(drive_c() / "Shares" / "1989ABS.BAK"), "lower");
  EXPECT_EQ(entries_under(drive_c() / "Shares"),
            (std::set<std::string>{"1989ABS.BAK", "1989abs", "1990-91BS", "Old"}));
}

TEST_F(HostFilesTest, AnExactSpellingWinsOverOtherCases) {
  write_bytes(drive_c() / "1989bs", "lower");
  write_bytes(drive_c() / "1989BS", "upper");
  write_bytes(drive_c() / "1989Bs", "mixed");
  EXPECT_EQ(load("C:\\1989BS"), "upper");
}

TEST_F(HostFilesTest, AWorkingDirectoryStandsForADriveWithoutSetting) {
  HostFiles unset(Settings{}, std::make_shared<HostDisk>());
  EXPECT_EQ(unset.drive_root('E'), fs::path("."));
  EXPECT_EQ(files.drive_root('D'), dir.path() / "D");
}

TEST_F(HostFilesTest, HostRefusalsBecomeFailureCodes) {
  write_bytes(drive_c() / "Shares" / "Notes", "a file, not a folder");
  fs::create_directories(drive_c() / "Shares" / "1985BS");
  ASSERT_EQ(mkfifo((drive_c() / "Shares" / "1984BS").c_str(), 0666), 0);
  struct Case {
    const char* pc_path;
    std::optional<FailureCode> on_reading;
    std::optional<FailureCode> on_writing;
  };
  using enum FailureCode;
  const Case cases[] = {
      {"C:\\SHARES;1\\1989BS", bad_file_name, bad_file_name},
      {"C:\\SHA+RES\\1989BS", bad_file_name, bad_file_name},
      {"C:\\SHARES:\\1989BS", bad_file_name, bad_file_name},
      {"C:\\NOPE\\1989BS", path_not_found, path_not_found},
      {"C:\\SHARES\\NOPE\\OLD\\1989BS", path_not_found, path_not_found},
      {"C:\\SHARES\\NOTES\\1989BS", path_not_found, path_not_found},
      {"C:\\SHARES\\1999BS", file_not_found, std::nullopt},
      {"C:\\SHARES\\1985BS", path_file_access_error, path_file_access_error},
      {"C:\\SHARES\\1984BS", path_file_access_error, path_file_access_error},
      {"Q:\\1989BS", device_unavailable, device_unavailable},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failure_raised([&] { load(c.pc_path); }), c.on_reading) << c.pc_path;
    EXPECT_EQ(failure_raised([&] { files.open_for_replacing(c.pc_path); }), c.on_writing)
        << c.pc_path;
  }
  // Directories are never made by a save.
  EXPECT_FALSE(fs::exists(drive_c() / "NOPE"));
}

// A drive whose folder cannot be used fails as the screen has always shown it, and the failure
// names the drive's folder for the end of the run; a drive that works names nothing.
TEST_F(HostFilesTest, ADriveWhoseFolderCannotBeUsedIsNamed) {
  write_bytes(dir.path() / "a-file", "not a folder");
  const fs::path missing = dir.path() / "floppy";
  const HostFiles drives(dir.settings({{"TRAVO_DRIVE_A", missing.string()},
                                       {"TRAVO_DRIVE_B", (dir.path() / "a-file").string()}}),
                         disk);
  struct Case {
    const char* pc_path;
    FailureCode code;
    std::string note;
  };
  const Case cases[] = {
      {"A:\\1989BS", FailureCode::device_unavailable,
       "drive A: is " + missing.string() + ", which does not exist"},
      {"A:\\SHARES\\1989BS", FailureCode::device_unavailable,
       "drive A: is " + missing.string() + ", which does not exist"},
      {"B:\\1989BS", FailureCode::device_unavailable,
       "drive B: is " + (dir.path() / "a-file").string() + ", which is not a folder"},
  };
  for (const Case& c : cases) {
    for (const bool reading : {true, false}) {
      try {
        if (reading) {
          drives.open_for_reading(c.pc_path);
        } else {
          drives.open_for_replacing(c.pc_path);
        }
        ADD_FAILURE() << c.pc_path << " was opened";
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.code, c.code) << c.pc_path;
        EXPECT_EQ(failure.note_at_exit, c.note) << c.pc_path;
      }
    }
  }
  try {
    load("C:\\SHARES\\1999BS");
    ADD_FAILURE() << "a year with no file was loaded";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, FailureCode::file_not_found);
    EXPECT_EQ(failure.note_at_exit, "") << "a drive that works is named";
  }
  // A folder that its owner may not read; root reads every folder, so only another user sees it.
  if (::geteuid() != 0) {
    const fs::path locked = dir.path() / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::none);
    const HostFiles locked_drive(dir.settings({{"TRAVO_DRIVE_E", locked.string()}}), disk);
    try {
      locked_drive.open_for_reading("E:\\1989BS");
      ADD_FAILURE() << "an unreadable drive was read";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, FailureCode::path_file_access_error);
      EXPECT_EQ(failure.note_at_exit,
                "drive E: is " + locked.string() + ", which cannot be read: Permission denied");
    }
    fs::permissions(locked, fs::perms::owner_all);
  }
}

TEST(FailureCodeOfErrno, MapsHostErrorsByMeaning) {
  struct Case {
    int error_number;
    FailureCode code;
  };
  using enum FailureCode;
  const Case cases[] = {
      {ENOENT, path_not_found},
      {ENOTDIR, path_not_found},
      {ENAMETOOLONG, bad_file_name},
      {EACCES, path_file_access_error},
      {EPERM, path_file_access_error},
      {EISDIR, path_file_access_error},
      {EROFS, permission_denied},
      {ETXTBSY, permission_denied},
      {ENOSPC, disk_full},
      {EDQUOT, disk_full},
      {EFBIG, disk_full},
      {EMFILE, too_many_files},
      {ENFILE, too_many_files},
      {EIO, device_io_error},
      {ENXIO, device_unavailable},
      {ENOMEDIUM, disk_not_ready},
      {EOVERFLOW, device_io_error},
  };
  for (const Case& c : cases)
    EXPECT_EQ(failure_code_of_errno(c.error_number), c.code) << c.error_number;
}

TEST_F(HostFilesTest, AFailedReplacementLeavesTheOldFileWholeAndNoTemporaryFile) {
  struct Case {
    DiskFault fault;
    FailureCode code;
  };
  using enum FailureCode;
  const Case cases[] = {
      {{DiskFault::Step::create, ENOSPC, 0}, disk_full},
      {{DiskFault::Step::create, EROFS, 0}, permission_denied},
      {{DiskFault::Step::create, EMFILE, 0}, too_many_files},
      {{DiskFault::Step::write, ENOSPC, 0}, disk_full},
      {{DiskFault::Step::write, ENOSPC, 7}, disk_full},
      {{DiskFault::Step::write, EIO, 12}, device_io_error},
      {{DiskFault::Step::flush, EDQUOT, 0}, disk_full},
      {{DiskFault::Step::flush, EIO, 0}, device_io_error},
      {{DiskFault::Step::rename, EACCES, 0}, path_file_access_error},
  };
  const std::string old_year = "the old year, whole";
  for (const Case& c : cases) {
    write_bytes(drive_c() / "Shares" / "1989BS", old_year);
    disk->set_fault(c.fault);
    const std::optional<FailureCode> code = failure_raised([&] {
      ReplacementFile file = files.open_for_replacing("C:\\SHARES\\1989BS");
      file.write("a new year, ");
      file.write("longer than the old one");
      file.commit();
    });
    EXPECT_EQ(code, c.code) << static_cast<int>(c.fault.step) << " " << c.fault.error_number;
    EXPECT_EQ(read_bytes(drive_c() / "Shares" / "1989BS"), old_year);
    EXPECT_EQ(entries_under(drive_c() / "Shares"), (std::set<std::string>{"1989BS", "Old"}));
  }
  disk->set_fault(std::nullopt);
  save("C:\\SHARES\\1989BS", "a new year");
  EXPECT_EQ(read_bytes(drive_c() / "Shares" / "1989BS"), "a new year");
}

TEST_F(HostFilesTest, AFailedFirstSaveLeavesNoFileAtAll) {
  disk->set_fault(DiskFault{DiskFault::Step::write, ENOSPC, 5});
  EXPECT_EQ(failure_raised([&] { save("C:\\SHARES\\1989BS", "a new year"); }),
            FailureCode::disk_full);
  EXPECT_EQ(entries_under(drive_c() / "Shares"), (std::set<std::string>{"Old"}));
}

TEST_F(HostFilesTest, AReplacedFileKeepsItsPermissions) {
  write_bytes(drive_c() / "1989BS", "old");
  fs::permissions(drive_c() / "1989BS",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  save("C:\\1989BS", "new");
  EXPECT_EQ(fs::status(drive_c() / "1989BS").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(HostFilesTest, AReadFailureIsADeviceError) {
  write_bytes(drive_c() / "1989BS", "old");
  disk->set_fault(DiskFault{DiskFault::Step::read, EIO, 0});
  EXPECT_EQ(failure_raised([&] { load("C:\\1989BS"); }), FailureCode::device_io_error);
}

// Whatever step fails, the backup of the year before stays as it was, and nothing else is left.
TEST_F(HostFilesTest, AFailedReplacementLeavesTheOldBackupWholeToo) {
  const DiskFault faults[] = {
      {DiskFault::Step::create, ENOSPC, 0},
      {DiskFault::Step::write, ENOSPC, 7},
      {DiskFault::Step::flush, EIO, 0},
      {DiskFault::Step::rename, EACCES, 0},
  };
  for (const DiskFault& fault : faults) {
    write_bytes(drive_c() / "Shares" / "1989BS", "this year");
    write_bytes(drive_c() / "Shares" / "1989BS.BAK", "the year before");
    disk->set_fault(fault);
    EXPECT_TRUE(failure_raised([&] { save("C:\\SHARES\\1989BS", "a new year"); }))
        << static_cast<int>(fault.step);
    EXPECT_EQ(read_bytes(drive_c() / "Shares" / "1989BS"), "this year");
    EXPECT_EQ(read_bytes(drive_c() / "Shares" / "1989BS.BAK"), "the year before");
    EXPECT_EQ(entries_under(drive_c() / "Shares"),
              (std::set<std::string>{"1989BS", "1989BS.BAK", "Old"}));
  }
}

// The backup of a year file, as the PC names it: the name part with the extension BAK.
TEST(BackupName, IsTheNamePartWithTheExtensionBak) {
  struct Case {
    const char* name;
    const char* backup;
  };
  const Case cases[] = {
      {"1989BS", "1989BS.BAK"}, {"1990-91B.S", "1990-91B.BAK"},   {"1990-91A.BS", "1990-91A.BAK"},
      {"BS", "BS.BAK"},         {"LONGNAME.TEX", "LONGNAME.BAK"},
  };
  for (const Case& c : cases) EXPECT_EQ(backup_name(c.name), c.backup) << c.name;
}

// A year file kept elsewhere and linked into the data directory: the save writes where the
// link points, the link stays a link, and the backup is kept beside the file it replaced.
TEST_F(HostFilesTest, ASaveThroughASymbolicLinkReplacesTheFileItPointsTo) {
  const fs::path elsewhere = dir.path() / "elsewhere";
  fs::create_directories(elsewhere);
  write_bytes(elsewhere / "shares-1989.txt", "the old year");
  fs::create_symlink(elsewhere / "shares-1989.txt", drive_c() / "Shares" / "1989BS");
  save("C:\\SHARES\\1989BS", "the new year");
  EXPECT_TRUE(fs::is_symlink(drive_c() / "Shares" / "1989BS"));
  EXPECT_EQ(fs::read_symlink(drive_c() / "Shares" / "1989BS"), elsewhere / "shares-1989.txt");
  EXPECT_EQ(read_bytes(elsewhere / "shares-1989.txt"), "the new year");
  EXPECT_EQ(load("C:\\SHARES\\1989BS"), "the new year");
  EXPECT_EQ(read_bytes(elsewhere / "1989BS.BAK"), "the old year");
  EXPECT_EQ(entries_under(elsewhere), (std::set<std::string>{"1989BS.BAK", "shares-1989.txt"}));
  EXPECT_EQ(testkit::entry_names(drive_c() / "Shares"), (std::set<std::string>{"1989BS", "Old"}));
  // A link to a link is followed to its end.
  fs::create_symlink(drive_c() / "Shares" / "1989BS", drive_c() / "1989BS");
  save("C:\\1989BS", "newer still");
  EXPECT_TRUE(fs::is_symlink(drive_c() / "1989BS"));
  EXPECT_EQ(read_bytes(elsewhere / "shares-1989.txt"), "newer still");
  EXPECT_EQ(read_bytes(elsewhere / "1989BS.BAK"), "the new year");
}

// A second hard link keeps the old bytes: the rename gives the year file's name a new file.
TEST_F(HostFilesTest, ASaveBreaksAHardLink) {
  write_bytes(drive_c() / "1989BS", "the old year");
  fs::create_hard_link(drive_c() / "1989BS", drive_c() / "copy");
  save("C:\\1989BS", "the new year");
  EXPECT_EQ(read_bytes(drive_c() / "1989BS"), "the new year");
  EXPECT_EQ(read_bytes(drive_c() / "copy"), "the old year");
}

// Run as root, the program may give a replaced file its owner and group back: another
// user's year file stays theirs, and they can still load it.
TEST_F(HostFilesTest, AReplacedFileKeepsItsOwnerAndGroupWhereTheProgramMaySetThem) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const fs::path year = drive_c() / "1989BS";
  write_bytes(year, "old");
  ASSERT_EQ(chown(year.c_str(), 4321, 4322), 0);
  ASSERT_EQ(chmod(year.c_str(), 0640), 0);
  save("C:\\1989BS", "new");
  struct stat status {};
  ASSERT_EQ(stat(year.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 4321u);
  EXPECT_EQ(status.st_gid, 4322u);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// The process id of a process that has ended.
pid_t ended_process() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// Temporary files left by saves killed part-way are removed by the next save of that year:
// those whose process no longer runs, of that year's names alone.
TEST_F(HostFilesTest, ASaveRemovesTheTemporaryFilesOfItsYearThatKilledSavesLeft) {
  const fs::path shares = drive_c() / "Shares";
  const std::string dead = std::to_string(ended_process());
  const std::string alive = std::to_string(getpid());
  const std::set<std::string> kept = {"1989BS+" + alive + "-0", "1990BS+" + dead + "-0",
                                      "1989BS+x" + dead + "-0", "1989BS+" + dead,
                                      "1989BSX+" + dead + "-0", "notes"};
  for (const std::string& name : kept) write_bytes(shares / name, "someone else's");
  for (const std::string& name :
       {"1989BS+" + dead + "-0", "1989BS+" + dead + "-12", "1989BS.BAK+" + dead + "-3"}) {
    write_bytes(shares / name, "half a year");
  }
  save("C:\\SHARES\\1989BS", "the year");
  std::set<std::string> expected = kept;
  expected.insert({"1989BS", "Old"});
  EXPECT_EQ(entries_under(shares), expected);
}

// A save killed between its two renames leaves the backup and the year file one file under two
// names; the next save keeps that as the backup and leaves no second name of its own behind.
TEST_F(HostFilesTest, ABackupThatIsTheYearFileItselfStaysTheBackup) {
  const fs::path shares = drive_c() / "Shares";
  write_bytes(shares / "1989BS", "the year");
  fs::create_hard_link(shares / "1989BS", shares / "1989BS.BAK");
  save("C:\\SHARES\\1989BS", "the new year");
  EXPECT_EQ(read_bytes(shares / "1989BS"), "the new year");
  EXPECT_EQ(read_bytes(shares / "1989BS.BAK"), "the year");
  EXPECT_EQ(entries_under(shares), (std::set<std::string>{"1989BS", "1989BS.BAK", "Old"}));
}

// Where the file system can make a file without a name, the new year has none until it is
// whole: a save killed before then leaves nothing in the folder.
TEST_F(HostFilesTest, TheNewFileHasNoNameInTheFolderUntilItIsWhole) {
  const fs::path shares = drive_c() / "Shares";
  const int probe = open(shares.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0) GTEST_SKIP() << "the file system of the test's folder has no unnamed files";
  close(probe);
  write_bytes(shares / "1989BS", "the old year");
  {
    ReplacementFile file = files.open_for_replacing("C:\\SHARES\\1989BS");
    file.write("the new year");
    EXPECT_EQ(entries_under(shares), (std::set<std::string>{"1989BS", "Old"}));
    file.commit();
  }
  EXPECT_EQ(read_bytes(shares / "1989BS"), "the new year");
  EXPECT_EQ(entries_under(shares), (std::set<std::string>{"1989BS", "1989BS.BAK", "Old"}));
}

// Where it cannot, the new year is written under a name of its own beside the old, which the
// commit renames and a failure removes.
TEST_F(HostFilesTest, WithoutUnnamedFilesTheNewFileHasATemporaryName) {
  const fs::path shares = drive_c() / "Shares";
  write_bytes(shares / "1989BS", "the old year");
  disk->set_fault(DiskFault{DiskFault::Step::create_unnamed, EOPNOTSUPP, 0});
  const std::string temporary = "1989BS+" + std::to_string(getpid()) + "-0";
  for (bool commit : {false, true}) {
    {
      ReplacementFile file = files.open_for_replacing("C:\\SHARES\\1989BS");
      file.write("the new year");
      EXPECT_EQ(read_bytes(shares / temporary), "the new year");
      if (commit) file.commit();
    }
    EXPECT_EQ(read_bytes(shares / "1989BS"), commit ? "the new year" : "the old year");
    EXPECT_FALSE(fs::exists(shares / temporary));
  }
  // A disk that refuses a file of either kind refuses the save.
  disk->set_fault(DiskFault{DiskFault::Step::create, ENOSPC, 0});
  EXPECT_EQ(failure_raised([&] { files.open_for_replacing("C:\\SHARES\\1989BS"); }),
            FailureCode::disk_full);
  EXPECT_EQ(entries_under(shares), (std::set<std::string>{"1989BS", "1989BS.BAK", "Old"}));
}

// What a save and a load tell of the file they leave or find, for the session to compare.
TEST_F(HostFilesTest, ASaveAndALoadSeeTheSameFileAndEveryChangeShows) {
  ReplacementFile file = files.open_for_replacing("C:\\SHARES\\1989BS");
  EXPECT_EQ(file.replaced(), std::nullopt);
  file.write("the year");
  file.commit();
  {
    // A file read holds its folder from saves until it is closed.
    InputFile input = files.open_for_reading("C:\\SHARES\\1989BS");
    EXPECT_EQ(input.path(), file.file());
    EXPECT_EQ(input.identity(), file.written());
  }
  ReplacementFile again = files.open_for_replacing("c:\\shares\\1989bs");
  EXPECT_EQ(again.file(), file.file());
  EXPECT_EQ(again.replaced(), file.written());

  FilesSeen seen;
  const fs::path year = file.file();
  EXPECT_FALSE(seen.changed_since_seen(year, file.written()));
  seen.remember(year, file.written());
  EXPECT_FALSE(seen.changed_since_seen(year, file.written()));
  EXPECT_FALSE(seen.changed_since_seen(year, std::nullopt));
  EXPECT_FALSE(seen.changed_since_seen(drive_c() / "other", FileIdentity{}));
  FileIdentity changed = file.written();
  for (auto FileIdentity::*part : {&FileIdentity::device, &FileIdentity::inode}) {
    FileIdentity other = changed;
    other.*part += 1;
    EXPECT_TRUE(seen.changed_since_seen(year, other));
  }
  for (auto FileIdentity::*part : {&FileIdentity::size, &FileIdentity::modified_ns}) {
    FileIdentity other = changed;
    other.*part += 1;
    EXPECT_TRUE(seen.changed_since_seen(year, other));
  }
}

TEST_F(HostFilesTest, AFileAboveTheLimitIsNotReadAtAll) {
  write_bytes(drive_c() / "1989BS", "0123456789");
  EXPECT_EQ(files.open_for_reading("C:\\1989BS").read_at_most(10), "0123456789");
  EXPECT_EQ(files.open_for_reading("C:\\1989BS").read_at_most(9), std::nullopt);
  disk->set_fault(DiskFault{DiskFault::Step::read, EIO, 0});
  // Refused by its size alone: the failing disk is never read.
  EXPECT_EQ(files.open_for_reading("C:\\1989BS").read_at_most(9), std::nullopt);
  EXPECT_EQ(failure_raised([&] { files.open_for_reading("C:\\1989BS").read_at_most(10); }),
            FailureCode::device_io_error);
}

TEST_F(HostFilesTest, TheBaseProgramIsFoundWithOrWithoutItsExtension) {
  fs::create_directories(drive_c() / "A");
  fs::create_directories(drive_c() / "B");
  fs::create_directories(drive_c() / "E" / "QVBASE");
  write_bytes(drive_c() / "A" / "qvbase", "program");
  write_bytes(drive_c() / "B" / "QvBase.Exe", "program");
  struct Case {
    const char* pc_path;
    const char* found;  // empty: the failure code
    std::optional<FailureCode> code;
  };
  const Case cases[] = {
      {"C:\\A\\QVBASE", "C/A/qvbase", std::nullopt},
      {"C:\\B\\QVBASE", "C/B/QvBase.Exe", std::nullopt},
      {"C:\\E\\QVBASE", "", FailureCode::file_not_found},
      {"C:\\NOPE\\QVBASE", "", FailureCode::file_not_found},
      {"C:\\QVBASE", "", FailureCode::file_not_found},
      {"Q:\\QVBASE", "", FailureCode::file_not_found},
      {"C:\\A;B\\QVBASE", "", FailureCode::bad_file_name},
  };
  for (const Case& c : cases) {
    std::string found;
    EXPECT_EQ(failure_raised([&] { found = files.find_program(c.pc_path); }), c.code) << c.pc_path;
    if (!c.code) {
      EXPECT_EQ(fs::path(found), dir.path() / c.found) << c.pc_path;
    }
  }
}

}  // namespace
}  // namespace travo
