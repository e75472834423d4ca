#include "tax/hmrc_indexation.hpp"

#include <array>
#include <optional>

#include "history/tax_date.hpp"

namespace travo {

namespace {

// FA 1994 s93: from this day the allowance may not make or increase a loss.
constexpr TaxDate loss_restriction_starts{1993, 11, 30};
// FA 1998 s122: after this day the allowance is frozen at the April 1998 RPI...
constexpr TaxDate allowance_frozen_after{1998, 4, 5};
// ...and from this day individuals have no indexation allowance at all (FA 2008 s8).
constexpr TaxDate allowance_ends{2008, 4, 6};
// The RPI was rebased in January 1987 (January 1987 = 100); a figure for an earlier month
// that is more than twice the disposal's is taken to be on the January 1974 base, which
// CG17274 converts by dividing by 3.945.
constexpr TaxDate rebased_index_starts{1987, 2, 1};
// TCGA 1992 s55: a holding at 31 March 1982 is indexed from its value on that day.
constexpr TaxDate march_1982_rebasing{1982, 3, 31};

// The April 1998 RPI (January 1987 = 100) that FA 1998 s122 freezes the allowance at.
Decimal april_1998_rpi() { return {1626, 1}; }
Decimal january_1974_factor() { return {3945, 3}; }

struct Inputs {
  TaxDate disposal;
  std::optional<TaxDate> acquisition;
  Decimal proceeds;
  Decimal cost;
  std::optional<Decimal> disposal_rpi;
  std::optional<Decimal> acquisition_rpi;
  Decimal frozen_rpi;
};

struct Worked {
  Decimal indexed_rise;
  Decimal indexation;
  bool rebased = false;
};

// TCGA 1992 s54: the indexed rise is (RD - RI) / RI to the nearest third decimal place; nil
// where RD is not above RI (unless that rule is the one set aside).
Decimal indexed_rise_of(const Decimal& rd, const Decimal& ri, HmrcRule set_aside) {
  if (rd <= ri && set_aside != HmrcRule::rpi_fell) return {};
  return quotient_rounded_half_up(rd - ri, ri, 3);
}

// The allowance by every rule but the one set aside: nullopt when an RPI it needs is unread.
std::optional<Worked> worked_out(const Inputs& in, HmrcRule set_aside) {
  if (set_aside != HmrcRule::after_april_2008 && in.disposal >= allowance_ends) return Worked{};
  const bool frozen = set_aside != HmrcRule::april_1998 && in.disposal > allowance_frozen_after;
  const std::optional<Decimal> rd = frozen ? in.frozen_rpi : in.disposal_rpi;
  if (!rd || !in.acquisition_rpi) return std::nullopt;
  Worked worked;
  Decimal rd_on_ri_base = *rd;
  if (in.acquisition &&
      *in.acquisition<rebased_index_starts&& * in.acquisition_rpi> * rd * Decimal::whole(2)) {
    worked.rebased = true;
    // RI / 3.945 against RD is RI against RD x 3.945, which keeps the figure exact.
    rd_on_ri_base = *rd * january_1974_factor();
  }
  worked.indexed_rise = indexed_rise_of(rd_on_ri_base, *in.acquisition_rpi, set_aside);
  // The allowance is the cost times the rise, to the penny, half a penny up.
  worked.indexation = (in.cost * worked.indexed_rise).rounded_half_up(2);
  if (set_aside != HmrcRule::loss_restricted && in.disposal >= loss_restriction_starts) {
    const Decimal room = in.proceeds - in.cost;
    if (!room.positive()) {
      worked.indexation = {};
    } else if (worked.indexation > room) {
      worked.indexation = room;
    }
  }
  return worked;
}

std::optional<Decimal> readable_rpi(const std::string& text) {
  const std::optional<Decimal> figure = whole_decimal(text);
  if (!figure || !figure->positive()) return std::nullopt;
  return figure;
}

// The RPI of the date's month: the series' figure where it holds the month, else the typed.
std::optional<Decimal> rpi_of(const std::string& text, const std::optional<TaxDate>& date,
                              const RpiSeries* series) {
  if (series != nullptr && date) {
    if (std::optional<Decimal> figure = series->figure_of(date->year, date->month)) return figure;
  }
  return readable_rpi(text);
}

Decimal frozen_rpi_of(const RpiSeries* series) {
  if (series != nullptr) {
    if (std::optional<Decimal> figure = series->figure_of(1998, 4)) return *figure;
  }
  return april_1998_rpi();
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The inputs, or why the disposal cannot be worked out.
std::optional<Inputs> inputs_of(const Transaction& t, const RpiSeries* series, std::string& why) {
  const std::optional<TaxDate> disposal = date_of_text(t.trans_date);
  const std::optional<Decimal> proceeds = whole_decimal(t.value);
  const std::optional<Decimal> cost = whole_decimal(t.orig_cost);
  if (!disposal) why = "its date " + quoted(t.trans_date) + " cannot be read";
  if (!cost) why = "its original cost " + quoted(t.orig_cost) + " cannot be read";
  if (!proceeds) why = "its value " + quoted(t.value) + " cannot be read";
  if (!disposal || !proceeds || !cost) return std::nullopt;
  const std::optional<TaxDate> acquisition = date_of_text(t.orig_date);
  return Inputs{*disposal,
                acquisition,
                *proceeds,
                *cost,
                rpi_of(t.trans_rpi, disposal, series),
                rpi_of(t.orig_rpi, acquisition, series),
                frozen_rpi_of(series)};
}

std::string unread_rpi(const Transaction& t, const Inputs& in) {
  if (!in.acquisition_rpi) return "its original RPI " + quoted(t.orig_rpi) + " cannot be read";
  return "its RPI " + quoted(t.trans_rpi) + " cannot be read";
}

// The last rule to apply that changed the allowance: the one without which it would differ.
HmrcRule rule_that_changed(const Inputs& in, const Decimal& indexation) {
  HmrcRule changed = HmrcRule::none;
  for (const HmrcRule rule : {HmrcRule::april_1998, HmrcRule::rpi_fell, HmrcRule::loss_restricted,
                              HmrcRule::after_april_2008}) {
    const std::optional<Worked> without = worked_out(in, rule);
    if (!without || without->indexation != indexation) changed = rule;
  }
  return changed;
}

void add_notes(const Transaction& t, const Inputs& in, const Worked& worked,
               HmrcDisposal& disposal) {
  if (worked.rebased) {
    disposal.notes.push_back("original RPI " + quoted(t.orig_rpi) + " of " + quoted(t.orig_date) +
                             " taken to be on the January 1974 base: HMRC's figure divides it "
                             "by 3.945");
  }
  if (in.acquisition && *in.acquisition < march_1982_rebasing) {
    disposal.notes.push_back("acquired " + quoted(t.orig_date) +
                             ", before 31 March 1982: HMRC index such a holding from its value "
                             "in March 1982, which the register does not hold, so HMRC's "
                             "figure here indexes the cost as typed");
  }
}

}  // namespace

HmrcDisposal hmrc_disposal(const Transaction& transaction, const RpiSeries* series) {
  HmrcDisposal disposal;
  const std::optional<Inputs> in = inputs_of(transaction, series, disposal.why_unknown);
  if (!in) return disposal;
  const std::optional<Worked> worked = worked_out(*in, HmrcRule::none);
  if (!worked) {
    disposal.why_unknown = unread_rpi(transaction, *in);
    return disposal;
  }
  disposal.known = true;
  disposal.proceeds = in->proceeds;
  disposal.cost = in->cost;
  disposal.indexed_rise = worked->indexed_rise;
  disposal.indexation = worked->indexation;
  disposal.gain = in->proceeds - in->cost - worked->indexation;
  disposal.rule = rule_that_changed(*in, worked->indexation);
  if (in->disposal_rpi && in->acquisition_rpi) {
    disposal.floored_rise =
        quotient_floored(*in->disposal_rpi, *in->acquisition_rpi, 3) - Decimal::whole(1);
  }
  add_notes(transaction, *in, *worked, disposal);
  return disposal;
}

std::string rule_text(const HmrcDisposal& disposal, const Decimal& program_indexation) {
  switch (disposal.rule) {
    case HmrcRule::april_1998: return "April 1998";
    case HmrcRule::rpi_fell: return "rpi fell";
    case HmrcRule::loss_restricted: return "loss restricted";
    case HmrcRule::after_april_2008: return "after April 2008";
    case HmrcRule::none: break;
  }
  const Decimal one_step(1, 3);
  const Decimal apart = disposal.indexed_rise - disposal.floored_rise;
  if (disposal.known && disposal.indexation != program_indexation && !apart.zero() &&
      apart <= one_step && -apart <= one_step) {
    return "rounding";
  }
  return "";
}

}  // namespace travo
