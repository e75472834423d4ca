#pragma once
// CSV as RFC 4180 has it, for every sub-command that writes it: a field quoted where it holds a
// comma, a quote or a line break, its quotes doubled; rows ended by CR LF.

#include <string>
#include <string_view>
#include <vector>

namespace travo {

// The UTF-8 text as one field.
std::string csv_field(std::string_view utf8);

// The same for a name a user typed, in a file meant for a spreadsheet: a text whose first
// character would make a spreadsheet read it as a formula (=, +, -, @, a tab or a CR) is
// written with a leading ', as OWASP's advice on CSV injection has it.
std::string csv_name_field(std::string_view utf8);

// The fields, as they are, parted by commas, then CR LF, added to the end of csv.
void append_csv_row(std::string& csv, const std::vector<std::string>& fields);

}  // namespace travo
