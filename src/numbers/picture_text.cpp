// The report picture "#######.##": seven places before the point (the sign takes one of them)
// and two after it, with "%" in front of a number too wide for it.

#include <cmath>
#include <string>

#include "base/failure.hpp"
#include "numbers/decimal_rendering.hpp"
#include "numbers/numbers.hpp"

namespace travo {

namespace {

constexpr std::string_view report_picture = "#######.##";
constexpr std::size_t places_before_point = 7;
constexpr std::size_t widest_overflow = 11;

int places_before_point_of(const DecimalRendering& rendering) {
  return rendering.exponent + static_cast<int>(rendering.digits.size());
}

// Rounded half up to two decimals, on the decimal digits rather than on the binary value.
DecimalRendering rounded_to_cents(const DecimalRendering& exact) {
  const int kept = places_before_point_of(exact) + 2;
  DecimalRendering rounded = exact;
  if (kept > 0) {
    round_half_up(rounded, static_cast<std::size_t>(kept));
  } else if (kept == 0 && exact.digits.front() >= '5') {
    rounded.digits = "1";
    rounded.exponent = -2;
  } else {
    rounded.digits = "0";
    rounded.exponent = 0;
  }
  return rounded;
}

std::string integer_part(const DecimalRendering& rendering) {
  const int k = places_before_point_of(rendering);
  if (k <= 0) return "0";
  std::string part = rendering.digits.substr(0, static_cast<std::size_t>(k));
  part.resize(static_cast<std::size_t>(k), '0');
  return part;
}

std::string fraction_part(const DecimalRendering& rendering) {
  const int k = places_before_point_of(rendering);
  const int size = static_cast<int>(rendering.digits.size());
  std::string part;
  for (int place = k; place < k + 2; ++place) {
    part += place >= 0 && place < size ? rendering.digits[static_cast<std::size_t>(place)] : '0';
  }
  return part;
}

// Far too wide: eight digits as 123456.79 and the power of ten that scales them back.
std::string scaled_overflow(DecimalRendering rendering) {
  round_half_up(rendering, 8);
  std::string digits = rendering.digits;
  digits.resize(8, '0');
  const int exponent = places_before_point_of(rendering) - 6;
  return std::string("%") + (rendering.negative ? "-" : " ") + digits.substr(0, 6) + "." +
         digits.substr(6) + (exponent < 0 ? "E-" : "E+") + exponent_digits(exponent);
}

}  // namespace

std::string picture_text(std::string_view picture, single x) {
  if (picture != report_picture) throw Failure{FailureCode::illegal_function_call};
  if (!std::isfinite(x)) return std::string("%") + number_text(x);
  const DecimalRendering exact = decimal_rendering(x);
  const DecimalRendering rounded = rounded_to_cents(exact);
  // The sign stays even when the value rounds to nothing: -0.001 shows as -0.00.
  const std::string lead = (x < 0 ? "-" : "") + integer_part(rounded);
  const std::string body = lead + "." + fraction_part(rounded);
  if (lead.size() <= places_before_point) {
    return std::string(places_before_point - lead.size(), ' ') + body;
  }
  if (lead.size() <= widest_overflow) return "%" + body;
  return scaled_overflow(exact);
}

}  // namespace travo
