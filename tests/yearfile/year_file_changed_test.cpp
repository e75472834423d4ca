// One year in two sessions: a save over a year file that has changed on disk since this
// session loaded or saved it asks first, and only Y replaces it.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "base/upper_case.hpp"
#include "year_file_dialogue.hpp"
#include "yearfile/load_year_file.hpp"
#include "yearfile/save_year_file.hpp"

namespace travo {
namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::string>;

const std::string changed = "YEAR FILE HAS BEEN CHANGED SINCE IT WAS LOADED";

// The question as the screen shows it, with its answer; the row is right-trimmed.
std::string replace_it(const std::string& answer) {
  return answer.empty() ? "REPLACE IT ? (Y/N)" : "REPLACE IT ? (Y/N) " + answer;
}

// Session A loads the year of five transactions; session B, on the same drives, loads it
// too, drops the last transaction and saves: the file A loaded is gone from under it.
class YearChangedBehindTheSession : public testing::Test {
 protected:
  YearChangedBehindTheSession() {
    fs::create_directories(shares());
    a.session.data_dir = "C:\\SHARES";
    testkit::fill_register(a.session, 5, testkit::lower_case_transaction);
    a.terminal.type("1989\n\n");
    a.run(save_year_file);
    // A's register now stands as loaded from its own save.
    a.terminal.type("1989\n\n\n\n\n");
    a.run(load_year_file);
    b.session.data_dir = "C:\\SHARES";
    b.terminal.type("1989\n\n\n\n\n");
    b.run(load_year_file);
    b.session.header.transaction_count = 4;
    b.terminal.type("1989\n\n");
    b.run(save_year_file);
    saved_by_b = read_bytes(shares() / "1989BS");
  }
  fs::path shares() const { return a.drive_c() / "shares"; }
  std::string a_register_bytes() const {
    // No portfolio has a name: the session never asked the directory, which gives them.
    std::string bytes = "\"\",\"\",\"\",5,\"\",\"1989\"\r\n";
    for (int j = 1; j <= 5; ++j)
      bytes += testkit::transaction_lines(a.session.transactions.slot(j));
    return bytes;
  }

