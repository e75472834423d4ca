#pragma once
// travo export: a year file as CSV for a spreadsheet or as JSON for a script.

#include <string>

#include "register/transaction_register.hpp"
#include "register/year_header.hpp"

namespace travo {

// RFC 4180 in UTF-8: a header row, then one row per transaction with the year, the as-at date,
// the portfolio's letter and name, and the fifteen texts in the order of the year file. The
// figures the program writes with a sign place (event number, gain, indexed cost, index
// allowance) lose their leading blank, so that a spreadsheet reads them as numbers. For a
// terminal every control byte of a text (a tab, a line break, an escape) is drawn as the
// character code page 437 shows for it instead, so that no text sends the terminal a sequence;
// the CR LF that ends each row is the format's own and stays.
std::string csv_of(const YearHeader& header, const TransactionRegister& transactions,
                   bool for_terminal = false);

// The header and every text exactly as stored, under the same names as the CSV's columns.
// Both are UTF-8: each byte is one character, a control byte the control character, any other
// byte its character of code page 437 (0x9C is £), so nothing is lost.
std::string json_of(const YearHeader& header, const TransactionRegister& transactions);

}  // namespace travo
