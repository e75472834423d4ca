// The Beancount and Ledger journals of the holdings. Each holding is an account of its
// portfolio whose shares stand, after every event, at the holdings' own figures: every share
// held at its qualifying cost (before 6 April 2008 the pool, the 1982 holding and what was
// kept apart; from then the one pool). A buy puts its cost in; a sale takes out what the
// identification took from the holding, and its gain is the proceeds less that cost. Where a
// sale is identified with shares the holding does not hold (a buy in the 30 days after it, or
// more sold than was ever held) their cost goes through one account of the portfolio,
// Equity:<P>:Matched-apart, which the later buy pays back; so every transaction balances and
// every lot is its pool, to the penny.

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "base/code_page_437.hpp"
#include "base/printable_text.hpp"
#include "commands/holdings_exports.hpp"

namespace travo {

namespace {

// One event of one holding as the journals book it.
struct Step {
  const HoldingStatement* holding = nullptr;
  const HoldingEvent* event = nullptr;
  PooledFigures before;  // the holding's shares and cost before it
  PooledFigures after;
  bool last_of_day = true;  // the holding's last event of its date
  // The other side: a buy's cost paid (negative), a sale's proceeds received.
  Decimal cash;
  Decimal gain;   // a sale's proceeds less the cost identified; booked as income, so negative
  Decimal apart;  // what balances them: costs identified outside the holding's shares
};

Step step_of(const HoldingStatement& s, const HoldingEvent& e, const PooledFigures& before) {
  Step step;
  step.holding = &s;
  step.event = &e;
  step.before = before;
  step.after = e.held_after;
  const Decimal change = step.after.cost - before.cost;
  if (e.kind == HoldingEventKind::sale) {
    step.cash = e.amount;
    step.gain = e.cost - e.amount;
    step.apart = -(change + e.cost);
  } else {
    step.cash = -e.amount;
    step.apart = e.amount - change;
  }
  return step;
}

// Every event up to the holdings' date, holding by holding, each holding's in its order.
std::vector<Step> steps_of(const Holdings& holdings) {
  std::vector<Step> steps;
  for (const HoldingStatement& s : holdings.holdings) {
    PooledFigures held;
    const std::size_t first = steps.size();
    for (const HoldingEvent& e : s.events) {
      if (holdings.at < e.date) break;
      steps.push_back(step_of(s, e, held));
      held = e.held_after;
    }
    for (std::size_t i = first; i + 1 < steps.size(); ++i) {
      steps[i].last_of_day = steps[i + 1].event->date != steps[i].event->date;
    }
  }
  return steps;
}

// A journal's entry and the date it goes under.
struct Dated {
  TaxDate date;
  std::string text;
};

bool before_one_pool(const HoldingEvent& e) { return e.date < handed_over_from; }

// "bought 500 shares for 4000.00", "sold 300 shares for 3000.00", "held 400 shares at
// 1825.00 before the register"
std::string what_happened(const HoldingEvent& e) {
  const std::string shares = e.shares.text(0) + " shares ";
  switch (e.kind) {
    case HoldingEventKind::buy: return "bought " + shares + "for " + e.amount.text(2);
    case HoldingEventKind::sale: return "sold " + shares + "for " + e.amount.text(2);
    case HoldingEventKind::opening:
      return "held " + shares + "at " + e.amount.text(2) + " before the register";
  }
  return {};
}

// A host's file name on one line of a journal: each control character, and each byte that is
// no part of a UTF-8 character, '?', so that no name ends a line and starts a directive.
std::string journal_text(std::string_view name) {
  const std::string line = printable(name);
  std::string text;
  for (std::size_t at = 0; at < line.size();) {
    const auto lead = static_cast<unsigned char>(line[at]);
    const auto length = static_cast<std::size_t>(std::max(utf8_length_of_lead(lead), 1));
    const bool whole =
        at + length <= line.size() &&
        (lead < 0x80 || code_point_of_utf8(std::string_view(line).substr(at, length)));
    text += whole ? line.substr(at, length) : "?";
    at += whole ? length : 1;
  }
  return text;
}

std::string where_read(const HoldingEvent& e) {
  std::string where = journal_text(e.file);
  const char* what = e.kind == HoldingEventKind::opening ? ", line " : ", event ";
  return where + what + std::to_string(e.event_no);
}

// Whether taking shares out of a lot by Beancount's own share of its cost leaves the cost the
// holding has: the same proportion of both, exactly.
bool reduced_in_proportion(const PooledFigures& before, const PooledFigures& after) {
  return after.shares < before.shares &&
         (after.shares.zero() || after.cost * before.shares == before.cost * after.shares);
}

// ---- Beancount ----

// A string between double quotes, a quote or a backslash in it escaped.
std::string bean_string(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

std::string account_part(const std::string& commodity) {
  std::string part = commodity;
  std::replace(part.begin(), part.end(), '_', '-');
  return part;
}

struct Accounts {
  const AssetNames& names;
  std::string shares(const HoldingStatement& s) const {
    return std::string("Assets:") + letter_of(s.portfolio) +
           ":Shares:" + account_part(names.commodity.at(s.holding));
  }
};

std::string portfolio_account(const char* kind, Portfolio p, const char* what) {
  return std::string(kind) + ":" + letter_of(p) + ":" + what;
}

std::string cash_account(Portfolio p, bool opening) {
  return opening ? portfolio_account("Equity", p, "Opening")
                 : portfolio_account("Assets", p, "Cash");
}

std::string bean_amount(const Decimal& figure) { return figure.text(2) + " GBP"; }

// A lot's cost: its total ({{...}}) where Beancount's cost a share, the total divided, ends
// within its 28 digits; else a cost a share rounded up just far enough that the shares at it
// come to the total and less than half a penny more, so that no display of it, rounded or cut
// down to the penny, shows a penny less than the pool (Beancount cuts 300 shares at a third
// of 1,000.00 each down to 999.99).
std::string bean_cost(const PooledFigures& lot) {
  if (quotient_floored(lot.cost, lot.shares, 24) * lot.shares == lot.cost) {
    return "{{" + bean_amount(lot.cost) + "}}";
  }
  const Decimal half_penny{5, 3};
  Decimal each;
  for (int places = 2; places <= 24; ++places) {
    each = quotient_floored(lot.cost, lot.shares, places) + Decimal{1, places};
    if (each * lot.shares - lot.cost < half_penny) break;
  }
  return "{" + plain_number(each) + " GBP}\n    pool-cost: " + bean_amount(lot.cost);
}

std::string bean_lot_postings(const Step& step, const std::string& account,
                              const std::string& commodity) {
  const PooledFigures& b = step.before;
  const PooledFigures& a = step.after;
  if (a.shares == b.shares && a.cost == b.cost) return {};
  const std::string shares_of = " " + commodity;
  std::string out;
  const bool sale = step.event->kind == HoldingEventKind::sale;
  if (a.shares < b.shares) {
    out += "  " + account + "  -" + (b.shares - a.shares).text(0) + shares_of + " {}";
    if (sale)
      out += " @ " +
             plain_number(quotient_rounded_half_up(step.event->amount, step.event->shares, 4)) +
             " GBP";
    out += "\n";
    if (reduced_in_proportion(b, a)) return out;
    // The rest of the lot re-formed at the cost the holding has.
    out += "  " + account + "  -" + a.shares.text(0) + shares_of + " {}\n";
  } else if (b.shares.positive()) {
    out += "  " + account + "  -" + b.shares.text(0) + shares_of + " {}\n";
  }
  if (!a.shares.positive()) return out;
  out += "  " + account + "  " + a.shares.text(0) + shares_of + " " + bean_cost(a) + "\n";
  if (before_one_pool(*step.event))
    out += "    indexed-cost: " + bean_amount(a.indexed_cost) + "\n";
  return out;
}

std::string bean_step(const Step& step, const Accounts& accounts) {
  const HoldingStatement& s = *step.holding;
  const HoldingEvent& e = *step.event;
  const std::string commodity = accounts.names.commodity.at(s.holding);
  const std::string account = accounts.shares(s);
  std::string out = iso_text_of_date(e.date) + " * " + bean_string(holding_name(s)) + " " +
                    bean_string(std::string(letter_of(s.portfolio)) + ": " + what_happened(e)) +
                    "\n  source: " + bean_string(where_read(e)) + "\n";
  const bool sale = e.kind == HoldingEventKind::sale;
  if (sale && before_one_pool(e)) {
    out += "  indexation: " + bean_amount(e.indexation) + "\n";
    out += "  gain-after-indexation: " + bean_amount(e.gain) + "\n";
  }
  out += bean_lot_postings(step, account, commodity);
  const bool opening = e.kind == HoldingEventKind::opening;
  out += "  " + cash_account(s.portfolio, opening) + "  " + bean_amount(step.cash) + "\n";
  if (!step.gain.zero()) {
    out += "  " + portfolio_account("Income", s.portfolio, "Gains") + "  " +
           bean_amount(step.gain) + "\n";
  }
  if (!step.apart.zero()) {
    out += "  " + portfolio_account("Equity", s.portfolio, "Matched-apart") + "  " +
           bean_amount(step.apart) + "\n";
  }
  if (sale) {
    out += iso_text_of_date(e.date) + " price " + commodity + " " +
           plain_number(quotient_rounded_half_up(e.amount, e.shares, 4)) + " GBP\n";
  }
  if (step.last_of_day) {
    out += iso_text_of_date(day_after(e.date)) + " balance " + account + "  " +
           step.after.shares.text(0) + " " + commodity + "\n";
  }
  return out + "\n";
}

// The day the history starts, on which every account opens.
TaxDate first_day_of(const std::vector<Step>& steps) {
  if (steps.empty()) return handed_over_from;
  TaxDate first = steps.front().event->date;
  for (const Step& step : steps) first = std::min(first, step.event->date);
  return first;
}

std::string bean_opening(const Holdings& holdings, const AssetNames& names, const TaxDate& first) {
  const Accounts accounts{names};
  const std::string day = iso_text_of_date(first);
  std::string out;
  std::map<std::string, bool> done;
  for (const HoldingStatement& s : holdings.holdings) {
    const std::string& commodity = names.commodity.at(s.holding);
    if (!done[commodity]) {
      out.append(day).append(" commodity ").append(commodity).append("\n  name: ");
      out.append(bean_string(holding_name(s))).append("\n");
      done[commodity] = true;
    }
  }
  for (const Portfolio p : portfolios) {
    bool any = false;
    for (const HoldingStatement& s : holdings.holdings) {
      if (s.portfolio != p) continue;
      any = true;
      out += day + " open " + accounts.shares(s) + " " + names.commodity.at(s.holding) +
             " \"STRICT\"\n";
    }
    if (!any) continue;
    for (const std::string& account :
         {cash_account(p, false), cash_account(p, true), portfolio_account("Income", p, "Gains"),
          portfolio_account("Equity", p, "Matched-apart")}) {
      out.append(day).append(" open ").append(account).append(" GBP\n");
    }
  }
  return out + "\n";
}

// Each holding that crosses 6 April 2008 stands that morning at its pool of that day.
// A holding that crosses 6 April 2008 stands that morning at its pool of that day.
std::string bean_pool_of_2008(const HoldingStatement& s, const Accounts& accounts) {
  const std::string account = accounts.shares(s);
  return "2008-04-06 note " + account + " " +
         bean_string("the pool of 6 April 2008: " + s.april_2008->shares.text(0) + " shares at " +
                     s.april_2008->cost.text(2) + " GBP") +
         "\n2008-04-06 balance " + account + "  " + s.april_2008->shares.text(0) + " " +
         accounts.names.commodity.at(s.holding) + "\n\n";
}

// ---- Ledger and hledger ----

// A description with no ";", which would begin a note.
std::string ledger_text(std::string text) {
  std::replace(text.begin(), text.end(), ';', ',');
  return text;
}

std::string pounds(const Decimal& figure) { return "£" + figure.text(2); }

std::string ledger_posting(const std::string& account, const Decimal& shares,
                           const std::string& commodity, const Decimal& cost) {
  return "    " + account + "  " + shares.text(0) + " " + commodity + " @@ " + pounds(cost);
}

std::string ledger_lot_postings(const Step& step, const std::string& account,
                                const std::string& commodity) {
  const PooledFigures& b = step.before;
  const PooledFigures& a = step.after;
  const Decimal shares = a.shares - b.shares;
  const Decimal cost = a.cost - b.cost;
  const std::string assertion = " = " + a.shares.text(0) + " " + commodity + "\n";
  if (shares.zero() && cost.zero()) return {};
  if ((shares.positive() && !cost.negative()) || (shares.negative() && !cost.positive())) {
    const Decimal paid = cost.negative() ? -cost : cost;
    return ledger_posting(account, shares, commodity, paid) + assertion;
  }
  // A change of cost that the shares do not follow: the lot out whole and in again.
  std::string out;
  if (b.shares.positive()) out += ledger_posting(account, -b.shares, commodity, b.cost);
  if (a.shares.positive())
    out += (out.empty() ? "" : "\n") + ledger_posting(account, a.shares, commodity, a.cost);
  return out.empty() ? out : out + assertion;
}

std::string ledger_step(const Step& step, const Accounts& accounts) {
  const HoldingStatement& s = *step.holding;
  const HoldingEvent& e = *step.event;
  const std::string commodity = "\"" + accounts.names.commodity.at(s.holding) + "\"";
  std::string out = iso_text_of_date(e.date) + " " + letter_of(s.portfolio) + ": " +
                    ledger_text(holding_name(s)) + ", " + what_happened(e) + "\n    ; " +
                    where_read(e) + "\n";
  out += ledger_lot_postings(step, accounts.shares(s), commodity);
  if (before_one_pool(e)) {
    out += "    ; the holding after it at its indexed cost " + pounds(step.after.indexed_cost);
    if (e.kind == HoldingEventKind::sale) {
      out += ", the sale's indexation " + pounds(e.indexation) + " and its gain after it " +
             pounds(e.gain);
    }
    out += "\n";
  }
  out += "    " + cash_account(s.portfolio, e.kind == HoldingEventKind::opening) + "  " +
         pounds(step.cash) + "\n";
  if (!step.gain.zero()) {
    out += "    " + portfolio_account("Income", s.portfolio, "Gains") + "  " + pounds(step.gain) +
           "\n";
  }
  if (!step.apart.zero()) {
    out += "    " + portfolio_account("Equity", s.portfolio, "Matched-apart") + "  " +
           pounds(step.apart) + "\n";
  }
  return out + "\n";
}

std::string ledger_declarations(const Holdings& holdings, const Accounts& accounts) {
  std::string out = "commodity £\n    format £1000.00\n";
  std::map<std::string, bool> done;
  for (const HoldingStatement& s : holdings.holdings) {
    const std::string& commodity = accounts.names.commodity.at(s.holding);
    if (done[commodity]) continue;
    done[commodity] = true;
    out += "commodity \"" + commodity + "\"\n";
  }
  for (const Portfolio p : portfolios) {
    bool any = false;
    for (const HoldingStatement& s : holdings.holdings) {
      if (s.portfolio != p) continue;
      any = true;
      out += "account " + accounts.shares(s) + "\n";
    }
    if (!any) continue;
    for (const std::string& account :
         {cash_account(p, false), cash_account(p, true), portfolio_account("Income", p, "Gains"),
          portfolio_account("Equity", p, "Matched-apart")}) {
      out += "account " + account + "\n";
    }
  }
  return out + "\n";
}

std::string ledger_pool_of_2008(const HoldingStatement& s, const Accounts& accounts) {
  const std::string commodity = "\"" + accounts.names.commodity.at(s.holding) + "\"";
  return "2008-04-06 " + std::string(letter_of(s.portfolio)) + ": " + ledger_text(holding_name(s)) +
         ", the pool of 6 April 2008 at " + pounds(s.april_2008->cost) + "\n    " +
         accounts.shares(s) + "  0 " + commodity + " = " + s.april_2008->shares.text(0) + " " +
         commodity + "\n\n";
}
// The entry of each holding that crosses 6 April 2008, on that day before its events.
std::vector<Dated> pools_of_2008(const Holdings& holdings, const Accounts& accounts,
                                 std::string (*entry)(const HoldingStatement&, const Accounts&)) {
  std::vector<Dated> entries;
  if (holdings.at < handed_over_from) return entries;
  for (const HoldingStatement& s : holdings.holdings) {
    if (s.april_2008) entries.push_back({handed_over_from, entry(s, accounts)});
  }
  return entries;
}

// The entries in date order, those of one date in the order they were made.
std::string in_date_order(std::vector<Dated> entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Dated& a, const Dated& b) { return a.date < b.date; });
  std::string out;
  for (const Dated& entry : entries) out += entry.text;
  return out;
}

}  // namespace

