// Numbers as the user sees them: seven significant digits, fixed or with an exponent.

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

std::string fixed_body(const std::string& digits, int exponent) {
  const int n = static_cast<int>(digits.size());
  if (exponent >= 0) return digits + std::string(static_cast<std::size_t>(exponent), '0');
  const int before_point = exponent + n;
  if (before_point > 0) {
    const auto split = static_cast<std::size_t>(before_point);
    return digits.substr(0, split) + "." + digits.substr(split);
  }
  // Below one there is no "0" before the point: .5, .0001.
  return "." + std::string(static_cast<std::size_t>(-before_point), '0') + digits;
}

std::string exponent_body(const std::string& digits, int exponent) {
  std::string body(1, digits.front());
  if (digits.size() > 1) body += "." + digits.substr(1);
  const int shown = exponent + static_cast<int>(digits.size()) - 1;
  body += shown < 0 ? "E-" : "E+";
  body += exponent_digits(shown);
  return body;
}

}  // namespace

std::string number_text(single x) {
  if (!std::isfinite(x)) return non_finite_text(x);
  DecimalRendering rendering = decimal_rendering(x);
  round_half_up(rendering, 7);
  const int n = static_cast<int>(rendering.digits.size());
  const int e = rendering.exponent;
  const bool fixed = std::abs(e) <= 7 && e + n <= 7;
  return (rendering.negative ? "-" : " ") +
         (fixed ? fixed_body(rendering.digits, e) : exponent_body(rendering.digits, e));
}

std::string printed_form(single x) { return number_text(x) + " "; }

std::string field_form(single x) {
  std::string text = number_text(x);
  if (text.front() == ' ') text.erase(0, 1);
  return text;
}

}  // namespace travo
