#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "base/failure.hpp"
#include "testkit/sandbox.hpp"
#include "yearfile/read_year_file.hpp"
#include "yearfile/year_file_format.hpp"

namespace travo {
namespace {

using namespace std::string_literals;

TEST(YearFileName, IsComposedAsTypedWithTheBackslashAlwaysInserted) {
  struct Case {
    const char* data_dir;
    const char* year;
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"C:\\DATA", "1989", "\\1989BS", "C:\\DATA\\1989BS"},
      {"A:", "1989", "\\1989BS", "A:\\1989BS"},
      {"", "1989", "\\1989BS", "\\1989BS"},
      {"C:\\DATA\\", "1989", "\\1989BS", "C:\\DATA\\\\1989BS"},
      {"C:\\DATA", "", "\\BS", "C:\\DATA\\BS"},
      {"C:\\DATA", "1990-91a", "\\1990-91aBS", "C:\\DATA\\1990-91aBS"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(year_file_name(c.year), c.name) << c.year;
    EXPECT_EQ(year_file_path(c.data_dir, year_file_name(c.year)), c.path) << c.data_dir;
  }
}

// The bytes save writes for a header and the transactions in slots 1 onward, which it counts.
std::string saved_bytes(YearHeader header, const std::vector<Transaction>& transactions) {
  TransactionRegister slots;
  for (std::size_t k = 0; k < transactions.size(); ++k)
    slots.slot(static_cast<int>(k) + 1) = transactions[k];
  header.transaction_count = static_cast<int>(transactions.size());
  return year_file_bytes(slots, header);
}

// The two records of a transaction whose every text is empty: nine fields, then six.
const std::string empty_records =
    "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

TEST(WriteRecord, QuotesTextsAndWritesTheCountBareWithCrLf) {
  const YearHeader named{"R", "P", "RP", 0, "31 MARCH 1990", "1989"};
  EXPECT_EQ(saved_bytes(named, {Transaction{}}),
            "\"R\",\"P\",\"RP\",1,\"31 MARCH 1990\",\"1989\"\r\n" + empty_records);
  EXPECT_EQ(saved_bytes(YearHeader{}, {}), "\"\",\"\",\"\",0,\"\",\"\"\r\n");
  const std::string ninety = saved_bytes(YearHeader{}, std::vector<Transaction>(90));
  EXPECT_EQ(ninety.substr(0, ninety.find('\n') + 1), "\"\",\"\",\"\",90,\"\",\"\"\r\n");
  // Leading and trailing blanks, commas and code page 437 bytes are written as held.
  Transaction held;
  held.event_no = " 7";
  held.ref_no = "SMITH, JONES ";
  held.firm =
      "\x9C"
      "12";
  EXPECT_EQ(saved_bytes(YearHeader{}, {held}),
            "\"\",\"\",\"\",1,\"\",\"\"\r\n"
            "\" 7\",\"SMITH, JONES \",\"\x9C"
            "12\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
            "\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

TEST(WriteRecord, NeverWrapsALongRecord) {
  const std::string firm(300, 'X');
  Transaction t;
  t.ref_no = firm;
  t.firm = firm;
  const std::string bytes = saved_bytes(YearHeader{}, {t});
  const std::string first_record =
      "\"\",\"" + firm + "\",\"" + firm + "\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
  EXPECT_EQ(bytes,
            "\"\",\"\",\"\",1,\"\",\"\"\r\n" + first_record + "\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

std::vector<std::string> read_texts(const std::string& bytes, int n) {
  YearFileReader reader(bytes);
  std::vector<std::string> fields;
  for (int i = 0; i < n; ++i) fields.push_back(reader.next_field(FieldKind::text).text);
  return fields;
}

using Fields = std::vector<std::string>;

TEST(ReadField, ReadsQuotedTextsBackUnchanged) {
  struct Case {
    std::string bytes;
    Fields fields;
  };
  const Case cases[] = {
      {"\" 1\",\" 12.5\"\r\n", {" 1", " 12.5"}},
      {"\"SMITH, JONES\",\"X\"\r\n", {"SMITH, JONES", "X"}},
      {"\"\",\"\"\r\n\"A\"\r\n", {"", "", "A"}},
      // Line ends inside the quotes are part of the text; NUL bytes are dropped.
      {"\"A\r\nB\",\"C\0D\"\r\n"s, {"A\r\nB", "CD"}},
      // NULs at either end, in runs, in a text of nothing else, and in a later field only.
      {"\"\0A\0\0B\0\",\"\0\0\",\"AB\",\"C\0\"\r\n"s, {"AB", "", "AB", "C"}},
      {"\"A,B\"\r\n\"\r\n\0\"\r\n"s, {"A,B", "\r\n"}},
      // Blanks around a quoted field are passed over.
      {"  \"A\"  ,  \"B\"  \r\n", {"A", "B"}},
      // A character after the closing quote begins the next field.
      {"\"A\"\"B\"", {"A", "B"}},
      // The last line without its CR LF: the end of the data ends the field.
      {"\"A\",\"B", {"A", "B"}},
      // The data ends at the first 0x1A byte.
      {"\"A\",\"B\"\r\n\x1A\"C\"", {"A", "B"}},
      {"\"A\x1A"
       "B\"",
       {"A"}},
      {std::string("\"\x80\xFF\"", 4), {"\x80\xFF"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_texts(c.bytes, static_cast<int>(c.fields.size())), c.fields) << c.bytes;
  }
}

TEST(ReadField, ReadsUnquotedFieldsFromAnotherSource) {
  struct Case {
    std::string bytes;
    Fields fields;
  };
  const Case cases[] = {
      {"ACME,12 MAY 1989\r\nX", {"ACME", "12 MAY 1989", "X"}},
      {"  ACME  ,\tB ,C\r\n", {"ACME", "B", "C"}},
      // LF inside is dropped, and a CR straight after an LF does not end the field.
      {"A\nB\n\rC,D", {"ABC", "D"}},
      {"A\0B,C"s, {"AB", "C"}},
      // Quotes inside an unquoted field are ordinary characters.
      {"A\"B\",C", {"A\"B\"", "C"}},
      // After a quoted field an LF alone ends the line, as CR LF does.
      {"\"A\"\n\"B\"", {"A", "B"}},
      {"A", {"A"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_texts(c.bytes, static_cast<int>(c.fields.size())), c.fields) << c.bytes;
  }
}

TEST(ReadField, ReadsTheRecordCountAsANumberField) {
  struct Case {
    std::string bytes;
    std::string text;
    std::string following;
  };
  const Case cases[] = {
      {"12,\"X\"", "12", "X"},
      {"  7  ,\"X\"", "7", "X"},
      {"0\r\n\"X\"", "0", "X"},
      {"1E1 \"X\"", "1E1", "X"},
  };
  for (const Case& c : cases) {
    YearFileReader reader(c.bytes);
    EXPECT_EQ(reader.next_field(FieldKind::number).text, c.text) << c.bytes;
    EXPECT_EQ(reader.next_field(FieldKind::text).text, c.following) << c.bytes;
  }
}

// Field by field, the reader knows no records: read_year_file_bytes refuses such a file by the
// line of its short record.
TEST(ReadField, AShortRecordShiftsEveryLaterField) {
  YearFileReader reader("\"A\",\"B\"\r\n\"C\",\"D\",\"E\"\r\n");
  const Fields first_record = {reader.next_field(FieldKind::text).text,
                               reader.next_field(FieldKind::text).text,
                               reader.next_field(FieldKind::text).text};
  EXPECT_EQ(first_record, (Fields{"A", "B", "C"}));
  EXPECT_EQ(reader.next_field(FieldKind::text).text, "D");
}

// What stands after each field, which decides whether its record goes on.
TEST(ReadField, SaysWhatFollowsEachField) {
  struct Case {
    std::string bytes;
    FieldKind kind;
    std::string text;
    FieldEnd end;
  };
  using enum FieldEnd;
  const Case cases[] = {
      {"\"A\",", FieldKind::text, "A", comma},
      {"\"A\"  \r\n\"B\"", FieldKind::text, "A", line_end},
      {"\"A\"\r\"B\"", FieldKind::text, "A", line_end},
      {"\"A\"\n", FieldKind::text, "A", line_end},
      {"\"A\"", FieldKind::text, "A", data_end},
      {"\"A\"  \x1A,", FieldKind::text, "A", data_end},
      {"\"A\"B", FieldKind::text, "A", other},
      {"\"A\"\"B\"", FieldKind::text, "A", other},
      {"\"A,B\r\n", FieldKind::text, "A,B\r\n", open_quote},
      {"A,B", FieldKind::text, "A", comma},
      {"A\r\nB", FieldKind::text, "A", line_end},
      {"A\nB\r\n", FieldKind::text, "AB", line_end},
      {"A", FieldKind::text, "A", data_end},
      {"12,", FieldKind::number, "12", comma},
      {"12  \r\n", FieldKind::number, "12", line_end},
      {"12\n", FieldKind::number, "12", line_end},
      {"1 2", FieldKind::number, "1", other},
      {"\"12\",", FieldKind::number, "\"12\"", comma},
  };
  for (const Case& c : cases) {
    YearFileReader reader(c.bytes);
    const Field field = reader.next_field(c.kind);
    EXPECT_EQ(field.text, c.text) << c.bytes;
    EXPECT_EQ(field.end, c.end) << c.bytes;
    EXPECT_FALSE(field.too_long) << c.bytes;
  }
}

// No field holds more than a text can, however long it runs in the file; the blanks that end
// an unquoted field are not part of it.
TEST(ReadField, AFieldLongerThanATextIsCutAndSaidToBeTooLong) {
  struct Case {
    std::string bytes;
    bool too_long;
  };
  const std::string full(max_text_length, 'X');
  const Case cases[] = {
      {"\"" + full + "\"", false},
      {"\"" + full + "Y\"", true},
      // NULs take no room in the text.
      {"\"" + std::string(100, '\0') + full + std::string(100, '\0') + "\"", false},
      {"\"X\0"s + full.substr(1) + "\0\0\""s, false},
      {"\"" + full + "\0Y\""s, true},
      {full + std::string(1000, ' ') + ",", false},
      {std::string(1000, ' ') + full + ",", false},
      {full + " Y,", true},
      {"\"" + std::string(10'000'000, 'X'), true},
  };
  for (const Case& c : cases) {
    YearFileReader reader(c.bytes);
    const Field field = reader.next_field(FieldKind::text);
    EXPECT_EQ(field.text, full) << c.bytes.size();
    EXPECT_EQ(field.too_long, c.too_long) << c.bytes.size();
  }
}

TEST(ReadField, CountsLinesByEveryKindOfLineEnd) {
  const YearFileReader reader("a\r\nb\rc\nd\n\re");
  const std::size_t offsets[] = {0, 3, 5, 7, 9, 10};
  const int lines[] = {1, 2, 3, 4, 5, 6};
  for (std::size_t i = 0; i < std::size(offsets); ++i) {
    EXPECT_EQ(reader.line_at(offsets[i]), lines[i]) << offsets[i];
  }
}

TEST(ReadField, FailsWith62WhenTheDataEndsBeforeAFieldHasBegun) {
  const std::string cases[] = {"", "   ", "\"A\"\r\n", "\"A\",", "\x1A\"A\"", "\"A\"\r\n  \x1A"};
  for (const std::string& bytes : cases) {
    YearFileReader reader(bytes);
    try {
      for (int i = 0; i < 3; ++i) reader.next_field(FieldKind::text);
      ADD_FAILURE() << "no end of the data in " << bytes;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, FailureCode::input_past_end_of_file) << bytes;
    }
  }
  YearFileReader reader("");
  try {
    reader.next_field(FieldKind::number);
    ADD_FAILURE() << "an empty file gave a number";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, FailureCode::input_past_end_of_file);
  }
}

// Texts with a leading blank, a comma or nothing at all come back as they were written, also
// when the last line has lost its CR LF or an end mark follows it; nothing more is there.
TEST(YearFileFormat, TextsReadBackAsWritten) {
  const Fields texts = {" 7", " 12.5", "SMITH, JONES", ""};
  // The last four texts of the file: those that end the transaction's second record.
  Transaction t;
  t.orig_rpi = texts[0];
  t.indexed_cost_text = texts[1];
  t.trans_rpi = texts[2];
  t.index_allowance_text = texts[3];
  const std::string written = saved_bytes(YearHeader{}, {t});
  ASSERT_TRUE(written.ends_with("\r\n\"\",\"\",\" 7\",\" 12.5\",\"SMITH, JONES\",\"\"\r\n"));
  const std::string files[] = {written, written.substr(0, written.size() - 2), written + "\x1A"};
  for (const std::string& bytes : files) {
    YearFileReader reader(bytes);
    // The header record (its count bare), the first record and the second's first two texts.
    for (int i = 0; i < 6 + 9 + 2; ++i)
      reader.next_field(i == 3 ? FieldKind::number : FieldKind::text);
    Fields fields;
    for (std::size_t i = 0; i < texts.size(); ++i)
      fields.push_back(reader.next_field(FieldKind::text).text);
    EXPECT_EQ(fields, texts) << bytes;
    try {
      reader.next_field(FieldKind::text);
      ADD_FAILURE() << "a field after the last in " << bytes;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, FailureCode::input_past_end_of_file) << bytes;
    }
  }
}

// The example file of the format, read as load reads it and written back as save writes it,
// comes out byte for byte.
TEST(YearFileFormat, TheExampleFileReadsAndWritesBackTheSameBytes) {
  const std::string bytes = testkit::read_bytes(std::string(TRAVO_FIXTURES) + "/yearfiles/1989BS");
  const auto read = read_year_file_bytes(bytes);
  ASSERT_TRUE(std::holds_alternative<YearFileContents>(read));
  const YearFileContents& contents = std::get<YearFileContents>(read);
  const YearHeader& header = contents.header;
  ASSERT_EQ(header.transaction_count, 1);
  ASSERT_EQ(contents.transactions.size(), 1u);
  const Transaction& t = contents.transactions[0];
  EXPECT_EQ(t.event_no, " 1");
  EXPECT_EQ(t.gain_text, " 50");
  EXPECT_EQ(t.bought_sold, "S");
  EXPECT_EQ(t.index_allowance_text, " 1");

  EXPECT_EQ(saved_bytes(header, contents.transactions), bytes);
}

}  // namespace
}  // namespace travo
