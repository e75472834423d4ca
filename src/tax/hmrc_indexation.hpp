#pragma once
// HMRC's indexation allowance for an individual's disposal, worked out afresh from the
// transaction's typed values: its value, original cost, the two RPI figures and the two dates.
// A second opinion beside the program's own figures, by the rules as they stand in the
// statutes named beside each; no annual exempt amount, no losses brought forward, no pooling.
// Where the two indexations differ, the causes are named.

#include <optional>
#include <string>
#include <vector>

#include "history/year_history.hpp"
#include "numbers/decimal.hpp"
#include "tax/rpi_series.hpp"

namespace travo {

// A sold line as the portfolio report reads it: its value, original cost, indexed cost less
// the original cost, and its gain to the penny as the net gain takes it. Not known when a
// text is too large to be worked with.
struct ProgramDisposal {
  bool known = false;
  Decimal proceeds;
  Decimal cost;
  Decimal indexation;
  Decimal gain;
};

ProgramDisposal program_disposal(const Transaction& transaction);

// The gain text to the penny, half a penny up, as the report's net gain adds it.
Decimal gain_to_the_penny(const std::string& gain_text);

// What makes HMRC's indexation differ from the program's, in the order they act.
enum class Cause {
  single_precision,  // the program's floors act on binary singles, which lose a thousandth or
                     // a penny that the decimal figures have
  rounding,          // HMRC round the rise and the allowance to the nearest; the program floors
  base_1974,         // an RPI on the January 1974 base, which HMRC divide by 3.945
  rpi_series,        // with a series, its figure in place of a typed one
  stored_figure,     // the stored indexed cost is not what the program's arithmetic gives
  rpi_fell,          // no allowance where the RPI did not rise
  loss_restricted,   // from 30 November 1993 no allowance may make or increase a loss
  april_1998,        // after 5 April 1998 the RPI is frozen at April 1998's
  after_april_2008,  // from 6 April 2008 no allowance at all
};

// "single precision", "rounding", "1974 base", "rpi series", "stored figure", "rpi fell",
// "loss restricted", "April 1998", "after April 2008".
const char* cause_text(Cause cause);

struct HmrcDisposal {
  // Whether HMRC's figures could be worked out; why not when they could not.
  bool known = false;
  std::string why_unknown;
  Decimal proceeds;
  Decimal cost;
  Decimal indexed_rise;  // three decimals
  Decimal indexation;    // the allowance, to the penny
  Decimal gain;
  // The two RPIs as HMRC's figure takes them: on the January 1987 base, the series' where it
  // holds the month, April 1998's in place of a later one. Not known where unread.
  std::optional<Decimal> rpi_used;
  std::optional<Decimal> orig_rpi_used;
  // Each cause of a difference from the program's indexation, in the order they act; empty
  // where the two agree.
  std::vector<Cause> causes;
  // What a reader of HMRC's figure should know (a rebased RPI, an acquisition before 1982).
  std::vector<std::string> notes;
};

// A figure on the January 1974 base on the January 1987 base, as HMRC's tables give it.
Decimal rpi_on_1987_base(const Decimal& figure_1974);

// HMRC's figures for the sold transaction beside the program's. With a series, the RPI of
// each date's month is the series' figure where it holds that month, the typed one where it
// does not.
HmrcDisposal hmrc_disposal(const HistoryEvent& event, const ProgramDisposal& program,
                           const RpiSeries* series);

}  // namespace travo
