// Numbers as the user sees them: seven significant digits, fixed or with an exponent.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "numbers/decimal_rendering.hpp"
#include "numbers/numbers.hpp"

namespace travo {

namespace {

// A stored single is always finite (storing refuses the rest); should anything else arrive,
// it is shown as a word rather than as digits that would mean a number.
std::string non_finite_text(single x) {
  if (std::isnan(x)) return " NAN";
  return x < 0 ? "-INF" : " INF";
}

// At most seven significant digits of a number, as number_text shows them, held without a text
// built on the way: a check of ten thousand years writes a few million of them.
struct SevenDigits {
  std::array<char, 8> digits{};  // room for the carry out of seven nines
  int count = 0;
  int exponent = 0;  // |x| is digits × 10^exponent
};

void drop_trailing_zeros(SevenDigits& d) {
  while (d.count > 1 && d.digits[static_cast<std::size_t>(d.count - 1)] == '0') {
    --d.count;
    ++d.exponent;
  }
}

// The first sixteen significant digits of |x|, correctly rounded, then rounded half up to
// seven: the same digits as decimal_rendering and round_half_up give.
SevenDigits seven_digits(double magnitude) {
  SevenDigits d;
  if (magnitude == 0.0) {
    d.digits[0] = '0';
    d.count = 1;
    return d;
  }
  // d.ddddddddddddddde+XX (or e-XX, or three exponent digits).
  std::array<char, 40> buffer{};
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                     std::chars_format::scientific, 15);
  int magnitude_of_exponent = 0;
  std::from_chars(buffer.data() + 19, written.ptr, magnitude_of_exponent);
  const int sixteen_exponent =
      (buffer[18] == '-' ? -magnitude_of_exponent : magnitude_of_exponent) - 15;
  // Digits 1 to 7 are buffer[0] and buffer[2..8), the eighth is buffer[8].
  d.digits[0] = buffer[0];
  std::copy(buffer.begin() + 2, buffer.begin() + 8, d.digits.begin() + 1);
  d.count = 7;
  d.exponent = sixteen_exponent + 9;
  if (buffer[8] >= '5') {
    int place = 7;
    while (place > 0 && d.digits[static_cast<std::size_t>(place - 1)] == '9') {
      d.digits[static_cast<std::size_t>(--place)] = '0';
    }
    if (place > 0) {
      ++d.digits[static_cast<std::size_t>(place - 1)];
    } else {
      // 9999999 and up is 10000000: a 1 and the zeros, dropped below.
      d.digits[0] = '1';
      d.digits[7] = '0';
      d.count = 8;
    }
  }
  drop_trailing_zeros(d);
  return d;
}

// Appends `count` copies of c.
char* fill(char* at, int count, char c) { return std::fill_n(at, std::max(count, 0), c); }

char* fixed_body(char* at, const SevenDigits& d) {
  const char* const digits = d.digits.data();
  if (d.exponent >= 0) return fill(std::copy_n(digits, d.count, at), d.exponent, '0');
  const int before_point = d.exponent + d.count;
  if (before_point > 0) {
    at = std::copy_n(digits, before_point, at);
    *at++ = '.';
    return std::copy_n(digits + before_point, d.count - before_point, at);
  }
  // Below one there is no "0" before the point: .5, .0001.
  *at++ = '.';
  return std::copy_n(digits, d.count, fill(at, -before_point, '0'));
}

char* exponent_body(char* at, const SevenDigits& d) {
  *at++ = d.digits[0];
  if (d.count > 1) {
    *at++ = '.';
    at = std::copy_n(d.digits.data() + 1, d.count - 1, at);
  }
  const int shown = d.exponent + d.count - 1;
  *at++ = 'E';
  *at++ = shown < 0 ? '-' : '+';
  const std::string digits = exponent_digits(shown);
  return std::copy(digits.begin(), digits.end(), at);
}

}  // namespace

std::string number_text(single x) {
  if (!std::isfinite(x)) return non_finite_text(x);
  const SevenDigits d = seven_digits(std::fabs(static_cast<double>(x)));
  const bool fixed = std::abs(d.exponent) <= 7 && d.exponent + d.count <= 7;
  // A sign, seven digits, a point and up to seven zeros, or an exponent of three digits.
  std::array<char, 24> text{};
  text[0] = x < 0 ? '-' : ' ';
  char* const end = fixed ? fixed_body(text.data() + 1, d) : exponent_body(text.data() + 1, d);
  return {text.data(), end};
}

std::string printed_form(single x) { return number_text(x) + " "; }

std::string field_form(single x) {
  std::string text = number_text(x);
  if (text.front() == ' ') text.erase(0, 1);
  return text;
}

}  // namespace travo
