#include "tax/share_identification.hpp"

#include <algorithm>
#include <utility>

namespace travo {

namespace {

// FA 1982 s88: acquisitions from this day are kept apart from the pool of earlier ones, which
// becomes the 1982 holding (TCGA 1992 s109).
constexpr TaxDate kept_apart_from{1982, 4, 6};
// FA 1985 Sch 19: the section 104 pool forms on this day from the acquisitions kept apart
// since 1982, each indexed to April 1985 (CG51621).
constexpr TaxDate pool_forms{1985, 4, 6};
// FA 1994 s93: from this day no indexation allowance may make or increase a loss.
constexpr TaxDate loss_restriction_starts{1993, 11, 30};
// TCGA 1992 s2A(8): a non-business asset held on this day has one year more for taper.
constexpr TaxDate taper_bonus_day{1998, 3, 17};
// FA 1998 s122 to s125: the pool's indexation stops at April 1998, acquisitions from this
// day are kept apart (TCGA 1992 s104(3), s106A, s110A) and taper relief counts from it.
constexpr TaxDate pool_frozen{1998, 4, 6};
// FA 2008 Sch 2: every share held forms one section 104 pool at its qualifying cost, with no
// indexation and no taper (CG51570, CG51575).
constexpr TaxDate one_pool{2008, 4, 6};

// The RPI (January 1987 = 100) of the months the rules name, as HMRC's tables give them.
Decimal march_1982_rpi() { return {7944, 2}; }
Decimal april_1985_rpi() { return {9478, 2}; }
Decimal april_1998_rpi() { return {1626, 1}; }

long long day(const TaxDate& date) { return day_number(date); }

// That proportion of a sum, to the penny, half up: n of `of` shares' part of it; the whole sum
// where n is all of them, so that the parts of a sum always add up to it.
Decimal part_of(const Decimal& sum, const Decimal& n, const Decimal& of) {
  if (n == of || of.zero()) return sum;
  return quotient_rounded_half_up(sum * n, of, 2);
}

// TCGA 1992 s110(8): the indexed rise of the pool, indexed pool x (RE - RL) / RL, unrounded in
// the working (CG50606) and to the penny as it enters the pool; nil where RE is not above RL.
Decimal indexed_rise(const Decimal& indexed, const Decimal& re, const Decimal& rl) {
  if (re <= rl || rl.zero()) return {};
  return quotient_rounded_half_up(indexed * (re - rl), rl, 2);
}

// TCGA 1992 s54(1): an asset's own allowance, its cost x (RD - RI) / RI with the rise to the
// nearest third decimal place, to the penny; nil where RD is not above RI.
Decimal allowance_of(const Decimal& cost, const Decimal& rd, const Decimal& ri) {
  if (rd <= ri || ri.zero()) return {};
  return (cost * quotient_rounded_half_up(rd - ri, ri, 3)).rounded_half_up(2);
}

// The whole years from one date to a later one.
int whole_years(const TaxDate& from, const TaxDate& to) {
  int years = to.year - from.year;
  if (std::pair{to.month, to.day} < std::pair{from.month, from.day}) --years;
  return std::max(years, 0);
}

// TCGA 1992 s2A(5): the percentage of a non-business asset's gain that is chargeable after
// taper relief, by the whole years of its qualifying holding period.
int taper_percent_of(int years) {
  if (years < 3) return 100;
  if (years >= 10) return 60;
  return 100 - 5 * (years - 2);
}

TaxDate twelve_months_after(const TaxDate& date) { return {date.year + 1, date.month, 1}; }

struct Acquisition {
  PoolAcquisition in;
  Decimal remaining;  // shares not yet identified with a sale nor pooled
  Decimal cost_left;
  Decimal indexed_left;
};

struct Disposal {
  PoolDisposal in;
  Decimal remaining;  // shares not yet identified
  Decimal proceeds_left;
};

// What taper relief counts a match's holding period from.
struct TaperFrom {
  std::optional<TaxDate> date;  // none: acquired on or after the sale, no whole year
  bool bonus = false;           // held on 17 March 1998
};

struct Pool {
  Decimal shares;
  Decimal cost;
  Decimal indexed;
  std::optional<Decimal> last_rpi;  // RL: of the last operative event's month
};

class Identification {
 public:
  Identification(HoldingStatement& statement, const std::vector<PoolAcquisition>& acquisitions,
                 const std::vector<PoolDisposal>& disposals, const IdentificationContext& context,
                 std::vector<std::string>& warnings)
      : statement_(statement), context_(context), warnings_(warnings) {
    for (const PoolAcquisition& a : acquisitions) {
      acquisitions_.push_back({a, a.shares, a.cost, a.indexed_cost.value_or(a.cost)});
    }
    for (const PoolDisposal& d : disposals) disposals_.push_back({d, d.shares, d.proceeds});
  }

