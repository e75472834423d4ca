#pragma once
// The three figures of a transaction: the index allowance from the two RPI figures, the
// indexed cost of the original cost and the capital gain. Each is cut down (floored) to its
// decimals on the binary value, never rounded to the nearest.

#include <string_view>

#include "numbers/numbers.hpp"

namespace travo {

// The ratio of the two RPI figures, floored to three decimals. Raises division_by_zero when
// the original RPI is 0, overflow when both are 0 or the ratio is too large for a single.
single index_allowance_of(single trans_rpi_value, single orig_rpi_value);
// The original cost (as typed) times the index allowance, floored to two decimals.
single indexed_cost_of(single index_allowance, std::string_view orig_cost);
// The value of the transaction (as typed) less the indexed cost, floored to two decimals; a
// loss is floored away from zero.
single gain_of(std::string_view value, single indexed_cost);

}  // namespace travo
