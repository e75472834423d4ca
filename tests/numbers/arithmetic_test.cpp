/*
 * Checks how extended values are narrowed to singles and to sixteen-bit whole numbers, how they
 * are divided, and how they are floored. Each test runs a table of rows through one function and
 * compares results exactly, without a tolerance. Rows that must fail go through failure_raised,
 * whose FailureCode is compared instead of a result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/failure.hpp"
#include "numbers/numbers.hpp"
#include "testkit/failures.hpp"

namespace travo {
namespace {

constexpr extended infinity = std::numeric_limits<extended>::infinity();
constexpr extended not_a_number = std::numeric_limits<extended>::quiet_NaN();
constexpr single largest_single = std::numeric_limits<single>::max();
// This is denorm_min, 2^-149, and not min(), which is the smallest normal single, 2^-126.
constexpr single smallest_single = std::numeric_limits<single>::denorm_min();

struct StoreCase {
  extended value;
  single stored;
};

// Singles stand 2 apart above 2^24, so 16777217 and 16777219 are ties and go to the even
// significands, 16777216 and 16777220. Likewise 2^-150 is half the smallest single and goes to 0,
// while the slightest excess over it gives smallest_single.
TEST(StoreSingle, RoundsToTheNearestSingleWithTiesToEven) {
  const StoreCase cases[] = {
      {0.1L, 0.1f},
      {1.0L / 3.0L, 1.0f / 3.0f},
      {16777217.0L, 16777216.0f},
      {16777219.0L, 16777220.0f},
      {-16777217.0L, -16777216.0f},
      {1234567.75L, 1234567.75f},
      // Just above the largest single, still nearer to it than to the next power of two.
      {0x1.fffffefffffffffep127L, largest_single},
      {-0x1.fffffefffffffffep127L, -largest_single},
      // Too small: through the subnormal singles down to 0, without a failure.
      {1e-40L, 1e-40f},
      {0x1.0000000000000002p-150L, smallest_single},
      {0x1p-150L, 0.0f},
      {1e-300L, 0.0f},
      {-1e-300L, -0.0f},
  };
  for (const StoreCase& c : cases) {
    // The cast is for the message only and can drop low bits: the two rows at 2^-150 show the same
    // trace.
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(store_single(c.value), c.stored);
  }
}

// 0x1.ffffffp127 lies halfway between the largest single and 2^128; the tie would go to 2^128,
// which does not fit.
TEST(StoreSingle, FailsWithOverflowWhenTooLargeOrNotANumber) {
  const extended cases[] = {
      0x1.ffffffp127L, -0x1.ffffffp127L, 1e39L, -1e39L, infinity, -infinity, not_a_number,
  };
  for (const extended value : cases) {
    SCOPED_TRACE(static_cast<double>(value));
    EXPECT_EQ(failure_raised([&] { store_single(value); }), FailureCode::overflow);
  }
}

struct WholeCase {
  extended value;
  int whole;
};

TEST(WholeNumber, RoundsHalvesToTheEvenNeighbour) {
  const WholeCase cases[] = {
      {2.5L, 2},         {3.5L, 4},          {-2.5L, -2},         {-3.5L, -4},
      {0.5L, 0},         {-0.5L, 0},         {1.5L, 2},           {2.4L, 2},
      {2.6L, 3},         {-2.6L, -3},        {7.0L, 7},           {0.49999999999999999L, 0},
      {32767.0L, 32767}, {32767.49L, 32767}, {-32768.0L, -32768}, {-32768.5L, -32768},
  };
  for (const WholeCase& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(whole_number(c.value), c.whole);
  }
}

// The range applies after rounding, so the two ends differ: 32767.5 goes to the even 32768 and
// fails, while -32768.5 goes to -32768 and passes in the test above.
TEST(WholeNumber, FailsWithOverflowOutsideSixteenBits) {
  const extended cases[] = {
      32767.5L, 32768.0L, -32768.51L, -32769.0L, 1e10L, infinity, not_a_number,
  };
  for (const extended value : cases) {
    SCOPED_TRACE(static_cast<double>(value));
    EXPECT_EQ(failure_raised([&] { whole_number(value); }), FailureCode::overflow);
  }
}

struct DivideCase {
  extended dividend;
  extended divisor;
  extended quotient;
};

TEST(Divide, WorksAtTheIntermediatePrecision) {
  const DivideCase cases[] = {
      {6.0L, 2.0L, 3.0L},   {1.0L, 3.0L, 1.0L / 3.0L}, {0.0L, 5.0L, 0.0L},
      {-7.0L, 2.0L, -3.5L}, {1.0L, 8.0L, 0.125L},
  };
  for (const DivideCase& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.quotient));
    EXPECT_EQ(divide(c.dividend, c.divisor), c.quotient);
  }
}

struct DivideFailureCase {
  extended dividend;
  extended divisor;
  FailureCode code;
};

// A zero divisor alone does not decide the code: 1/0 is division_by_zero whatever the signs, but
// 0/0 is overflow, like infinity over infinity.
TEST(Divide, FailsOnZeroDivisorsAndInvalidOperations) {
  const DivideFailureCase cases[] = {
      {1.0L, 0.0L, FailureCode::division_by_zero},  {-1.0L, 0.0L, FailureCode::division_by_zero},
      {1.0L, -0.0L, FailureCode::division_by_zero}, {0.0L, 0.0L, FailureCode::overflow},
      {0.0L, -0.0L, FailureCode::overflow},         {infinity, infinity, FailureCode::overflow},
      {not_a_number, 1.0L, FailureCode::overflow},
  };
  for (const DivideFailureCase& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.dividend));
    EXPECT_EQ(failure_raised([&] { divide(c.dividend, c.divisor); }), c.code);
  }
}

struct FloorCase {
  extended value;
  extended floor;
};

// Negative values tell a floor from a truncation: -2.5 must give -3, not -2. Near 1e18 doubles
// stand 128 apart, so a detour through double would lose the fractions in the last two rows.
TEST(FloorOf, GivesTheGreatestWholeNumberNotAbove) {
  const FloorCase cases[] = {
      {-2.5L, -3.0L},
      {2.5L, 2.0L},
      {2.0L, 2.0L},
      {-0.001L, -1.0L},
      {2.9999L, 2.0L},
      {-0.0L, 0.0L},
      // Digits that a double would lose still count.
      {1e18L + 0.875L, 1e18L},
      {-(1e18L + 0.5L), -1e18L - 1.0L},
  };
  for (const FloorCase& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(floor_of(c.value), c.floor);
  }
}

}  // namespace
}  // namespace travo
