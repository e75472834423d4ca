#pragma once
// An argument or a host path echoed in a message on standard error.

#include <string>
#include <string_view>

namespace travo {

// The text on one line of a message: each control character (below a blank, and DEL) becomes
// '?', so that no argument breaks the line or sends the terminal a sequence; every other byte,
// those of UTF-8 included, stays as it is.
std::string printable(std::string_view argument);

}  // namespace travo
