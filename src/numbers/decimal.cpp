#include "numbers/decimal.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "base/failure.hpp"
#include "numbers/number_walk.hpp"

namespace travo {

namespace {

using Units = Decimal::Units;

constexpr int max_scale = 60;
constexpr int max_power = 38;

[[noreturn]] void overflow() { throw Failure{FailureCode::overflow}; }

// 10^0 to 10^38, worked out once when the program is built.
constexpr std::array<Units, max_power + 1> powers_of_ten = [] {
  std::array<Units, max_power + 1> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

Units power_of_ten(int exponent) {
  if (exponent < 0 || exponent > max_power) overflow();
  return powers_of_ten[static_cast<std::size_t>(exponent)];
}

Units times(Units a, Units b) {
  Units product = 0;
  if (__builtin_mul_overflow(a, b, &product)) overflow();
  return product;
}

Units plus(Units a, Units b) {
  Units sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) overflow();
  return sum;
}

// The units of a at the greater scale.
Units units_at(const Decimal& a, int scale) {
  return times(a.units(), power_of_ten(scale - a.scale()));
}

// Floor division and what is left, the remainder never negative (d is positive).
struct Division {
  Units quotient;
  Units remainder;
};

Division divided(Units n, Units d) {
  Units q = n / d;
  Units r = n % d;
  if (r < 0) {
    q -= 1;
    r += d;
  }
  return {q, r};
}

Units half_up(Units n, Units d) {
  const Division division = divided(n, d);
  // r >= d - r, written so that twice the remainder cannot overflow.
  return division.remainder >= d - division.remainder ? division.quotient + 1 : division.quotient;
}

struct Fraction {
  Units numerator;
  Units denominator;
};

// The numerator and the positive denominator of a / b at that many decimals.
Fraction fraction_of(const Decimal& a, const Decimal& b, int places) {
  if (b.zero()) throw Failure{FailureCode::division_by_zero};
  Units n = times(a.units(), power_of_ten(b.scale() + places));
  Units d = times(b.units(), power_of_ten(a.scale()));
  if (d < 0) {
    n = -n;
    d = -d;
  }
  return {n, d};
}

// The mantissa's digits, every one, as one whole number. Most figures have fewer than the
// eighteen digits that 64 bits hold unchecked; past them each digit is checked against the
// decimal's bound (the units only grow, so a figure overflows exactly when the whole of it
// would).
Units units_of(const NumberWalk& walk) {
  constexpr int unchecked_digits = 18;
  std::uint64_t first = 0;
  int count = 0;
  Units units = 0;
  walk.for_each_digit([&](char digit) {
    if (count == unchecked_digits) {
      units = plus(times(units, 10), digit - '0');
      return;
    }
    first = first * 10 + static_cast<std::uint64_t>(digit - '0');
    if (++count == unchecked_digits) units = first;
  });
  return count < unchecked_digits ? static_cast<Units>(first) : units;
}

// Zeros at the end of the decimals say nothing: 7.50 is 7.5. The units are positive.
void drop_trailing_zeros(Units& units, long long& scale) {
  if (units <= std::numeric_limits<std::uint64_t>::max()) {
    auto small = static_cast<std::uint64_t>(units);
    for (; scale > 0 && small % 10 == 0; --scale) small /= 10;
    units = small;
    return;
  }
  for (; scale > 0 && units % 10 == 0; --scale) units /= 10;
}

// The mantissa's digits and the exponent, as units and a scale.
Decimal mantissa_decimal(const NumberWalk& walk) {
  Units units = units_of(walk);
  long long scale = static_cast<long long>(walk.digits_after_point) - walk.exponent;
  if (units == 0) return {};
  drop_trailing_zeros(units, scale);
  if (scale < 0) {
    if (scale < -max_power) overflow();
    return {times(units, power_of_ten(static_cast<int>(-scale))), 0};
  }
  if (scale > max_scale) overflow();
  return {units, static_cast<int>(scale)};
}

Decimal walked_decimal(const NumberWalk& walk) {
  // A whole number of sixteen bits: the program's own reading is exact for it, and its
  // failures are the reading's.
  if (walk.ampersand_form()) return Decimal::whole(static_cast<long long>(walked_value(walk)));
  // A type character only names the precision here: the figure is kept whatever it says.
  const Decimal value = mantissa_decimal(walk);
  return walk.negative ? -value : value;
}

}  // namespace

Decimal::Decimal(Units units, int scale) : units_(units), scale_(scale) {
  if (scale < 0 || scale > max_scale) overflow();
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  const int scale = std::max(a.scale_, b.scale_);
  return {plus(units_at(a, scale), units_at(b, scale)), scale};
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + -b; }

Decimal operator*(const Decimal& a, const Decimal& b) {
  Units units = times(a.units_, b.units_);
  int scale = a.scale_ + b.scale_;
  for (; scale > max_scale && units % 10 == 0; --scale) units /= 10;
  return {units, scale};
}

Decimal Decimal::operator-() const { return {-units_, scale_}; }

bool operator==(const Decimal& a, const Decimal& b) { return std::is_eq(a <=> b); }

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  const int scale = std::max(a.scale_, b.scale_);
  return units_at(a, scale) <=> units_at(b, scale);
}

Decimal Decimal::rounded_half_up(int places) const {
  if (scale_ <= places) return *this;
  return {half_up(units_, power_of_ten(scale_ - places)), places};
}

Decimal Decimal::floored(int places) const {
  if (scale_ <= places) return *this;
  return {divided(units_, power_of_ten(scale_ - places)).quotient, places};
}

std::string Decimal::text(int places) const {
  // The digits at the figure's own scale, then the zeros that make up the places asked: a
  // figure as large as a decimal holds is written without being scaled beyond what it holds.
  const Decimal rounded = rounded_half_up(places);
  const bool minus = rounded.units_ < 0;
  __extension__ using Magnitude = unsigned __int128;
  Magnitude magnitude = minus ? Magnitude{0} - static_cast<Magnitude>(rounded.units_)
                              : static_cast<Magnitude>(rounded.units_);
  const int scale = rounded.scale_;
  std::string reversed;
  for (; magnitude > 0 || static_cast<int>(reversed.size()) <= scale; magnitude /= 10) {
    reversed.push_back(static_cast<char>('0' + static_cast<int>(magnitude % 10)));
  }
  std::string digits(reversed.rbegin(), reversed.rend());
  const std::size_t point = digits.size() - static_cast<std::size_t>(scale);
  std::string body = digits.substr(0, point);
  if (places > 0) {
    body += "." + digits.substr(point) + std::string(static_cast<std::size_t>(places - scale), '0');
  }
  return minus ? "-" + body : body;
}

Decimal quotient_rounded_half_up(const Decimal& a, const Decimal& b, int places) {
  const Fraction fraction = fraction_of(a, b, places);
  return {half_up(fraction.numerator, fraction.denominator), places};
}

Decimal quotient_floored(const Decimal& a, const Decimal& b, int places) {
  const Fraction fraction = fraction_of(a, b, places);
  return {divided(fraction.numerator, fraction.denominator).quotient, places};
}

Decimal leading_decimal(std::string_view text) { return walked_decimal(walk_number(text)); }

std::optional<Decimal> whole_decimal(std::string_view text) {
  const NumberWalk walk = walk_number(text);
  const Decimal value = walked_decimal(walk);
  // An amount is a decimal number: an &H/&O number is not taken for one.
  if (walk.ampersand_form() || !walk.any_digit || !only_blanks_after(text, walk.end)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace travo
