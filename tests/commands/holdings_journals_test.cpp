// The Beancount and Ledger journals of the holdings, read by the real programs as Debian
// ships them (bean-check and bean-query of beancount 2.3, ledger 3, hledger): each must take
// the journal without a word, and each must hold every holding, after every event, at the
// holdings' own qualifying cost, to the penny. A program that is missing skips the test (a
// failure under CI, where ./dev installs them).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "commands/holdings_exports.hpp"
#include "commands/holdings_history.hpp"
#include "testkit/missing_tool.hpp"
#include "testkit/names.hpp"
#include "testkit/sandbox.hpp"

namespace travo {
namespace {

using testkit::Deal;
using testkit::holdings_of_deals;

struct ToolRun {
  int status = -1;
  std::string output;  // standard output and standard error together
};

ToolRun run(const std::string& command) {
  ToolRun result;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
  result.status = ::pclose(pipe);
  return result;
}

bool have(const std::string& tool) {
  return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
std::string iso(const TaxDate& d) {
  return std::to_string(d.year) + "-" + two(d.month) + "-" + two(d.day);
}

// A figure as a program prints it ("£1480.00", "1480.00 GBP", "0", nothing for nought).
Decimal figure_of(std::string text) {
  for (const std::string drop : {"£", "GBP", "\"", " ", "\r"}) {
    for (std::size_t at = text.find(drop); at != std::string::npos; at = text.find(drop)) {
      text.erase(at, drop.size());
    }
  }
  if (text.empty()) return {};
  const std::optional<Decimal> figure = whole_decimal(text);
  EXPECT_TRUE(figure.has_value()) << "not a figure: " << text;
  return figure.value_or(Decimal{-1, 0});
}

std::vector<std::string> fields_of(const std::string& line, char by) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, by);) fields.push_back(field);
  return fields;
}

// A holding's cost after each day that a program's register shows, by date.
using CostByDate = std::map<std::string, Decimal>;

// Each line "date<by>...", the date in the first field and the cost in field `column`; the last
// line of a date is its cost after that day.
CostByDate costs_of(const std::string& report, char by, std::size_t column, bool header) {
  CostByDate costs;
  std::istringstream in(report);
  std::string line;
  if (header) std::getline(in, line);
  while (std::getline(in, line)) {
    const std::vector<std::string> f = fields_of(line, by);
    if (f.size() <= column) continue;
    std::string date = f[0];
    std::erase(date, '"');
    costs[date] = figure_of(f[column]);
  }
  return costs;
}

// The cost a register shows on that date: its last figure on or before it.
Decimal cost_on(const CostByDate& costs, const std::string& date) {
  auto after = costs.upper_bound(date);
  if (after == costs.begin()) return {};
  return std::prev(after)->second;
}

// What the holdings say each holding's shares cost after each day it changed.
CostByDate pools_of(const HoldingStatement& s) {
  CostByDate pools;
  for (const HoldingEvent& e : s.events) pools[iso(e.date)] = e.held_after.cost;
  if (s.april_2008) pools["2008-04-06"] = s.april_2008->cost;
  return pools;
}

// hledger's register as CSV: the date in its second field, the running total in its last.
CostByDate costs_of_hledger(const std::string& report) {
  CostByDate costs;
  std::istringstream in(report);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const std::vector<std::string> f = fields_of(line, ',');
    if (f.size() < 7) continue;
    std::string date = f[1];
    std::erase(date, '"');
    costs[date] = figure_of(f.back());
  }
  return costs;
}

void expect_costs(const std::string& program, const HoldingStatement& s, const CostByDate& shown) {
  for (const auto& [date, cost] : pools_of(s)) {
    EXPECT_EQ(cost_on(shown, date).text(2), cost.text(2))
        << program << ": " << s.firm << " in " << letter_of(s.portfolio) << " after " << date;
  }
}

