#pragma once
// Every terminfo capability the program uses is read here, from the description set up last
// (setupterm): a string the description lacks or cancels is empty, a
// number -1, a flag false, whatever the library answers for each. The sequences are written
// to the terminal as they are, never through tputs, so their padding is taken out here too.

#include <array>
#include <string>

namespace travo {

// The string capability of a name such as "cup" or "kcub1", empty when the description lacks
// it.
std::string string_capability(const std::string& name);
// The number capability of a name such as "colors", -1 when the description lacks it.
int number_capability(const std::string& name);
// The flag of a name such as "am", false when the description lacks it.
bool flag_capability(const std::string& name);

// A capability without its padding ("$<5>"), which is for tputs.
std::string without_padding(const std::string& sequence);

// A capability with its parameters filled in (cup's row and column, csr's top and bottom,
// setaf's colour) exactly as terminfo's tiparm fills them, without padding; empty where the
// capability is.
std::string parameterised(const std::string& capability, int first, int second = 0);
// A capability whose one parameter is a text (%s, as Cs takes a colour's name), filled in by
// tiparm, without padding; empty where the capability is.
std::string parameterised_with_text(const std::string& capability, const std::string& text);
// The same for sgr, which takes nine.
std::string parameterised(const std::string& capability, const std::array<int, 9>& parameters);

}  // namespace travo
