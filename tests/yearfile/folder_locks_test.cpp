// The folder's lock as the user meets it: two sessions reaching one year file through different
// folders (one by a symbolic link) wait for each other and the second is asked; a save that
// waits for another program says so on the row below its answer until the lock is had or the
// wait is up; "BEING SAVED" is on the screen before the first byte goes; a folder whose lock
// the file system refuses is saved in all the same and told once at the end of the run.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "shell/failure_trap.hpp"
#include "testkit/faulty_disk.hpp"
#include "testkit/names.hpp"
#include "testkit/save_dialogue.hpp"
#include "year_file_dialogue.hpp"
#include "yearfile/load_year_file.hpp"
#include "yearfile/save_year_file.hpp"

namespace travo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testkit::followed_by;
using testkit::save_asked_rows;
using testkit::saved_rows;

const std::string waiting = "WAITING FOR ANOTHER PROGRAM TO FINISH SAVING";
const std::string empty_year = "\"R\",\"P\",\"RP\",0,\"\",\"1989\"\r\n";
const std::string load_answers = "1989\n\n\n\n\n";

// The number of transactions a year file's header gives: its fourth field.
std::string count_in(const std::string& year_file) {
  std::size_t start = 0;
  for (int comma = 0; comma < 3; ++comma) start = year_file.find(',', start) + 1;
  return year_file.substr(start, year_file.find(',', start) - start);
}