  void run() {
    match_same_day();
    match_ahead_and_behind();
    walk_in_date_order();
  }

 private:
  HoldingStatement& statement_;
  const IdentificationContext& context_;
  std::vector<std::string>& warnings_;
  std::vector<Acquisition> acquisitions_;
  std::vector<Disposal> disposals_;

  Pool pool_;
  PooledFigures holding_1982_;
  std::vector<std::size_t> kept_apart_;  // acquisitions held on their own, in date order
  bool formed_ = false;
  bool bonus_checked_ = false;
  bool pool_bonus_ = false;
  bool frozen_ = false;
  bool one_pool_ = false;
  bool warned_1982_ = false;

  void warn(const std::string& what) { warnings_.push_back(context_.name + ": " + what); }

  std::optional<Decimal> series_figure(const TaxDate& month) const {
    if (context_.series == nullptr) return std::nullopt;
    return context_.series->figure_of(month.year, month.month);
  }
  Decimal fixed_rpi(const TaxDate& month, const Decimal& figure) const {
    return series_figure(month).value_or(figure);
  }

  // Part of an acquisition: n of its remaining shares, with their part of its cost.
  static Decimal take(Acquisition& a, const Decimal& n) {
    const Decimal cost = part_of(a.cost_left, n, a.remaining);
    a.indexed_left = a.indexed_left - part_of(a.indexed_left, n, a.remaining);
    a.cost_left = a.cost_left - cost;
    a.remaining = a.remaining - n;
    return cost;
  }

  struct Identified {
    MatchRule rule;
    Decimal shares;
    Decimal cost;
    Decimal indexation;
    std::optional<TaxDate> acquired;
    TaperFrom taper;
    bool restrict_loss = false;
  };

  void identify(Disposal& d, Identified part) {
    ShareMatch match;
    match.rule = part.rule;
    match.shares = part.shares;
    match.proceeds = part_of(d.proceeds_left, part.shares, d.remaining);
    d.proceeds_left = d.proceeds_left - match.proceeds;
    d.remaining = d.remaining - part.shares;
    match.cost = part.cost;
    match.indexation = part.indexation;
    // FA 1994 s93: the allowance may not make or increase a loss.
    if (part.restrict_loss && d.in.date >= loss_restriction_starts) {
      const Decimal room = match.proceeds - match.cost;
      const Decimal allowed = room.positive() ? std::min(match.indexation, room) : Decimal{};
      match.indexation_lost = match.indexation - allowed;
      match.indexation = allowed;
    }
    match.gain = match.proceeds - match.cost - match.indexation;
    match.acquired = part.acquired;
    if (d.in.date >= pool_frozen && d.in.date < one_pool) add_taper(match, d, part.taper);
    statement_.events[d.in.event].matches.push_back(match);
  }

  static void add_taper(ShareMatch& match, const Disposal& d, const TaperFrom& from) {
    int years = 0;
    if (from.date) years = whole_years(std::max(*from.date, pool_frozen), d.in.date);
    if (from.date && from.bonus) ++years;
    match.taper_years = years;
    match.taper_percent = taper_percent_of(years);
  }

  // TCGA 1992 s105(1): a disposal is identified first with acquisitions on the same day.
  void match_same_day() {
    for (Disposal& d : disposals_) {
      for (Acquisition& a : acquisitions_) {
        if (a.in.opening || a.in.date != d.in.date) continue;
        identify_with(d, a, MatchRule::same_day, TaperFrom{});
      }
    }
  }

