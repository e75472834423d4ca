// Loading a year: the dialogue, the register and year header it leaves, and the round
// trip with save.

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include "reports/list_transactions.hpp"
#include "testkit/transcript_session.hpp"
#include "year_file_dialogue.hpp"
#include "yearfile/load_year_file.hpp"
#include "yearfile/read_year_file.hpp"
#include "yearfile/save_year_file.hpp"

namespace travo {
namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::string>;

// TRAVO_FIXTURES is a string the build defines. The tests copy this file onto their own drive and
// never load it in place.
const std::string fixture = std::string(TRAVO_FIXTURES) + "/yearfiles/1989BS";

// Googletest builds a new object of this class for each test, so a register or header filled in by
// one test does not reach the next.
class LoadYearFile : public testing::Test {
 protected:
  LoadYearFile() {
    // The folder is made in lower case and data_dir names it in upper case, so a load here also
    // depends on the folder being found whatever its case.
    fs::create_directories(shares());
    d.session.data_dir = "C:\\SHARES";
  }
  fs::path shares() const { return d.drive_c() / "shares"; }
  // All the keys are queued before the dialogue starts, so they must answer its prompts in order:
  // the year, the names of P, R and RP, then the pause. "1989\n\n\n\n\n" is thus the year, three
  // names kept and the Enter that ends the load.
  void load(const std::string& keys) {
    d.terminal.type(keys);
    d.run(load_year_file);
  }

