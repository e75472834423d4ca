#pragma once
// Amounts held exactly as their decimal texts give them: a whole number of units of 10^-scale,
// so that a sum of pennies is a sum of pennies and a figure rounded to its third decimal is
// rounded on its decimal digits, never on a binary fraction. Whatever would not fit (beyond
// some 38 significant digits) raises overflow rather than lose a digit.

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace travo {

class Decimal {
 public:
  __extension__ using Units = __int128;

  Decimal() = default;
  // units x 10^-scale; a scale of 0 to 60.
  Decimal(Units units, int scale);
  static Decimal whole(long long number) { return {number, 0}; }

  Units units() const { return units_; }
  int scale() const { return scale_; }
  bool negative() const { return units_ < 0; }
  bool positive() const { return units_ > 0; }
  bool zero() const { return units_ == 0; }

  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  Decimal operator-() const;
  Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
  friend bool operator==(const Decimal& a, const Decimal& b);
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

  // To that many decimals, the nearest, a half going up (towards the greater number).
  Decimal rounded_half_up(int places) const;
  // To that many decimals, cut down to the greatest not above it.
  Decimal floored(int places) const;
  // Digits, a point and exactly that many decimals, a leading "-" where negative: "-49.25".
  // Rounded half up first when the figure has more decimals.
  std::string text(int places) const;

 private:
  Units units_ = 0;
  int scale_ = 0;
};

// a / b rounded to that many decimals, the nearest, a half going up. b must not be zero.
Decimal quotient_rounded_half_up(const Decimal& a, const Decimal& b, int places);
// a / b cut down to that many decimals. b must not be zero.
Decimal quotient_floored(const Decimal& a, const Decimal& b, int places);

// The leading number of a text as the program reads a number field (blanks before it, a sign,
// blanks between its digits, a point, an exponent after E or D, a type character after it), in
// decimal: 0 when the text begins with no number. "&H" numbers, which are whole, are read as
// the program reads them. Raises overflow for a figure beyond the decimal's digits.
Decimal leading_decimal(std::string_view text);

// A text that is one number and nothing more, blanks around it allowed: " 1828.49", "-.5",
// "1.5E+07", "2500". nullopt for anything else, an empty text included.
std::optional<Decimal> whole_decimal(std::string_view text);

}  // namespace travo