struct Journals {
  testkit::TempDir dir;
  std::string beancount;
  std::string ledger;
  AssetNames names;
  explicit Journals(const Holdings& h) : names(asset_names_of(h)) {
    beancount = (dir.path() / "holdings.beancount").string();
    ledger = (dir.path() / "holdings.ledger").string();
    write_bytes(beancount, beancount_of(h));
    write_bytes(ledger, ledger_of(h));
  }
  std::string account(const HoldingStatement& s) const {
    std::string part = names.commodity.at(s.holding);
    std::replace(part.begin(), part.end(), '_', '-');
    return std::string("Assets:") + letter_of(s.portfolio) + ":Shares:" + part;
  }
};

// The figure a program prints first in a field: "  1000 C123" is 1000, "1480.00 GBP" 1480.
Decimal first_figure(const std::string& field) {
  std::istringstream in(field);
  std::string word;
  in >> word;
  return figure_of(word);
}

void check_beancount(const Holdings& h, const Journals& j) {
  const ToolRun check = run("bean-check " + j.beancount);
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_EQ(check.output, "");
  for (const HoldingStatement& s : h.holdings) {
    const std::string where = " WHERE account = '" + j.account(s) + "'\"";
    const ToolRun held = run("bean-query -q -f csv " + j.beancount +
                             " \"SELECT units(sum(position)) AS shares, cost(sum(position)) AS "
                             "cost" +
                             where);
    const std::vector<std::string> rows = fields_of(held.output, '\n');
    ASSERT_EQ(rows.size(), 2U) << held.output;
    const std::vector<std::string> figures = fields_of(rows[1] + " ", ',');
    ASSERT_EQ(figures.size(), 2U) << held.output;
    EXPECT_EQ(first_figure(figures[0]), s.at.shares) << "bean-query: " << j.account(s);
    EXPECT_EQ(first_figure(figures[1]).text(2), s.at.cost.text(2))
        << "bean-query: " << j.account(s);
    const ToolRun after_each =
        run("bean-query -q -f csv " + j.beancount + " \"SELECT date, cost(balance)" + where);
    expect_costs("bean-query", s, costs_of(after_each.output, ',', 1, true));
  }
}

void check_ledger(const Holdings& h, const Journals& j) {
  const ToolRun strict = run("ledger -f " + j.ledger + " --strict bal -B");
  EXPECT_EQ(strict.status, 0) << strict.output;
  EXPECT_EQ(strict.output.find("Warning"), std::string::npos) << strict.output;
  const ToolRun check = run("hledger -f " + j.ledger + " check -s");
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_EQ(check.output, "");
  // Both programs' costs of every account alike, line for line once laid out alike.
  const ToolRun ledger_costs = run("ledger -f " + j.ledger +
                                   " bal -B --flat --no-total --empty --format "
                                   "'%(account) %(display_total)\\n'");
  const ToolRun hledger_costs =
      run("hledger -f " + j.ledger + " bal --cost --flat --no-total --empty -O csv");
  std::map<std::string, Decimal> by_ledger;
  std::map<std::string, Decimal> by_hledger;
  for (const std::string& line : fields_of(ledger_costs.output, '\n')) {
    const std::size_t blank = line.find(' ');
    if (blank != std::string::npos)
      by_ledger[line.substr(0, blank)] = figure_of(line.substr(blank));
  }
  for (const std::string& line : fields_of(hledger_costs.output, '\n')) {
    const std::vector<std::string> f = fields_of(line, ',');
    if (f.size() == 2 && f[0] != "\"account\"") {
      by_hledger[f[0].substr(1, f[0].size() - 2)] = figure_of(f[1]);
    }
  }
  for (auto& [account, cost] : by_hledger) {
    if (cost.zero()) by_ledger.try_emplace(account);
  }
  for (auto& [account, cost] : by_ledger) {
    if (cost.zero()) by_hledger.try_emplace(account);
  }
  EXPECT_EQ(by_ledger, by_hledger) << ledger_costs.output << hledger_costs.output;
  for (const HoldingStatement& s : h.holdings) {
    EXPECT_EQ(by_ledger[j.account(s)].text(2), s.at.cost.text(2)) << "ledger: " << j.account(s);
    const ToolRun ledger_each =
        run("ledger -f " + j.ledger + " reg -B " + j.account(s) +
            " --format '%(format_date(date, \"%Y-%m-%d\"))|%(display_total)\\n'");
    expect_costs("ledger", s, costs_of(ledger_each.output, '|', 1, false));
    const ToolRun hledger_each =
        run("hledger -f " + j.ledger + " reg " + j.account(s) + " --cost -O csv");
    expect_costs("hledger", s, costs_of_hledger(hledger_each.output));
  }
}