std::string beancount_of(const Holdings& holdings) {
  const AssetNames names = asset_names_of(holdings);
  const Accounts accounts{names};
  const std::vector<Step> steps = steps_of(holdings);
  std::string out =
      "; TRAVO: every portfolio's holdings, each lot its pool at qualifying cost\n"
      "option \"title\" \"TRAVO holdings\"\n"
      "option \"operating_currency\" \"GBP\"\n\n";
  out += bean_opening(holdings, names, first_day_of(steps));
  std::vector<Dated> entries = pools_of_2008(holdings, accounts, bean_pool_of_2008);
  for (const Step& step : steps) entries.push_back({step.event->date, bean_step(step, accounts)});
  return out + in_date_order(std::move(entries));
}

std::string ledger_of(const Holdings& holdings) {
  const AssetNames names = asset_names_of(holdings);
  const Accounts accounts{names};
  std::string out = "; TRAVO: every portfolio's holdings, each at its pool's qualifying cost\n\n";
  out += ledger_declarations(holdings, accounts);
  std::vector<Dated> entries = pools_of_2008(holdings, accounts, ledger_pool_of_2008);
  for (const Step& step : steps_of(holdings)) {
    entries.push_back({step.event->date, ledger_step(step, accounts)});
  }
  return out + in_date_order(std::move(entries));
}

}  // namespace travo
