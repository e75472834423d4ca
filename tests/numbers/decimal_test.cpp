// Exact decimal amounts: the texts the register holds read without a binary fraction, summed,
// multiplied and rounded on their decimal digits.

#include "numbers/decimal.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/failure.hpp"

namespace travo {
namespace {

TEST(Decimal, ReadsEveryFormTheProgramWritesAndUsersType) {
  struct Case {
    const char* text;
    const char* value;  // at four decimals
  };
  const Case cases[] = {
      {" 2500", "2500.0000"},
      {"2500", "2500.0000"},
      {"-.5", "-0.5000"},
      {" .0001", "0.0001"},
      {" 1828.49", "1828.4900"},
      {"-49.25", "-49.2500"},
      {" 1.5E+07", "15000000.0000"},
      {"-1.234567E-03", "-0.0012"},
      {" 1E-04", "0.0001"},
      {"1D2", "100.0000"},
      {"+7", "7.0000"},
      {"1 000", "1000.0000"},
      {" 12!", "12.0000"},
      {"115.4", "115.4000"},
      {" 0", "0.0000"},
      {"007.50", "7.5000"},
      {"1.5E+30", "1500000000000000000000000000000.0000"},
  };
  for (const Case& c : cases) {
    const std::optional<Decimal> read = whole_decimal(c.text);
    ASSERT_TRUE(read.has_value()) << c.text;
    EXPECT_EQ(read->text(4), c.value) << c.text;
    EXPECT_EQ(leading_decimal(c.text).text(4), c.value) << c.text;
  }
}

TEST(Decimal, TheLeadingNumberOfATextAndATextThatIsNoNumber) {
  struct Case {
    const char* text;
    const char* leading;
    bool whole;
  };
  const Case cases[] = {
      {"", "0.00", false},
      {"  ", "0.00", false},
      {"ABC", "0.00", false},
      {"£2500", "0.00", false},
      {"2500 POUNDS", "2500.00", false},
      {"12.5.89", "12.50", false},
      {"-", "0.00", false},
      {".", "0.00", false},
      {"&H10", "16.00", false},
      {"1.5E", "1.50", true},
      {"  42  ", "42.00", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(leading_decimal(c.text).text(2), c.leading) << c.text;
    EXPECT_EQ(whole_decimal(c.text).has_value(), c.whole) << c.text;
  }
}

TEST(Decimal, SumsAreExactWhereSinglesDrift) {
  // A tenth has no binary fraction: ten of 0.1 make exactly 1, and 1828.49 less 1500 is
  // exactly 328.49.
  Decimal total;
  for (int i = 0; i < 10; ++i) total += *whole_decimal(".1");
  EXPECT_EQ(total, Decimal::whole(1));
  EXPECT_EQ((*whole_decimal("1828.49") - *whole_decimal("1500")).text(2), "328.49");
  EXPECT_EQ((*whole_decimal("1500") * *whole_decimal(".22")).text(2), "330.00");
  EXPECT_LT(*whole_decimal("-0.01"), Decimal());
  EXPECT_GT(*whole_decimal("1.10"), *whole_decimal("1.09"));
  EXPECT_EQ(*whole_decimal("1.10"), *whole_decimal("1.1"));
}

TEST(Decimal, RoundsHalfUpAndFloorsOnTheDecimalDigits) {
  struct Case {
    const char* text;
    int places;
    const char* half_up;
    const char* floored;
  };
  const Case cases[] = {
      {"0.125", 2, "0.13", "0.12"},       {"-0.125", 2, "-0.12", "-0.13"},
      {"0.1205", 3, "0.121", "0.120"},    {"0.12049", 3, "0.120", "0.120"},
      {"-49.25", 2, "-49.25", "-49.25"},  {"671.505", 2, "671.51", "671.50"},
      {"0.0004999", 3, "0.000", "0.000"}, {"9.9995", 3, "10.000", "9.999"},
  };
  for (const Case& c : cases) {
    const Decimal d = *whole_decimal(c.text);
    EXPECT_EQ(d.rounded_half_up(c.places).text(c.places), c.half_up) << c.text;
    EXPECT_EQ(d.floored(c.places).text(c.places), c.floored) << c.text;
  }
}

TEST(Decimal, QuotientsToTheThirdDecimal) {
  struct Case {
    const char* a;
    const char* b;
    const char* half_up;
    const char* floored;
  };
  const Case cases[] = {
      {"20.8", "94.6", "0.220", "0.219"}, {"24.1", "200", "0.121", "0.120"},
      {"24.09", "200", "0.120", "0.120"}, {"-10", "120", "-0.083", "-0.084"},
      {"1", "3", "0.333", "0.333"},       {"2", "3", "0.667", "0.666"},
      {"-1", "2000", "0.000", "-0.001"},  {"5", "-2", "-2.500", "-2.500"},
  };
  for (const Case& c : cases) {
    const Decimal a = *whole_decimal(c.a);
    const Decimal b = *whole_decimal(c.b);
    EXPECT_EQ(quotient_rounded_half_up(a, b, 3).text(3), c.half_up) << c.a << "/" << c.b;
    EXPECT_EQ(quotient_floored(a, b, 3).text(3), c.floored) << c.a << "/" << c.b;
  }
}

TEST(Decimal, WhatWouldNotFitIsRefusedNotCut) {
  EXPECT_THROW((void)whole_decimal("3.402823E+38"), Failure);
  const Decimal huge = *whole_decimal("1E+38");
  EXPECT_THROW(huge + huge, Failure);
  EXPECT_THROW(huge * huge, Failure);
  EXPECT_THROW((void)whole_decimal("1E+60"), Failure);
  EXPECT_THROW(quotient_floored(Decimal::whole(1), Decimal(), 3), Failure);
}

// What a decimal holds it can always write, however many places are asked of it.
TEST(Decimal, TheLargestFiguresAreWrittenWithTheirPlaces) {
  const Decimal huge = *whole_decimal("1E+38");
  EXPECT_EQ(huge.text(2), "100000000000000000000000000000000000000.00");
  EXPECT_EQ((-huge).text(0), "-100000000000000000000000000000000000000");
  EXPECT_EQ(Decimal(-5, 1).text(3), "-0.500");
  EXPECT_EQ(Decimal(125, 3).text(2), "0.13");
}

}  // namespace
}  // namespace travo
