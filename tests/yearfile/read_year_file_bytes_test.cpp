// A year file's bytes read by the load's rules without a dialogue, as the command line's check
// reads them: a sound file fills the register and the header, a damaged one is told with the
// line it is damaged in.

#include <gtest/gtest.h>

#include <string>

#include "testing/dialogue.hpp"
#include "yearfile/load_year_file.hpp"
#include "yearfile/year_file_format.hpp"

namespace travo {
namespace {

using testing::read_bytes;

const std::string header_of_two = "\"R\",\"P\",\"RP\",2,\"5 APRIL 1990\",\"1989\"\r\n";
const std::string first_record =
    "\" 1\",\"1001\",\"IMPERIAL CHEM\",\"12 JUNE 1989\",\"500\",\"2500\",\"1500\",\"1 JAN 1985\","
    "\" 671.51\"\r\n\"S\",\"R\",\"94.6\",\" 1828.49\",\"115.4\",\" 1.219\"\r\n";

TEST(ReadYearFileBytes, ASoundFileFillsTheRegisterAndTheHeader) {
  TransactionRegister transactions;
  YearHeader header;
  // An empty result means the register and the header were filled. Slots count from 1, so slot 4
  // below is the last of the four transactions.
  const auto damage =
      read_year_file_bytes(read_bytes(TRAVO_FIXTURES "/journey/1989BS"), transactions, header);
  EXPECT_FALSE(damage.has_value());
  EXPECT_EQ(header.transaction_count, 4);
  EXPECT_EQ(header.as_at_date, "5 APRIL 1990");
  EXPECT_EQ(header.financial_year, "1989");
  EXPECT_EQ(header.portfolio_name_rp, "RP");
  EXPECT_EQ(transactions.slot(2).firm, "MARKS & SPENCER");
  EXPECT_EQ(transactions.slot(4).bought_sold, "B");
}

TEST(ReadYearFileBytes, ADamagedFileIsToldWithTheLineItIsDamagedIn) {
  struct Case {
    const char* what;
    std::string bytes;
    FailureCode code;
    std::string text;
    int line;
  };
  const std::string in_header = "\"R\",\"P\",\"RP\",";
  const Case cases[] = {
      {"ends before its second transaction, on the line after the first",
       header_of_two + first_record, FailureCode::input_past_end_of_file, "Input past end of file",
       4},
      {"ends inside its first transaction", header_of_two + first_record.substr(0, 120),
       FailureCode::input_past_end_of_file, "Input past end of file", 3},
      {"ends in its header", in_header, FailureCode::input_past_end_of_file,
       "Input past end of file", 1},
      {"an end mark in the middle of a record", header_of_two + first_record + "\" 2\",\x1a",
       FailureCode::input_past_end_of_file, "Input past end of file", 4},
      {"a count above 90", in_header + "91,\"\",\"\"\r\n", FailureCode::input_past_end_of_file,
       "YEAR FILE HOLDS MORE THAN 90 TRANSACTIONS", 1},
      {"a count that is no whole number", in_header + "1.5,\"\",\"\"\r\n",
       FailureCode::input_past_end_of_file, "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS", 1},
      {"a count below 0", in_header + "-1,\"\",\"\"\r\n", FailureCode::input_past_end_of_file,
       "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS", 1},
      {"a count too large for a number", in_header + "&H10000,\"\",\"\"\r\n", FailureCode::overflow,
       "Overflow", 1},
      {"lines ended by CR alone",
       "\"R\",\"P\",\"RP\",2,\"\",\"\"\r\" 1\",\"\",\"\",\"\",\"\","
       "\"\",\"\",\"\",\"\"\r\"S\",\"R\",\"\",\"\",\"\",\"\"\r",
       FailureCode::input_past_end_of_file, "Input past end of file", 4},
      {"lines ended by LF alone, a quoted text over two of them",
       "\"R\",\"P\",\"RP\",2,\"5 APRIL\n1990\",\"1989\"\n\" 1\",\"\",\"\",\"\",\"\",\"\",\"\","
       "\"\",\"\"\n\"S\",\"R\",\"\",\"\",\"\"\n",
       FailureCode::input_past_end_of_file, "Input past end of file", 5},
  };
  for (const Case& c : cases) {
    TransactionRegister transactions;
    YearHeader header;
    const auto damage = read_year_file_bytes(c.bytes, transactions, header);
    ASSERT_TRUE(damage.has_value()) << c.what;
    EXPECT_EQ(damage->failure.code, c.code) << c.what;
    // Most of the bad counts carry the same code as data that ends early, so only the text tells
    // them apart.
    EXPECT_EQ(failure_text(damage->failure), c.text) << c.what;
    EXPECT_EQ(damage->line, c.line) << c.what;
  }
}

TEST(YearFileReaderLine, IsTheLineTheLastFieldBeganIn) {
  // An empty line is an empty field of its own.
  YearFileReader reader("\"A\"\r\n  \"B\"\r\n\r\n\"C\"");
  // Before a field is read the line is 1. Blanks before "B" do not count as a field.
  EXPECT_EQ(reader.line(), 1);
  const std::pair<std::string, int> fields[] = {{"A", 1}, {"B", 2}, {"", 3}, {"C", 4}};
  for (const auto& [text, line] : fields) {
    EXPECT_EQ(reader.read_field(FieldKind::text), text);
    EXPECT_EQ(reader.line(), line) << text;
  }
  // "C" has no line end behind it, so the failed read begins no new line and the number stays at
  // 4.
  EXPECT_THROW(reader.read_field(FieldKind::text), Failure);
  EXPECT_EQ(reader.line(), 4);
}

}  // namespace
}  // namespace travo
