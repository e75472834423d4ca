#include "tax/hmrc_indexation.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "base/code_page_437.hpp"
#include "base/failure.hpp"
#include "numbers/numbers.hpp"
#include "register/indexation.hpp"

namespace travo {

namespace {

// FA 1994 s93: from this day the allowance may not make or increase a loss.
constexpr TaxDate loss_restriction_starts{1993, 11, 30};
// FA 1998 s122: after this day the allowance is frozen at the April 1998 RPI...
constexpr TaxDate allowance_frozen_after{1998, 4, 5};
// ...and from this day individuals have no indexation allowance at all (FA 2008 s8).
constexpr TaxDate allowance_ends{2008, 4, 6};
// TCGA 1992 s55: a holding at 31 March 1982 is indexed from its value on that day.
constexpr TaxDate march_1982_rebasing{1982, 3, 31};

// The April 1998 RPI (January 1987 = 100) that FA 1998 s122 freezes the allowance at.
Decimal april_1998_rpi() { return {1626, 1}; }
Decimal on_1987_base(const Decimal& figure_1974) { return rpi_on_1987_base(figure_1974); }

// Which of HMRC's ways the working takes: all of them for HMRC's figure; one set aside at a
// time to learn whether it changed the figure; none for the program's own rule in decimal.
struct Ways {
  bool rounding = true;  // HMRC's rounding to the nearest; else the program's floors
  bool rebase = true;    // a January 1974 figure divided by 3.945; else taken as typed
  bool series = true;    // the series' figure where it holds the month
  bool rpi_fell = true;
  bool loss_restricted = true;
  bool april_1998 = true;
  bool after_april_2008 = true;
};

constexpr Ways program_ways{false, false, false, false, false, false, false};

struct Inputs {
  TaxDate disposal;
  std::optional<TaxDate> acquisition;
  Decimal proceeds;
  Decimal cost;
  RpiFigure rd;
  RpiFigure ri;
  std::optional<Decimal> rd_series;
  std::optional<Decimal> ri_series;
  std::optional<Decimal> frozen_series;  // the series' April 1998
};

struct Worked {
  Decimal indexed_rise;
  Decimal indexation;
  Decimal rd;
  Decimal ri;
  bool rd_rebased = false;
  bool ri_rebased = false;
};

// An RPI as the working takes it, or why it cannot: nullopt and `why` set.
struct Figure {
  std::optional<Decimal> value;
  bool rebased = false;
};

Figure typed_figure(const RpiFigure& rpi, bool rebase, bool on_1974_base) {
  if (!rpi.typed) return {};
  if (rebase && on_1974_base) return {on_1987_base(*rpi.typed), true};
  return {rpi.typed, false};
}

// The disposal's RPI: April 1998's once frozen, else the series' or the typed figure.
Figure rd_of(const Inputs& in, const Ways& ways) {
  if (ways.april_1998 && in.disposal > allowance_frozen_after) {
    return {ways.series && in.frozen_series ? *in.frozen_series : april_1998_rpi(), false};
  }
  if (ways.series && in.rd_series) return {in.rd_series, false};
  return typed_figure(in.rd, ways.rebase, in.rd.base == RpiBase::january_1974);
}

// The acquisition's RPI. Where its month is unknown, a figure above 100 may be on either base;
// more than twice the disposal's 1987-base figure it can only be on the 1974 base.
Figure ri_of(const Inputs& in, const Ways& ways, const Decimal& rd) {
  if (ways.series && in.ri_series) return {in.ri_series, false};
  bool on_1974_base = in.ri.base == RpiBase::january_1974;
  if (in.ri.base == RpiBase::unknown && in.ri.typed) {
    on_1974_base = *in.ri.typed > rd * Decimal::whole(2);
    if (!on_1974_base && ways.rebase) return {};
  }
  return typed_figure(in.ri, ways.rebase, on_1974_base);
}

// TCGA 1992 s54: the indexed rise is (RD - RI) / RI to the nearest third decimal place; nil
// where RD is not above RI. The program's own rule cuts RD / RI down to three decimals instead.
Decimal indexed_rise_of(const Decimal& rd, const Decimal& ri, const Ways& ways) {
  if (ways.rpi_fell && rd <= ri) return {};
  if (ways.rounding) return quotient_rounded_half_up(rd - ri, ri, 3);
  return quotient_floored(rd, ri, 3) - Decimal::whole(1);
}

// FA 1994 s93: the allowance may not make or increase a loss.
Decimal restricted(const Decimal& indexation, const Inputs& in) {
  const Decimal room = in.proceeds - in.cost;
  if (!room.positive()) return {};
  return std::min(indexation, room);
}

// The allowance by the ways given: nullopt when an RPI it needs cannot be had.
std::optional<Worked> worked_out(const Inputs& in, const Ways& ways) {
  if (ways.after_april_2008 && in.disposal >= allowance_ends) return Worked{};
  const Figure rd = rd_of(in, ways);
  if (!rd.value) return std::nullopt;
  const Figure ri = ri_of(in, ways, *rd.value);
  if (!ri.value) return std::nullopt;
  Worked worked{{}, {}, *rd.value, *ri.value, rd.rebased, ri.rebased};
  worked.indexed_rise = indexed_rise_of(worked.rd, worked.ri, ways);
  // The allowance is the cost times the rise, to the penny: half a penny up for HMRC, cut
  // down for the program.
  const Decimal allowance = in.cost * worked.indexed_rise;
  worked.indexation = ways.rounding ? allowance.rounded_half_up(2) : allowance.floored(2);
  if (ways.loss_restricted && in.disposal >= loss_restriction_starts) {
    worked.indexation = restricted(worked.indexation, in);
  }
  return worked;
}

std::optional<Decimal> series_figure(const RpiSeries* series, const std::optional<TaxDate>& date) {
  if (series == nullptr || !date) return std::nullopt;
  return series->figure_of(date->year, date->month);
}

// The inputs, or why the disposal cannot be worked out.
std::optional<Inputs> inputs_of(const HistoryEvent& e, const RpiSeries* series, std::string& why) {
  const Transaction& t = e.texts;
  if (!e.date) why = "its date " + quoted_text(t.trans_date) + " cannot be read";
  if (!e.cost) why = "its original cost " + quoted_text(t.orig_cost) + " cannot be read";
  if (!e.value) why = "its value " + quoted_text(t.value) + " cannot be read";
  if (!e.date || !e.value || !e.cost) return std::nullopt;
  return Inputs{*e.date,
                e.acquired,
                *e.value,
                *e.cost,
                e.rpi,
                e.orig_rpi,
                series_figure(series, e.date),
                series_figure(series, e.acquired),
                series_figure(series, TaxDate{1998, 4, 1})};
}

std::string unread_rpi(const HistoryEvent& e, const Inputs& in) {
  const Transaction& t = e.texts;
  if (!in.ri.typed && !in.ri_series) {
    return "its original RPI " + quoted_text(t.orig_rpi) + " cannot be read";
  }
  if (in.ri.base == RpiBase::unknown && !in.ri_series && in.ri.typed) {
    return "its original RPI " + quoted_text(t.orig_rpi) +
           " may be on the January 1974 base or the 1987 base, and its date " +
           quoted_text(t.orig_date) + " cannot be read to tell which";
  }
  return "its RPI " + quoted_text(t.trans_rpi) + " cannot be read";
}

void add_notes(const HistoryEvent& e, const Worked& worked, HmrcDisposal& disposal) {
  const Transaction& t = e.texts;
  if (worked.ri_rebased) {
    disposal.notes.push_back("original RPI " + quoted_text(t.orig_rpi) + " of " +
                             quoted_text(t.orig_date) +
                             " is on the January 1974 base: HMRC's figure divides it by 3.945");
  }
  if (worked.rd_rebased) {
    disposal.notes.push_back("RPI " + quoted_text(t.trans_rpi) + " of " +
                             quoted_text(t.trans_date) +
                             " is on the January 1974 base: HMRC's figure divides it by 3.945");
  }
  if (!e.acquired) {
    disposal.notes.push_back("its original date " + quoted_text(t.orig_date) +
                             " cannot be read, so whether it was held at 31 March 1982 "
                             "cannot be told");
  } else if (*e.acquired < march_1982_rebasing) {
    disposal.notes.push_back("acquired " + quoted_text(t.orig_date) +
                             ", before 31 March 1982: HMRC index such a holding from its value "
                             "in March 1982, which the register does not hold, so HMRC's "
                             "figure here indexes the cost as typed");
  }
}

// The program's indexation from its texts, worked out in its single precision and in exact
// decimal by the same rule; nullopt for either where it cannot be worked out.
struct ProgramWorkings {
  std::optional<Decimal> in_singles;
  std::optional<Decimal> in_decimal;
};

std::optional<Decimal> exact_program_indexation(const Transaction& t) {
  const RpiTexts rpi = rpi_texts_of(t);
  const Decimal rd = leading_decimal(rpi.trans_rpi);
  const Decimal ri = leading_decimal(rpi.orig_rpi);
  if (!ri.positive() || rd.negative()) return std::nullopt;
  const Decimal cost = leading_decimal(t.orig_cost);
  return (cost * quotient_floored(rd, ri, 3)).floored(2) - cost;
}

ProgramWorkings program_workings(const Transaction& t) {
  ProgramWorkings workings;
  try {
    const WorkedFigures figures = figures_of_texts(t);
    workings.in_singles =
        leading_decimal(number_text(figures.indexed_cost)) - leading_decimal(t.orig_cost);
    workings.in_decimal = exact_program_indexation(t);
  } catch (const Failure&) {
    // Figures the program itself cannot work out name no cause of their own.
  }
  return workings;
}

struct SetAside {
  Cause cause;
  bool Ways::*way;
};

constexpr std::array<SetAside, 7> hmrc_ways = {
    SetAside{Cause::rounding, &Ways::rounding},
    SetAside{Cause::base_1974, &Ways::rebase},
    SetAside{Cause::rpi_series, &Ways::series},
    SetAside{Cause::rpi_fell, &Ways::rpi_fell},
    SetAside{Cause::loss_restricted, &Ways::loss_restricted},
    SetAside{Cause::april_1998, &Ways::april_1998},
    SetAside{Cause::after_april_2008, &Ways::after_april_2008},
};

bool changes(const Inputs& in, Ways ways, const Decimal& figure) {
  const std::optional<Worked> worked = worked_out(in, ways);
  return !worked || worked->indexation != figure;
}

// Each of HMRC's ways that on its own, set aside, changes HMRC's figure. Where none does
// though the program's rule in decimal still differs (two rules that each give nil), the ways
// are taken on one at a time from the program's rule, in their order, and each that changes
// the figure is named.
std::vector<Cause> hmrc_causes(const Inputs& in, const Decimal& hmrc,
                               const std::optional<Decimal>& program_in_decimal) {
  std::vector<Cause> causes;
  for (const SetAside& aside : hmrc_ways) {
    Ways ways;
    ways.*aside.way = false;
    if (changes(in, ways, hmrc)) causes.push_back(aside.cause);
  }
  if (!causes.empty() || !program_in_decimal || *program_in_decimal == hmrc) return causes;
  Ways ways = program_ways;
  std::optional<Worked> before = worked_out(in, ways);
  for (const SetAside& aside : hmrc_ways) {
    ways.*aside.way = true;
    const std::optional<Worked> after = worked_out(in, ways);
    if (!before || !after || before->indexation != after->indexation) {
      causes.push_back(aside.cause);
    }
    before = after;
  }
  return causes;
}

std::vector<Cause> causes_of(const HistoryEvent& e, const Inputs& in, const Decimal& hmrc,
                             const ProgramDisposal& program) {
  if (!program.known || program.indexation == hmrc) return {};
  const ProgramWorkings workings = program_workings(e.texts);
  std::vector<Cause> causes = hmrc_causes(in, hmrc, workings.in_decimal);
  if (workings.in_singles && workings.in_decimal && *workings.in_singles != *workings.in_decimal) {
    causes.push_back(Cause::single_precision);
  }
  if (workings.in_singles && *workings.in_singles != program.indexation) {
    causes.push_back(Cause::stored_figure);
  }
  std::sort(causes.begin(), causes.end());
  return causes;
}

}  // namespace

const char* cause_text(Cause cause) {
  switch (cause) {
    case Cause::single_precision: return "single precision";
    case Cause::rounding: return "rounding";
    case Cause::base_1974: return "1974 base";
    case Cause::rpi_series: return "rpi series";
    case Cause::stored_figure: return "stored figure";
    case Cause::rpi_fell: return "rpi fell";
    case Cause::loss_restricted: return "loss restricted";
    case Cause::april_1998: return "April 1998";
    case Cause::after_april_2008: break;
  }
  return "after April 2008";
}

Decimal gain_to_the_penny(const std::string& gain_text) {
  return leading_decimal(gain_text).rounded_half_up(2);
}

ProgramDisposal program_disposal(const Transaction& transaction) {
  try {
    const Decimal cost = leading_decimal(transaction.orig_cost);
    return ProgramDisposal{true, leading_decimal(transaction.value), cost,
                           leading_decimal(transaction.indexed_cost_text) - cost,
                           gain_to_the_penny(transaction.gain_text)};
  } catch (const Failure&) {
    return ProgramDisposal{};
  }
}

Decimal rpi_on_1987_base(const Decimal& figure_1974) {
  // CG17274: a figure on the January 1974 base is divided by 3.945 for the January 1987 base;
  // HMRC's own tables give the quotient to two decimals (March 1982: 313.4 / 3.945 = 79.44).
  return quotient_rounded_half_up(figure_1974, Decimal{3945, 3}, 2);
}

HmrcDisposal hmrc_disposal(const HistoryEvent& event, const ProgramDisposal& program,
                           const RpiSeries* series) {
  HmrcDisposal disposal;
  try {
    const std::optional<Inputs> in = inputs_of(event, series, disposal.why_unknown);
    if (!in) return disposal;
    const std::optional<Worked> worked = worked_out(*in, Ways{});
    if (!worked) {
      disposal.why_unknown = unread_rpi(event, *in);
      return disposal;
    }
    disposal.proceeds = in->proceeds;
    disposal.cost = in->cost;
    disposal.indexed_rise = worked->indexed_rise;
    disposal.indexation = worked->indexation;
    disposal.gain = in->proceeds - in->cost - worked->indexation;
    if (in->disposal < allowance_ends) {
      disposal.rpi_used = worked->rd;
      disposal.orig_rpi_used = worked->ri;
    }
    disposal.causes = causes_of(event, *in, worked->indexation, program);
    add_notes(event, *worked, disposal);
    disposal.known = true;
  } catch (const Failure& failure) {
    disposal = HmrcDisposal{};
    disposal.why_unknown =
        "its figures are too large to work with (" + std::string(standard_text(failure.code)) + ")";
  }
  return disposal;
}

}  // namespace travo
