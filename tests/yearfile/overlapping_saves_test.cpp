// Two sessions saving one year at the same moment: the first holds the year's folder from its
// look at the old file to its rename, the second waits for it and then finds the year changed,
// so both saves are known; one that waits too long is refused and keeps its register; a save
// killed inside its work lets go of the folder as it dies.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "testkit/faulty_disk.hpp"
#include "year_file_dialogue.hpp"
#include "yearfile/load_year_file.hpp"
#include "yearfile/save_year_file.hpp"

namespace travo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string changed = "YEAR FILE HAS BEEN CHANGED SINCE IT WAS LOADED";

// The number of transactions a year file's header gives: its fourth field.
std::string count_in(const std::string& year_file) {
  std::size_t start = 0;
  for (int comma = 0; comma < 3; ++comma) start = year_file.find(',', start) + 1;
  return year_file.substr(start, year_file.find(',', start) - start);
}

// Session A's disk stops its save at its first rename until the test lets it go; session B, on
// the same drive, has loaded the same year as A.
class OverlappingSaves : public testing::Test {
 protected:
  OverlappingSaves() {
    a.session.data_dir = "C:";
    b.session.data_dir = "C:";
    write_bytes(a.drive_c() / "1989BS", "\"R\",\"P\",\"RP\",0,\"\",\"1989\"\r\n");
    for (DialogueSession* d : {&a, &b}) {
      d->terminal.type("1989\n\n\n\n\n");
      d->run(load_year_file);
    }
    testkit::fill_register(a.session, 2, testkit::lower_case_transaction);
    testkit::fill_register(b.session, 3, testkit::lower_case_transaction);
    disk->set_before_rename([this](const fs::path&) {
      if (held.exchange(true)) return;
      a_in_rename.set_value();
      let_a_go.get_future().wait();
    });
  }
  ~OverlappingSaves() override {
    if (a_saving.joinable()) a_saving.join();
  }

  // A's save, until it is held inside its work.
  void start_a_save() {
    a.terminal.type("1989\n\n");
    a_saving = std::thread([this] { a.run(save_year_file); });
    ASSERT_EQ(a_in_rename.get_future().wait_for(10s), std::future_status::ready);
  }
  // B's save with its keys, in a thread of its own; what it raised, if anything.
  std::future<std::optional<FailureCode>> start_b_save(const std::string& keys) {
    b.terminal.type(keys);
    return std::async(std::launch::async, [this]() -> std::optional<FailureCode> {
      try {
        b.run(save_year_file);
      } catch (const Failure& failure) {
        return failure.code;
      }
      return std::nullopt;
    });
  }
  std::string year() const { return read_bytes(a.drive_c() / "1989BS"); }
  std::string count_of_year() const { return count_in(year()); }

  std::shared_ptr<testkit::FaultyDisk> disk = std::make_shared<testkit::FaultyDisk>();
  DialogueSession a{{}, {.disk = disk}};
  DialogueSession b{{{"TRAVO_DRIVE_C", a.drive_c().string()}}};
  std::atomic<bool> held{false};
  std::promise<void> a_in_rename;
  std::promise<void> let_a_go;
  std::thread a_saving;
};

// B's save waits while A's is inside its work, then asks: N keeps A's year, Y replaces it and the
// backup keeps A's. Never both "DATA SAVED" with one lost.
TEST_F(OverlappingSaves, TheSecondSaveWaitsForTheFirstAndThenAsks) {
  for (const char* answer : {"N", "Y"}) {
    SCOPED_TRACE(answer);
    held = false;
    a_in_rename = {};
    let_a_go = {};
    if (a_saving.joinable()) a_saving.join();
    for (DialogueSession* d : {&a, &b}) {
      d->terminal.type("1989\n\n\n\n\n");
      d->run(load_year_file);
    }
    testkit::fill_register(a.session, 2, testkit::lower_case_transaction);
    testkit::fill_register(b.session, 3, testkit::lower_case_transaction);
    const std::string before = year();
    start_a_save();
    auto b_saved = start_b_save(std::string("1989\n") + answer + "\n\n");
    // B cannot look at the year while A holds it.
    EXPECT_EQ(b_saved.wait_for(300ms), std::future_status::timeout);
    EXPECT_EQ(year(), before);
    let_a_go.set_value();
    a_saving.join();
    EXPECT_EQ(a.row(5), "DATA SAVED AS \\1989BS");
    ASSERT_EQ(b_saved.wait_for(10s), std::future_status::ready);
    const std::optional<FailureCode> b_refused = b_saved.get();
    EXPECT_EQ(b.row(4), changed);
    if (std::string(answer) == "N") {
      EXPECT_EQ(b_refused, FailureCode::file_already_exists);
      EXPECT_EQ(count_of_year(), "2");
    } else {
      EXPECT_EQ(b_refused, std::nullopt);
      EXPECT_EQ(b.row(7), "DATA SAVED AS \\1989BS");
      EXPECT_EQ(count_of_year(), "3");
      EXPECT_EQ(count_in(read_bytes(a.drive_c() / "1989BS.BAK")), "2");
    }
  }
}

