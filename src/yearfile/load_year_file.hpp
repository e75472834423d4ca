#pragma once

namespace travo {

struct Session;

// Menu choice N. Asks the financial year (again while the answer is empty) and reads its year file
// whole into the register and the year header, then offers the three portfolio names for amendment,
// Enter keeping a name as it stands.
// A file that cannot be read whole (it is damaged by the rules of read_year_file_bytes, larger than
// any year file, or the disk fails under it) changes nothing but the financial year; its failure is
// raised with the origin year_file_load, which the trap tells before the menu comes back. A file
// loaded whole is remembered as the session saw it, for the save to tell if it changes. A year
// with no file is told as data not held for that year, and the menu comes back too; a bad file name
// or a missing directory sends the user to give the drive and directory again.
void load_year_file(Session& session);

}  // namespace travo
