// The sub-commands read each year under the shared lock of the folder that holds the real
// file: a save inside its work (here a writer that holds the folder while the year is half
// written) is waited for, also when the year is reached through a link from another folder; a
// folder held past the wait is read all the same and told once; a folder whose file system
// refuses locks is read and told once.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "commands/year_file_on_host.hpp"
#include "testkit/faulty_disk.hpp"
#include "testkit/names.hpp"
#include "testkit/sandbox.hpp"

namespace travo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string year_1989 =
    "\"R\",\"P\",\"RP\",1,\"5 APRIL 1990\",\"1989\"\r\n"
    "\"1\",\"1\",\"ICI\",\"1 MAY 1989\",\"10\",\"100\",\"100\",\"\",\" 0\"\r\n"
    "\"B\",\"R\",\"1\",\" 100\",\"1\",\" 1\"\r\n";

// Another program's hold on a folder, as a save holds it.
class HeldFolder {
 public:
  explicit HeldFolder(const fs::path& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  ~HeldFolder() { let_go(); }
  void let_go() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// A writer that holds the folder while the year stands half written, as a program saving in
// place would leave it: a reader that takes its shared lock waits and reads the year whole;
// one that took none would read half a year and call it damaged. The same through a link
// from another folder, whose lock would not keep the writer out.
TEST(ReadingHolds, AReaderWaitsForAWriterThatHoldsTheRealFilesFolder) {
  testkit::TempDir dir;
  fs::create_directories(dir.path() / "kept");
  fs::create_directories(dir.path() / "linked");
  const fs::path real = dir.path() / "kept" / "1989BS";
  fs::create_symlink(real, dir.path() / "linked" / "1989BS");
  for (const fs::path& named : {real, dir.path() / "linked" / "1989BS"}) {
    SCOPED_TRACE(named.string());
    HeldFolder writer(real.parent_path());
    write_bytes(real, year_1989.substr(0, 60));
    ReadingHolds holds("check");
    auto read = std::async(std::launch::async,
                           [&] { return read_year_contents_on_host(named.string(), holds); });
    EXPECT_EQ(read.wait_for(200ms), std::future_status::timeout);
    write_bytes(real, year_1989);
    writer.let_go();
    ASSERT_EQ(read.wait_for(10s), std::future_status::ready);
    const YearContentsOnHost year = read.get();
    EXPECT_EQ(year.unreadable, "");
    EXPECT_FALSE(year.damage.has_value());
    EXPECT_EQ(year.contents.header.transaction_count, 1);
    EXPECT_TRUE(year.notes.empty());
  }
}

// A save stuck holding the folder: the first year waits the whole wait and is read, the
// folder told once; the next year of that folder is read without waiting again.
TEST(ReadingHolds, AFolderHeldPastTheWaitIsReadAndToldOnce) {
  testkit::TempDir dir;
  write_bytes(dir.path() / "1989BS", year_1989);
  write_bytes(dir.path() / "1990BS", year_1989);
  HeldFolder stuck(dir.path());
  ReadingHolds holds("summary", false, std::make_shared<HostDisk>(), 300ms);
  auto started = std::chrono::steady_clock::now();
  const YearContentsOnHost first =
      read_year_contents_on_host((dir.path() / "1989BS").string(), holds);
  EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
  EXPECT_EQ(first.contents.header.transaction_count, 1);
  EXPECT_EQ(first.notes,
            std::vector<std::string>{"travo summary: " + dir.path().string() +
                                     ": a save has held the folder for 0.3 s; its year files are "
                                     "read without waiting longer, as a save leaves each whole "
                                     "at every moment"});
  started = std::chrono::steady_clock::now();
  const YearContentsOnHost second =
      read_year_contents_on_host((dir.path() / "1990BS").string(), holds);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 250ms);
  EXPECT_EQ(second.contents.header.transaction_count, 1);
  EXPECT_TRUE(second.notes.empty());
}

// No locks on the file system: every year is read, the folder told once.
TEST(ReadingHolds, AFolderWhoseLockIsRefusedIsReadAndToldOnce) {
  testkit::TempDir dir;
  write_bytes(dir.path() / "1989BS", year_1989);
  write_bytes(dir.path() / "1990BS", year_1989);
  ReadingHolds holds("check", false,
                     std::make_shared<testkit::FaultyDisk>(testkit::DiskFault{
                         .step = testkit::DiskFault::Step::lock, .error_number = EOPNOTSUPP}));
  std::vector<std::string> notes;
  for (const char* name : {"1989BS", "1990BS"}) {
    YearContentsOnHost year = read_year_contents_on_host((dir.path() / name).string(), holds);
    EXPECT_EQ(year.contents.header.transaction_count, 1);
    notes.insert(notes.end(), year.notes.begin(), year.notes.end());
  }
  EXPECT_EQ(notes, std::vector<std::string>{"travo check: saves in " + dir.path().string() +
                                            " were not guarded against a second program: the "
                                            "folder cannot be locked (Operation not supported)"});
}

}  // namespace
}  // namespace travo
