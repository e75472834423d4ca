#pragma once
// HMRC's indexation allowance for an individual's disposal, worked out afresh from the
// transaction's texts: its value, original cost, the two RPI figures and the two dates. A
// second opinion beside the program's own figures, by the rules as they stand in the statutes
// named beside each; no annual exempt amount, no losses brought forward, no pooling.

#include <string>
#include <string_view>
#include <vector>

#include "numbers/decimal.hpp"
#include "register/transaction_register.hpp"
#include "tax/rpi_series.hpp"

namespace travo {

// The rule that changed HMRC's figure for a disposal, the last of them to apply.
enum class HmrcRule { none, april_1998, rpi_fell, loss_restricted, after_april_2008 };

struct HmrcDisposal {
  // Whether HMRC's figures could be worked out; why not when they could not.
  bool known = false;
  std::string why_unknown;
  Decimal proceeds;
  Decimal cost;
  Decimal indexed_rise;  // three decimals
  Decimal indexation;    // the allowance, to the penny
  Decimal gain;
  HmrcRule rule = HmrcRule::none;
  // The program's own ratio of the same two figures, cut down to three decimals, less one: how
  // the program would have risen the cost.
  Decimal floored_rise;
  // What a reader of HMRC's figure should know (a rebased RPI, an acquisition before 1982).
  std::vector<std::string> notes;
};

// HMRC's figures for the sold transaction. With a series, the RPI of each date's month is the
// series' figure where it holds that month, the typed one where it does not.
HmrcDisposal hmrc_disposal(const Transaction& transaction, const RpiSeries* series);

// "rpi fell", "loss restricted", "April 1998", "after April 2008"; else "rounding" where the
// program's indexation differs from HMRC's and the rises differ only by their rounding (HMRC's
// nearest third decimal against the program's floored ratio); else empty.
std::string rule_text(const HmrcDisposal& disposal, const Decimal& program_indexation);

}  // namespace travo
