// The rules by which a year file's bytes are taken or refused: every damaged count and line
// refused with its message and line, and every file this program, the PC or another source
// with one record to a line writes still taken as before.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "testkit/sample_register.hpp"
#include "testkit/sandbox.hpp"
#include "testkit/year_file_bytes.hpp"
#include "yearfile/read_year_file.hpp"
#include "yearfile/year_file_format.hpp"

namespace travo {
namespace {

using namespace std::string_literals;

const std::string header_start = "\"R\",\"P\",\"RP\",";
const std::string t1 = testkit::transaction_lines(testkit::lower_case_transaction(1));
const std::string t2 = testkit::transaction_lines(testkit::lower_case_transaction(2));

std::string header_of(const std::string& count) {
  return header_start + count + ",\"31 MARCH 1990\",\"1989\"\r\n";
}

struct Refused {
  std::string bytes;
  std::string text;  // the message; empty for the standard text of 62
  int line;
};

void expect_refused(const Refused& c) {
  const auto read = read_year_file_bytes(c.bytes);
  ASSERT_TRUE(std::holds_alternative<YearFileDamage>(read)) << c.bytes;
  const YearFileDamage& damage = std::get<YearFileDamage>(read);
  EXPECT_EQ(damage.failure.code, FailureCode::input_past_end_of_file) << c.bytes;
  EXPECT_EQ(damage.failure.text, c.text) << c.bytes;
  EXPECT_EQ(damage.line, c.line) << c.bytes;
}

TEST(ReadYearFileBytes, ACountThatIsNoPlainWholeNumberIsRefused) {
  const std::string no_whole = "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS";
  const std::string too_many = "YEAR FILE HOLDS MORE THAN 90 TRANSACTIONS";
  const Refused cases[] = {
      // Each of these once loaded the digits it began with, or nothing at all.
      {header_of("9O") + t1, no_whole, 1},
      {header_of("1E1") + t1, no_whole, 1},
      {header_of("9\0 0"s) + t1, no_whole, 1},
      {header_of("X") + t1, no_whole, 1},
      {header_of("") + t1, no_whole, 1},
      {header_of("\"1\"") + t1, no_whole, 1},
      {header_of("NaN") + t1, no_whole, 1},
      {header_of("0x5A") + t1, no_whole, 1},
      {header_of("&H1") + t1, no_whole, 1},
      {header_of("1.0") + t1, no_whole, 1},
      {header_of("2.5") + t1 + t2, no_whole, 1},
      {header_of("1E40") + t1, no_whole, 1},
      {header_of("1E400") + t1, no_whole, 1},
      {header_of("--1") + t1, no_whole, 1},
      {header_of("-1") + t1, no_whole, 1},
      {header_of("91") + t1, too_many, 1},
      {header_of("+91") + t1, too_many, 1},
      {header_of("123456789012345678901234567890") + t1, too_many, 1},
      // The count is told before the rest of the file is looked at.
      {header_start + "91", too_many, 1},
  };
  for (const Refused& c : cases) expect_refused(c);
}

TEST(ReadYearFileBytes, ALineWithoutExactlyTheFieldsOfItsRecordIsRefusedByItsLine) {
  const std::string damaged_in = "YEAR FILE IS DAMAGED IN LINE ";
  const std::string a_record = "\" 1\",\"1\",\"F\",\"D\",\"1\",\"2\",\"3\",\"D\",\" 4\"\r\n";
  const std::string b_record = "\"S\",\"R\",\"1\",\" 2\",\"1\",\" 1\"\r\n";
  const Refused cases[] = {
      // A stray field, in the header and in either record of a transaction.
      {header_start + "1,\"D\",\"1989\",\"X\"\r\n" + t1, damaged_in + "1", 1},
      {header_of("1") + a_record.substr(0, a_record.size() - 2) + ",\"X\"\r\n" + b_record,
       damaged_in + "2", 2},
      {header_of("2") + t1 + a_record + "\"S\",\"R\",\"1\",\" 2\",\"1\",\" 1\",\r\n",
       damaged_in + "5", 5},
      // A field missing, where the line ends.
      {header_start + "1,\"D\"\r\n" + t1, damaged_in + "1", 1},
      {header_of("1") + "\" 1\",\"1\"\r\n" + b_record, damaged_in + "2", 2},
      {header_of("1") + a_record + "\"S\"\r\n", damaged_in + "3", 3},
      // All fifteen texts of a transaction on one line.
      {header_of("1") + a_record.substr(0, a_record.size() - 2) + "," + b_record, damaged_in + "2",
       2},
      // A quote left open: the field runs on to the next quote, and what follows that is no
      // separator.
      {"\"R\",\"P,\"RP\",1,\"D\",\"1989\"\r\n" + t1, damaged_in + "1", 1},
      {header_of("1") + "\" 1\",\"1,\"F\",\"D\",\"1\",\"2\",\"3\",\"D\",\" 4\"\r\n" + b_record,
       damaged_in + "2", 2},
      // A text longer than the PC holds.
      {header_of("1") + "\" 1\",\"1\",\"" + std::string(256, 'F') +
           "\",\"D\",\"1\",\"2\",\"3\",\"D\",\" 4\"\r\n" + b_record,
       damaged_in + "2", 2},
      {header_of("0").replace(1, 1, std::string(300, 'R')), damaged_in + "1", 1},
      {"R,P,RP,0,D," + std::string(300, 'Y') + "\r\n", damaged_in + "1", 1},
      // Anything after the last record but blank lines, by the line it stands on.
      {header_of("1") + t1 + "\r\n\r\nX\r\n", damaged_in + "6", 6},
      {header_of("0") + "\"R\",\"P\",\"RP\",0,\"\",\"1989\"\r\n", damaged_in + "2", 2},
      {header_of("0") + "  \t\r\n", damaged_in + "2", 2},
      // A line of its own in the midst of the records is an empty field where a record
      // begins, and the record it begins is short.
      {header_of("1") + "\r\n" + t1, damaged_in + "2", 2},
  };
  for (const Refused& c : cases) expect_refused(c);
}

TEST(ReadYearFileBytes, DataThatEndsBeforeTheLastRecordIsWholeIsInputPastEndOfFile) {
  const Refused cases[] = {
      {"", "", 1},
      {"   ", "", 1},
      {header_start, "", 1},
      {header_of("2") + t1, "", 4},
      {header_of("1") + t1.substr(0, t1.size() - 10), "", 3},
      {header_of("1") + "\x1A" + t1, "", 2},
      // The end of the data inside a quote: the file was cut in the middle of a field.
      {header_of("0").substr(0, header_of("0").size() - 3), "", 1},
  };
  for (const Refused& c : cases) expect_refused(c);
}

TEST(ReadYearFileBytes, AFileLargerThanAnyYearFileIsRefusedWithoutALine) {
  expect_refused({std::string(max_year_file_bytes + 1, ' '), "YEAR FILE IS TOO LARGE", 0});
  // Ninety transactions of fifteen full texts are far below the limit, and are taken.
  Transaction full;
  for (const TransactionText text : transaction_fields)
    full.*text = std::string(max_text_length, 'X');
  const std::string ninety = testkit::year_file_of(std::vector<Transaction>(90, full), "D", "1989");
  ASSERT_LT(ninety.size(), max_year_file_bytes / 2);
  const auto read = read_year_file_bytes(ninety);
  ASSERT_TRUE(std::holds_alternative<YearFileContents>(read));
  EXPECT_EQ(std::get<YearFileContents>(read).transactions.at(89), full);
}

// What was taken before is taken the same: the program's own files, the example file, the
// journey's, and files from elsewhere.
TEST(ReadYearFileBytes, TheFilesThatLoadedBeforeLoadTheSame) {
  struct Taken {
    std::string bytes;
    YearHeader header;
    std::vector<std::vector<std::string>> transactions;  // the fifteen texts in file order
  };
  const std::vector<std::string> acme = {" 1",  "1234", "ACME",       "12 MAY 1989", "100",
                                         "250", "200",  "1 JAN 1985", " 50",         "S",
                                         "R",   "100",  " 200",       "100",         " 1"};
  const std::vector<std::string> other = {"1",
                                          "X1",
                                          "SMITH, JONES",
                                          "1 MAY 1990",
                                          "5",
                                          "6",
                                          "7",
                                          "8",
                                          " 9",
                                          "B",
                                          "RP",
                                          "",
                                          " 1",
                                          "",
                                          "\x9C"
                                          "2"};
  const Taken cases[] = {
      {testkit::read_bytes(std::string(TRAVO_FIXTURES) + "/yearfiles/1989BS"),
       {"R", "P", "RP", 1, "31 MARCH 1990", "1989"},
       {acme}},
      // The last line without its CR LF, an end mark, and anything at all after it.
      {"\"R\",\"P\",\"RP\",0,\"D\",\"1989\"", {"R", "P", "RP", 0, "D", "1989"}, {}},
      {"\"R\",\"P\",\"RP\",0,\"D\",\"1989\"\r\n\x1A"
       "garbage",
       {"R", "P", "RP", 0, "D", "1989"},
       {}},
      // Blank lines, blanks and NUL bytes after the last record.
      {"\"R\",\"P\",\"RP\",0,\"D\",\"1989\"\r\n\r\n  \0\n\r"s,
       {"R", "P", "RP", 0, "D", "1989"},
       {}},
      // A count with blanks around it, a sign or leading zeros.
      {"\"R\",\"P\",\"RP\",  +00 ,\"D\",\"1989\"\r\n", {"R", "P", "RP", 0, "D", "1989"}, {}},
      {"\"R\",\"P\",\"RP\",-0,\"D\",\"1989\"\r\n", {"R", "P", "RP", 0, "D", "1989"}, {}},
      // Unquoted fields, one record to a line, blanks around them, quoted fields among them.
      {"R , P,RP ,1,31 MARCH 1991,1990-91\r\n"
       " 1,X1,\"SMITH, JONES\",1 MAY 1990,\"5\",6,7,\"8\",\" 9\"\r\n"
       "B,RP,,\" 1\",,\"\x9C"
       "2\"\x1A",
       {"R", "P", "RP", 1, "31 MARCH 1991", "1990-91"},
       {other}},
      // A text of the most the PC holds, and one holding a line end inside its quotes.
      {"\"" + std::string(255, 'N') + "\",\"A\r\nB\",\"RP\",0,\"D\",\"1989\"\r\n",
       {std::string(255, 'N'), "A\r\nB", "RP", 0, "D", "1989"},
       {}},
      // Line ends of LF alone after quoted fields: each line is its record.
      {"\"R\",\"P\",\"RP\",1,\"D\",\"1989\"\n\" 1\",\"1234\",\"ACME\",\"12 MAY "
       "1989\",\"100\",\"250\","
       "\"200\",\"1 JAN 1985\",\" 50\"\n\"S\",\"R\",\"100\",\" 200\",\"100\",\" 1\"\n",
       {"R", "P", "RP", 1, "D", "1989"},
       {acme}},
  };
  for (const Taken& c : cases) {
    const auto read = read_year_file_bytes(c.bytes);
    ASSERT_TRUE(std::holds_alternative<YearFileContents>(read))
        << c.bytes << ": " << failure_text(std::get<YearFileDamage>(read).failure);
    const YearFileContents& contents = std::get<YearFileContents>(read);
    const YearHeader& h = contents.header;
    EXPECT_EQ(h.portfolio_name_r, c.header.portfolio_name_r) << c.bytes;
    EXPECT_EQ(h.portfolio_name_p, c.header.portfolio_name_p) << c.bytes;
    EXPECT_EQ(h.portfolio_name_rp, c.header.portfolio_name_rp) << c.bytes;
    EXPECT_EQ(h.transaction_count, c.header.transaction_count) << c.bytes;
    EXPECT_EQ(h.as_at_date, c.header.as_at_date) << c.bytes;
    EXPECT_EQ(h.financial_year, c.header.financial_year) << c.bytes;
    ASSERT_EQ(contents.transactions.size(), c.transactions.size()) << c.bytes;
    for (std::size_t j = 0; j < c.transactions.size(); ++j) {
      for (std::size_t k = 0; k < transaction_fields.size(); ++k) {
        EXPECT_EQ(contents.transactions[j].*transaction_fields[k], c.transactions[j][k])
            << c.bytes << " " << k;
      }
    }
  }
}

// The seeds of the year-file fuzzer that a PC or this program could have written, and the
// journey's year file, are taken; those that are damaged are refused, each by its own rule.
TEST(ReadYearFileBytes, TheFuzzSeedsAndTheJourneyFileAreJudgedByTheirDamage) {
  const std::filesystem::path seeds =
      std::filesystem::path(TRAVO_FIXTURES) / ".." / ".." / "fuzz" / "corpus" / "year_file_fuzzer";
  struct Seed {
    const char* name;
    int count;         // -1: refused
    const char* text;  // the refusal's message
  };
  const Seed cases[] = {
      {"big_figures", 2, ""},
      {"empty_register", 0, ""},
      {"lf_only", 1, ""},
      {"ninety", 90, ""},
      {"one_transaction", 1, ""},
      {"quotes_across_lines", 1, ""},
      {"unquoted", 1, ""},
      {"count_91", -1, "YEAR FILE HOLDS MORE THAN 90 TRANSACTIONS"},
      {"count_fraction", -1, "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"},
      {"count_hex", -1, "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"},
      {"count_huge", -1, "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"},
      {"count_negative", -1, "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"},
      {"end_mark", -1, ""},
      {"short", -1, ""},
      {"long_texts", -1, "YEAR FILE IS DAMAGED IN LINE 1"},
      {"stray_field", -1, "YEAR FILE IS DAMAGED IN LINE 1"},
      {"open_quote", -1, "YEAR FILE IS DAMAGED IN LINE 2"},
      {"after_last_record", -1, "YEAR FILE IS DAMAGED IN LINE 6"},
  };
  for (const Seed& c : cases) {
    const auto read = read_year_file_bytes(testkit::read_bytes(seeds / c.name));
    if (c.count >= 0) {
      ASSERT_TRUE(std::holds_alternative<YearFileContents>(read)) << c.name;
      EXPECT_EQ(std::get<YearFileContents>(read).header.transaction_count, c.count) << c.name;
    } else {
      ASSERT_TRUE(std::holds_alternative<YearFileDamage>(read)) << c.name;
      EXPECT_EQ(std::get<YearFileDamage>(read).failure.text, c.text) << c.name;
    }
  }
  const auto journey =
      read_year_file_bytes(testkit::read_bytes(std::string(TRAVO_FIXTURES) + "/journey/1989BS"));
  ASSERT_TRUE(std::holds_alternative<YearFileContents>(journey));
  EXPECT_EQ(std::get<YearFileContents>(journey).header.transaction_count, 4);
}

}  // namespace
}  // namespace travo