  void identify_with(Disposal& d, Acquisition& a, MatchRule rule, TaperFrom taper) {
    const Decimal n = std::min(d.remaining, a.remaining);
    if (!n.positive()) return;
    identify(d, {rule, n, take(a, n), {}, a.in.date, taper});
  }

  // Then, earliest disposal first: from 6 April 1985 to 5 April 1998 acquisitions in the 10
  // days before, first in first out, which never enter the pool and have no indexation (TCGA
  // 1992 s107(3), CG51616); from 6 April 1998 acquisitions in the 30 days after, earliest
  // first (s106A(5)).
  void match_ahead_and_behind() {
    for (Disposal& d : disposals_) {
      const long long sold = day(d.in.date);
      if (d.in.date < pool_forms) continue;
      const bool ten_days = d.in.date < pool_frozen;
      for (Acquisition& a : acquisitions_) {
        if (a.in.opening) continue;
        const long long apart = day(a.in.date) - sold;
        if (ten_days && apart >= -10 && apart <= -1) {
          identify_with(d, a, MatchRule::ten_days, TaperFrom{});
        } else if (!ten_days && apart >= 1 && apart <= 30) {
          identify_with(d, a, MatchRule::thirty_days, TaperFrom{});
        }
      }
    }
  }

  // The pool's indexed rise at an operative event (TCGA 1992 s110(7), (8)), added before the
  // event's own cost goes in or its part comes out. Where the event's RPI is not known the
  // rise cannot be worked out: a sale leaves RL as it was, so that the next event indexes what
  // is left from it; an acquisition starts RL afresh at the next event, since its own cost was
  // not incurred at RL.
  void index_pool(const std::optional<Decimal>& re, const TaxDate& date, bool acquiring) {
    if (frozen_ || one_pool_) return;
    if (!re) {
      if (pool_.indexed.positive() || acquiring) {
        warn("the RPI of " + iso_text_of_date(date) +
             " is not known, so the pool is not indexed to it" +
             (acquiring ? "; it is indexed again from the next event's" : ""));
      }
      if (acquiring) pool_.last_rpi.reset();
      return;
    }
    if (pool_.last_rpi) pool_.indexed += indexed_rise(pool_.indexed, *re, *pool_.last_rpi);
    pool_.last_rpi = re;
  }

  // What each of the rules' dates does to the holding, once the history reaches it.
  void advance_to(const TaxDate& date) {
    if (!formed_ && date >= pool_forms) form_pool();
    if (!bonus_checked_ && date >= taper_bonus_day) {
      bonus_checked_ = true;
      pool_bonus_ = pool_.shares.positive();
    }
    if (!frozen_ && date >= pool_frozen) freeze_pool();
    if (!one_pool_ && date >= one_pool) make_one_pool();
  }

  // FA 1985 Sch 19 para 8: the acquisitions kept apart since 6 April 1982 form the pool, each
  // indexed from its month to April 1985 (CG51621).
  void form_pool() {
    formed_ = true;
    const Decimal april_1985 = fixed_rpi({1985, 4, 1}, april_1985_rpi());
    for (const std::size_t i : kept_apart_) {
      Acquisition& a = acquisitions_[i];
      if (!a.remaining.positive()) continue;
      Decimal indexed = a.indexed_left;
      if (a.in.rpi) {
        indexed += indexed_rise(indexed, april_1985, *a.in.rpi);
      } else {
        warn("the RPI of its acquisition of " + iso_text_of_date(a.in.date) +
             " cannot be read, so it enters the pool of April 1985 unindexed");
      }
      pool_.shares += a.remaining;
      pool_.cost += a.cost_left;
      pool_.indexed += indexed;
      a.remaining = {};
    }
    kept_apart_.clear();
    pool_.last_rpi = april_1985;
  }

  // FA 1998 s122: the pool is indexed to April 1998 and no further.
  void freeze_pool() {
    index_pool(fixed_rpi({1998, 4, 1}, april_1998_rpi()), {1998, 4, 1}, false);
    frozen_ = true;
  }