bool tools_here() {
  for (const char* tool : {"bean-check", "bean-query", "ledger", "hledger"}) {
    if (!have(tool)) return false;
  }
  return true;
}

// CG51590's shape: acquisitions of 1999 to 2006 that make the pool of 6 April 2008, 2,500
// shares at 3,700.00, and two sales from it after.
const std::vector<Deal> cg51590 = {
    {"1 JUL 1999", "B", "1000", "1200", "165.5"}, {"1 AUG 2003", "B", "1000", "1500", "181.3"},
    {"1 SEP 2006", "B", "500", "1000", "200.2"},  {"1 JUN 2010", "S", "1000", "2500", "224.1"},
    {"1 DEC 2012", "S", "500", "900", "246.8"},
};

TEST(HoldingsJournals, Cg51590ThePoolOf2008AndItsSalesInEveryProgram) {
  if (!tools_here()) TRAVO_SKIP_FOR_MISSING("beancount, ledger or hledger");
  const Holdings h = holdings_of_deals(cg51590);
  const Journals j(h);
  check_beancount(h, j);
  check_ledger(h, j);
  const std::string account = j.account(h.holdings[0]);
  // On the morning of 6 April 2008 the lot is the pool of that day.
  const ToolRun bean = run(
      "bean-query -q -f csv " + j.beancount +
      " \"SELECT cost(sum(position)) FROM CLOSE ON 2008-04-06 WHERE account = '" + account + "'\"");
  EXPECT_NE(bean.output.find("3700.00 GBP"), std::string::npos) << bean.output;
  const ToolRun ledger = run("ledger -f " + j.ledger + " bal -B --end 2008-04-07 " + account);
  EXPECT_NE(ledger.output.find("£3700.00"), std::string::npos) << ledger.output;
  const std::string journal = ledger_of(h);
  EXPECT_NE(journal.find("    Assets:R:Shares:C123  -1000 \"C123\" @@ £1480.00 = 1500 \"C123\"\n"
                         "    Assets:R:Cash  £2500.00\n"
                         "    Income:R:Gains  £-1020.00\n"),
            std::string::npos)
      << journal;
  const std::string bean_journal = beancount_of(h);
  EXPECT_NE(bean_journal.find("  Assets:R:Shares:C123  -500 C123 {} @ 1.8 GBP\n"
                              "  Assets:R:Cash  900.00 GBP\n"
                              "  Income:R:Gains  -160.00 GBP\n"),
            std::string::npos)
      << bean_journal;
}

// Three holdings in two portfolios, through every rule that takes a sale's shares from
// elsewhere than the pool: a pool of 1990 indexed to 1998, a holding from an opening file, a
// buy and a sale of one day, a sale in the 30 days before a buy across 6 April 2008, a sale of
// more than was held, and a firm's and a file's name that hold what a journal's syntax would
// take.
const std::vector<Deal> three_holdings = {
    {"1 JUN 1990", "B", "1000", "2000", "126.7", "P", "77", "GLAXO"},
    {"1 FEB 1991", "B", "200", "700", "130.9", "P", "77", "GLAXO"},
    {"1 FEB 1991", "S", "300", "1200", "130.9", "P", "77", "GLAXO"},
    {"20 MAR 2008", "S", "100", "400.00", "", "P", "77", "GLAXO"},
    {"10 APR 2008", "B", "150", "600.00", "", "P", "77", "GLAXO"},
    {"1 JUN 2009", "S", "600", "3000", "", "P", "77", "GLAXO"},
    {"3 MAR 2011", "B", "300", "1000.00", "", "P", "", "O'HARA; #2, \"NEW\" {X} @@ \x9c"},
    {"4 MAR 2012", "S", "100", "405.50", "", "P", "", "O'HARA; #2, \"NEW\" {X} @@ \x9c"},
    {"1 JUL 1999", "B", "1000", "1200", "165.5"},
    {"1 AUG 2003", "B", "1000", "1500", "181.3"},
    {"1 SEP 2006", "B", "500", "1000", "200.2"},
    {"1 JUN 2010", "S", "1000", "2500", "224.1"},
    {"1 DEC 2012", "S", "2000", "5000", "246.8", "R", "123", "IMPERIAL CHEM", "1800"},
};

