#pragma once

namespace travo {

struct Session;

// Menu choice S, and the last step of add, amend and delete. Asks the financial year, keeps it in
// the year header and writes the header and every transaction in use to its year file, which takes
// the place of the old one only once it is whole. Before writing, five texts of each transaction
// (firm, both dates, bought or sold, investor) are upper-cased and every double quote, in the
// transactions and in the names and date of the header, becomes an apostrophe, in the register
// itself.
// The year file replaced is kept beside it as its backup (1989BS.BAK). When the year file is one
// this session loaded or saved and it has changed on disk since, or one it has neither loaded nor
// saved (a load that refused it as damaged does not count), the save first asks whether to
// replace it; any answer but Y refuses the save as file_already_exists. A year with no file yet,
// or the one the session last loaded or saved as it left it, asks nothing. From the look at the
// old file to the new one in its place no other session's save can come between (it waits, and
// then finds the year changed); one that holds the folder more than its lock wait refuses this
// save as permission_denied.
// A failure of the disk or the path, or a refused save, is raised with the origin year_file_save;
// the old year file is then untouched, the register stays in memory, and the trap tells the
// failure and asks for the drive and directory again.
void save_year_file(Session& session);

}  // namespace travo
