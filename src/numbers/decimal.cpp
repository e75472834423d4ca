#include "numbers/decimal.hpp"

#include <algorithm>

#include "base/failure.hpp"
#include "numbers/numbers.hpp"

namespace travo {

namespace {

using Units = Decimal::Units;

constexpr int max_scale = 60;
constexpr int max_power = 38;

[[noreturn]] void overflow() { throw Failure{FailureCode::overflow}; }

Units power_of_ten(int exponent) {
  if (exponent < 0 || exponent > max_power) overflow();
  Units power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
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

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank_or_line_feed(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool is_filler(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Walks the text as the program's number reading does: once the number has begun, the fillers
// before each further character are passed over.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {
    while (end_ < text_.size() && is_blank_or_line_feed(text_[end_])) ++end_;
  }
  char next() const {
    const std::size_t place = next_place();
    return place < text_.size() ? text_[place] : '\0';
  }
  void take() {
    end_ = next_place() + 1;
    begun_ = true;
  }
  char directly_next() const { return end_ < text_.size() ? text_[end_] : '\0'; }
  void take_directly() { ++end_; }
  bool only_blanks_left() const {
    for (std::size_t place = end_; place < text_.size(); ++place) {
      if (!is_blank_or_line_feed(text_[place])) return false;
    }
    return true;
  }

 private:
  std::size_t next_place() const {
    std::size_t place = end_;
    if (begun_) {
      while (place < text_.size() && is_filler(text_[place])) ++place;
    }
    return place;
  }

  std::string_view text_;
  std::size_t end_ = 0;
  bool begun_ = false;
};

struct Scanned {
  Decimal value;
  bool any_digit = false;
  bool whole_text = false;
};

long long exponent_of(Scanner& scanner) {
  const char mark = scanner.next();
  if (mark != 'E' && mark != 'e' && mark != 'D' && mark != 'd') return 0;
  scanner.take();
  const char sign = scanner.next();
  const bool negative = sign == '-';
  if (sign == '+' || sign == '-') scanner.take();
  long long exponent = 0;
  while (is_digit(scanner.next())) {
    if (exponent < 1'000'000) exponent = exponent * 10 + (scanner.next() - '0');
    scanner.take();
  }
  return negative ? -exponent : exponent;
}

// The digits, the point and the exponent, as units and a scale.
Decimal digits_of(Scanner& scanner, bool& any_digit) {
  Units units = 0;
  long long scale = 0;
  bool point = false;
  for (char c = scanner.next(); is_digit(c) || (c == '.' && !point); c = scanner.next()) {
    scanner.take();
    if (c == '.') {
      point = true;
      continue;
    }
    any_digit = true;
    units = plus(times(units, 10), c - '0');
    if (point) ++scale;
  }
  scale -= exponent_of(scanner);
  if (units == 0) return {};
  for (; scale > 0 && units % 10 == 0; --scale) units /= 10;
  if (scale < 0) {
    if (scale < -max_power) overflow();
    return {times(units, power_of_ten(static_cast<int>(-scale))), 0};
  }
  if (scale > max_scale) overflow();
  return {units, static_cast<int>(scale)};
}

Scanned scan(std::string_view text) {
  Scanner scanner(text);
  Scanned scanned;
  const char sign = scanner.next();
  const bool negative = sign == '-';
  if (sign == '+' || sign == '-') scanner.take();
  if (scanner.next() == '&') {
    // A whole number of sixteen bits: the program's own reading is exact for it.
    const double value = text_value(text);
    scanned.value = Decimal::whole(static_cast<long long>(value));
    scanned.any_digit = true;
    return scanned;
  }
  scanned.value = digits_of(scanner, scanned.any_digit);
  if (negative) scanned.value = -scanned.value;
  const char type = scanner.directly_next();
  if (scanned.any_digit && (type == '#' || type == '!' || type == '%' || type == '&')) {
    scanner.take_directly();
  }
  scanned.whole_text = scanned.any_digit && scanner.only_blanks_left();
  return scanned;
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

Decimal leading_decimal(std::string_view text) { return scan(text).value; }

std::optional<Decimal> whole_decimal(std::string_view text) {
  const Scanned scanned = scan(text);
  if (!scanned.whole_text) return std::nullopt;
  return scanned.value;
}

}  // namespace travo