// Another program's hold on a folder, as a save of its own holds it, until let go.
class HeldFolder {
 public:
  explicit HeldFolder(const fs::path& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  ~HeldFolder() { let_go(); }
  void let_go() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

// The year kept on drive D and linked into drive C: session A saves it through the link on C,
// session B in its own folder on D. A's save is held at its first rename until the test lets it
// go; B's waits for it and is then asked, so neither save's work is lost without a word.
TEST(LinkedYearFile, TwoSessionsThroughDifferentFoldersWaitForEachOtherAndTheSecondIsAsked) {
  auto disk = std::make_shared<testkit::FaultyDisk>();
  DialogueSession a{{}, {.drives = "CD", .disk = disk}};
  const fs::path real = a.sandbox.drive('D') / "1989BS";
  write_bytes(real, empty_year);
  fs::create_symlink(real, a.drive_c() / "1989BS");
  DialogueSession b{{{"TRAVO_DRIVE_C", a.sandbox.drive('D').string()}}};
  for (DialogueSession* d : {&a, &b}) {
    d->session.data_dir = "C:";
    d->terminal.type(load_answers);
    d->run(load_year_file);
  }
  testkit::fill_register(a.session, 2, testkit::lower_case_transaction);
  testkit::fill_register(b.session, 3, testkit::lower_case_transaction);
  std::atomic<bool> held{false};
  std::promise<void> a_in_rename;
  std::promise<void> let_a_go;
  disk->set_before_rename([&](const fs::path&) {
    if (held.exchange(true)) return;
    a_in_rename.set_value();
    let_a_go.get_future().wait();
  });
  a.terminal.type("1989\n\n");
  std::thread a_saving([&] { a.run(save_year_file); });
  ASSERT_EQ(a_in_rename.get_future().wait_for(10s), std::future_status::ready);
  b.terminal.type("1989\nY\n\n");
  auto b_saved = std::async(std::launch::async, [&] { b.run(save_year_file); });
  // B cannot look at the year while A holds the folder the year is in.
  EXPECT_EQ(b_saved.wait_for(300ms), std::future_status::timeout);
  let_a_go.set_value();
  a_saving.join();
  EXPECT_EQ(a.row(5), "DATA SAVED AS \\1989BS");
  ASSERT_EQ(b_saved.wait_for(10s), std::future_status::ready);
  b_saved.get();
  EXPECT_EQ(b.row(4), "YEAR FILE HAS BEEN CHANGED SINCE IT WAS LOADED");
  EXPECT_EQ(b.row(7), "DATA SAVED AS \\1989BS");
  EXPECT_EQ(count_in(read_bytes(real)), "3");
  EXPECT_EQ(count_in(read_bytes(a.sandbox.drive('D') / "1989BS.BAK")), "2");
  EXPECT_TRUE(fs::is_symlink(a.drive_c() / "1989BS"));
}

// A load through the link waits for a save in the folder the year is really in.
TEST(LinkedYearFile, ALoadThroughTheLinkWaitsForTheRealFilesFolder) {
  DialogueSession d{{}, {.drives = "CD"}};
  const fs::path real = d.sandbox.drive('D') / "1989BS";
  write_bytes(real, empty_year);
  fs::create_symlink(real, d.drive_c() / "1989BS");
  d.session.data_dir = "C:";
  HeldFolder other(real.parent_path());
  d.terminal.type(load_answers);
  auto loaded = std::async(std::launch::async, [&] { d.run(load_year_file); });
  EXPECT_EQ(loaded.wait_for(200ms), std::future_status::timeout);
  other.let_go();
  ASSERT_EQ(loaded.wait_for(10s), std::future_status::ready);
  loaded.get();
  EXPECT_EQ(d.session.header.financial_year, "1989");
}

// While another program holds the folder the screen shows the answer and, below it, the wait;
// once the lock is had the save goes on as ever, its rows where they always are.
TEST(SaveWaiting, TheRowBelowTheAnswerSaysSoUntilTheLockIsHad) {
  DialogueSession d;
  d.session.data_dir = "C:";
  HeldFolder other(d.drive_c());
  std::vector<std::string> shown;
  d.terminal.on_present([&](const Screen& screen) {
    if (other.held() && row_text(screen, 4) == waiting) {
      shown = first_rows(screen, 5);
      other.let_go();
    }
  });
  d.terminal.type(testkit::save_answers);
  d.run(save_year_file);
  EXPECT_EQ(shown, followed_by(save_asked_rows(), {waiting, ""}));
  EXPECT_EQ(first_rows(d.screen(), 7), followed_by(saved_rows(), {""}));
  EXPECT_EQ(count_in(read_bytes(d.drive_c() / "1989BS")), "0");
}

// Held all the wait: the wait was shown, then the save is refused as before and the user is
// asked for the drive and directory, the register kept; the waiting row is gone.
TEST(SaveWaiting, WhenTheWaitIsUpTheSaveIsRefusedAsBefore) {
  DialogueSession d;
  d.session.data_dir = "C:";
  d.session.files.set_lock_wait(100ms);
  testkit::fill_register(d.session, 2, testkit::lower_case_transaction);
  HeldFolder other(d.drive_c());
  bool wait_shown = false;
  d.terminal.on_present([&](const Screen& screen) {
    if (row_text(screen, 4) == waiting) wait_shown = true;
  });
  d.terminal.type("S\n1989\nk");
  run_menu(d);
  EXPECT_TRUE(wait_shown);
  EXPECT_EQ(first_rows(d.screen_at_wait(-2), 7),
            followed_by(save_asked_rows(), {"", "Permission denied", "", reinsert_drive}));
  EXPECT_EQ(asked(d.screen()), data_dir_prompt);
  EXPECT_EQ(d.session.header.transaction_count, 2);
  EXPECT_FALSE(fs::exists(d.drive_c() / "1989BS"));
}

// A slow disk: the first byte finds "BEING SAVED" already shown, with the answer above it.
TEST(SaveOnASlowDisk, BeingSavedIsShownBeforeTheFirstByte) {
  auto disk = std::make_shared<testkit::FaultyDisk>();
  DialogueSession d{{}, {.disk = disk}};
  d.session.data_dir = "C:";
  Screen presented;
  d.terminal.on_present([&](const Screen& screen) { presented = screen; });
  std::vector<std::string> at_first_write;
  disk->set_before_write([&] {
    if (at_first_write.empty()) at_first_write = first_rows(presented, 4);
  });
  d.terminal.type(testkit::save_answers);
  d.run(save_year_file);
  EXPECT_EQ(at_first_write, followed_by(save_asked_rows(), {"\\1989BS BEING SAVED"}));
}

// A file system without locks: the saves and loads go on, and the folder is told once, on
// standard error after the terminal is given back, however many saves it saw.
TEST(UnguardedFolder, IsSavedInAndToldOnceAtTheEnd) {
  auto disk = std::make_shared<testkit::FaultyDisk>(
      testkit::DiskFault{.step = testkit::DiskFault::Step::lock, .error_number = ENOLCK});
  DialogueSession d{{}, {.disk = disk}};
  d.session.data_dir = "C:";
  for (int save = 0; save < 2; ++save) {
    d.terminal.type(testkit::save_answers);
    d.run(save_year_file);
    EXPECT_EQ(d.row(5), "DATA SAVED AS \\1989BS");
  }
  d.terminal.type(load_answers);
  d.run(load_year_file);
  EXPECT_EQ(d.session.header.financial_year, "1989");
  keep_unguarded_folders(d.session);
  keep_unguarded_folders(d.session);
  EXPECT_EQ(d.session.notes_at_exit,
            std::vector<std::string>{"travo: saves in " + fs::canonical(d.drive_c()).string() +
                                     " were not guarded against a second program: the folder "
                                     "cannot be locked (No locks available)"});
}

}  // namespace
}  // namespace travo
