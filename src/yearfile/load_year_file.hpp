#pragma once

#include <optional>
#include <string_view>

#include "base/failure.hpp"
#include "register/transaction_register.hpp"
#include "register/year_header.hpp"

namespace travo {

struct Session;

// Menu choice N. Asks the financial year (again while the answer is empty) and reads its year file
// whole into the register and the year header, then offers the three portfolio names for amendment,
// Enter keeping a name as it stands.
// A file that cannot be read whole (it ends before its record count, its count is no whole number
// from 0 to 90, or the disk fails under it) changes nothing but the financial year; its failure is
// raised with the origin year_file_load, which the trap tells before the menu comes back. A year
// with no file is told as data not held for that year, and the menu comes back too; a bad file name
// or a missing directory sends the user to give the drive and directory again.
void load_year_file(Session& session);

// Where a year file is damaged: the failure the load raises for it and the line it stands in.
struct YearFileDamage {
  Failure failure;
  int line = 0;
};

// The bytes of a year file read into the register and the year header by the load's own rules,
// without a dialogue: nothing when the file is sound, else its damage (what was read before the
// damage stays in the register and the header). For the checks made from the command line.
std::optional<YearFileDamage> read_year_file_bytes(std::string_view bytes,
                                                   TransactionRegister& transactions,
                                                   YearHeader& header);

}  // namespace travo
