#pragma once
// The rules by which the bytes of a year file are taken or refused, all or nothing: the same
// for the load and for every other reader of year files, none of which needs a session.

#include <cstddef>
#include <string_view>
#include <variant>
#include <vector>

#include "base/failure.hpp"
#include "register/transaction_register.hpp"
#include "register/year_header.hpp"

namespace travo {

// No year file is larger: 90 transactions of fifteen texts of 255 characters are under 400 KB.
// A file above this is refused before it is read.
inline constexpr std::size_t max_year_file_bytes = std::size_t{1024} * 1024;

// A year file taken whole: its header record (transaction_count says how many transactions
// followed it) and its transactions, in order.
struct YearFileContents {
  YearHeader header;
  std::vector<Transaction> transactions;
};

// Why a year file is refused: the failure the load raises (input_past_end_of_file;
// its text, when it has one, is the message the load shows), and the line of the file the
// fault stands in, counted from 1: the first line of the record that is damaged or cut short,
// or of what stands after the last record. 0 when the fault is not in one line (too large).
struct YearFileDamage {
  Failure failure;
  int line = 0;
};

// Reads a year file's bytes by the rules of the load. It is refused when
//   - it is larger than max_year_file_bytes: "YEAR FILE IS TOO LARGE";
//   - the data (up to the end mark 0x1A) ends before the last record is whole, also inside
//     the quotes of a field: "Input past end of file";
//   - the record count is not a plain whole number (blanks, an optional sign and digits) or
//     is below 0: "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"; it is above 90: "YEAR
//     FILE HOLDS MORE THAN 90 TRANSACTIONS" (both told before the rest of the file is read);
//   - a line does not hold exactly the fields of its record (6 for the header, 9 and 6 for a
//     transaction's two), a field runs on after its closing quote, a field is longer than
//     255 characters, or anything but blanks, CR, LF and NUL follows the last record:
//     "YEAR FILE IS DAMAGED IN LINE n".
// Files this program writes, and those the PC wrote, are taken as they always were, so are
// files from elsewhere with unquoted fields that keep one record to a line.
std::variant<YearFileContents, YearFileDamage> read_year_file_bytes(std::string_view bytes);

// The refusal of a file above max_year_file_bytes, for a reader that finds out before it has
// the bytes.
YearFileDamage year_file_too_large();

}  // namespace travo
