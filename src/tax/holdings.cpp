/*
 * Sorts the history's transactions and the opening rows into one list per portfolio and holding,
 * then turns each list into a statement of its identified shares. A builder made for one call
 * reads the transactions first, because an opening row looks for its holding among those they have
 * made and the default date comes from the latest transaction. Each list is then followed in date
 * order into events, acquisitions and disposals, where an index ties each acquisition or disposal
 * to its event. The share identification receives all three together, and a transaction or holding
 * that cannot be followed becomes a warning instead of stopping the rest.
 */
#include "tax/holdings.hpp"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "base/code_page_437.hpp"
#include "base/failure.hpp"
#include "base/upper_case.hpp"
#include "tax/share_identification.hpp"

namespace travo {

const char* match_rule_text(MatchRule rule) {
  switch (rule) {
    case MatchRule::same_day: return "same day";
    case MatchRule::ten_days: return "10 days";
    case MatchRule::thirty_days: return "30 days";
    case MatchRule::after_april_1998: return "after April 1998";
    case MatchRule::pool: return "pool";
    case MatchRule::holding_1982: return "1982 holding";
    case MatchRule::before_1985: return "before 1985";
    case MatchRule::opening: return "opening";
    case MatchRule::later: return "later";
    case MatchRule::unmatched: return "unmatched";
  }
  // Reached only by a value outside the enumeration; with no default case, a compiler can warn of
  // a new rule that has no text.
  return "";
}

const char* event_kind_text(HoldingEventKind kind) {
  switch (kind) {
    case HoldingEventKind::buy: return "buy";
    case HoldingEventKind::sale: return "sale";
    case HoldingEventKind::opening: return "opening";
  }
  return "";
}

namespace {

using HoldingKey = std::pair<Portfolio, Holding>;

// One transaction or opening holding of a holding, in date order.
struct Entry {
  TaxDate date;
  // An entry has either event and file set, or opening; follow tests opening to tell them apart.
  // The pointers lead into the caller's history and options and own nothing.
  const HistoryEvent* event = nullptr;  // a transaction of the register
  const std::string* file = nullptr;    // its year file
  const OpeningRow* opening = nullptr;  // else an opening holding
};

struct HoldingEntries {
  std::vector<Entry> entries;
};

// Any text but exactly "B" makes the transaction a sale, both in its event's kind and in the list
// it joins.
bool is_buy(const HistoryEvent& event) { return event.texts.bought_sold == "B"; }

bool whole_positive(const std::optional<Decimal>& shares) {
  // With 12.5 shares the floor is 12, which differs from the figure, so a part share is refused as
  // nought and a missing figure are.
  return shares && shares->positive() && *shares == shares->floored(0);
}

// Why a transaction cannot be followed in a holding; empty where it can.
std::string left_out_because(const HistoryEvent& e) {
  const Transaction& t = e.texts;
  // Once these checks pass, the portfolio, date, shares and value are dereferenced further on
  // without another test, so a check dropped here must be made there.
  if (!e.portfolio) return "names none of the portfolios R, P and RP";
  if (!e.date) return "has a date " + quoted_text(t.trans_date) + " that cannot be read";
  if (!whole_positive(e.shares)) {
    return "has shares " + quoted_text(t.shares) + " that are not a whole number above nought";
  }
  if (!e.value) return "has a value " + quoted_text(t.value) + " that cannot be read";
  return {};
}

// The RPI of an event's month on the January 1987 base: the series' where it holds the month,
// else the typed figure, a January 1974 one divided as HMRC divide it.
std::optional<Decimal> rpi_of(const TaxDate& date, const RpiFigure& typed,
                              const RpiSeries* series) {
  if (series != nullptr) {
    // A month the series does not hold falls through to the typed figure; where nothing was typed
    // either, the event has no RPI.
    if (auto figure = series->figure_of(date.year, date.month)) return figure;
  }
  if (!typed.typed) return std::nullopt;
  if (typed.base == RpiBase::january_1974) return rpi_on_1987_base(*typed.typed);
  return typed.typed;
}

class HoldingsBuilder {
 public:
  // Both arguments are kept by reference, so they must outlive the builder.
  HoldingsBuilder(const History& history, const HoldingsOptions& options)
      : history_(history), options_(options) {}

