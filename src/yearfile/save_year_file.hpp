#pragma once

namespace travo {

struct Session;

// Menu choice S, and the last step of add, amend and delete: asks the financial year and
// writes the whole register to its year file. A failure of the disk is raised with the origin
// year_file_save; the old year file is then untouched and the register stays in memory.
void save_year_file(Session& session);

}  // namespace travo
