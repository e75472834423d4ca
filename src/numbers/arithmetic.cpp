// The arithmetic rules: how results are stored, counted, divided and floored, and which
// failures they raise.

#include <cmath>
#include <limits>

#include "base/failure.hpp"
#include "numbers/numbers.hpp"

namespace travo {

namespace {

constexpr single largest_single = std::numeric_limits<single>::max();
// Halfway between the largest single and the next power of two. The largest single's
// significand is odd, so this tie already rounds away from it.
constexpr extended first_too_large = 0x1.ffffffp127L;

}  // namespace

// A result below the smallest single rounds as the hardware rounds it: gradually through the
// subnormal singles, and to 0 from half of the smallest of them down. Neither is a failure.
single store_single(extended x) {
  if (std::isnan(x) || std::fabs(x) >= first_too_large) throw Failure{FailureCode::overflow};
  // Just above the largest single but nearer to it than to the next power of two.
  if (std::fabs(x) > largest_single) return x < 0 ? -largest_single : largest_single;
  return static_cast<single>(x);
}

int whole_number(extended x) {
  if (std::isnan(x)) throw Failure{FailureCode::overflow};
  const extended below = std::floor(x);
  const extended fraction = x - below;
  extended nearest = below;
  // Halving a whole number is exact, and so is doubling the whole part of the half: they give
  // the number back only where it is even (fmodl would be the program's one use of libm).
  const bool below_is_odd = std::floor(below / 2.0L) * 2.0L != below;
  if (fraction > 0.5L || (fraction == 0.5L && below_is_odd)) nearest = below + 1.0L;
  if (nearest < -32768.0L || nearest > 32767.0L) throw Failure{FailureCode::overflow};
  return static_cast<int>(nearest);
}

extended divide(extended a, extended b) {
  if (b == 0.0L) {
    throw Failure{a == 0.0L || std::isnan(a) ? FailureCode::overflow
                                             : FailureCode::division_by_zero};
  }
  const extended quotient = a / b;
  if (std::isnan(quotient)) throw Failure{FailureCode::overflow};
  return quotient;
}

extended floor_of(extended x) { return std::floor(x); }

}  // namespace travo