  // The steps depend on their order, and the result is moved out at the end, so a builder serves
  // for one call only. The map's order makes the statements come out by portfolio, then by
  // holding.
  Holdings build() {
    read_transactions();
    read_opening();
    out_.at = options_.at.value_or(day_after(latest_date()));
    for (auto& [key, held] : holdings_) follow(key, held);
    return std::move(out_);
  }

 private:
  const History& history_;
  const HoldingsOptions& options_;
  Holdings out_;
  std::map<HoldingKey, HoldingEntries> holdings_;

  // The last transaction read; with none, the last opening holding.
  TaxDate latest_date() const {
    if (out_.last_transaction) return *out_.last_transaction;
    // With no transaction and no opening row this stays a default date, and the holdings are given
    // at the day after it.
    TaxDate latest;
    for (const OpeningRow& row : options_.opening) latest = std::max(latest, row.date);
    return latest;
  }

  void read_transactions() {
    // Events are looked up by address, so in_date_order must point at the same objects that
    // years() holds; at() throws for any other.
    std::unordered_map<const HistoryEvent*, const std::string*> files;
    for (const YearOfHistory& year : history_.years()) {
      for (const HistoryEvent& e : year.events) files.emplace(&e, &year.file);
    }
    for (const HistoryEvent* e : history_.in_date_order()) {
      // This comes before the test for leaving out, so a transaction with a readable date but
      // unreadable shares still moves the latest date.
      if (e->date && (!out_.last_transaction || *out_.last_transaction < *e->date)) {
        out_.last_transaction = e->date;
      }
      const std::string* file = files.at(e);
      const std::string why = left_out_because(*e);
      if (!why.empty()) {
        std::string line = *file + ": ";
        append_transaction_name(line, e->texts);
        line += " " + why + ", so it is left out of the holdings";
        out_.warnings.push_back(line);
        continue;
      }
      // Appending in date order keeps each list sorted, which the binary search in read_opening
      // needs.
      holdings_[{*e->portfolio, e->holding}].entries.push_back({*e->date, e, file, nullptr});
    }
  }

  // An opening holding belongs to the holding of its portfolio whose reference number it
  // names, else whose firm's name it names; else it is a holding of its own.
  Holding holding_named(Portfolio portfolio, const std::string& company) const {
    const std::string_view named = outer_blanks_trimmed(company);
    const std::string name = upper_case(named);
    const Holding* by_name = nullptr;
    for (const auto& [key, held] : holdings_) {
      if (key.first != portfolio) continue;
      // A reference number returns at once, while a name is only remembered until the loop ends,
      // so a reference wins wherever it stands in the map.
      if (key.second.by_reference && key.second.key == named) return key.second;
      if (!key.second.by_reference && key.second.key == name) by_name = &key.second;
    }
    if (by_name != nullptr) return *by_name;
    // A second opening row for the same unknown company finds the holding made for the first, by
    // this upper-case name.
    return Holding{false, name};
  }

  void read_opening() {
    for (const OpeningRow& row : options_.opening) {
      const Holding holding = holding_named(row.portfolio, row.company);
      std::vector<Entry>& entries = holdings_[{row.portfolio, holding}].entries;
      // Before the register's own events of its date: it is what was held that morning.
      const auto place =
          std::lower_bound(entries.begin(), entries.end(), row.date,
                           [](const Entry& e, const TaxDate& date) { return e.date < date; });
      // The search gives the first entry not earlier than the row's date, so the row goes before
      // that day's transactions and before any opening row already placed on that date.
      entries.insert(place, Entry{row.date, nullptr, &row.file, &row});
    }
  }

