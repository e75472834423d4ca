#pragma once
// An argument or a host path echoed in a message on standard error.

#include <string>
#include <string_view>

namespace travo {

// The text on one line of a message: each control character (below a blank, and DEL) becomes
// '?', so that no argument breaks the line or sends the terminal a sequence; every other byte,
// those of UTF-8 included, stays as it is.
std::string printable(std::string_view argument);

// The text as a message on a terminal shows it: each C0 and C1 control, and DEL, becomes the
// character code page 437 draws for its code (ESC as its arrow, 0x9B as the cent sign), so that
// nothing in it is a sequence the terminal would obey. A C1 control counts as one both as a
// byte of its own and in UTF-8's form (C2 9B); every other byte stays as it is.
std::string printable_on_terminal(std::string_view argument);

// Lines for a terminal: printable_on_terminal within each line, the line ends (LF, CR LF)
// kept, so that a report or a table that holds a year file's texts sends no sequence.
std::string printable_lines_on_terminal(std::string_view lines);

// printable_on_terminal for a message on a terminal, printable for one to a file or a pipe.
std::string printable(std::string_view argument, bool on_terminal);

}  // namespace travo
