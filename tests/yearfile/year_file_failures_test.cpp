// What the user sees when the disk refuses a save or a load, where the run goes on, and what
// is left of the register and of the year file on disk.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>

#include "testkit/faulty_disk.hpp"
#include "year_file_dialogue.hpp"
#include "yearfile/save_year_file.hpp"

namespace travo {
namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::string>;

const std::string load_title = "THIS PROGRAM RECOVERS FROM DISK BOUGHT AND SOLD DATA";
const std::string reinsert_64 = "               PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY";
const std::string not_held = "               INVESTMENT DATA IS NOT HELD FOR THE YEAR SELECTED";
const std::string reselect_n = "                 PRESS ANY KEY AND RE-SELECT 'N' FROM THE MENU";

// A run at the menu with five transactions in memory and an old year file on drive C that the
// session knows (it loaded or saved it).
class YearFileFailures : public testing::Test {
 protected:
  YearFileFailures() {
    fs::create_directories(shares());
    write_bytes(shares() / "1989BS", old_year);
    know_year_file(d, shares() / "1989BS");
    YearHeader& header = d.session.header;
    d.session.data_dir = "C:\\SHARES";
    header.portfolio_name_r = "ROBERT";
    header.portfolio_name_p = "PAULA";
    header.portfolio_name_rp = "BOTH";
    header.as_at_date = "31 MARCH 1990";
    header.financial_year = "1988";
    testkit::fill_register(d.session, 5, testkit::lower_case_transaction);
  }
  fs::path shares() const { return d.drive_c() / "Shares"; }
  void run(const std::string& keys) {
    d.terminal.type(keys);
    testkit::run_menu(d);
  }
  void expect_old_year_file_alone() {
    EXPECT_EQ(read_bytes(shares() / "1989BS"), old_year);
    EXPECT_EQ(std::distance(fs::directory_iterator(shares()), fs::directory_iterator()), 1);
  }