  void follow(const HoldingKey& key, HoldingEntries& held) {
    HoldingStatement statement;
    statement.portfolio = key.first;
    statement.holding = key.second;
    std::vector<PoolAcquisition> acquisitions;
    std::vector<PoolDisposal> disposals;
    for (const Entry& entry : held.entries) {
      // Taken before the event is added, so it is the position the event is about to have.
      const std::size_t index = statement.events.size();
      if (entry.opening != nullptr) {
        statement.events.push_back(opening_event(*entry.opening));
        acquisitions.push_back(opening_acquisition(*entry.opening, index));
        // An opening row names the firm only while no name is known; each transaction overwrites
        // it, which leaves the latest one.
        if (statement.firm.empty()) statement.firm = entry.opening->company;
        continue;
      }
      const HistoryEvent& e = *entry.event;
      statement.firm = e.texts.firm;
      statement.events.push_back(register_event(e, *entry.file));
      if (is_buy(e)) {
        acquisitions.push_back({*e.date, *e.shares, *e.value, std::nullopt,
                                rpi_of(*e.date, e.rpi, options_.series), false, index});
      } else {
        // The event just added already carries HMRC's figures, which disposal_of reads.
        disposals.push_back(disposal_of(e, statement.events.back(), index));
      }
    }
    // Made after the loop, since the name in its warnings needs the firm that the loop settles.
    IdentificationContext context{options_.series, out_.at, out_.last_transaction,
                                  name_of(statement)};
    try {
      identify_shares(statement, acquisitions, disposals, context, out_.warnings);
    } catch (const Failure&) {
      // An amount beyond what exact decimal holds: the holding cannot be followed at all.
      out_.warnings.push_back(context.name +
                              ": its figures are too large to be worked with, so it is left "
                              "out of the holdings");
      // The statement is dropped whole, and build goes on to the next holding.
      return;
    }
    out_.holdings.push_back(std::move(statement));
  }

  static HoldingEvent opening_event(const OpeningRow& row) {
    HoldingEvent event;
    event.kind = HoldingEventKind::opening;
    event.date = row.date;
    event.shares = row.shares;
    event.amount = row.cost;
    event.file = row.file;
    event.event_no = row.line;
    return event;
  }

  PoolAcquisition opening_acquisition(const OpeningRow& row, std::size_t index) const {
    std::optional<Decimal> rpi;
    // An opening row has no typed RPI, so without a series that holds its month there is none.
    if (options_.series != nullptr) rpi = options_.series->figure_of(row.date.year, row.date.month);
    return {row.date, row.shares, row.cost, row.indexed_cost, rpi, true, index};
  }

  HoldingEvent register_event(const HistoryEvent& e, const std::string& file) const {
    HoldingEvent event;
    event.kind = is_buy(e) ? HoldingEventKind::buy : HoldingEventKind::sale;
    event.date = *e.date;
    event.shares = *e.shares;
    event.amount = *e.value;
    event.file = file;
    event.event_no = e.event;
    event.texts = e.texts;
    if (event.kind == HoldingEventKind::sale) {
      // The program's figures come first because HMRC's are compared with them to name the causes
      // of a difference.
      event.program = program_disposal(e.texts);
      event.hmrc = hmrc_disposal(e, event.program, options_.series);
    }
    return event;
  }

  PoolDisposal disposal_of(const HistoryEvent& e, const HoldingEvent& event,
                           std::size_t index) const {
    PoolDisposal d{*e.date, *e.shares,    *e.value,   rpi_of(*e.date, e.rpi, options_.series),
                   e.cost,  std::nullopt, e.acquired, index};
    // Where HMRC's figures could not be worked out, no typed indexation is passed on, rather than
    // a nought that would look like a real allowance.
    if (event.hmrc.known) d.typed_indexation = event.hmrc.indexation;
    return d;
  }

  // "R: IMPERIAL CHEM (123)"
  static std::string name_of(const HoldingStatement& statement) {
    return std::string(letter_of(statement.portfolio)) + ": " + holding_name(statement);
  }
};

}  // namespace

std::string holding_name(const HoldingStatement& statement) {
  std::string name;
  append_utf8_of_text(name, statement.firm);
  if (statement.holding.by_reference) {
    name += " (";
    append_utf8_of_text(name, statement.holding.key);
    name += ')';
  }
  return name;
}

Holdings holdings_of(const History& history, const HoldingsOptions& options) {
  return HoldingsBuilder(history, options).build();
}

}  // namespace travo
