#pragma once
// What adding and amending a transaction have in common: the longest firm name they take and
// the figures they work out while the user answers.

#include <cstddef>

#include "numbers/numbers.hpp"

namespace travo {

// A longer name is refused with the number of letters too many, and the transaction asked
// again; a year file from elsewhere may still hold one.
inline constexpr std::size_t longest_firm = 16;

// The figures worked out for the transaction being entered or amended. They go into the
// record as texts only once every one of them could be worked out.
struct WorkingValues {
  single gain = 0;
  single orig_rpi_value = 0;
  single indexed_cost = 0;
  single trans_rpi_value = 0;
  single index_allowance = 0;
  single event_no_value = 0;
};

}  // namespace travo