TEST(HoldingsJournals, ThreeHoldingsInTwoPortfoliosInEveryProgram) {
  if (!tools_here()) TRAVO_SKIP_FOR_MISSING("beancount, ledger or hledger");
  const std::vector<OpeningRow> opening = {
      {{1989, 1, 10},
       Portfolio::p,
       "77",
       Decimal::whole(500),
       Decimal::whole(900),
       std::nullopt,
       "open\ning\n2000-01-01 open Assets:X \"\xff.csv",  // a name of lines of its own
       2}};
  const Holdings h = holdings_of_deals(three_holdings, std::nullopt, opening);
  ASSERT_EQ(h.holdings.size(), 3U);
  const Journals j(h);
  check_beancount(h, j);
  check_ledger(h, j);
  const std::string journal = ledger_of(h);
  EXPECT_EQ(journal.find("O'HARA;"), std::string::npos) << "a \";\" in a description";
  EXPECT_NE(journal.find("    ; open?ing?2000-01-01 open Assets:X \"?.csv, line 2\n"),
            std::string::npos)
      << journal;
  EXPECT_NE(
      beancount_of(h).find("  source: \"open?ing?2000-01-01 open Assets:X \\\"?.csv, line 2\"\n"),
      std::string::npos);
  EXPECT_NE(journal.find("P: O'HARA, #2, \"NEW\" {X} @@ £, bought 300 shares"), std::string::npos)
      << journal;
}

// Holdings of many buys and sales at random dates across every era of the rules, with shares
// and pennies that seldom divide, some sales beyond what is held: whatever the identification
// makes of them, every program takes the journals and holds each pool after every event.
TEST(HoldingsJournals, RandomHistoriesInEveryProgram) {
  if (!tools_here()) TRAVO_SKIP_FOR_MISSING("beancount, ledger or hledger");
  std::mt19937 random(28);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same histories each run
  const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::vector<std::string> texts;  // the deals' texts, which the deals point into
  texts.reserve(2000);
  const auto text = [&texts](std::string t) { return texts.emplace_back(std::move(t)).c_str(); };
  std::vector<Deal> deals;
  for (int n = 0; n < 160; ++n) {
    const int holding = static_cast<int>(random() % 5);
    const int year = 1983 + static_cast<int>(random() % 32);
    const std::string date = std::to_string(1 + random() % 28) + " " + months[random() % 12] + " " +
                             std::to_string(year);
    const bool buy = random() % 3 != 0;
    const std::string pence = std::to_string(random() % 100);
    const std::string value =
        std::to_string(50 + random() % 5000) + "." + (pence.size() < 2 ? "0" : "") + pence;
    deals.push_back({text(date), buy ? "B" : "S", text(std::to_string(1 + random() % 700)),
                     text(value), text(std::to_string(90 + (year - 1983) * 5)),
                     holding < 3 ? "R" : "P", text(std::to_string(2000 + holding)),
                     text("FIRM " + std::to_string(holding)), buy ? "" : text(value)});
  }
  const Holdings h = holdings_of_deals(deals);
  ASSERT_EQ(h.holdings.size(), 5U);
  const Journals j(h);
  check_beancount(h, j);
  check_ledger(h, j);
}

}  // namespace
}  // namespace travo