  // FA 2008 Sch 2 (CG51570): every share held forms one pool at its qualifying expenditure,
  // "the pool of qualifying expenditure and not the pool of indexed expenditure".
  void make_one_pool() {
    one_pool_ = true;
    Pool merged{pool_.shares + holding_1982_.shares, pool_.cost + holding_1982_.cost, {}, {}};
    for (const std::size_t i : kept_apart_) {
      merged.shares += acquisitions_[i].remaining;
      merged.cost += acquisitions_[i].cost_left;
      acquisitions_[i].remaining = {};
    }
    kept_apart_.clear();
    if (holding_1982_.shares.positive()) {
      warn("its 1982 holding joins the pool of 6 April 2008 at its typed cost");
    }
    holding_1982_ = {};
    merged.indexed = merged.cost;
    pool_ = merged;
    if (history_before_2008_ && (merged.shares.positive() || events_after_2008_)) {
      statement_.april_2008 = PooledFigures{merged.shares, merged.cost, merged.cost};
    }
  }

  bool history_before_2008_ = false;
  bool events_after_2008_ = false;

  void walk_in_date_order() {
    std::vector<std::pair<std::size_t, bool>> order;  // index, is an acquisition
    for (std::size_t i = 0; i < acquisitions_.size(); ++i) order.emplace_back(i, true);
    for (std::size_t i = 0; i < disposals_.size(); ++i) order.emplace_back(i, false);
    const auto event_of = [&](const std::pair<std::size_t, bool>& item) {
      return item.second ? acquisitions_[item.first].in.event : disposals_[item.first].in.event;
    };
    std::sort(order.begin(), order.end(),
              [&](const auto& a, const auto& b) { return event_of(a) < event_of(b); });
    for (const HoldingEvent& e : statement_.events) {
      if (e.date < one_pool) history_before_2008_ = true;
      if (e.date >= one_pool) events_after_2008_ = true;
    }
    bool at_taken = false;
    for (const auto& item : order) {
      HoldingEvent& event = statement_.events[event_of(item)];
      if (!at_taken && context_.at < event.date) {
        take_at();
        at_taken = true;
      }
      advance_to(event.date);
      if (item.second) {
        acquire(item.first);
      } else {
        dispose(disposals_[item.first]);
      }
      event.pool_after = {pool_.shares, pool_.cost, pool_.indexed};
      event.held_after = held();
    }
    if (!at_taken) take_at();
  }

  void take_at() {
    advance_to(context_.at);
    statement_.at = held();
  }

  // Every share held: the pool, the 1982 holding and the acquisitions kept apart.
  PooledFigures held() const {
    PooledFigures all{pool_.shares + holding_1982_.shares, pool_.cost + holding_1982_.cost,
                      pool_.indexed + holding_1982_.cost};
    for (const std::size_t i : kept_apart_) {
      const Acquisition& a = acquisitions_[i];
      all.shares += a.remaining;
      all.cost += a.cost_left;
      all.indexed_cost += a.indexed_left;
    }
    return all;
  }

  void acquire(std::size_t index) {
    Acquisition& a = acquisitions_[index];
    if (!a.remaining.positive()) return;
    const TaxDate& date = a.in.date;
    // An opening holding of 1998 to 2008 whose indexed cost is above its cost was a pool
    // frozen at April 1998, held before then: it joins the frozen pool.
    const bool frozen_opening = a.in.opening && a.indexed_left > a.cost_left;
    const bool kept_apart = (date >= kept_apart_from && date < pool_forms) ||
                            (date >= pool_frozen && date < one_pool && !frozen_opening);
    if (date < kept_apart_from) {
      add_to_1982_holding(a);
    } else if (kept_apart) {
      kept_apart_.push_back(index);
    } else if (date < pool_frozen) {
      index_pool(a.in.rpi, date, true);
      add_to_pool(a, a.indexed_left);
    } else {
      // From 2008 nothing is indexed.
      if (!one_pool_) pool_bonus_ = true;
      add_to_pool(a, one_pool_ ? a.cost_left : a.indexed_left);
    }
  }

  void add_to_pool(Acquisition& a, const Decimal& indexed) {
    pool_.shares += a.remaining;
    pool_.cost += a.cost_left;
    pool_.indexed += indexed;
    a.remaining = {};
    a.cost_left = {};
    a.indexed_left = {};
  }

