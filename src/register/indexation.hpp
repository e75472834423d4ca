#pragma once
// The three figures of a transaction: the index allowance from the two RPI figures, the
// indexed cost of the original cost and the capital gain. Each is cut down (floored) to its
// decimals on the binary value, never rounded to the nearest.

#include <string>
#include <string_view>
#include <vector>

#include "numbers/numbers.hpp"
#include "register/transaction_register.hpp"

namespace travo {

// The ratio of the two RPI figures, floored to three decimals. Raises division_by_zero when
// the original RPI is 0, overflow when both are 0 or the ratio is too large for a single.
single index_allowance_of(single trans_rpi_value, single orig_rpi_value);
// The original cost (as typed) times the index allowance, floored to two decimals.
single indexed_cost_of(single index_allowance, std::string_view orig_cost);
// The value of the transaction (as typed) less the indexed cost, floored to two decimals; a
// loss is floored away from zero.
single gain_of(std::string_view value, single indexed_cost);

// The three figures of a transaction worked out again from its texts as amend works them out
// when every answer is kept: an empty RPI taken as 1, an empty original RPI as the
// transaction's. Raises the failure amend would stop at (division_by_zero, overflow).
// The two RPI texts the arithmetic works from, as amend keeps them when every answer is
// kept: an empty RPI taken as 1, an empty original RPI as the transaction's.
struct RpiTexts {
  std::string_view trans_rpi;
  std::string_view orig_rpi;
};
RpiTexts rpi_texts_of(const Transaction& transaction);

struct WorkedFigures {
  single index_allowance = 0;
  single indexed_cost = 0;
  single gain = 0;
};
WorkedFigures figures_of_texts(const Transaction& transaction);

// A stored figure that the transaction's texts do not give, or figures that cannot be worked out.
struct FigureWarning {
  std::string figure;  // "index allowance", "indexed cost", "gain"; empty when none could be
  std::string stored;
  std::string worked_out;  // the figure's text, or why the figures cannot be worked out
};

// The index allowance, the indexed cost and the gain worked out again from the transaction's
// texts (figures_of_texts), each compared with the text it has stored.
std::vector<FigureWarning> figure_warnings(const Transaction& transaction);

}  // namespace travo
