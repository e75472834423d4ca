#pragma once
// Numbers as the system keeps them: every stored number is a single, expressions are worked at
// a 64-bit significand, and the user sees numbers only as text.

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace travo {

using single = float;
using extended = long double;
static_assert(std::numeric_limits<extended>::digits == 64,
              "intermediate results need a 64-bit significand (x86-64 long double)");
static_assert(std::numeric_limits<single>::digits == 24, "single must be IEEE binary32");

// The sign character (a blank or "-") and the body in seven significant digits: " 12", "-.5".
std::string number_text(single x);
// number_text and one trailing blank: what put_number writes.
std::string printed_form(single x);
// number_text without its leading blank: how a year file stores a number field.
std::string field_form(single x);
// An amount as the portfolio report shows it: ten characters, seven places before the point
// (a minus sign takes one of them) and two after it, rounded half up on the decimal digits. A
// number too wide for that is marked with a "%" in front; one far too wide is scaled down to
// eight digits and a power of ten ("% 123456.79E+06").
std::string report_amount(single x);

// The leading number of a text, as a double; 0 when there is none. Raises overflow beyond the
// double range and type_mismatch for a "%" or "&" number out of its range.
double text_value(std::string_view text);

// A typed number answer: nullopt when refused ("Redo from start"); raises the failure of the
// conversion (overflow for a number too large for a single) for the caller to show.
std::optional<single> read_number_answer(std::string_view line);

// Storing into a single: rounded to nearest, ties to even; overflow when too large or not
// a number, 0 when too small.
single store_single(extended x);
// A count, slot number or put_spaces argument: nearest whole number, halves to even; overflow
// outside -32768 to 32767.
int whole_number(extended x);
// a / b at the intermediate precision: division_by_zero for division by zero,
// overflow for 0 / 0.
extended divide(extended a, extended b);
// The greatest whole number not above x, at the intermediate precision.
extended floor_of(extended x);

}  // namespace travo
