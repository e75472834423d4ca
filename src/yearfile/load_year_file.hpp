#pragma once

namespace travo {

struct Session;

// Menu choice N: asks the financial year, reads its year file whole into the register and the
// shared variables, and offers the three portfolio names for amendment. A file that cannot be
// read whole (it ends before its record count, its count is no whole number from 0 to 90, or
// the disk fails under it) changes nothing but the financial year; its failure is raised with
// the origin year_file_load.
void load_year_file(Session& session);

}  // namespace travo