  const std::string old_year = "the old year file";
  // The session's files are on a disk that fails only when a test says so.
  std::shared_ptr<FaultyDisk> disk = std::make_shared<FaultyDisk>();
  DialogueSession d{{}, {.disk = disk}};
};

TEST_F(YearFileFailures, SaveIntoAMissingDirectoryShowsThe76ScreenThenAsksTheDirectory) {
  d.session.data_dir = "C:\\NOPE";
  run("S\n1989\nkc:\\shares\nS\n1989\n\n");
  // Refused before the file was opened: it was never being saved.
  EXPECT_FALSE(shows_row(d.screen_at_wait(2), "\\1989BS BEING SAVED"));
  EXPECT_TRUE(shows_row(d.screen_at_wait(2), reinsert_drive));
  EXPECT_EQ(asked(d.screen_at_wait(3)), data_dir_prompt);
  EXPECT_EQ(row_text(d.screen_at_wait(4), 3), menu_title);
  EXPECT_FALSE(fs::exists(d.drive_c() / "NOPE"));
  // The register, upper-cased by the failed save, was saved whole in the new directory.
  EXPECT_EQ(d.session.data_dir, "C:\\SHARES");
  EXPECT_EQ(d.session.transactions.slot(1).firm, "ACME 1");
  std::string expected = "\"ROBERT\",\"PAULA\",\"BOTH\",5,\"31 MARCH 1990\",\"1989\"\r\n";
  for (int j = 1; j <= 5; ++j) {
    expected += testkit::transaction_lines(testkit::saved_form(testkit::lower_case_transaction(j)));
  }
  EXPECT_EQ(read_bytes(shares() / "1989BS"), expected);
}

TEST_F(YearFileFailures, SaveWithABadNameShowsThe64ScreenThenAsksTheDirectory) {
  for (const char* data_dir : {"C:\\SHARES;OLD", "C:\\SHARES+"}) {
    DialogueSession d2;
    d2.session.data_dir = data_dir;
    d2.terminal.type("S\n1989\nk");
    testkit::run_menu(d2);
    EXPECT_FALSE(shows_row(d2.screen_at_wait(2), "\\1989BS BEING SAVED")) << data_dir;
    EXPECT_TRUE(shows_row(d2.screen_at_wait(2), reinsert_64)) << data_dir;
    EXPECT_EQ(asked(d2.screen_at_wait(3)), data_dir_prompt) << data_dir;
  }
}

TEST_F(YearFileFailures, LoadOfAYearWithoutAFileShowsThe53ScreenThenTheMenu) {
  run("N\n1999\nk");
  EXPECT_FALSE(shows_row(d.screen_at_wait(2), "\\1999BS BEING RECOVERED"));
  EXPECT_TRUE(shows_row(d.screen_at_wait(2), not_held));
  EXPECT_EQ(d.row(3), menu_title);
  EXPECT_EQ(d.session.header.transaction_count, 5);
  EXPECT_EQ(d.session.header.financial_year, "1999");
  EXPECT_EQ(d.session.transactions.slot(1), testkit::lower_case_transaction(1));
}

TEST_F(YearFileFailures, LoadFromABadDirectoryShowsTheBadNameScreensThenAsksTheDirectory) {
  struct Case {
    const char* data_dir;
    std::string screen;  // the row that tells the code's screen
  };
  const Case cases[] = {
      {"C:\\NOPE", reinsert_drive},
      {"C:\\[SHARES]", reinsert_64},
  };
  for (const Case& c : cases) {
    DialogueSession d2;
    d2.session.data_dir = c.data_dir;
    d2.terminal.type("N\n1989\nk");
    testkit::run_menu(d2);
    EXPECT_FALSE(shows_row(d2.screen_at_wait(2), "\\1989BS BEING RECOVERED")) << c.data_dir;
    EXPECT_TRUE(shows_row(d2.screen_at_wait(2), c.screen)) << c.data_dir;
    EXPECT_EQ(asked(d2.screen_at_wait(3)), data_dir_prompt) << c.data_dir;
  }
}

// Whatever else the disk refuses, the save is given up with the code's own words, the old
// year file stays whole, and the user is asked for another directory; the register stays.
TEST_F(YearFileFailures, ARefusedSaveKeepsTheRegisterAndTheOldFileAndAsksTheDirectory) {
  struct Case {
    DiskFault fault;
    const char* text;
  };
  const Case cases[] = {
      {{DiskFault::Step::write, ENOSPC, 300}, "Disk full"},
      {{DiskFault::Step::write, EIO, 0}, "Device I/O error"},
      {{DiskFault::Step::flush, EDQUOT, 0}, "Disk full"},
      {{DiskFault::Step::rename, EACCES, 0}, "Path/File access error"},
      {{DiskFault::Step::create, EROFS, 0}, "Permission denied"},
      {{DiskFault::Step::create, EMFILE, 0}, "Too many files"},
      {{DiskFault::Step::create, ENOMEDIUM, 0}, "Disk not ready"},
  };
  for (const Case& c : cases) {
    DialogueSession d2({}, {.disk = std::make_shared<FaultyDisk>(c.fault)});
    fs::create_directories(d2.drive_c() / "Shares");
    write_bytes(d2.drive_c() / "Shares" / "1989BS", old_year);
    know_year_file(d2, d2.drive_c() / "Shares" / "1989BS");
    d2.session.data_dir = "C:\\SHARES";
    testkit::fill_register(d2.session, 5, testkit::lower_case_transaction);
    d2.terminal.type("S\n1989\nk");
    testkit::run_menu(d2);
    // A file that opened shows it was being saved; one refused at the opening does not.
    Rows expected = testkit::save_asked_rows();
    if (c.fault.step != DiskFault::Step::create) expected.push_back("\\1989BS BEING SAVED");
    for (const std::string& row :
         {std::string(), std::string(c.text), std::string(), reinsert_drive, data_dir_prompt}) {
      expected.push_back(row);
    }
    EXPECT_EQ(first_rows(d2.screen(), static_cast<int>(expected.size())), expected) << c.text;
    EXPECT_EQ(read_bytes(d2.drive_c() / "Shares" / "1989BS"), old_year) << c.text;
    EXPECT_EQ(
        std::distance(fs::directory_iterator(d2.drive_c() / "Shares"), fs::directory_iterator()),
        1);
    EXPECT_EQ(d2.session.header.transaction_count, 5);
    EXPECT_EQ(d2.session.transactions.slot(5),
              testkit::saved_form(testkit::lower_case_transaction(5)));
  }
}

TEST_F(YearFileFailures, AfterAFullDiskTheSameRegisterCanBeSavedAgain) {
  disk->set_fault(DiskFault{DiskFault::Step::write, ENOSPC, 100});
  run("S\n1989\nkC:\\SHARES\n");
  expect_old_year_file_alone();
  disk->set_fault(std::nullopt);
  d.terminal.type("1989\n\n");
  d.run(save_year_file);
  EXPECT_EQ(d.row(5), "DATA SAVED AS \\1989BS");
  std::string expected = "\"ROBERT\",\"PAULA\",\"BOTH\",5,\"31 MARCH 1990\",\"1989\"\r\n";
  for (int j = 1; j <= 5; ++j) {
    expected += testkit::transaction_lines(testkit::saved_form(testkit::lower_case_transaction(j)));
  }
  EXPECT_EQ(read_bytes(shares() / "1989BS"), expected);
}

// A year file that cannot be read whole changes nothing but the financial year typed: its
// words, then back to the menu.
TEST_F(YearFileFailures, ADamagedYearFileChangesNothingAndReturnsToTheMenu) {
  const std::string header = "\"R2\",\"P2\",\"RP2\",";
  const std::string one = testkit::transaction_lines(testkit::lower_case_transaction(40));
  struct Case {
    std::string bytes;
    const char* text;
  };
  const Case cases[] = {
      {header + "2,\"\",\"1989\"\r\n" + one, "Input past end of file"},
      {header + "1,\"\",\"1989\"\r\n" + one.substr(0, one.size() - 10), "Input past end of file"},
      {header + "1,\"\",\"1989\"\r\n\x1A" + one, "Input past end of file"},
      {header, "Input past end of file"},
      {header + "91,\"\",\"1989\"\r\n" + one, "YEAR FILE HOLDS MORE THAN 90 TRANSACTIONS"},
      {header + "-1,\"\",\"1989\"\r\n" + one, "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"},
      {header + "2.5,\"\",\"1989\"\r\n" + one + one,
       "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"},
      // A count with an exponent, a letter, a NUL, quotes or nothing at all is no plain whole
      // number, whatever its digits begin with; once it loaded those digits, or none.
      {header + "1E40,\"\",\"1989\"\r\n", "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"},
      {header + "-1E40,\"\",\"1989\"\r\n", "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"},
      {header + "1E400,\"\",\"1989\"\r\n", "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"},
      {header + "1E0,\"\",\"1989\"\r\n" + one, "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"},
      {header + "1O,\"\",\"1989\"\r\n" + one, "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"},
      {header + std::string("1\0 0,\"\",\"1989\"\r\n", 13) + one,
       "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"},
      {header + "X,\"\",\"1989\"\r\n" + one, "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"},
      {header + ",\"\",\"1989\"\r\n" + one, "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"},
      {header + "\"1\",\"\",\"1989\"\r\n" + one, "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"},
      {header + "NaN,\"\",\"1989\"\r\n" + one, "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"},
      {header + "0x1,\"\",\"1989\"\r\n" + one, "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"},
      // A line without exactly the fields of its record: a stray field, a missing one, a quote
      // left open; then a text longer than the PC holds, and more after the last record.
      {header + "1,\"\",\"1989\",\"X\"\r\n" + one, "YEAR FILE IS DAMAGED IN LINE 1"},
      {header + "1,\"\"\r\n" + one, "YEAR FILE IS DAMAGED IN LINE 1"},
      {"\"R2,\"P2\",\"RP2\",1,\"\",\"1989\"\r\n" + one, "YEAR FILE IS DAMAGED IN LINE 1"},
      {header + "1,\"\",\"1989\"\r\n" + one.substr(0, one.find("\r\n")) + ",\"X\"" +
           one.substr(one.find("\r\n")),
       "YEAR FILE IS DAMAGED IN LINE 2"},
      {header + "1,\"\",\"1989\"\r\n" + one.substr(0, one.find("\r\n")) +
           one.substr(one.find("\r\n") + 2),
       "YEAR FILE IS DAMAGED IN LINE 2"},
      {header + "1,\"\",\"" + std::string(256, '9') + "\"\r\n" + one,
       "YEAR FILE IS DAMAGED IN LINE 1"},
      {header + "1,\"\",\"1989\"\r\n" + one + "\r\n" + one, "YEAR FILE IS DAMAGED IN LINE 5"},
      // Random bytes many times the size of any year file are not read at all.
      {std::string(10'000'000, '\x9C'), "YEAR FILE IS TOO LARGE"},
  };
  for (const Case& c : cases) {
    write_bytes(shares() / "1989BS", c.bytes);
    const TransactionRegister transactions_before = d.session.transactions;
    YearHeader header_before = d.session.header;
    d.terminal.type("N\n1989\nk");
    testkit::run_menu(d);
    EXPECT_EQ(first_rows(d.terminal.screens().at(d.terminal.screens().size() - 2), 10),
              (Rows{load_title, "", "WHICH FINANCIAL YEAR ? 1989", "", "\\1989BS BEING RECOVERED",
                    "", c.text, "", reselect_n, ""}))
        << c.text;
    EXPECT_EQ(d.row(3), menu_title) << c.text;
    header_before.financial_year = "1989";
    EXPECT_EQ(d.session.header.transaction_count, header_before.transaction_count) << c.text;
    EXPECT_EQ(d.session.header.portfolio_name_r, header_before.portfolio_name_r) << c.text;
    EXPECT_EQ(d.session.header.as_at_date, header_before.as_at_date) << c.text;
    EXPECT_EQ(d.session.header.financial_year, "1989") << c.text;
    for (int j = 1; j <= 90; ++j) {
      EXPECT_EQ(d.session.transactions.slot(j), transactions_before.slot(j))
          << c.text << " slot " << j;
    }
    d.session.header.financial_year = "1988";
  }
}

// A disk that fails under the load is turned away like a damaged file: the register stays as
// it was and the run goes on at the menu, so no unsaved change is lost to a bad disk.
TEST_F(YearFileFailures, ADiskThatFailsUnderTheLoadChangesNothing) {
  struct Case {
    const char* year;
    std::optional<DiskFault> fault;
    const char* text;
    Rows rows_before;
  };
  const Case cases[] = {
      {"1989",
       DiskFault{DiskFault::Step::read, EIO, 0},
       "Device I/O error",
       {"\\1989BS BEING RECOVERED"}},
      {"1989",
       DiskFault{DiskFault::Step::read, ENOMEDIUM, 0},
       "Disk not ready",
       {"\\1989BS BEING RECOVERED"}},
      // A folder that bears the year file's name is no file to read.
      {"1987", std::nullopt, "Path/File access error", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DialogueSession d2({}, {.disk = std::make_shared<FaultyDisk>(c.fault)});
    fs::create_directories(d2.drive_c() / "Shares" / "1987BS");
    write_bytes(d2.drive_c() / "Shares" / "1989BS", old_year);
    know_year_file(d2, d2.drive_c() / "Shares" / "1989BS");
    d2.session.data_dir = "C:\\SHARES";
    testkit::fill_register(d2.session, 5, testkit::lower_case_transaction);
    const TransactionRegister transactions_before = d2.session.transactions;
    d2.terminal.type(std::string("N\n") + c.year + "\nk");
    testkit::run_menu(d2);
    Rows expected = {load_title, "", std::string("WHICH FINANCIAL YEAR ? ") + c.year, ""};
    expected.insert(expected.end(), c.rows_before.begin(), c.rows_before.end());
    expected.insert(expected.end(), {"", c.text, "", reselect_n, ""});
    const Screen& told = d2.terminal.screens().at(d2.terminal.screens().size() - 2);
    EXPECT_EQ(first_rows(told, static_cast<int>(expected.size())), expected);
    EXPECT_EQ(d2.row(3), menu_title);
    EXPECT_EQ(d2.session.header.transaction_count, 5);
    for (int j = 1; j <= 90; ++j)
      EXPECT_EQ(d2.session.transactions.slot(j), transactions_before.slot(j)) << j;
  }
}

}  // namespace
}  // namespace travo
