#pragma once

#include <string>
#include <string_view>

namespace travo {

// Only "a" to "z" change; every other byte, code page 437 letters included, stays as it is.
std::string upper_case(std::string_view text);

// The text without the blanks before and after it, as a typed field is read.
std::string_view outer_blanks_trimmed(std::string_view text);

}  // namespace travo
