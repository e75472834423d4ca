#pragma once
// The year file: one text file per financial year, a header record and two records per
// transaction, every field quoted but the record count, every record ended by CR LF.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "numbers/numbers.hpp"
#include "register/transaction_register.hpp"

namespace travo {

class ReplacementFile;

// "\" + the financial year as typed + "BS": what the save and load messages show.
std::string year_file_name(std::string_view financial_year);
// The data directory and the year file name, joined as they stand: the backslash of the name
// is always there, also after an empty data directory or one that ends in a backslash.
std::string year_file_path(std::string_view data_dir, std::string_view year_file_name);

// A field of a record: a text, written between double quotes exactly as held, or a number,
// written bare in its field form.
using RecordField = std::variant<std::string_view, single>;

// The bytes of one record: the fields separated by commas, CR LF after the last. A record of
// any length is one line.
std::string record_bytes(std::initializer_list<RecordField> fields);
void write_record(ReplacementFile& file, std::initializer_list<RecordField> fields);

// The bytes of a transaction's two records of texts, in the order of transaction_fields: the
// first nine, then the other six.
std::string transaction_bytes(const Transaction& transaction);
void write_transaction(ReplacementFile& file, const Transaction& transaction);

enum class FieldKind { text, number };

// Reads a year file as one stream of fields: line ends only end fields, so a record with more
// or fewer fields than expected shifts every later one.
class YearFileReader {
 public:
  // The data ends at the physical end or at the first end-of-file byte 0x1A.
  explicit YearFileReader(std::string_view bytes);

  // The next field. A number field comes back as its text, for text_value to convert. Raises
  // failure 62 when the data ends before the field has begun.
  std::string read_field(FieldKind kind);
  // The fifteen texts of a transaction, in the order of transaction_fields. Where its two
  // records break makes no difference: only the order of the fields counts.
  void read_transaction(Transaction& transaction);
  // The line of the file (from 1) in which the last field read began, or in which the data
  // ended when a field was asked for after its end: where a damaged file is damaged.
  int line() const;

 private:
  bool at_end() const { return at_ >= data_.size(); }
  char next() const { return data_[at_]; }
  void skip_blanks();
  // What follows a quoted field or a number: blanks, then one comma or one CR (with its LF).
  void finish_field();
  std::string read_quoted_text();
  std::string read_unquoted_text();
  std::string read_number_text();

  std::string_view data_;
  std::size_t at_ = 0;
  std::size_t field_start_ = 0;
};

}  // namespace travo