  DialogueSession a;
  DialogueSession b{{{"TRAVO_DRIVE_C", a.drive_c().string()}}};
  std::string saved_by_b;
};

TEST_F(YearChangedBehindTheSession, AnyAnswerButYRefusesTheSaveAndAsksTheDirectory) {
  const std::set<std::string> before = testkit::entry_names(shares());
  ASSERT_EQ(before, (std::set<std::string>{"1989BS", "1989BS.BAK"}));
  for (const char* answer : {"N", "n", "", "YES", "X"}) {
    SCOPED_TRACE(answer);
    a.terminal.type(std::string("S\n1989\n") + answer + "\nk");
    testkit::run_menu(a);
    const Screen& question = a.screen_at_wait(-3);
    EXPECT_EQ(first_rows(question, 5),
              followed_by(save_asked_rows(), {changed, "REPLACE IT ? (Y/N)"}));
    // Refused before anything was written: never being saved.
    const Screen& refused = a.screen_at_wait(-2);
    EXPECT_EQ(first_rows(refused, 7),
              followed_by(save_asked_rows(), {changed, replace_it(answer), "", reinsert_drive}));
    EXPECT_EQ(asked(a.screen()), data_dir_prompt);
    EXPECT_EQ(read_bytes(shares() / "1989BS"), saved_by_b);
    EXPECT_EQ(testkit::entry_names(shares()), before);
    EXPECT_EQ(a.session.header.transaction_count, 5);
  }
}

// Y replaces the other session's file; its backup keeps that; the next save, over a file the
// session now knows as it left it, asks nothing.
TEST_F(YearChangedBehindTheSession, YReplacesItAndItsBackupKeepsTheOtherSessionsYear) {
  for (const char* answer : {"Y", "y"}) {
    SCOPED_TRACE(answer);
    if (read_bytes(shares() / "1989BS") != saved_by_b) {
      // B in its turn finds the year changed by A, and replaces it all the same.
      b.terminal.type("1989\nY\n\n");
      b.run(save_year_file);
      ASSERT_EQ(b.row(4), changed);
      ASSERT_EQ(read_bytes(shares() / "1989BS"), saved_by_b);
    }
    a.terminal.type(std::string("S\n1989\n") + answer + "\n\n");
    testkit::run_menu(a);
    const Screen& saved = a.screen_at_wait(-2);
    EXPECT_EQ(first_rows(saved, 8),
              followed_by(save_asked_rows(), {changed, replace_it(answer), "\\1989BS BEING SAVED",
                                              "DATA SAVED AS \\1989BS", "PRESS ENTER"}));
    EXPECT_EQ(row_text(a.screen(), 3), menu_title);
    EXPECT_EQ(read_bytes(shares() / "1989BS"), a_register_bytes());
    EXPECT_EQ(read_bytes(shares() / "1989BS.BAK"), saved_by_b);
  }
  a.terminal.type("S\n1989\n\n");
  testkit::run_menu(a);
  EXPECT_FALSE(shows_row(a.screen_at_wait(-2), changed));
  EXPECT_TRUE(shows_row(a.screen_at_wait(-2), "DATA SAVED AS \\1989BS"));
}

TEST(YearChanged, AFileChangedInPlaceSinceTheSessionSavedItIsAskedAbout) {
  DialogueSession d;
  d.session.data_dir = "C:";
  d.terminal.type("1989\n\n");
  d.run(save_year_file);
  write_bytes(d.drive_c() / "1989BS", "\"R\",\"P\",\"RP\",0,\"EDITED\",\"1989\"\r\n");
  d.terminal.type("1989\nN\n");
  EXPECT_THROW(d.run(save_year_file), Failure);
  EXPECT_EQ(d.row(4), changed);
  EXPECT_EQ(read_bytes(d.drive_c() / "1989BS"), "\"R\",\"P\",\"RP\",0,\"EDITED\",\"1989\"\r\n");
}

const std::string already = "THERE IS ALREADY A YEAR FILE OF THAT NAME";

// A year file the session has neither loaded nor saved, or one its load refused as damaged, is
// asked about before a save replaces it: anything but Y keeps it byte for byte and sends the
// user to the data-directory question with the register kept; Y replaces it and its backup
// keeps it.
TEST(YearChanged, AYearFileTheSessionNeverTookIsAskedAboutFirst) {
  const std::string sound = "\"R\",\"P\",\"RP\",0,\"\",\"1989\"\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    // The session's load of it, refused for its damage; none when it never loaded it.
    bool load_refused;
  };
  const Case cases[] = {
      {"never loaded", sound, false},
      {"never loaded, not even a year file", "never loaded", false},
      {"refused: no whole number", "\"R\",\"P\",\"RP\",X,\"\",\"1989\"\r\n", true},
      {"refused: more than 90", "\"R\",\"P\",\"RP\",91,\"\",\"1989\"\r\n", true},
      {"refused: past its end", "\"R\",\"P\",\"RP\",2,\"\",\"1989\"\r\n\" 1\"\r\n", true},
  };
  for (const Case& c : cases) {
    for (const char* answer : {"N", "", "X", "Y", "y"}) {
      SCOPED_TRACE(std::string(c.what) + ", answer " + answer);
      DialogueSession d;
      d.session.data_dir = "C:";
      testkit::fill_register(d.session, 3, testkit::lower_case_transaction);
      write_bytes(d.drive_c() / "1989BS", c.bytes);
      if (c.load_refused) {
        d.terminal.type("N\n1989\nk");
        run_menu(d);
        ASSERT_EQ(row_text(d.screen(), 3), menu_title);
        ASSERT_EQ(d.session.header.transaction_count, 3);
      }
      const bool replaced = upper_case(answer) == "Y";
      // Y: the save's PRESS ENTER, then the menu; else the trap's key, then the directory.
      d.terminal.type(std::string("S\n1989\n") + answer + (replaced ? "\n\n" : "\nk"));
      run_menu(d);
      EXPECT_EQ(first_rows(d.screen_at_wait(-3), 5),
                followed_by(save_asked_rows(), {already, "REPLACE IT ? (Y/N)"}));
      if (replaced) {
        EXPECT_EQ(
            first_rows(d.screen_at_wait(-2), 8),
            followed_by(save_asked_rows(), {already, replace_it(answer), "\\1989BS BEING SAVED",
                                            "DATA SAVED AS \\1989BS", "PRESS ENTER"}));
        EXPECT_EQ(read_bytes(d.drive_c() / "1989BS.BAK"), c.bytes);
        EXPECT_EQ(read_bytes(d.drive_c() / "1989BS").substr(0, 16), "\"\",\"\",\"\",3,\"\",\"1");
        // Saved now: the next save knows the file and asks nothing.
        d.terminal.type("S\n1989\n\n");
        run_menu(d);
        EXPECT_FALSE(shows_row(d.screen_at_wait(-2), already));
        EXPECT_TRUE(shows_row(d.screen_at_wait(-2), "DATA SAVED AS \\1989BS"));
      } else {
        EXPECT_EQ(
            first_rows(d.screen_at_wait(-2), 7),
            followed_by(save_asked_rows(), {already, replace_it(answer), "", reinsert_drive}));
        EXPECT_EQ(asked(d.screen()), data_dir_prompt);
        EXPECT_EQ(read_bytes(d.drive_c() / "1989BS"), c.bytes);
        EXPECT_EQ(testkit::entry_names(d.drive_c()), (std::set<std::string>{"1989BS"}));
        EXPECT_EQ(d.session.header.transaction_count, 3);
      }
    }
  }
}