  void add_to_1982_holding(Acquisition& a) {
    holding_1982_.shares += a.remaining;
    holding_1982_.cost += a.cost_left;
    holding_1982_.indexed_cost += a.cost_left;
    a.remaining = {};
    if (warned_1982_) return;
    warned_1982_ = true;
    warn(
        "shares acquired before 6 April 1982 form its 1982 holding at their typed cost; HMRC "
        "rebase it to its value on 31 March 1982, which the register does not hold");
  }

  void dispose(Disposal& d) {
    const TaxDate& date = d.in.date;
    if (date < pool_forms) {
      identify_first_in_first_out(d);
      identify_with_1982_holding(d);
    } else if (date < pool_frozen) {
      identify_with_pool(d);
      identify_with_1982_holding(d);
    } else if (date < one_pool) {
      identify_latest_first(d);
      identify_with_pool(d);
      identify_with_1982_holding(d);
    } else {
      identify_with_pool(d);
      identify_with_later(d);
    }
    identify_unmatched(d);
    sum_up(d);
  }

  // 1982 to 1985: the acquisitions kept apart, first in first out, each with its own
  // allowance under FA 1982 s86: none for one held less than a year, else from the RPI of the
  // twelfth month after its own.
  void identify_first_in_first_out(Disposal& d) {
    for (const std::size_t i : kept_apart_) {
      Acquisition& a = acquisitions_[i];
      const Decimal n = std::min(d.remaining, a.remaining);
      if (!n.positive()) continue;
      const Decimal cost = take(a, n);
      identify(d, {MatchRule::before_1985, n, cost, allowance_1982_rules(d, a, cost), a.in.date,
                   TaperFrom{}});
    }
    drop_spent();
  }

  Decimal allowance_1982_rules(const Disposal& d, const Acquisition& a, const Decimal& cost) {
    const TaxDate from = twelve_months_after(a.in.date);
    if (d.in.date < TaxDate{a.in.date.year + 1, a.in.date.month, a.in.date.day} || !d.in.rpi) {
      return {};
    }
    std::optional<Decimal> ri = series_figure(std::max(from, TaxDate{1982, 3, 1}));
    if (!ri) {
      ri = a.in.rpi;
      warn("the sale of " + iso_text_of_date(d.in.date) +
           " is indexed from the RPI of its acquisition " + "of " + iso_text_of_date(a.in.date) +
           "; FA 1982 indexes from the twelfth month after it, " +
           "which an RPI series (--rpi) gives");
    }
    return ri ? allowance_of(cost, *d.in.rpi, *ri) : Decimal{};
  }

  // 1998 to 2008: the acquisitions kept apart since 6 April 1998, latest first (s106A(6)),
  // with no indexation, their taper counted from their own date.
  void identify_latest_first(Disposal& d) {
    for (std::size_t k = kept_apart_.size(); k-- > 0;) {
      Acquisition& a = acquisitions_[kept_apart_[k]];
      identify_with(d, a, a.in.opening ? MatchRule::opening : MatchRule::after_april_1998,
                    TaperFrom{a.in.date, a.in.date < taper_bonus_day});
    }
    drop_spent();
  }

  void drop_spent() {
    std::erase_if(kept_apart_,
                  [&](std::size_t i) { return !acquisitions_[i].remaining.positive(); });
  }

  // The section 104 pool: the same proportion of both its sums (TCGA 1992 s110(8)(b)); the
  // allowance is the indexed part less the qualifying part, restricted from 30 November 1993
  // while the indexed pool is still reduced in full (CG51624).
  void identify_with_pool(Disposal& d) {
    if (!d.remaining.positive() || !pool_.shares.positive()) return;
    index_pool(d.in.rpi, d.in.date, false);
    const Decimal n = std::min(d.remaining, pool_.shares);
    const Decimal cost = part_of(pool_.cost, n, pool_.shares);
    const Decimal indexed = part_of(pool_.indexed, n, pool_.shares);
    pool_.shares = pool_.shares - n;
    pool_.cost = pool_.cost - cost;
    pool_.indexed = pool_.indexed - indexed;
    const Decimal indexation = one_pool_ ? Decimal{} : indexed - cost;
    identify(d, {MatchRule::pool, n, cost, indexation, std::nullopt,
                 TaperFrom{pool_frozen, pool_bonus_}, true});
  }