  DialogueSession d;
};

TEST_F(LoadYearFile, TheScreenRowByRowWithTheNamesInYellowOnBlue) {
  // The header line holds the names in the order R, P, RP, whereas the dialogue asks about P
  // first. ROBERT is therefore the first field but the second name shown.
  write_bytes(shares() / "1989BS",
              "\"ROBERT\",\"PAULA\",\"BOTH OF US\",0,\"31 MARCH 1990\",\"1989\"\r\n");
  // No Enter follows "ok", so the pause is still open when the screen is read. A load that runs to
  // its end clears the screen and would leave no rows to compare.
  load("1989\n\nsmith\n\nok");
  const Screen& s = d.screen();
  EXPECT_EQ(first_rows(s, 14), (Rows{
                                   "THIS PROGRAM RECOVERS FROM DISK BOUGHT AND SOLD DATA",
                                   "",
                                   "WHICH FINANCIAL YEAR ? 1989",
                                   "",
                                   "\\1989BS BEING RECOVERED",
                                   "\\1989BS LOADED",
                                   "PORTFOLIO P IS PAULA",
                                   "AMEND TO ?",
                                   "PORTFOLIO R IS ROBERT",
                                   "AMEND TO ? smith",
                                   "PORTFOLIO RP IS BOTH OF US",
                                   "AMEND TO ?",
                                   "PRESS ENTER ok",
                                   "",
                               }));
  // Rows and columns count from 1. "PORTFOLIO P IS " takes 15 columns, so PAULA starts in column
  // 16; the extra letter of RP moves BOTH OF US to column 17.
  struct Name {
    int row;
    int first_column;
    int length;
  };
  for (const Name& name : {Name{7, 16, 5}, Name{9, 16, 6}, Name{11, 17, 10}}) {
    for (int c = 1; c < name.first_column; ++c) {
      EXPECT_EQ(s.cell(name.row, c).attribute, attribute_of(7, 0)) << name.row << "," << c;
    }
    for (int c = name.first_column; c < name.first_column + name.length; ++c) {
      EXPECT_EQ(s.cell(name.row, c).attribute, attribute_of(14, 1)) << name.row << "," << c;
    }
  }
  for (int r : {8, 10, 12, 13}) EXPECT_EQ(s.cell(r, 1).attribute, attribute_of(7, 0)) << r;
  // A replacement is upper-cased; an empty answer keeps the name as stored.
  EXPECT_EQ(d.session.header.portfolio_name_p, "PAULA");
  // The typed "smith" is the second answer after the year, which belongs to R although R comes
  // first in the file.
  EXPECT_EQ(d.session.header.portfolio_name_r, "SMITH");
  EXPECT_EQ(d.session.header.portfolio_name_rp, "BOTH OF US");
}

// The texts as they are written, with the blanks at the ends of lines that the screen cannot
// show: the heading's, an empty answer's prompt, the pause prompt's.
TEST(LoadYearFileTranscript, TheBlanksAtTheEndsOfLines) {
  // The first Enter gives an empty year, so the year prompt appears twice in the transcript. After
  // 1989 come an Enter that keeps P, "smith" for R, an Enter that keeps RP and one for the pause.
  testkit::TranscriptSession t("\n1989\n\nsmith\n\n\n");
  // Here the data folder is the root of the drive, so the file goes straight into drive_c. The
  // messages still read \1989BS, just as they do for a file in C:\SHARES.
  t.session.data_dir = "C:";
  fs::copy_file(fixture, t.drive_c() / "1989BS");
  EXPECT_EQ(t.run(load_year_file), testkit::lines({
                                       "THIS PROGRAM RECOVERS FROM DISK BOUGHT AND SOLD DATA ",
                                       "",
                                       "WHICH FINANCIAL YEAR ? ",
                                       "WHICH FINANCIAL YEAR ? 1989",
                                       "",
                                       "\\1989BS BEING RECOVERED",
                                       "\\1989BS LOADED",
                                       "PORTFOLIO P IS P",
                                       "AMEND TO ? ",
                                       "PORTFOLIO R IS R",
                                       "AMEND TO ? smith",
                                       "PORTFOLIO RP IS RP",
                                       "AMEND TO ? ",
                                       "PRESS ENTER ",
                                   }));
  EXPECT_EQ(t.session.header.portfolio_name_r, "SMITH");
}

TEST_F(LoadYearFile, AnEmptyYearIsAskedAgainOnTheNextLine) {
  fs::copy_file(fixture, shares() / "1989BS");
  // No keys are given for the names, so only the seven rows up to the recovery message are
  // compared.
  load("\n\n1989\n");
  EXPECT_EQ(first_rows(d.screen(), 7), (Rows{
                                           "THIS PROGRAM RECOVERS FROM DISK BOUGHT AND SOLD DATA",
                                           "",
                                           "WHICH FINANCIAL YEAR ?",
                                           "WHICH FINANCIAL YEAR ?",
                                           "WHICH FINANCIAL YEAR ? 1989",
                                           "",
                                           "\\1989BS BEING RECOVERED",
                                       }));
}

TEST_F(LoadYearFile, ReadsTheExampleFileIntoTheRegisterAndClearsTheScreenAtTheEnd) {
  fs::copy_file(fixture, shares() / "1989BS");
  // A year other than the one loaded, so that finding 1989 afterwards shows that the load replaced
  // it.
  d.session.header.financial_year = "1995";
  load("1989\n\n\n\n\n");
  const YearHeader& header = d.session.header;
  EXPECT_EQ(header.portfolio_name_r, "R");
  EXPECT_EQ(header.portfolio_name_p, "P");
  EXPECT_EQ(header.portfolio_name_rp, "RP");
  EXPECT_EQ(header.transaction_count, 1);
  EXPECT_EQ(header.as_at_date, "31 MARCH 1990");
  EXPECT_EQ(header.financial_year, "1989");
  // The whole record is compared at once, so a field put in the wrong place fails the test. The
  // blanks in front of values such as " 50" are part of the text and must survive.
  Transaction expected;
  expected.event_no = " 1";
  expected.ref_no = "1234";
  expected.firm = "ACME";
  expected.trans_date = "12 MAY 1989";
  expected.shares = "100";
  expected.value = "250";
  expected.orig_cost = "200";
  expected.orig_date = "1 JAN 1985";
  expected.gain_text = " 50";
  expected.bought_sold = "S";
  expected.investor = "R";
  expected.orig_rpi = "100";
  expected.indexed_cost_text = " 200";
  expected.trans_rpi = "100";
  expected.index_allowance_text = " 1";
  EXPECT_EQ(d.session.transactions.slot(1), expected);
  EXPECT_EQ(testkit::screen_text(d.screen()), "");
}

TEST_F(LoadYearFile, TheYearOfTheHeaderReplacesTheTypedOne) {
  // The typed 1989 only finds the file; the sixth field of its header, 1988-89, is what the
  // session keeps.
  write_bytes(shares() / "1989BS", "\"R\",\"P\",\"RP\",0,\"\",\"1988-89\"\r\n");
  load("1989\n\n\n\n\n");
  EXPECT_EQ(d.session.header.financial_year, "1988-89");
}

TEST_F(LoadYearFile, AFileOfThreeOverARegisterOfTenLeavesThreeAndTheFreeSlotsAsTheyWere) {
  testkit::fill_register(d.session, 10, testkit::lower_case_transaction);
  std::string bytes = "\"R\",\"P\",\"RP\",3,\"\",\"1989\"\r\n";
  // The file holds transactions 21 to 23, which differ from the 1 to 3 already in those slots, so
  // a slot left unread would show.
  for (int j = 1; j <= 3; ++j)
    bytes += testkit::transaction_lines(testkit::lower_case_transaction(j + 20));
  write_bytes(shares() / "1989BS", bytes);
  load("1989\n\n\n\n\n");
  EXPECT_EQ(d.session.header.transaction_count, 3);
  for (int j = 1; j <= 3; ++j)
    EXPECT_EQ(d.session.transactions.slot(j), testkit::lower_case_transaction(j + 20));
  // Slots beyond the count keep their old contents. Code that walks the register must stop at
  // transaction_count, since a slot with text in it may not belong to the loaded year.
  for (int j = 4; j <= 10; ++j)
    EXPECT_EQ(d.session.transactions.slot(j), testkit::lower_case_transaction(j));
}

TEST_F(LoadYearFile, AfterAFileOfThreeOverARegisterOfTenTheListShowsThree) {
  testkit::fill_register(d.session, 10, testkit::lower_case_transaction);
  std::string bytes = "\"R\",\"P\",\"RP\",3,\"5 APRIL 1990\",\"1989\"\r\n";
  std::string lines;
  for (int j = 1; j <= 3; ++j) {
    Transaction t;
    t.event_no = " " + std::to_string(j);
    t.ref_no = "10" + std::to_string(j);
    t.firm = "FIRM " + std::to_string(j);
    t.investor = "P";
    bytes += testkit::transaction_lines(t);
    // The line the list should show: for the first, " 1", three blanks, "101", two blanks, "FIRM
    // 1", then 14 blanks that bring the six-letter firm to 20 columns before the investor.
    lines += t.event_no + "   " + t.ref_no + "  " + t.firm + std::string(14, ' ') + "P\n";
  }
  write_bytes(shares() / "1989BS", bytes);
  load("1989\n\n\n\n\n");
  d.terminal.type("\n");
  // The list runs in the session the load has just changed, so its heading must carry the date
  // from the file and its rows must stop at the new count of three, not the former ten.
  d.run(list_transactions);
  EXPECT_EQ(testkit::screen_text(d.screen()),
            "THIS PROGRAM PRINTS ON SCREEN DATA\n"
            "ON INVESTMENTS BOUGHT AND SOLD\n"
            "\n"
            "BOUGHT AND SOLD DATA  AT 5 APRIL 1990\n"
            "\n" +
                lines + "                       END\nPRESS ENTER\n");
}

// Enter alone keeps a name in the case in which the file holds it; a typed name is upper case.
TEST_F(LoadYearFile, AnEmptyAmendKeepsTheStoredNameAsItIs) {
  write_bytes(shares() / "1989BS", "\"robert\",\"paula\",\"both of us\",0,\"\",\"1989\"\r\n");
  load("1989\n\nsmith\n\n\n");
  EXPECT_EQ(d.session.header.portfolio_name_p, "paula");
  EXPECT_EQ(d.session.header.portfolio_name_r, "SMITH");
  EXPECT_EQ(d.session.header.portfolio_name_rp, "both of us");
}

TEST_F(LoadYearFile, ACountOfZeroEmptiesTheRegister) {
  testkit::fill_register(d.session, 10, testkit::lower_case_transaction);
  // The end mark follows the header directly, so a file with no transaction lines is complete when
  // its count is 0.
  write_bytes(shares() / "1989BS", "\"R\",\"P\",\"RP\",0,\"\",\"1989\"\r\n\x1A");
  load("1989\n\n\n\n\n");
  EXPECT_EQ(d.session.header.transaction_count, 0);
}

TEST_F(LoadYearFile, AFileFromAnotherSourceReadsByTheSameRules) {
  // Upper-case 8.3 name, unquoted fields, a last line without CR LF, and an end mark.
  write_bytes(shares() / "1990-91B.S",
              "R , P,RP ,1,31 MARCH 1991,1990-91\r\n"
              " 1,X1,\"SMITH, JONES\",1 MAY 1990,\"5\",6,7,\"8\",\" 9\"\r\n"
              "B,RP,,\" 1\",,\"\x9C"
              "2\"\x1A"
              "garbage after the end mark");
  // The year and "BS" make 1990-91BS, nine characters. The file name has room for eight before the
  // dot, so the last one becomes the extension: 1990-91B.S.
  load("1990-91\n\n\n\n\n");
  const Transaction& t = d.session.transactions.slot(1);
  EXPECT_EQ(d.session.header.portfolio_name_r, "R");
  EXPECT_EQ(d.session.header.portfolio_name_p, "P");
  EXPECT_EQ(d.session.header.portfolio_name_rp, "RP");
  EXPECT_EQ(d.session.header.as_at_date, "31 MARCH 1991");
  // Blanks around an unquoted field are dropped, so " 1" reads as "1", while the quoted " 9" of
  // the gain keeps its blank.
  EXPECT_EQ(t.event_no, "1");
  // The comma lies inside the quotes and so does not end the field.
  EXPECT_EQ(t.firm, "SMITH, JONES");
  EXPECT_EQ(t.gain_text, " 9");
  EXPECT_EQ(t.investor, "RP");
  // Two commas with nothing between them still make a field, an empty one, so the fields after it
  // keep their places.
  EXPECT_EQ(t.orig_rpi, "");
  EXPECT_EQ(t.trans_rpi, "");
  // The literal is split because a hex escape takes in every hex digit that follows: written
  // together, the 2 would become part of the escape. The end mark after the closing quote ends the
  // text, so the garbage is not read.
  EXPECT_EQ(t.index_allowance_text,
            "\x9C"
            "2");
}

// How far the peak memory of a process grows while the action runs, in kilobytes: measured in
// a child process, so that nothing the test itself has held counts.
long peak_growth_kb(const std::function<void()>& action) {
  // The pipe carries one long from the child to the parent. A result of -1 means that no
  // measurement was made.
  int report[2];
  if (pipe(report) != 0) return -1;
  // The child works on its own copy of the test's objects, so keys typed and changes made by the
  // action do not reach the parent's session.
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    // A huge page would count two mebibytes for the first few bytes of a new heap region.
    prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    action();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is a high-water mark, in kilobytes on Linux. The difference therefore counts only
    // memory beyond the peak at the start, and memory freed again during the action still counts.
    const long growth = after.ru_maxrss - before.ru_maxrss;
    const bool written =
        write(report[1], &growth, sizeof growth) == static_cast<ssize_t>(sizeof growth);
    // _exit skips the exit handlers and leaves output buffers inherited from the parent unflushed,
    // so the parent's pending output is not printed twice.
    _exit(written ? 0 : 1);
  }
  // The parent must close its own writing end before it reads. Otherwise a child that ended
  // without writing would leave the read waiting for ever instead of giving end of file.
  close(report[1]);
  long growth = -1;
  if (read(report[0], &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth)) growth = -1;
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A figure counts only if the child ended normally with status 0. An action that calls _exit
  // itself, or a crash, gives -1.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? growth : -1;
}