// A year with no file yet, and one the session loaded that is gone since (nothing there can be
// lost), are saved without a question.
TEST(YearChanged, AYearWithNoFileIsSavedWithoutAQuestion) {
  DialogueSession d;
  d.session.data_dir = "C:";
  write_bytes(d.drive_c() / "1990BS", "\"R\",\"P\",\"RP\",0,\"\",\"1990\"\r\n");
  d.terminal.type("1990\n\n\n\n\n");
  d.run(load_year_file);
  fs::remove(d.drive_c() / "1990BS");
  for (const char* year : {"1989", "1990"}) {
    d.terminal.type(std::string(year) + "\n\n");
    d.run(save_year_file);
    EXPECT_EQ(d.row(4), "\\" + std::string(year) + "BS BEING SAVED") << year;
    EXPECT_EQ(d.row(5), "DATA SAVED AS \\" + std::string(year) + "BS") << year;
  }
  EXPECT_EQ(testkit::entry_names(d.drive_c()), (std::set<std::string>{"1989BS", "1990BS"}));
}

// A year loaded whole and then damaged behind the session's back: the load that refuses it
// leaves the session not knowing it, and the save asks.
TEST(YearChanged, AYearLoadedAndThenRefusedAsDamagedIsAskedAbout) {
  DialogueSession d;
  d.session.data_dir = "C:";
  write_bytes(d.drive_c() / "1989BS", "\"R\",\"P\",\"RP\",0,\"\",\"1989\"\r\n");
  d.terminal.type("1989\n\n\n\n\n");
  d.run(load_year_file);
  write_bytes(d.drive_c() / "1989BS", "\"R\",\"P\",\"RP\",5,\"\",\"1989\"\r\n");
  d.terminal.type("1989\n");
  EXPECT_THROW(d.run(load_year_file), Failure);
  d.terminal.type("1989\nN\n");
  EXPECT_THROW(d.run(save_year_file), Failure);
  EXPECT_EQ(d.row(4), already);
  EXPECT_EQ(read_bytes(d.drive_c() / "1989BS"), "\"R\",\"P\",\"RP\",5,\"\",\"1989\"\r\n");
}

}  // namespace
}  // namespace travo