// A save held longer than B will wait: B's save is refused as a PC refuses a file another
// program holds, the register kept, and the user asked for the drive and directory; A's save
// then lands whole.
TEST_F(OverlappingSaves, ASaveThatWaitsTooLongIsRefusedAndKeepsItsRegister) {
  b.session.files.set_lock_wait(100ms);
  start_a_save();
  b.terminal.type("S\n1989\nk");
  b.session.trap = TrapState::armed;
  const auto started = std::chrono::steady_clock::now();
  run_menu(b);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  EXPECT_EQ(first_rows(b.screen_at_wait(-2), 7),
            followed_by(save_asked_rows(), {"", "Permission denied", "", reinsert_drive}));
  EXPECT_EQ(asked(b.screen()), data_dir_prompt);
  EXPECT_EQ(b.session.header.transaction_count, 3);
  let_a_go.set_value();
  a_saving.join();
  EXPECT_EQ(a.row(5), "DATA SAVED AS \\1989BS");
  EXPECT_EQ(count_of_year(), "2");
}

// A load waits for a save inside its work, and then reads the year that save left.
TEST_F(OverlappingSaves, ALoadWaitsForASaveAndReadsWhatItLeft) {
  start_a_save();
  b.terminal.type("1989\n\n\n\n\n");
  auto b_loaded = std::async(std::launch::async, [this] { b.run(load_year_file); });
  EXPECT_EQ(b_loaded.wait_for(300ms), std::future_status::timeout);
  let_a_go.set_value();
  a_saving.join();
  ASSERT_EQ(b_loaded.wait_for(10s), std::future_status::ready);
  b_loaded.get();
  EXPECT_EQ(b.session.header.transaction_count, 2);
  // B now knows the year as A left it: its save asks nothing.
  b.terminal.type("1989\n\n");
  b.run(save_year_file);
  EXPECT_EQ(b.row(5), "DATA SAVED AS \\1989BS");
}

// A save killed while it holds the folder (held at its first rename in a child process, then
// SIGKILL) leaves no hold behind: the next save, which would wait ten seconds for one, is
// saved at once.
TEST(KilledSave, LeavesNoHoldOnTheFolder) {
  DialogueSession d;
  d.session.data_dir = "C:";
  write_bytes(d.drive_c() / "1989BS", "\"R\",\"P\",\"RP\",0,\"\",\"1989\"\r\n");
  d.terminal.type("1989\n\n\n\n\n");
  d.run(load_year_file);
  int in_rename[2];
  ASSERT_EQ(pipe(in_rename), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto disk = std::make_shared<testkit::FaultyDisk>();
    disk->set_before_rename([&](const fs::path&) {
      (void)!write(in_rename[1], "r", 1);
      for (;;) pause();
    });
    DialogueSession killed{{{"TRAVO_DRIVE_C", d.drive_c().string()}}, {.disk = disk}};
    killed.session.data_dir = "C:";
    killed.terminal.type("1989\nY\n\n");
    killed.run(save_year_file);
    _exit(1);
  }
  close(in_rename[1]);
  char signal_byte = 0;
  ASSERT_EQ(read(in_rename[0], &signal_byte, 1), 1);
  close(in_rename[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(d.session.files.lock_wait(), 10s);
  const auto started = std::chrono::steady_clock::now();
  d.terminal.type("1989\n\n");
  d.run(save_year_file);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
  EXPECT_EQ(d.row(5), "DATA SAVED AS \\1989BS");
}

}  // namespace
}  // namespace travo
