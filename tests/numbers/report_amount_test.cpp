/*
 * Pins down the exact text report_amount gives for a single: leading blanks, sign, percent mark
 * and exponent. Each test sends a table through the same loop: first ordinary amounts, then
 * roundings close to half a cent, then numbers too wide for the ten characters. The expected texts
 * follow the value the single really holds, not the decimal written in the literal.
 */
#include <gtest/gtest.h>

#include <limits>

#include "numbers/numbers.hpp"

namespace travo {
namespace {

struct AmountCase {
  single value;
  const char* text;
};

TEST(ReportAmount, FillsSevenPlacesAndTwoDecimals) {
  // A minus sign uses one of the seven places before the point: -999999.50 just fills the ten
  // characters, while -1000000.00 needs eleven and is marked.
  const AmountCase cases[] = {
      {0.0f, "      0.00"},          {0.004f, "      0.00"},
      {0.006f, "      0.01"},        {0.125f, "      0.13"},
      {0.5f, "      0.50"},          {-0.5f, "     -0.50"},
      {-0.001f, "     -0.00"},       {1.299f, "      1.30"},
      {2.675f, "      2.67"},        {12.0f, "     12.00"},
      {-3.25f, "     -3.25"},        {123.456f, "    123.46"},
      {1234.56f, "   1234.56"},      {100000.0f, " 100000.00"},
      {1234567.75f, "1234567.75"},   {-999999.5f, "-999999.50"},
      {10000000.0f, "%10000000.00"}, {12345678.0f, "%12345678.00"},
      {-1000000.0f, "%-1000000.00"}, {123456789012.0f, "% 123456.79E+06"},
  };
  for (const AmountCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(report_amount(c.value), c.text);
  }
}

TEST(ReportAmount, RoundsOnTheDecimalDigitsAndCarries) {
  const AmountCase cases[] = {
      // The singles nearest to these lie just below them.
      {0.005f, "      0.00"},
      {0.015f, "      0.01"},
      // A carry can add a place before the point.
      {0.995f, "      1.00"},
      {99.995f, "    100.00"},
      {999999.94f, " 999999.94"},
      {0.0049f, "      0.00"},
      {0.0051f, "      0.01"},
      {0.0001f, "      0.00"},
      {-0.006f, "     -0.01"},
      // Minus zero is not below zero.
      {-0.0f, "      0.00"},
  };
  for (const AmountCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(report_amount(c.value), c.text);
  }
}

TEST(ReportAmount, MarksNumbersTooWideWithAPercentSign) {
  // Up to fourteen characters the number stays plain behind the percent sign, as 99999997952.00
  // does. The same number with a minus would need fifteen, so it turns to six digits, two decimals
  // and an exponent.
  const AmountCase cases[] = {
      {-9999999.0f, "%-9999999.00"},
      {99999997952.0f, "%99999997952.00"},
      {-1e9f, "%-1000000000.00"},
      {-99999997952.0f, "%-999999.98E+05"},
      {-123456789012.0f, "%-123456.79E+06"},
      // 999999995904, the single nearest to 10^12, carries into a ninth digit.
      {1e12f, "% 100000.00E+07"},
      {std::numeric_limits<float>::max(), "% 340282.35E+33"},
      {std::numeric_limits<float>::infinity(), "% INF"},
  };
  for (const AmountCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(report_amount(c.value), c.text);
  }
}

}  // namespace
}  // namespace travo
