#include "tax/holdings.hpp"

namespace travo {

const char* match_rule_text(MatchRule rule) {
  switch (rule) {
    case MatchRule::same_day:
      return "same day";
    case MatchRule::ten_days:
      return "10 days";
    case MatchRule::thirty_days:
      return "30 days";
    case MatchRule::after_april_1998:
      return "after April 1998";
    case MatchRule::pool:
      return "pool";
    case MatchRule::holding_1982:
      return "1982 holding";
    case MatchRule::before_1985:
      return "before 1985";
    case MatchRule::opening:
      return "opening";
    case MatchRule::later:
      return "later";
    case MatchRule::unmatched:
      return "unmatched";
  }
  return "";
}

const char* event_kind_text(HoldingEventKind kind) {
  switch (kind) {
    case HoldingEventKind::buy:
      return "buy";
    case HoldingEventKind::sale:
      return "sale";
    case HoldingEventKind::opening:
      return "opening";
  }
  return "";
}

// The identification itself comes in the next change; until then no holding is followed.
Holdings holdings_of(const History& /*history*/, const HoldingsOptions& options) {
  Holdings holdings;
  if (options.at) holdings.at = *options.at;
  return holdings;
}

}  // namespace travo