// A file far larger than any year file, and a field longer than any text, are refused without
// ever holding them: the load's memory grows by at most the largest file it reads, and a bit.
TEST_F(LoadYearFile, AHugeFileOrAHugeFieldIsRefusedInBoundedMemory) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* text;
  };
  const std::string header = "\"R\",\"P\",\"RP\",0,\"31 MARCH 1990\",\"";
  const Case cases[] = {
      {"a 100 MB file",
       [](const fs::path& file) {
         // The stream is a temporary, closed at the end of this statement, so the header is on
         // disk before the file is resized. The resize fills the rest with zero bytes without the
         // test building 100 MB in memory.
         std::ofstream(file, std::ios::binary) << "\"R\",\"P\",\"RP\",0,\"\",\"1989\"\r\n";
         fs::resize_file(file, 100'000'000);
       },
       "YEAR FILE IS TOO LARGE"},
      {"a 10 MB field",
       [&](const fs::path& file) {
         std::ofstream(file, std::ios::binary)
             << header << std::string(10'000'000, 'X') << "\"\r\n";
       },
       "YEAR FILE IS TOO LARGE"},
      {"a field of all but a mebibyte",
       [&](const fs::path& file) {
         // The 3 stands for the closing quote, CR and LF, so the file comes to exactly
         // max_year_file_bytes. It passes the size limit and has to be refused for its overlong
         // field instead.
         std::ofstream(file, std::ios::binary)
             << header << std::string(max_year_file_bytes - header.size() - 3, 'X') << "\"\r\n";
       },
       "YEAR FILE IS DAMAGED IN LINE 1"},
  };
  // What a load of a small damaged file costs, the same in every build (a sanitizer's own
  // memory counts there too).
  const auto refusal_growth = [&](const std::string& expected) {
    return peak_growth_kb([&] {
      // Only the year is typed, because the refusal must come before any name is asked about.
      d.terminal.type("1989\n");
      std::string told;
      try {
        d.run(load_year_file);
      } catch (const Failure& failure) {
        told = failure_text(failure);
      }
      // A failed expectation in the child would not fail the parent's test, so a wrong message is
      // reported by exit status, which peak_growth_kb turns into -1.
      if (told != expected) _exit(2);
    });
  };
  // The X stands where the number of transactions belongs. The growth this refusal causes is the
  // baseline for the large files.
  write_bytes(shares() / "1989BS", "\"R\",\"P\",\"RP\",X,\"\",\"1989\"\r\n");
  const long small = refusal_growth("YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS");
  ASSERT_GE(small, 0);
  std::cout << "a small damaged file: peak memory grew by " << small << " KB\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opening the file for writing empties it first, so nothing of the previous case remains.
    c.make(shares() / "1989BS");
    const long growth = refusal_growth(c.text);
    ASSERT_GE(growth, 0) << "the load did not refuse it with " << c.text;
    std::cout << c.what << ": peak memory grew by " << growth << " KB\n";
    // The largest file ever read, with room for the allocator: never the 10 or 100 MB.
    EXPECT_LT(growth, small + 3 * static_cast<long>(max_year_file_bytes / 1024));
  }
}

