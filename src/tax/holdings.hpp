#pragma once
// Holdings across the years: each company held in each portfolio, followed through every buy
// and sale of the history in date order, its shares identified by HMRC's rules of the time of
// each sale and pooled as those rules pool them: the 1982 holding, the acquisitions kept apart
// until the pool of 6 April 1985, the section 104 pool with its qualifying and its indexed
// expenditure, frozen at April 1998, the acquisitions kept apart from 6 April 1998, and the one
// pool of 6 April 2008. Each sale is shown three ways: the program's own figures from its typed
// original cost, HMRC's figures for that same typed cost, and the pooled figures of the
// identification. A second opinion beside the program's figures, never a replacement.

#include <optional>
#include <string>
#include <vector>

#include "history/tax_date.hpp"
#include "history/year_history.hpp"
#include "numbers/decimal.hpp"
#include "register/portfolio.hpp"
#include "tax/hmrc_indexation.hpp"
#include "tax/rpi_series.hpp"

namespace travo {

// The rule by which part of a sale is identified with what was acquired.
enum class MatchRule {
  same_day,          // acquisitions on the day of the sale (TCGA 1992 s105(1))
  ten_days,          // 1985 to 1998: acquisitions in the 10 days before (s107(3))
  thirty_days,       // from 1998: acquisitions in the 30 days after (s106A(5))
  after_april_1998,  // 1998 to 2008: acquisitions kept apart, latest first (s106A(6))
  pool,              // the section 104 pool (s104, s110)
  holding_1982,      // acquisitions before 6 April 1982 (s109)
  before_1985,       // 1982 to 1985: acquisitions kept apart, first in first out
  opening,           // a holding of the opening file, where it is kept apart
  later,             // from 2008: acquisitions after the 30 days, earliest first
  unmatched,         // more sold than was held
};

// "same day", "10 days", "30 days", "after April 1998", "pool", "1982 holding",
// "before 1985", "opening", "later", "unmatched".
const char* match_rule_text(MatchRule rule);

// Part of a sale and what it was identified with.
struct ShareMatch {
  MatchRule rule = MatchRule::pool;
  Decimal shares;
  Decimal proceeds;  // the sale's proceeds for these shares
  Decimal cost;      // the qualifying expenditure identified
  Decimal indexation;
  // What FA 1994 s93 took off the allowance so that it makes or increases no loss; nought
  // where nothing was taken.
  Decimal indexation_lost;
  Decimal gain;  // proceeds less cost and indexation
  // The acquisition matched, where it is one acquisition (not a pool or the 1982 holding).
  std::optional<TaxDate> acquired;
  // Disposals from 6 April 1998 to 5 April 2008: the whole years held after 5 April 1998
  // (one more for what was held on 17 March 1998), and the percentage of the gain chargeable
  // for a non-business asset after taper relief (TCGA 1992 s2A(5)).
  std::optional<int> taper_years;
  std::optional<int> taper_percent;
};

// Shares with their qualifying expenditure and their indexed expenditure (the same sum where
// nothing is indexed).
struct PooledFigures {
  Decimal shares;
  Decimal cost;
  Decimal indexed_cost;
};

enum class HoldingEventKind { buy, sale, opening };

// "buy", "sale", "opening".
const char* event_kind_text(HoldingEventKind kind);

struct HoldingEvent {
  HoldingEventKind kind = HoldingEventKind::buy;
  TaxDate date;
  Decimal shares;
  Decimal amount;  // the value: a buy's cost, a sale's proceeds
  // Where it was read: the year file and the event number, or the opening file and its line.
  std::string file;
  int event_no = 0;
  std::optional<Transaction> texts;  // as stored, for a transaction of the register

  // A sale's identification and its pooled figures: each match, and their sums.
  std::vector<ShareMatch> matches;
  Decimal cost;
  Decimal indexation;
  Decimal gain;
  std::optional<int> taper_percent;  // where every match gives the same percentage
  // A sale whose 30 days reach past the last transaction read: a later buy could change it.
  bool provisional = false;
  // The same sale by the program's own figures, and by HMRC's for its typed original cost.
  ProgramDisposal program;
  HmrcDisposal hmrc;

  PooledFigures pool_after;  // the section 104 pool after the event
  PooledFigures held_after;  // every share held after it, at its cost and indexed cost
};

// One company in one portfolio.
struct HoldingStatement {
  Portfolio portfolio = Portfolio::r;
  Holding holding;
  std::string firm;  // the latest firm name, as stored (code page 437)
  std::vector<HoldingEvent> events;
  PooledFigures at;                         // every share held on the holdings' date
  std::optional<PooledFigures> april_2008;  // on 6 April 2008, where the history crosses it
};

// "IMPERIAL CHEM (123)": the firm's latest name, and the reference number where the holding
// is known by one, in UTF-8 with every byte as the PC's screen shows it.
std::string holding_name(const HoldingStatement& statement);

// A holding at a date before the first year read, as the opening file gives it.
struct OpeningRow {
  TaxDate date;
  Portfolio portfolio = Portfolio::r;
  std::string company;  // a reference number or a firm's name
  Decimal shares;
  Decimal cost;
  std::optional<Decimal> indexed_cost;  // as at its date; the cost where absent
  std::string file;                     // the name its messages give it
  int line = 0;
};

struct HoldingsOptions {
  const RpiSeries* series = nullptr;  // the official RPI, where given
  std::vector<OpeningRow> opening;
  // The date the holdings are given at; the day after the last transaction read where absent.
  std::optional<TaxDate> at;
};

struct Holdings {
  std::vector<HoldingStatement> holdings;  // by portfolio, then by holding
  TaxDate at;
  std::optional<TaxDate> last_transaction;  // the latest date read
  // Each a whole line of UTF-8: what was left out, and what the figures cannot show.
  std::vector<std::string> warnings;
};

// Every holding of the history, identified and pooled.
Holdings holdings_of(const History& history, const HoldingsOptions& options);

}  // namespace travo
