#include "commands/holdings_exports.hpp"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "base/code_page_437.hpp"

namespace travo {

std::string export_refusal(const std::string& format, const TaxDate& at,
                           const std::optional<Portfolio>& portfolio) {
  if (format != "cgtcalc" && format != "cgt-calc") return {};
  if (!portfolio) {
    return format + " takes one person's pools: give --portfolio R, P or RP";
  }
  if (at < handed_over_from) {
    return format + " knows no rules before 6 April 2008: give --at 2008-04-06 or later";
  }
  return {};
}

namespace {

bool is_ascii_letter(char c) { return c >= 'A' && c <= 'Z'; }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Printable ASCII that splits no cgtcalc row and no CSV field.
std::string asset_of(const Holding& holding) {
  std::string asset;
  for (const char c : holding.key) {
    const bool printable = c > ' ' && c < 127;
    asset += printable && c != '#' && c != ',' && c != '"' ? c : '_';
  }
  return asset.empty() ? "_" : asset;
}

// What Beancount takes for a commodity, and Ledger between double quotes.
std::string commodity_of(const std::string& asset) {
  std::string name;
  for (const char c : asset) {
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (is_ascii_letter(upper) || is_ascii_digit(upper)) {
      name += upper;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  if (name.empty()) name = "COMPANY";
  if (!is_ascii_letter(name.front()) || name.size() < 2) name.insert(0, "C");
  if (name.size() > 24) name.resize(24);
  while (name.back() == '_') name.pop_back();
  return name;
}

// The name itself, or with a number after it where another company has it already.
std::string unique_name(const std::string& name, std::set<std::string>& taken,
                        std::size_t longest) {
  std::string unique = name;
  for (int n = 2; !taken.insert(unique).second; ++n) {
    const std::string number = std::to_string(n);
    unique = name.substr(0, std::min(name.size(), longest - number.size())) + number;
  }
  return unique;
}

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// cgtcalc's dates, dd/MM/yyyy.
std::string day_month_year(const TaxDate& date) {
  return two_digits(date.day) + "/" + two_digits(date.month) + "/" + std::to_string(date.year);
}

// One BUY or SELL row of cgtcalc and cgt-calc.
struct TradeRow {
  TaxDate date;
  bool sale = false;
  Decimal shares;
  Decimal total;  // a buy's cost, a sale's proceeds
  const HoldingStatement* holding = nullptr;
};

struct PendingMatch {
  Decimal shares;
  Decimal cost;
};

// The shares of later buys that sales up to the handover were identified with (the 30 days
// after a sale reach past it): they went to those sales, so the calculator must not pool them.
std::map<TaxDate, PendingMatch> matched_before(const HoldingStatement& s, const TaxDate& at) {
  std::map<TaxDate, PendingMatch> pending;
  for (const HoldingEvent& e : s.events) {
    if (e.kind != HoldingEventKind::sale || at < e.date) continue;
    for (const ShareMatch& m : e.matches) {
      const bool ahead = m.rule == MatchRule::thirty_days || m.rule == MatchRule::later;
      if (!ahead || !m.acquired || !(at < *m.acquired)) continue;
      PendingMatch& p = pending[*m.acquired];
      p.shares += m.shares;
      p.cost += m.cost;
    }
  }
  return pending;
}

// A later buy less what earlier sales took of it; false where they took all of it.
bool less_matched(TradeRow& row, std::map<TaxDate, PendingMatch>& pending) {
  const auto found = pending.find(row.date);
  if (found == pending.end() || !found->second.shares.positive()) return true;
  PendingMatch& p = found->second;
  const Decimal taken = std::min(row.shares, p.shares);
  const Decimal cost =
      taken == p.shares ? p.cost : quotient_rounded_half_up(p.cost * taken, p.shares, 2);
  row.shares = row.shares - taken;
  row.total = row.total - std::min(cost, row.total);
  p.shares = p.shares - taken;
  p.cost = p.cost - cost;
  return row.shares.positive();
}

// The holding at the handover as one buy, then every transaction after it.
std::vector<TradeRow> rows_of(const HoldingStatement& s, const TaxDate& at) {
  std::vector<TradeRow> rows;
  if (s.at.shares.positive()) rows.push_back({at, false, s.at.shares, s.at.cost, &s});
  std::map<TaxDate, PendingMatch> pending = matched_before(s, at);
  for (const HoldingEvent& e : s.events) {
    if (!(at < e.date)) continue;
    TradeRow row{e.date, e.kind == HoldingEventKind::sale, e.shares, e.amount, &s};
    if (row.sale || less_matched(row, pending)) rows.push_back(row);
  }
  return rows;
}

}  // namespace

AssetNames asset_names_of(const Holdings& holdings) {
  AssetNames names;
  std::set<std::string> assets;
  std::set<std::string> commodities;
  for (const HoldingStatement& s : holdings.holdings) {
    if (names.asset.contains(s.holding)) continue;
    const std::string asset = unique_name(asset_of(s.holding), assets, 1000);
    names.asset[s.holding] = asset;
    names.commodity[s.holding] = unique_name(commodity_of(asset), commodities, 24);
  }
  return names;
}

PriceAndExpenses price_and_expenses(const Decimal& total, const Decimal& shares, bool sale) {
  if (!shares.positive()) return {{}, total};
  const Decimal exact = quotient_floored(total, shares, 6);
  if (exact * shares == total) return {exact, {}};
  Decimal price = quotient_floored(total, shares, 4);
  if (sale) price += Decimal{1, 4};
  const Decimal expenses = sale ? price * shares - total : total - price * shares;
  return {price, expenses};
}

std::string plain_number(const Decimal& figure) {
  std::string text = figure.text(figure.scale());
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string cgtcalc_of(const Holdings& holdings, Portfolio portfolio) {
  const AssetNames names = asset_names_of(holdings);
  const std::string at = day_month_year(holdings.at);
  std::string out = "# TRAVO: portfolio " + std::string(letter_of(portfolio)) + "'s holdings at " +
                    at + ", each at its pool's qualifying cost, then every later buy and sale\n";
  for (const HoldingStatement& s : holdings.holdings) {
    if (s.portfolio != portfolio) continue;
    const std::vector<TradeRow> rows = rows_of(s, holdings.at);
    if (rows.empty()) continue;
    out += "# " + holding_name(s) + ", portfolio " + letter_of(portfolio) + ": " +
           (s.at.shares.positive()
                ? s.at.shares.text(0) + " shares at " + s.at.cost.text(2) + " on " + at
                : "none held on " + at) +
           "\n";
    for (const TradeRow& row : rows) {
      const PriceAndExpenses p = price_and_expenses(row.total, row.shares, row.sale);
      out += std::string(row.sale ? "SELL " : "BUY ") + day_month_year(row.date) + " " +
             names.asset.at(s.holding) + " " + row.shares.text(0) + " " + plain_number(p.price) +
             " " + plain_number(p.expenses) + "\n";
    }
  }
  return out;
}

std::string cgt_calc_of(const Holdings& holdings, Portfolio portfolio) {
  const AssetNames names = asset_names_of(holdings);
  std::vector<TradeRow> rows;
  for (const HoldingStatement& s : holdings.holdings) {
    if (s.portfolio != portfolio) continue;
    const std::vector<TradeRow> own = rows_of(s, holdings.at);
    rows.insert(rows.end(), own.begin(), own.end());
  }
  // One cash balance for the whole file, which cgt-calc reads in date order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TradeRow& a, const TradeRow& b) { return a.date < b.date; });
  std::string out = "date,action,symbol,quantity,price,fees,currency\n";
  for (const TradeRow& row : rows) {
    const std::string date = iso_text_of_date(row.date);
    // Each buy's whole cost paid in first, so that no balance goes below nought whatever
    // order cgt-calc takes one day's rows in.
    if (!row.sale) out += date + ",TRANSFER,,1," + row.total.text(2) + ",0,GBP\n";
    const PriceAndExpenses p = price_and_expenses(row.total, row.shares, row.sale);
    out += date + (row.sale ? ",SELL," : ",BUY,") + names.asset.at(row.holding->holding) + "," +
           row.shares.text(0) + "," + plain_number(p.price) + "," + plain_number(p.expenses) +
           ",GBP\n";
  }
  return out;
}

}  // namespace travo
