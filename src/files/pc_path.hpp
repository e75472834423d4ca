#pragma once
// A path as the user and the program write it on the PC ("C:\SHARES\1990-91BS"), checked and
// prepared as the PC's file system would take it before anything is looked up on the host.

#include <string>
#include <string_view>
#include <vector>

namespace travo {

struct PcPath {
  // The drive letter, "A" to "Z"; C when the path names none.
  char drive = 'C';
  // The directories from the drive's root, as written but upper-cased; "." and ".." already
  // walked. Every drive's current directory is its root, so a path that does not start with a
  // separator starts there too.
  std::vector<std::string> directories;
  // The last component, upper-cased, as written (before the 8.3 preparation).
  std::string name;
};

// Splits and checks a PC path. Raises bad_file_name for a character that a PC path forbids (a
// control character, the double quote, + , ; < = > [ ] |, the wildcards * and ?), for a colon
// anywhere but after a drive letter, and for a path that names no file. "\" and "/" both
// separate components; separators in a row count as one, so a data directory typed with a
// trailing backslash still works.
PcPath parse_pc_path(std::string_view pc_path);

// One component as the PC holds it: upper case, a name part longer than eight characters split
// after its eighth character into name and extension, the extension kept to three characters
// (the year 1990-91 gives the file 1990-91B.S). With an extension of its own, the name part is
// kept to eight.
std::string eight_three_name(std::string_view component);

// The name the PC gives the backup of a file of that 8.3 name: its name part with the
// extension BAK (1989BS.BAK, 1990-91B.BAK).
std::string backup_name(std::string_view eight_three);

}  // namespace travo
