#pragma once
// The decimal digits of a binary value, from which every number text of the system is cut.

#include <cstddef>
#include <string>

namespace travo {

// |x| is digits × 10^exponent to sixteen significant digits. digits has 1 to 16 characters and
// does not end in "0", except that zero (of either sign) is the single digit "0" with exponent 0.
// The sign is held apart; zero is never negative.
struct DecimalRendering {
  bool negative = false;
  std::string digits = "0";
  int exponent = 0;
};

// The first sixteen significant digits of the exact value of x, correctly rounded. x must be
// finite.
DecimalRendering decimal_rendering(double x);

// Keeps at most `count` (at least 1) significant digits, rounding half up on the first digit
// dropped and carrying leftwards (a carry out of the first digit gives the digit 1 one place
// higher), then drops trailing zeros again.
void round_half_up(DecimalRendering& rendering, std::size_t count);

// The magnitude of a written exponent: two digits, three from 100 up.
std::string exponent_digits(int magnitude);

}  // namespace travo