  // The 1982 holding, indexed from March 1982 (TCGA 1992 s109(2)(b)), frozen at April 1998.
  void identify_with_1982_holding(Disposal& d) {
    const Decimal n = std::min(d.remaining, holding_1982_.shares);
    if (!n.positive()) return;
    const Decimal cost = part_of(holding_1982_.cost, n, holding_1982_.shares);
    holding_1982_.shares = holding_1982_.shares - n;
    holding_1982_.cost = holding_1982_.cost - cost;
    holding_1982_.indexed_cost = holding_1982_.cost;
    std::optional<Decimal> rd = d.in.rpi;
    if (d.in.date >= pool_frozen) rd = fixed_rpi({1998, 4, 1}, april_1998_rpi());
    const Decimal ri = fixed_rpi({1982, 3, 1}, march_1982_rpi());
    const Decimal indexation = rd ? allowance_of(cost, *rd, ri) : Decimal{};
    identify(d, {MatchRule::holding_1982, n, cost, indexation, std::nullopt,
                 TaperFrom{pool_frozen, true}, true});
  }

  // From 2008, beyond the pool: acquisitions after the 30 days, earliest first.
  void identify_with_later(Disposal& d) {
    const long long sold = day(d.in.date);
    for (Acquisition& a : acquisitions_) {
      if (!d.remaining.positive()) return;
      if (a.in.opening || day(a.in.date) - sold <= 30) continue;
      identify_with(d, a, MatchRule::later, TaperFrom{});
    }
  }

  // More sold than was held: the rest at its part of the sale's own typed original cost, with
  // its part of HMRC's indexation of that cost.
  void identify_unmatched(Disposal& d) {
    if (!d.remaining.positive()) return;
    const Decimal n = d.remaining;
    const Decimal cost = d.in.typed_cost ? part_of(*d.in.typed_cost, n, d.in.shares) : Decimal{};
    const Decimal indexation =
        d.in.typed_indexation ? part_of(*d.in.typed_indexation, n, d.in.shares) : Decimal{};
    HoldingEvent& event = statement_.events[d.in.event];
    std::string what = "the sale of " + iso_text_of_date(d.in.date) + " (" + event.file +
                       ", event " + std::to_string(event.event_no) + ") sells " +
                       d.in.shares.text(0) + " shares, " + n.text(0) +
                       " more than were held; those are taken at their part of its typed "
                       "original cost";
    if (!d.in.typed_cost) what += ", which cannot be read, so at nil";
    warn(what);
    identify(d, {MatchRule::unmatched, n, cost, indexation, d.in.typed_acquired,
                 TaperFrom{d.in.typed_acquired,
                           d.in.typed_acquired && *d.in.typed_acquired < taper_bonus_day}});
  }

  void sum_up(const Disposal& d) {
    HoldingEvent& event = statement_.events[d.in.event];
    for (const ShareMatch& m : event.matches) {
      event.cost += m.cost;
      event.indexation += m.indexation;
      event.gain += m.gain;
    }
    if (d.in.date >= pool_frozen && d.in.date < one_pool && !event.matches.empty()) {
      const auto& first = event.matches.front().taper_percent;
      const bool same = std::all_of(event.matches.begin(), event.matches.end(),
                                    [&](const ShareMatch& m) { return m.taper_percent == first; });
      if (same) event.taper_percent = first;
    }
    const bool looks_ahead = d.in.date >= pool_frozen;
    event.provisional = looks_ahead && (!context_.last_transaction ||
                                        day(*context_.last_transaction) < day(d.in.date) + 30);
    if (d.in.date >= one_pool && !event.matches.empty() &&
        event.matches.back().rule == MatchRule::unmatched) {
      event.provisional = true;
    }
  }
};

}  // namespace

void identify_shares(HoldingStatement& statement, const std::vector<PoolAcquisition>& acquisitions,
                     const std::vector<PoolDisposal>& disposals,
                     const IdentificationContext& context, std::vector<std::string>& warnings) {
  Identification identification(statement, acquisitions, disposals, context, warnings);
  identification.run();
}

}  // namespace travo
