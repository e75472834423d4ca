/*
 * Checks the decimal digits taken from a number and the text forms built from them. The first
 * tests compare fixed tables of values and expected strings. The last one rebuilds the text
 * independently, from decimal_rendering through round_half_up and exponent_digits, and compares it
 * with number_text over a wide sweep of singles, so a change to either path shows up as a
 * difference.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "numbers/decimal_rendering.hpp"
#include "numbers/numbers.hpp"

namespace travo {
namespace {

// The value is digits times ten to the exponent, which belongs to the last digit, not the first:
// -3.25 is 325 with exponent -2. Zero is "0" with exponent 0 and, even for -0.0, not negative.
struct RenderingCase {
  double value;
  bool negative;
  const char* digits;
  int exponent;
};

// The float rows are widened to double unchanged, so they show the single's own error: 0.1f gives
// 1000000014901161, while the double 0.1 rounds to a 1 and fifteen zeros, which are dropped.
TEST(DecimalRendering, GivesSixteenDigitsOfTheExactValueWithoutTrailingZeros) {
  const RenderingCase cases[] = {
      {0.0, false, "0", 0},
      {-0.0, false, "0", 0},
      {0.5, false, "5", -1},
      {-3.25, true, "325", -2},
      {0.1f, false, "1000000014901161", -16},
      {2.675f, false, "2674999952316284", -15},
      {1000000.0, false, "1", 6},
      {123456790528.0, false, "123456790528", 0},
      {std::numeric_limits<float>::max(), false, "3402823466385289", 23},
      {std::numeric_limits<float>::denorm_min(), false, "1401298464324817", -60},
      {0.1, false, "1", -1},
  };
  for (const RenderingCase& c : cases) {
    SCOPED_TRACE(c.value);
    const DecimalRendering rendering = decimal_rendering(c.value);
    EXPECT_EQ(rendering.negative, c.negative);
    EXPECT_EQ(rendering.digits, c.digits);
    EXPECT_EQ(rendering.exponent, c.exponent);
  }
}

// number starts with a minus or a blank in its place, printed adds a blank at the end, and field
// is number without the leading blank.
struct NumberTextCase {
  single value;
  const char* number;
  const char* printed;
  const char* field;
};

// Digits past the seventh round half up, not to even: 1234568.5 gives 1234569.
TEST(NumberText, WritesSevenDigitsFixedOrWithAnExponent) {
  const NumberTextCase cases[] = {
      {0.0f, " 0", " 0 ", "0"},
      {12.0f, " 12", " 12 ", "12"},
      {100.0f, " 100", " 100 ", "100"},
      {-3.25f, "-3.25", "-3.25 ", "-3.25"},
      {0.5f, " .5", " .5 ", ".5"},
      {-0.5f, "-.5", "-.5 ", "-.5"},
      {0.1f, " .1", " .1 ", ".1"},
      {0.0001f, " .0001", " .0001 ", ".0001"},
      {0.00001f, " .00001", " .00001 ", ".00001"},
      {0.0000001f, " .0000001", " .0000001 ", ".0000001"},
      {0.00000015f, " 1.5E-07", " 1.5E-07 ", "1.5E-07"},
      {0.00000001f, " 1E-08", " 1E-08 ", "1E-08"},
      {1.0f / 3.0f, " .3333333", " .3333333 ", ".3333333"},
      {2.0f / 3.0f, " .6666667", " .6666667 ", ".6666667"},
      {0.1234567f, " .1234567", " .1234567 ", ".1234567"},
      {0.01234567f, " 1.234567E-02", " 1.234567E-02 ", "1.234567E-02"},
      {0.699f, " .699", " .699 ", ".699"},
      {1.299f, " 1.299", " 1.299 ", "1.299"},
      {2.675f, " 2.675", " 2.675 ", "2.675"},
      {123.456f, " 123.456", " 123.456 ", "123.456"},
      {1234.56f, " 1234.56", " 1234.56 ", "1234.56"},
      {1000000.0f, " 1000000", " 1000000 ", "1000000"},
      {1234567.0f, " 1234567", " 1234567 ", "1234567"},
      {1234567.75f, " 1234568", " 1234568 ", "1234568"},
      {1234568.5f, " 1234569", " 1234569 ", "1234569"},
      {10000000.0f, " 1E+07", " 1E+07 ", "1E+07"},
      {12345678.0f, " 1.234568E+07", " 1.234568E+07 ", "1.234568E+07"},
  };
  for (const NumberTextCase& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(number_text(c.value), c.number);
    EXPECT_EQ(printed_form(c.value), c.printed);
    EXPECT_EQ(field_form(c.value), c.field);
  }
}

struct TextCase {
  single value;
  const char* text;
};

// The nines carry only when the dropped digit is large enough: 0.99999994 drops a 4 and stays
// .9999999.
TEST(NumberText, CarriesSignsAndExtremes) {
  const TextCase cases[] = {
      // Minus zero has the blank.
      {-0.0f, " 0"},
      {-12345678.0f, "-1.234568E+07"},
      {-0.00000015f, "-1.5E-07"},
      // Seven nines and a dropped digit of 5 or more carry out to a single 1.
      {9.99999968e-23f, " 1E-22"},
      {9.99999951e-17f, " 1E-16"},
      {0.99999994f, " .9999999"},
      {9999999.0f, " 9999999"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {-std::numeric_limits<float>::max(), "-3.402823E+38"},
      {std::numeric_limits<float>::min(), " 1.175494E-38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      {0.0000012f, " .0000012"},
      {0.00000012f, " 1.2E-07"},
      {0.000001f, " .000001"},
      {1e38f, " 1E+38"},
      {std::numeric_limits<float>::infinity(), " INF"},
      {-std::numeric_limits<float>::infinity(), "-INF"},
      {std::numeric_limits<float>::quiet_NaN(), " NAN"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(number_text(c.value), c.text);
  }
}

TEST(FieldForm, KeepsTheMinusAndDropsOnlyTheBlank) {
  EXPECT_EQ(field_form(-0.0f), "0");
  EXPECT_EQ(field_form(-1e-20f), "-1E-20");
  EXPECT_EQ(printed_form(-1e-20f), "-1E-20 ");
}

// number_text as the rounding of decimal_rendering's sixteen digits to seven, half up, put
// together as the shown forms are: the rule number_text must keep however it gets its digits.
std::string seven_digits_of_rendering(single x) {
  DecimalRendering r = decimal_rendering(x);
  // This changes r in place, so n and e must be read after it: a carry leaves fewer digits and a
  // larger exponent.
  round_half_up(r, 7);
  const int n = static_cast<int>(r.digits.size());
  const int e = r.exponent;
  std::string body;
  // e + n is the number of digits before the point. The fixed form needs at most seven of them and
  // a last digit no further than seven places from the point: 0.1234567 has e = -7 and stays
  // fixed, 0.01234567 has e = -8 and takes an exponent, and so does 10000000, with e + n = 8.
  if (std::abs(e) <= 7 && e + n <= 7) {
    if (e >= 0) {
      body = r.digits + std::string(static_cast<std::size_t>(e), '0');
    } else if (e + n > 0) {
      // 1234.56 has the digits 123456 and e = -2, so e + n = 4 puts the point after 1234.
      body = r.digits.substr(0, static_cast<std::size_t>(e + n)) + "." +
             r.digits.substr(static_cast<std::size_t>(e + n));
    } else {
      // e + n is zero or negative here, so the cast cannot wrap. For 0.0001, e + n = -3 gives
      // three zeros before the 1; for 0.5 it is 0 and gives none.
      body = "." + std::string(static_cast<std::size_t>(-(e + n)), '0') + r.digits;
    }
  } else {
    // The power belongs to the first digit, hence e + n - 1: 1.5E-07 comes from 15 with e = -8.
    // The sign is written here, so exponent_digits must give only the digits, 07 for -7.
    body = r.digits.substr(0, 1) + (n > 1 ? "." + r.digits.substr(1) : "") +
           (e + n - 1 < 0 ? "E-" : "E+") + exponent_digits(e + n - 1);
  }
  return (r.negative ? "-" : " ") + body;
}

// Every binary exponent of a single, both signs, and in each a spread of significands with the
// ones that round to seven nines and carry, or stand just beside a half.
TEST(NumberText, IsSevenDigitsOfTheDecimalRenderingForSinglesOfEveryExponent) {
  int compared = 0;
  // 0x7F800000 is the bit pattern of infinity, so the sweep covers zero, subnormals and normal
  // singles but no INF or NAN. The odd step makes the low bits vary, with about 1678 values for
  // each exponent.
  for (std::uint32_t bits = 0; bits < 0x7F800000U; bits += 4999) {
    for (const std::uint32_t sign : {0U, 0x80000000U}) {
      const single x = std::bit_cast<single>(bits | sign);
      // ASSERT ends the test at the first difference instead of reporting one for each of the many
      // values that may follow.
      ASSERT_EQ(number_text(x), seven_digits_of_rendering(x)) << bits;
      ++compared;
    }
  }
  const single beside_carries_and_halves[] = {9999999.5f,  9999999.0f,    0.99999997f, 999999.94f,
                                              1234567.5f,  1234568.5f,    12345675.0f, 0.12345675f,
                                              99999995.0f, 9.9999995e-8f, 8.5e-8f,     1.5e-7f};
  for (const single x : beside_carries_and_halves) {
    // All the listed values are positive and below 1e30, so the two nextafter calls give the
    // neighbours on either side. At 1234567.5 the lower one, 1234567.375, must round down while
    // the value itself rounds up.
    for (const single y : {x, std::nextafter(x, 0.0f), std::nextafter(x, 1e30f), -x}) {
      EXPECT_EQ(number_text(y), seven_digits_of_rendering(y)) << y;
    }
  }
  // The sweep makes 855,810 comparisons; this fails if a changed step or bound thins it out too
  // far.
  EXPECT_GT(compared, 800'000);
}

}  // namespace
}  // namespace travo
