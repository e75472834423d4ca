#include "tax/tax_return.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "base/code_page_437.hpp"

namespace travo {

namespace {

struct ExemptAmount {
  int year;  // the tax year from 6 April of it
  int amount;
  const char* source;
};

// An individual's annual exempt amount, year by year: CGTA 1979 s5(1A) to (1C) (inserted by FA
// 1982 s80) and TCGA 1992 s3 (later s1K and s1L) index it by order each year "unless
// Parliament otherwise determines"; in the five years where an Act did so its figure stands in
// place of the order's. Each row names the order or the Act that fixed the year's figure.
constexpr std::array<ExemptAmount, 42> exempt_amounts = {{
    {1982, 5000, "FA 1982 s80"},
    {1983, 5300, "SI 1983/402"},
    {1984, 5600, "SI 1984/343"},
    {1985, 5900, "the Order of 1985 under CGTA 1979 s5(1C)"},
    {1986, 6300, "SI 1986/527"},
    {1987, 6600, "SI 1987/436"},
    {1988, 5000, "FA 1988 s108 (in place of SI 1988/506's 6,900)"},
    {1989, 5000, "FA 1989 s122 (in place of SI 1989/466's 5,400)"},
    {1990, 5000, "FA 1990 s72 (in place of SI 1990/681's 5,400)"},
    {1991, 5500, "SI 1991/736"},
    {1992, 5800, "SI 1992/626"},
    {1993, 5800, "FA 1993 s83 (in place of SI 1993/760's 6,000)"},
    {1994, 5800, "1993-94's figure, kept (its Act or order not found)"},
    {1995, 6000, "SI 1994/3008"},
    {1996, 6300, "SI 1995/3033"},
    {1997, 6500, "SI 1996/2957"},
    {1998, 6800, "SI 1998/757"},
    {1999, 7100, "SI 1999/591"},
    {2000, 7200, "SI 2000/808"},
    {2001, 7500, "SI 2001/636"},
    {2002, 7700, "SI 2002/702"},
    {2003, 7900, "SI 2003/842"},
    {2004, 8200, "SI 2004/774"},
    {2005, 8500, "SI 2005/721"},
    {2006, 8800, "SI 2006/871"},
    {2007, 9200, "SI 2007/942"},
    {2008, 9600, "SI 2008/708"},
    {2009, 10100, "SI 2009/824"},
    {2010, 10100, "TCGA 1992 s3(3): 2009-10's figure, the RPI having fallen"},
    {2011, 10600, "SI 2011/899"},
    {2012, 10600, "FA 2012 s34 (in place of SI 2012/881's 11,200)"},
    {2013, 10900, "SI 2013/662"},
    {2014, 11000, "FA 2014 s8"},
    {2015, 11100, "FA 2014 s9"},
    {2016, 11100, "TCGA 1992 s3(3): 2015-16's figure, the CPI having fallen"},
    {2017, 11300, "SI 2017/377"},
    {2018, 11700, "SI 2018/244"},
    {2019, 12000, "the Order of 2019"},
    {2020, 12300, "SI 2020/333"},
    {2021, 12300, "FA 2021 s40"},
    {2022, 12300, "FA 2021 s40"},
    {2023, 6000, "FA 2023 s8"},
}};
// FA 2023 s8(4), (5): 3,000 for 2024-25 and every later year.
constexpr ExemptAmount from_2024{2024, 3000, "FA 2023 s8"};

const ExemptAmount* exempt_amount_row(int year) {
  if (year >= from_2024.year) return &from_2024;
  for (const ExemptAmount& row : exempt_amounts) {
    if (row.year == year) return &row;
  }
  return nullptr;
}

// TCGA 1992 s2A: taper relief for disposals from 6 April 1998 to 5 April 2008.
bool taper_year(int year) { return year >= 1998 && year <= 2007; }

// The gains of each percentage after losses, highest percentage first: TCGA 1992 s2A(6) sets
// the losses against the gains in the order that leaves the least chargeable, which is the
// gains that keep the most of themselves after taper first.
using Buckets = std::map<int, Decimal, std::greater<>>;

// Takes up to `amount` from the buckets, highest percentage first; what could not be set
// against a gain is given back.
Decimal set_against(Buckets& buckets, Decimal amount) {
  for (auto& [percent, gain] : buckets) {
    if (!amount.positive()) break;
    const Decimal taken = std::min(gain, amount);
    gain = gain - taken;
    amount = amount - taken;
  }
  return amount;
}

Decimal sum_of(const Buckets& buckets) {
  Decimal sum;
  for (const auto& [percent, gain] : buckets) sum += gain;
  return sum;
}

Decimal at_percent(const Decimal& gain, int percent) {
  return gain * Decimal{percent, 2};  // percent / 100, exactly
}

// Whose gains a return takes: the person's own portfolio and their share of the joint one;
// or, for a married couple before 1990-91, all three whole.
struct Whose {
  std::optional<Portfolio> person;  // none: the couple
  Decimal joint_share;
};

// That percentage of an amount, to the penny, half up.
Decimal share_of(const Decimal& amount, const Decimal& percent) {
  return (amount * percent * Decimal{1, 2}).rounded_half_up(2);
}

std::optional<Decimal> share_taken(Portfolio portfolio, const Whose& whose) {
  if (!whose.person || portfolio == *whose.person) return Decimal{100, 0};
  if (portfolio == Portfolio::rp) return whose.joint_share;
  return std::nullopt;
}

// The gains of one tax year for one return, and what its notes tell of its sales.
struct YearParts {
  std::vector<ReturnGain> gains;
  int disposals = 0;
  Decimal proceeds;
  Decimal costs;
  Decimal indexation;
  Decimal losses;                        // made in the year, as a positive amount
  std::vector<std::string> provisional;  // sales a later purchase could change
  // The sales whose indexation was cut so as not to make a loss, each with what it lost.
  std::vector<std::string> restricted;
  Decimal indexation_lost;
};

std::string amount_text(const Decimal& amount) { return amount.text(2); }

// "1994-05-12 IMPERIAL CHEM"
std::string sale_name(const HoldingStatement& statement, const HoldingEvent& sale) {
  std::string name = iso_text_of_date(sale.date) + " ";
  append_utf8_of_text(name, statement.firm);
  return name;
}

// FA 1994 Sch 12: the indexation that FA 1994 s93 took off the disposals of 30 November 1993 to
// 5 April 1995 so that it made or increased no loss could be claimed as a loss, up to 10,000
// over 1993-94 and 1994-95.
bool transitional(const TaxDate& date) {
  return TaxDate{1993, 11, 30} <= date && date <= TaxDate{1995, 4, 5};
}

void add_sale(YearParts& parts, const HoldingStatement& statement, const HoldingEvent& sale,
              const Decimal& percent) {
  ++parts.disposals;
  Decimal lost;
  for (const ShareMatch& m : sale.matches) {
    ReturnGain g;
    g.proceeds = share_of(m.proceeds, percent);
    g.cost = share_of(m.cost, percent);
    g.indexation = share_of(m.indexation, percent);
    g.gain = g.proceeds - g.cost - g.indexation;
    g.percent = m.taper_percent.value_or(100);
    parts.proceeds += g.proceeds;
    parts.costs += g.cost;
    parts.indexation += g.indexation;
    if (g.gain.negative()) parts.losses = parts.losses - g.gain;
    parts.gains.push_back(g);
    lost += share_of(m.indexation_lost, percent);
  }
  if (sale.provisional) parts.provisional.push_back(sale_name(statement, sale));
  if (lost.positive() && transitional(sale.date)) {
    parts.restricted.push_back(sale_name(statement, sale) + " " + amount_text(lost));
    parts.indexation_lost += lost;
  }
}

std::map<int, YearParts> parts_of(const Holdings& holdings, const Whose& whose) {
  std::map<int, YearParts> years;
  for (const HoldingStatement& statement : holdings.holdings) {
    const std::optional<Decimal> percent = share_taken(statement.portfolio, whose);
    // A share of nought is no part in the disposal at all: not one of the person's.
    if (!percent || percent->zero()) continue;
    for (const HoldingEvent& e : statement.events) {
      if (e.kind != HoldingEventKind::sale || e.matches.empty()) continue;
      add_sale(years[financial_year_holding(e.date).year], statement, e, *percent);
    }
  }
  return years;
}

std::string joined_names(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

void add_year_notes(TaxReturnYear& y, const YearParts& parts, const std::string& person) {
  if (y.year < 1990 && y.couple) {
    y.notes.emplace_back(
        "R, P and RP together, with one exempt amount and their losses pooled: before 6 April "
        "1990 a married couple's gains were assessed together on the husband (CGTA 1979 s45; "
        "CG22040, CG22100). The register cannot tell whether R and P were married.");
  } else if (y.year < 1990) {
    y.notes.push_back(
        "Before 6 April 1990 a married couple's gains were assessed together on the husband, "
        "with one exempt amount (CGTA 1979 s45; CG22040, CG22100). The register cannot tell "
        "whether R and P were married: if they were, --couple works this year out for R, P and "
        "RP together. These are " +
        person + "'s figures alone.");
  }
  if (!y.computation.exempt_amount) {
    y.notes.push_back("No annual exempt amount is known for " + tax_year_text(y.year) +
                      " (the table starts at 1982-83), so nothing chargeable is worked out and "
                      "no loss brought forward is used.");
  }
  if (!parts.restricted.empty()) {
    y.notes.push_back(
        "Transitional indexation losses (FA 1994 Sch 12): FA 1994 s93 cut the indexation so "
        "that it made or increased no loss, and took off " +
        amount_text(parts.indexation_lost) + " in all: " + joined_names(parts.restricted) +
        ". Up to 10,000 of indexation so lost over 1993-94 and 1994-95 could be claimed as a "
        "loss; it needed a claim, so it is not applied here.");
  }
  if (y.year >= 2010 && !parts.gains.empty()) {
    y.notes.emplace_back(
        "Where gains are taxed at different rates, the losses and the exempt amount may be set "
        "where they are most beneficial (TCGA 1992 s4B; s1F from 2019-20). The register cannot "
        "tell a gain's rate, so they are set in date order.");
  }
  for (const std::string& sale : parts.provisional) {
    y.notes.push_back("The sale of " + sale +
                      " may change: a purchase in the 30 days after it, beyond the last "
                      "transaction read, would be matched with it first (TCGA 1992 s106A(5)).");
  }
}

TaxReturnYear year_of_return(int year, const YearParts& parts, const Decimal& brought_forward,
                             bool couple) {
  TaxReturnYear y;
  y.year = year;
  y.couple = couple;
  y.disposals = parts.disposals;
  y.proceeds = parts.proceeds;
  y.allowable_costs = parts.costs;
  y.indexation = parts.indexation;
  y.computation = compute_year(year, parts.gains, brought_forward);
  return y;
}

// The years the return shows: every year read and every year with a disposal, in order.
std::vector<int> years_shown(const std::vector<int>& years_read,
                             const std::map<int, YearParts>& own,
                             const std::map<int, YearParts>& couple) {
  std::vector<int> years = years_read;
  for (const auto& [year, parts] : own) years.push_back(year);
  for (const auto& [year, parts] : couple) years.push_back(year);
  std::sort(years.begin(), years.end());
  years.erase(std::unique(years.begin(), years.end()), years.end());
  return years;
}

// The losses left from the years of the couple that pass to the person at 6 April 1990, when
// each spouse came to be taxed on their own gains (FA 1988 s104): a loss of before 1990-91 is
// set only against the gains of the spouse who made it (CG22040), and the register cannot
// tell whose losses the couple's years used, so the person's part is in proportion to the
// losses they made in those years (all of it where none were made: it is then the amount
// brought forward that the command line gave).
Decimal person_part_of_couple_losses(const Decimal& carried, const Decimal& person_losses,
                                     const Decimal& couple_losses) {
  if (!couple_losses.positive()) return carried;
  return quotient_rounded_half_up(carried * person_losses, couple_losses, 2);
}

// The note of the first year after the couple's: what of their losses passes to the person.
std::string couple_losses_note(const Decimal& carried, const Decimal& part,
                               const std::string& person) {
  std::string note = "Of the ";
  note += amount_text(carried);
  note += " of losses carried forward from the years of R, P and RP together, ";
  note += amount_text(part);
  note += " are taken as " + person + "'s, in proportion to the losses " + person;
  note +=
      " made in them (own and joint share): a loss of before 1990-91 goes only against the "
      "gains of whoever made it (CG22040), and the register cannot tell whose were used.";
  return note;
}

}  // namespace

std::optional<Decimal> annual_exempt_amount(int year) {
  const ExemptAmount* row = exempt_amount_row(year);
  if (row == nullptr) return std::nullopt;
  return Decimal::whole(row->amount);
}

const char* annual_exempt_amount_source(int year) {
  const ExemptAmount* row = exempt_amount_row(year);
  return row == nullptr ? "" : row->source;
}

std::string tax_year_text(int year) {
  const int next = (year + 1) % 100;
  return std::to_string(year) + "-" + (next < 10 ? "0" : "") + std::to_string(next);
}

YearComputation compute_year(int year, const std::vector<ReturnGain>& gains,
                             const Decimal& brought_forward) {
  YearComputation c;
  c.losses_brought_forward = brought_forward;
  c.exempt_amount = annual_exempt_amount(year);
  Buckets buckets;
  for (const ReturnGain& g : gains) {
    if (g.gain.positive()) {
      c.gains += g.gain;
      buckets[taper_year(year) ? g.percent : 100] += g.gain;
    } else {
      c.losses = c.losses - g.gain;
    }
  }
  // TCGA 1992 s2(2)(a), CG18201: every loss of the year is set against its gains, even where
  // that takes them below the exempt amount; what is left over is carried forward.
  const Decimal year_loss_left = set_against(buckets, c.losses);
  const Decimal net = sum_of(buckets);
  // s3(5A), (5B) (s2(2)(b), (5C) from 2008; CG18202): losses brought forward only so far as
  // they bring the net gains, before taper, down to the exempt amount. Without an exempt
  // amount none is used.
  if (c.exempt_amount && net > *c.exempt_amount) {
    c.losses_used = std::min(brought_forward, net - *c.exempt_amount);
  }
  set_against(buckets, c.losses_used);
  c.losses_carried_forward = brought_forward - c.losses_used + year_loss_left;
  Decimal taxable;
  for (const auto& [percent, gain] : buckets) {
    const Decimal tapered = at_percent(gain, percent);
    taxable += tapered;
    if (taper_year(year) && gain.positive()) c.taper.push_back({percent, gain, tapered});
  }
  // s3(1): the exempt amount comes off the taxable amount, after taper.
  if (c.exempt_amount) c.chargeable = std::max(Decimal{}, taxable - *c.exempt_amount);
  return c;
}

TaxReturn tax_return_of(const Holdings& holdings, const std::vector<int>& years_read,
                        const TaxReturnOptions& options) {
  TaxReturn out;
  out.person = options.person;
  out.joint_share = options.joint_share;
  const std::map<int, YearParts> own = parts_of(holdings, {options.person, options.joint_share});
  std::map<int, YearParts> couple;
  if (options.couple) couple = parts_of(holdings, {std::nullopt, {}});
  const std::string person = letter_of(options.person);
  Decimal brought_forward = options.losses_brought_forward;
  Decimal person_losses;
  Decimal couple_losses;
  bool in_couple = false;
  std::optional<int> previous;
  const YearParts none;
  for (const int year : years_shown(years_read, own, couple)) {
    const bool couple_year = options.couple && year < 1990;
    const auto own_parts = own.find(year);
    const YearParts& person_parts = own_parts == own.end() ? none : own_parts->second;
    const auto couple_parts = couple.find(year);
    const YearParts& parts =
        !couple_year ? person_parts : (couple_parts == couple.end() ? none : couple_parts->second);
    std::vector<std::string> lead;
    if (in_couple && !couple_year && brought_forward.positive()) {
      const Decimal part =
          person_part_of_couple_losses(brought_forward, person_losses, couple_losses);
      lead.push_back(couple_losses_note(brought_forward, part, person));
      brought_forward = part;
    }
    if (previous && year > *previous + 1) {
      const bool one = year == *previous + 2;
      lead.push_back("No year file of " + tax_year_text(*previous + 1) +
                     (one ? "" : " to " + tax_year_text(year - 1)) +
                     " was read: the losses carried forward pass over " +
                     (one ? "it as if it" : "them as if they") + " had no disposals.");
    }
    in_couple = couple_year;
    if (couple_year) {
      person_losses += person_parts.losses;
      couple_losses += parts.losses;
    }
    TaxReturnYear y = year_of_return(year, parts, brought_forward, couple_year);
    y.notes = std::move(lead);
    add_year_notes(y, parts, person);
    brought_forward = y.computation.losses_carried_forward;
    previous = year;
    out.years.push_back(std::move(y));
  }
  return out;
}

}  // namespace travo
