/*
 * Splits a finite double into sign, digits and power of ten by printing it in scientific form and
 * cutting the text at fixed places. The digits count as a whole number, so shortening them must
 * raise the exponent. Later rounding sees only these decimal digits, not the binary value.
 */
#include "numbers/decimal_rendering.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace travo {

namespace {

void drop_trailing_zeros(DecimalRendering& rendering) {
  while (rendering.digits.size() > 1 && rendering.digits.back() == '0') {
    rendering.digits.pop_back();
    ++rendering.exponent;
  }
}

}  // namespace

DecimalRendering decimal_rendering(double x) {
  if (x == 0.0) return DecimalRendering{};
  // Fifteen digits after the point of the scientific form are sixteen significant digits;
  // to_chars rounds the exact binary value correctly.
  char buffer[40];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x),
                                     std::chars_format::scientific, 15);
  // The text is d.ddddddddddddddde+XX (or e-XX, or three exponent digits).
  DecimalRendering rendering;
  rendering.negative = x < 0.0;
  rendering.digits.assign(1, buffer[0]);
  rendering.digits.append(buffer + 2, buffer + 17);
  const char* const exponent_sign = buffer + 18;
  int magnitude = 0;
  // from_chars accepts no plus sign, so parsing starts behind the sign.
  std::from_chars(exponent_sign + 1, written.ptr, magnitude);
  // Moves the point behind the sixteenth digit: 1500 prints as 1.500000000000000e+03, giving 3 -
  // 15 = -12, and dropping fourteen zeros leaves 15 with exponent 2.
  rendering.exponent = (*exponent_sign == '-' ? -magnitude : magnitude) - 15;
  drop_trailing_zeros(rendering);
  return rendering;
}

void round_half_up(DecimalRendering& rendering, std::size_t count) {
  std::string& digits = rendering.digits;
  if (digits.size() > count) {
    const bool up = digits[count] >= '5';
    rendering.exponent += static_cast<int>(digits.size() - count);
    digits.resize(count);
    if (up) {
      std::size_t place = count;
      while (place > 0 && digits[place - 1] == '9') digits[--place] = '0';
      if (place > 0) {
        ++digits[place - 1];
      } else {
        // Only nines were kept: 996 with exponent -2 cut to two digits becomes 100 with exponent
        // -1, which the trim below shortens to 1 with exponent 1.
        digits.insert(digits.begin(), '1');
      }
    }
  }
  drop_trailing_zeros(rendering);
}

std::string exponent_digits(int magnitude) {
  std::string text = std::to_string(std::abs(magnitude));
  if (text.size() < 2) text.insert(text.begin(), '0');
  return text;
}

}  // namespace travo
