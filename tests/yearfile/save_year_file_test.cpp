// Saving the register: the dialogue, the bytes on disk, and what a refused save leaves.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <set>

#include "reports/show_portfolio_report.hpp"
#include "testkit/faulty_disk.hpp"
#include "testkit/transcript_session.hpp"
#include "year_file_dialogue.hpp"
#include "yearfile/save_year_file.hpp"

namespace travo {
namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::string>;

// Each test types its keys ahead, runs the whole save dialogue on a sandbox drive C, and then
// looks at the screen, the session's register and the bytes in the folder. The header's names and
// date are set here, but no transaction: a test that wants some sets both the slots and the count.
class SaveYearFile : public testing::Test {
 protected:
  SaveYearFile() {
    // The folder is spelt "Shares" and the session's directory "C:\SHARES", so a save here also
    // has to find the folder whatever its case.
    fs::create_directories(d.drive_c() / "Shares");
    d.session.data_dir = "C:\\SHARES";
    d.session.header.portfolio_name_r = "R";
    d.session.header.portfolio_name_p = "P";
    d.session.header.portfolio_name_rp = "RP";
    d.session.header.as_at_date = "31 MARCH 1990";
  }
  fs::path shares() const { return d.drive_c() / "Shares"; }
  // The keys must answer every question the save will ask. In "1989\n\n" the first line end closes
  // the year and the second answers PRESS ENTER; a year that changed since it was loaded asks one
  // question more, which these keys do not answer.
  void save(const std::string& keys) {
    d.terminal.type(keys);
    d.run(save_year_file);
  }

