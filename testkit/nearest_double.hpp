#pragma once
// An exact decimal figure as the double nearest it, where one division gives that double: to
// hold text_value to the exact reading of the same text.

#include <array>
#include <cstddef>
#include <optional>

#include "numbers/decimal.hpp"

namespace travo::testkit {

// The nearest double to a figure of at most 15 digits and 22 decimals: its units and the power
// of ten are each a double exactly, so that one division rounds it once. nullopt for any other.
inline std::optional<double> nearest_double(const Decimal& figure) {
  constexpr std::array<double, 23> powers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const Decimal::Units limit = 1'000'000'000'000'000;
  if (figure.units() >= limit || figure.units() <= -limit) return std::nullopt;
  if (figure.scale() >= static_cast<int>(powers.size())) return std::nullopt;
  return static_cast<double>(static_cast<long long>(figure.units())) /
         powers[static_cast<std::size_t>(figure.scale())];
}

}  // namespace travo::testkit