// Ninety transactions saved under a long year into a folder typed in lower case, loaded back
// into an empty register, and saved again: the same register and the same bytes.
TEST_F(LoadYearFile, NinetyTransactionsRoundTripByteForByte) {
  d.session.data_dir = "c:\\shares";
  d.session.header.portfolio_name_r = "ROBERT";
  d.session.header.portfolio_name_p = "PAULA";
  // A comma within a name and blanks at both ends of the date survive only if the fields are
  // written in quotes and read back unchanged.
  d.session.header.portfolio_name_rp = "R, P";
  d.session.header.as_at_date = " 5 APRIL 1991 ";
  testkit::fill_register(d.session, 90, testkit::lower_case_transaction);
  d.terminal.type("1990-91\n\n");
  d.run(save_year_file);
  std::string expected = "\"ROBERT\",\"PAULA\",\"R, P\",90,\" 5 APRIL 1991 \",\"1990-91\"\r\n";
  for (int j = 1; j <= 90; ++j) {
    // The expected bytes are built from saved_form of the transactions, not from the transactions
    // as they were filled in, and the register loaded back is compared with the same form.
    expected += testkit::transaction_lines(testkit::saved_form(testkit::lower_case_transaction(j)));
  }
  const std::string bytes = read_bytes(shares() / "1990-91B.S");
  EXPECT_EQ(bytes, expected);

  // Register and header are emptied so that whatever is found after the load must have come from
  // the file.
  d.session.transactions = TransactionRegister{};
  d.session.header = YearHeader{};
  d.session.data_dir = "C:\\SHARES";
  load("1990-91\n\n\n\n\n");
  EXPECT_EQ(d.session.header.transaction_count, 90);
  EXPECT_EQ(d.session.header.portfolio_name_rp, "R, P");
  EXPECT_EQ(d.session.header.as_at_date, " 5 APRIL 1991 ");
  for (int j = 1; j <= 90; ++j) {
    EXPECT_EQ(d.session.transactions.slot(j),
              testkit::saved_form(testkit::lower_case_transaction(j)))
        << j;
  }
  // The first file is moved out of the way, so the bytes compared below can only come from the
  // second save.
  fs::rename(shares() / "1990-91B.S", shares() / "first save");
  d.terminal.type("1990-91\n\n");
  d.run(save_year_file);
  EXPECT_EQ(read_bytes(shares() / "1990-91B.S"), bytes);
}

}  // namespace
}  // namespace travo