  // The session's files are on a disk that fails only when a test says so.
  std::shared_ptr<testkit::FaultyDisk> disk = std::make_shared<testkit::FaultyDisk>();
  // Must stay below disk: members are initialised in the order they are declared, and this one
  // takes a copy of that pointer.
  DialogueSession d{{}, {.disk = disk}};
};

// The example transaction of the year file, typed partly in lower case.
Transaction acme() {
  // Only the firm, the two dates, bought_sold and investor differ in case from what the save will
  // write. The blank that leads some of the figures is part of the text and reaches the file as it
  // is.
  Transaction t;
  t.event_no = " 1";
  t.ref_no = "1234";
  t.firm = "acme";
  t.trans_date = "12 may 1989";
  t.shares = "100";
  t.value = "250";
  t.orig_cost = "200";
  t.orig_date = "1 Jan 1985";
  t.gain_text = " 50";
  t.bought_sold = "s";
  t.investor = "r";
  t.orig_rpi = "100";
  t.indexed_cost_text = " 200";
  t.trans_rpi = "100";
  t.index_allowance_text = " 1";
  return t;
}

TEST_F(SaveYearFile, TheScreenRowByRowAndTheExampleFileByteForByte) {
  d.session.transactions.slot(1) = acme();
  // The count, not the slots in use, decides how many transactions are written, so filling slot 1
  // alone would save an empty register.
  d.session.header.transaction_count = 1;
  save("1989\nok\n");
  EXPECT_EQ(first_rows(d.screen(), 7), (Rows{
                                           "THIS PROGRAM PRINTS TO DISK BUYING AND SELLING DATA",
                                           "",
                                           "WHICH FINANCIAL YEAR? 1989",
                                           "\\1989BS BEING SAVED",
                                           "DATA SAVED AS \\1989BS",
                                           "PRESS ENTER ok",
                                           "",
                                       }));
  // The example file holds the upper-case texts, so the bytes match only if the case is changed
  // before they are written.
  EXPECT_EQ(read_bytes(shares() / "1989BS"),
            read_bytes(std::string(TRAVO_FIXTURES) + "/yearfiles/1989BS"));
  // The five fields are upper case in the register itself; the year header says what was saved.
  const Transaction& t = d.session.transactions.slot(1);
  EXPECT_EQ(t.firm, "ACME");
  EXPECT_EQ(t.trans_date, "12 MAY 1989");
  EXPECT_EQ(t.orig_date, "1 JAN 1985");
  EXPECT_EQ(t.bought_sold, "S");
  EXPECT_EQ(t.investor, "R");
  EXPECT_EQ(d.session.header.financial_year, "1989");
  // The save leaves its screen for the caller.
  EXPECT_EQ(d.terminal.screens().size(), 2u);
}

// The texts as they are written, with the blanks at the ends of lines that the screen cannot
// show: the heading's and the pause prompt's.
TEST(SaveYearFileTranscript, TheBlanksAtTheEndsOfLines) {
  testkit::TranscriptSession t("1989\n\n");
  // With no directory behind the drive, the year file lands in the drive's top folder.
  t.session.data_dir = "C:";
  EXPECT_EQ(t.run(save_year_file), testkit::lines({
                                       "THIS PROGRAM PRINTS TO DISK BUYING AND SELLING DATA ",
                                       "",
                                       "WHICH FINANCIAL YEAR? 1989",
                                       "\\1989BS BEING SAVED",
                                       "DATA SAVED AS \\1989BS",
                                       "PRESS ENTER ",
                                   }));
  EXPECT_TRUE(fs::exists(t.drive_c() / "1989BS"));
}

TEST_F(SaveYearFile, AnEmptyRegisterWritesOneLineWithCountZero) {
  save("1990\n\n");
  EXPECT_EQ(read_bytes(shares() / "1990BS"), "\"R\",\"P\",\"RP\",0,\"31 MARCH 1990\",\"1990\"\r\n");
  EXPECT_EQ(d.row(4), "\\1990BS BEING SAVED");
  EXPECT_EQ(d.row(5), "DATA SAVED AS \\1990BS");
}

// With no year typed, the name is the bare ending BS and the header's sixth field is an empty
// text. An empty answer is not refused and does not bring back an earlier year.
TEST_F(SaveYearFile, AnEmptyYearSavesToTheFileBS) {
  save("\n\n");
  EXPECT_EQ(d.row(3), "WHICH FINANCIAL YEAR?");
  EXPECT_EQ(d.row(4), "\\BS BEING SAVED");
  EXPECT_EQ(d.row(5), "DATA SAVED AS \\BS");
  EXPECT_EQ(read_bytes(shares() / "BS"), "\"R\",\"P\",\"RP\",0,\"31 MARCH 1990\",\"\"\r\n");
}

// The year with BS behind it is "1990-91aBS", ten characters. The file takes the first eight in
// upper case as its name and the other two as its extension, "1990-91A.BS", while the screen, the
// session and the header line keep the year as typed. The directory is given in lower case with a
// closing backslash, and still leads to the same folder.
TEST_F(SaveYearFile, TheYearIsHeldAsTypedAndTheFileTakesThePreparedName) {
  d.session.data_dir = "c:\\shares\\";
  d.session.header.financial_year = "1988";
  save("1990-91a\n\n");
  EXPECT_EQ(d.session.header.financial_year, "1990-91a");
  EXPECT_EQ(d.row(4), "\\1990-91aBS BEING SAVED");
  EXPECT_EQ(read_bytes(shares() / "1990-91A.BS"),
            "\"R\",\"P\",\"RP\",0,\"31 MARCH 1990\",\"1990-91a\"\r\n");
}

// The header's texts are not among the five: the portfolio name and the date stay in lower case
// both in the session and in the file.
TEST_F(SaveYearFile, OnlyFiveFieldsChangeCase) {
  d.session.transactions.slot(1) = testkit::lower_case_transaction(1);
  d.session.header.transaction_count = 1;
  d.session.header.portfolio_name_r = "robert";
  d.session.header.as_at_date = "31 march 1990";
  save("1989\n\n");
  const Transaction& t = d.session.transactions.slot(1);
  EXPECT_EQ(t, testkit::saved_form(testkit::lower_case_transaction(1)));
  EXPECT_EQ(t.ref_no, "ref1");
  EXPECT_EQ(t.shares, "100 ord");
  EXPECT_EQ(d.session.header.portfolio_name_r, "robert");
  EXPECT_EQ(
      read_bytes(shares() / "1989BS"),
      "\"robert\",\"P\",\"RP\",1,\"31 march 1990\",\"1989\"\r\n" + testkit::transaction_lines(t));
}

TEST_F(SaveYearFile, TheTenOtherTextsKeepTheirLowerCaseInTheRegisterAndTheFile) {
  Transaction t = acme();
  t.event_no = " 1a";
  t.ref_no = "ref 12";
  t.shares = "100 ord";
  t.value = "250 net";
  t.orig_cost = "200 gross";
  t.gain_text = " 50 est";
  t.orig_rpi = "94.6 old";
  t.indexed_cost_text = " 200 idx";
  t.trans_rpi = "115.4 new";
  t.index_allowance_text = " 1 allce";
  d.session.transactions.slot(1) = t;
  d.session.header.transaction_count = 1;
  save("1989\n\n");
  Transaction expected = t;
  expected.firm = "ACME";
  expected.trans_date = "12 MAY 1989";
  expected.orig_date = "1 JAN 1985";
  expected.bought_sold = "S";
  expected.investor = "R";
  EXPECT_EQ(d.session.transactions.slot(1), expected);
  EXPECT_EQ(read_bytes(shares() / "1989BS"), "\"R\",\"P\",\"RP\",1,\"31 MARCH 1990\",\"1989\"\r\n" +
                                                 testkit::transaction_lines(expected));
}

TEST_F(SaveYearFile, SavingTwiceLeavesOnlyTheSecondRegister) {
  testkit::fill_register(d.session, 5, testkit::lower_case_transaction);
  save("1989\n\n");
  // Slots 3 to 5 still hold their transactions, but lie beyond the count and are not written. The
  // second save needs no further key, as the session knows the year it has just saved itself.
  d.session.header.transaction_count = 2;
  save("1989\n\n");
  EXPECT_EQ(read_bytes(shares() / "1989BS"),
            "\"R\",\"P\",\"RP\",2,\"31 MARCH 1990\",\"1989\"\r\n" +
                testkit::transaction_lines(d.session.transactions.slot(1)) +
                testkit::transaction_lines(d.session.transactions.slot(2)));
  // Beside it only the backup of the first.
  EXPECT_EQ(testkit::entry_names(shares()), (std::set<std::string>{"1989BS", "1989BS.BAK"}));
}

// A save over a year keeps the year it replaces as the PC names its backup, one generation:
// after two saves the backup holds the first, after three the second. A first save has none.
TEST_F(SaveYearFile, TheYearReplacedIsKeptAsItsBackup) {
  struct Case {
    const char* year;
    const char* file;
    const char* backup;
  };
  // A name without an extension gains .BAK, and one that has an extension loses it: "1990-91B.S"
  // is kept as "1990-91B.BAK".
  const Case cases[] = {
      {"1989", "1989BS", "1989BS.BAK"},
      {"1990-91", "1990-91B.S", "1990-91B.BAK"},
      {"1990-91a", "1990-91A.BS", "1990-91A.BAK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    std::vector<std::string> saved;
    for (int count = 1; count <= 3; ++count) {
      // A different number of transactions each time makes the three files differ, so a backup
      // left over from an earlier save cannot pass for the right one.
      testkit::fill_register(d.session, count, testkit::lower_case_transaction);
      save(std::string(c.year) + "\n\n");
      saved.push_back(read_bytes(shares() / c.file));
      if (count == 1) {
        EXPECT_FALSE(fs::exists(shares() / c.backup));
      } else {
        // The list counts from 0, so after save 2 the backup must equal entry 0, the first save,
        // and after save 3 entry 1, the second.
        EXPECT_EQ(read_bytes(shares() / c.backup), saved[static_cast<std::size_t>(count - 2)])
            << count;
      }
      EXPECT_EQ(d.row(5), "DATA SAVED AS \\" + std::string(c.year) + "BS");
    }
  }
  // Three years leave six files: each year, one backup of it, and no working file of the save.
  EXPECT_EQ(testkit::entry_names(shares()),
            (std::set<std::string>{"1989BS", "1989BS.BAK", "1990-91B.S", "1990-91B.BAK",
                                   "1990-91A.BS", "1990-91A.BAK"}));
}

// A year file from elsewhere, found whatever its case, keeps its spelling, and so does a backup
// found the same way: no second file of either name.
TEST_F(SaveYearFile, ABackupIsFoundWhateverItsCase) {
  write_bytes(shares() / "1989bs", "the year");
  write_bytes(shares() / "1989Bs.bak", "the year before");
  // The session is made to know this file first, since the keys hold no answer to the question a
  // changed year would raise. The file's bytes are no year file at all; they are kept as the
  // backup just as they stand.
  know_year_file(d, shares() / "1989bs");
  save("1989\n\n");
  EXPECT_EQ(read_bytes(shares() / "1989Bs.bak"), "the year");
  EXPECT_EQ(testkit::entry_names(shares()), (std::set<std::string>{"1989bs", "1989Bs.bak"}));
}

// The year typed at the save, not the one add was given, heads the reports from then on.
TEST_F(SaveYearFile, TheReportHeadingShowsTheYearTypedAtTheSave) {
  d.session.header.financial_year = "1988-89";
  d.session.header.portfolio_name_r = "SMITH";
  save("1989-90\n\n");
  d.terminal.type("R\n");
  d.run(show_portfolio_report);
  const Screen& question = d.screen_at_wait(2);
  EXPECT_EQ(first_rows(question, 4), (Rows{
                                         std::string(32, ' ') + "FINANCIAL YEAR 1989-90",
                                         std::string(36, ' ') + "TO 31 MARCH 1990",
                                         "",
                                         "WHICH PORTFOLIO R,P OR RP ?",
                                     }));
}

// Double quotes enclose the fields in the file, so one inside a text would end its field early.
// The change is made in the session as well, which therefore agrees with what a later load reads.
// It reaches texts whose case is left alone, such as the shares and the header's names and date.
TEST_F(SaveYearFile, ADoubleQuoteBecomesAnApostropheInTheRegisterAndTheFile) {
  Transaction t = acme();
  t.firm = "the \"big\" one";
  t.shares = "\"100\"";
  d.session.transactions.slot(1) = t;
  d.session.header.transaction_count = 1;
  d.session.header.portfolio_name_p = "PAULA \"P\"";
  d.session.header.as_at_date = "\"END\" 1990";
  save("1989\n\n");
  EXPECT_EQ(d.session.transactions.slot(1).firm, "THE 'BIG' ONE");
  EXPECT_EQ(d.session.transactions.slot(1).shares, "'100'");
  EXPECT_EQ(d.session.header.portfolio_name_p, "PAULA 'P'");
  EXPECT_EQ(d.session.header.as_at_date, "'END' 1990");
  EXPECT_EQ(read_bytes(shares() / "1989BS"),
            "\"R\",\"PAULA 'P'\",\"RP\",1,\"'END' 1990\",\"1989\"\r\n"
            "\" 1\",\"1234\",\"THE 'BIG' ONE\",\"12 MAY 1989\",\"'100'\",\"250\",\"200\","
            "\"1 JAN 1985\",\" 50\"\r\n"
            "\"S\",\"R\",\"100\",\" 200\",\"100\",\" 1\"\r\n");
}

TEST_F(SaveYearFile, ARefusedPathIsRaisedAsASaveFailureAfterTheRegisterChanged) {
  struct Case {
    const char* data_dir;
    FailureCode code;
  };
  // The first directory is well formed but does not exist; the other two hold a character that a
  // PC file name may not have, and are refused for that with another code.
  const Case cases[] = {{"C:\\NOPE", FailureCode::path_not_found},
                        {"C:\\SHARES;1", FailureCode::bad_file_name},
                        {"C:\\SHA+RES", FailureCode::bad_file_name}};
  for (const Case& c : cases) {
    // A session of its own for each case, so that a register already put in upper case by one
    // refusal cannot satisfy the checks of the next.
    DialogueSession d2;
    d2.session.data_dir = c.data_dir;
    d2.session.transactions.slot(1) = acme();
    d2.session.header.transaction_count = 1;
    d2.terminal.type("1989\n\n");
    try {
      d2.run(save_year_file);
      ADD_FAILURE() << "saved into " << c.data_dir;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, c.code) << c.data_dir;
      EXPECT_EQ(failure.origin, FailureOrigin::year_file_save) << c.data_dir;
    }
    // Nothing was written, and " BEING SAVED" never showed; the register changed all the same.
    EXPECT_EQ(d2.row(4), "") << c.data_dir;
    EXPECT_EQ(d2.session.transactions.slot(1).firm, "ACME");
    EXPECT_EQ(d2.session.header.transaction_count, 1);
    // The year typed is taken into the header before the path is refused, so after this failure
    // the session names a year that was not saved.
    EXPECT_EQ(d2.session.header.financial_year, "1989");
    // A missing folder is refused, not created.
    EXPECT_FALSE(fs::exists(d2.drive_c() / "NOPE"));
  }
}

TEST_F(SaveYearFile, AFullDiskPartWayLeavesTheOldYearFileWhole) {
  write_bytes(shares() / "1989BS", "the old year");
  know_year_file(d, shares() / "1989BS");
  testkit::fill_register(d.session, 10, testkit::lower_case_transaction);
  disk->set_fault(testkit::DiskFault{testkit::DiskFault::Step::write, ENOSPC, 500});
  d.terminal.type("1989\n\n");
  try {
    d.run(save_year_file);
    ADD_FAILURE() << "the full disk took the year";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, FailureCode::disk_full);
    EXPECT_EQ(failure.origin, FailureOrigin::year_file_save);
  }
  // Unlike a refused path, the full disk is met only after the name was accepted, so the first
  // message stands and "DATA SAVED" never follows it.
  EXPECT_EQ(d.row(4), "\\1989BS BEING SAVED");
  EXPECT_EQ(d.row(5), "");
  EXPECT_EQ(read_bytes(shares() / "1989BS"), "the old year");
  // This looks at whichever entry comes first, so it needs the count below: together they show
  // that neither a half-written file nor a backup was left beside the old year.
  EXPECT_EQ(fs::directory_iterator(shares())->path().filename(), "1989BS");
  EXPECT_EQ(std::distance(fs::directory_iterator(shares()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace travo
