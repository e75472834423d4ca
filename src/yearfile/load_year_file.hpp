#pragma once

namespace travo {

struct Session;

// Menu choice N: asks the financial year, reads its year file whole into the register and the
// shared variables, and offers the three portfolio names for amendment. A file that ends
// before its record count is read, or whose count is no whole number from 0 to 90, changes
// nothing but the financial year; its failure is raised with the origin year_file_load. Every
// other failure (of the disk, at the opening or while reading) is raised as it came.
void load_year_file(Session& session);

}  // namespace travo
