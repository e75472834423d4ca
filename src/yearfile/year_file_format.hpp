#pragma once
// The year file: one text file per financial year, a header record and two records per
// transaction, every field quoted but the record count, every record ended by CR LF.

#include <cstddef>
#include <string>
#include <string_view>

#include "numbers/numbers.hpp"
#include "register/transaction_register.hpp"
#include "register/year_header.hpp"

namespace travo {

// "\" + the financial year as typed + "BS": what the save and load messages show.
std::string year_file_name(std::string_view financial_year);
// The data directory and the year file name, joined as they stand: the backslash of the name
// is always there, also after an empty data directory or one that ends in a backslash.
std::string year_file_path(std::string_view data_dir, std::string_view year_file_name);

// The whole year file: the header record, which counts the transactions in use, then just as
// many transactions, each as two records of texts in the order of transaction_fields (the
// first nine, then the other six). Every record is its fields separated by commas with CR LF
// after the last, and one line however long. Built in memory (a year file is under 400 KB)
// so that a save hands the disk all of it in one write.
std::string year_file_bytes(const TransactionRegister& transactions, const YearHeader& header);

enum class FieldKind { text, number };

// What stands after a field: what decides whether its record goes on.
enum class FieldEnd {
  comma,       // another field of the record follows
  line_end,    // CR (with its LF), or an LF alone after a quoted field or a number
  data_end,    // the physical end or the end mark 0x1A
  open_quote,  // the data ended inside the field's quotes
  other,       // something else follows a closing quote or a number on the same line
};

// The longest text the PC holds; a field longer than that is no field of a year file.
inline constexpr std::size_t max_text_length = 255;

struct Field {
  // At most max_text_length characters; too_long says that there were more.
  std::string text;
  FieldEnd end = FieldEnd::data_end;
  bool too_long = false;
};

// A field read into a text of the reader's caller: what follows it, and whether it held more.
struct FieldEnding {
  FieldEnd end = FieldEnd::data_end;
  bool too_long = false;
};

// Reads a year file field by field. Line ends only end fields here; which fields make a
// record, and what a record must hold, is for read_year_file_bytes.
class YearFileReader {
 public:
  // The data ends at the physical end or at the first end-of-file byte 0x1A.
  explicit YearFileReader(std::string_view bytes);

  // The next field and what follows it. A number field comes back as its text, for the
  // caller to convert. Raises input_past_end_of_file when the data ends before the field has
  // begun.
  Field next_field(FieldKind kind);
  // next_field with its text put in `text` (whatever it held before replaced), so that a
  // record's texts are filled where they are kept.
  FieldEnding next_field(FieldKind kind, std::string& text);

  // Where the reader stands, as an offset into the data.
  std::size_t position() const { return at_; }
  // The line of the data an offset stands on, counted from 1: CR LF, CR alone and LF alone
  // each end a line.
  int line_at(std::size_t offset) const;
  // Skips blanks, CR, LF and NUL; whether that reaches the end of the data.
  bool only_blank_lines_left();

 private:
  bool at_end() const { return at_ >= data_.size(); }
  char next() const { return data_[at_]; }
  void skip_blanks();
  // What follows a quoted field or a number: blanks, then one comma or one line end.
  FieldEnd finish_field();
  FieldEnding read_quoted_text(std::string& text);
  FieldEnding read_unquoted_text(std::string& text);
  FieldEnding read_number_text(std::string& text);

  std::string_view data_;
  std::size_t at_ = 0;
};

}  // namespace travo
