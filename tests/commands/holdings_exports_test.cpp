// The holdings handed to cgtcalc and cgt-calc, which are not packaged for Debian: their files
// are checked against the syntax their documentation gives (cgtcalc's README, cgt-calc's RAW
// format page), row by row, and their opening buys against the pools, to the penny.

#include "commands/holdings_exports.hpp"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "commands/holdings_history.hpp"

namespace travo {
namespace {

using testkit::Deal;
using testkit::holdings_of_deals;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> split(const std::string& line, char by) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, by)) fields.push_back(field);
  if (!line.empty() && line.back() == by) fields.emplace_back();
  return fields;
}

Decimal number(const std::string& text) { return whole_decimal(text).value_or(Decimal{-1, 0}); }

// CG51590's shape: acquisitions of 1999 to 2006 that make the pool of 6 April 2008, 2,500
// shares at 3,700.00, and two sales from it after.
const std::vector<Deal> cg51590 = {
    {"1 JUL 1999", "B", "1000", "1200", "165.5"}, {"1 AUG 2003", "B", "1000", "1500", "181.3"},
    {"1 SEP 2006", "B", "500", "1000", "200.2"},  {"1 JUN 2010", "S", "1000", "2500", "224.1"},
    {"1 DEC 2012", "S", "500", "900", "246.8"},
};

TEST(HoldingsHandedOver, Cg51590AtSixApril2008InCgtcalcAndCgtCalc) {
  const Holdings h = holdings_of_deals(cg51590, handed_over_from);
  ASSERT_EQ(h.holdings.size(), 1U);
  ASSERT_TRUE(h.holdings[0].april_2008.has_value());
  EXPECT_EQ(h.holdings[0].april_2008->shares, Decimal::whole(2500));
  EXPECT_EQ(h.holdings[0].april_2008->cost, Decimal::whole(3700));
  EXPECT_EQ(cgtcalc_of(h, Portfolio::r),
            "# TRAVO: portfolio R's holdings at 06/04/2008, each at its pool's qualifying cost, "
            "then every later buy and sale\n"
            "# IMPERIAL CHEM (123), portfolio R: 2500 shares at 3700.00 on 06/04/2008\n"
            "BUY 06/04/2008 123 2500 1.48 0\n"
            "SELL 01/06/2010 123 1000 2.5 0\n"
            "SELL 01/12/2012 123 500 1.8 0\n");
  EXPECT_EQ(cgt_calc_of(h, Portfolio::r),
            "date,action,symbol,quantity,price,fees,currency\n"
            "2008-04-06,TRANSFER,,1,3700.00,0,GBP\n"
            "2008-04-06,BUY,123,2500,1.48,0,GBP\n"
            "2010-06-01,SELL,123,1000,2.5,0,GBP\n"
            "2012-12-01,SELL,123,500,1.8,0,GBP\n");
  // Another portfolio holds nothing of it: a file of its heading alone.
  EXPECT_EQ(lines_of(cgtcalc_of(h, Portfolio::p)).size(), 1U);
}

TEST(HoldingsHandedOver, PriceAndExpensesMakeUpTheTotalExactly) {
  struct Case {
    const char* total;
    const char* shares;
    bool sale;
    const char* price;
    const char* expenses;
  };
  const Case cases[] = {
      {"3700", "2500", false, "1.48", "0"},
      {"1000.00", "300", false, "3.3333", "0.01"},  // a pool that does not divide evenly
      {"1000.00", "300", true, "3.3334", "0.02"},   // a sale's price goes up, its expenses off
      {"1000", "64", false, "15.625", "0"},
      {"1", "1024", false, "0.0009", "0.0784"},
      {"0.01", "3", true, "0.0034", "0.0002"},
  };
  for (const Case& c : cases) {
    const Decimal total = number(c.total);
    const Decimal shares = number(c.shares);
    const PriceAndExpenses p = price_and_expenses(total, shares, c.sale);
    EXPECT_EQ(plain_number(p.price), c.price) << c.total << " for " << c.shares;
    EXPECT_EQ(plain_number(p.expenses), c.expenses) << c.total << " for " << c.shares;
    EXPECT_FALSE(p.expenses.negative());
    EXPECT_EQ(c.sale ? p.price * shares - p.expenses : p.price * shares + p.expenses, total);
  }
}

TEST(HoldingsHandedOver, RefusedWithoutAPortfolioOrBefore2008) {
  struct Case {
    const char* format;
    TaxDate at;
    std::optional<Portfolio> portfolio;
    const char* refusal;
  };
  const Case cases[] = {
      {"cgtcalc", {2008, 4, 6}, Portfolio::r, ""},
      {"cgt-calc", {2015, 1, 1}, Portfolio::rp, ""},
      {"cgtcalc",
       {2008, 4, 6},
       std::nullopt,
       "cgtcalc takes one person's pools: give --portfolio R, P or RP"},
      {"cgt-calc",
       {2008, 4, 6},
       std::nullopt,
       "cgt-calc takes one person's pools: give --portfolio R, P or RP"},
      {"cgtcalc",
       {2008, 4, 5},
       Portfolio::r,
       "cgtcalc knows no rules before 6 April 2008: give --at 2008-04-06 or later"},
      {"cgt-calc",
       {1990, 1, 1},
       Portfolio::p,
       "cgt-calc knows no rules before 6 April 2008: give --at 2008-04-06 or later"},
      {"beancount", {1990, 1, 1}, std::nullopt, ""},
      {"ledger", {1990, 1, 1}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(export_refusal(c.format, c.at, c.portfolio), c.refusal) << c.format;
  }
}

TEST(HoldingsHandedOver, NamesSafeForEveryFormatAndOneACompany) {
  const Holdings h = holdings_of_deals({
      {"1 MAY 2009", "B", "10", "10", "", "R", "1001"},
      {"1 MAY 2009", "B", "10", "10", "", "P", "1001"},  // the same company in another portfolio
      {"1 MAY 2009", "B", "10", "10", "", "R", "", "MARKS & SPENCER"},
      {"1 MAY 2009", "B", "10", "10", "", "R", "", "A B"},
      {"1 MAY 2009", "B", "10", "10", "", "R", "", "A_B"},
      {"1 MAY 2009", "B", "10", "10", "", "R", "", "X"},
      {"1 MAY 2009", "B", "10", "10", "", "R", "", "O'HARA; #2, \"NEW\" \x9c"},
      {"1 MAY 2009", "B", "10", "10", "", "R", "", "THE VERY LONG NAME OF A COMPANY PLC"},
  });
  const AssetNames names = asset_names_of(h);
  std::map<std::string, std::pair<std::string, std::string>> by_key;
  for (const auto& [holding, asset] : names.asset) {
    by_key[holding.key] = {asset, names.commodity.at(holding)};
  }
  const std::map<std::string, std::pair<std::string, std::string>> expected = {
      {"1001", {"1001", "C1001"}},
      {"MARKS & SPENCER", {"MARKS_&_SPENCER", "MARKS_SPENCER"}},
      {"A B", {"A_B", "A_B"}},
      {"A_B", {"A_B2", "A_B2"}},
      {"X", {"X", "CX"}},
      {"O'HARA; #2, \"NEW\" \x9c", {"O'HARA;__2___NEW___", "O_HARA_2_NEW"}},
      {"THE VERY LONG NAME OF A COMPANY PLC",
       {"THE_VERY_LONG_NAME_OF_A_COMPANY_PLC", "THE_VERY_LONG_NAME_OF_A"}},
  };
  EXPECT_EQ(by_key, expected);
  const std::regex commodity("[A-Z][A-Z0-9_]{0,22}[A-Z0-9]");
  for (const auto& [holding, name] : names.commodity) {
    EXPECT_TRUE(std::regex_match(name, commodity)) << name;
  }
}

// Every row of a cgtcalc file as its README gives them: a comment, or BUY or SELL with a date
// dd/MM/yyyy from 6 April 2008, an asset, and amount, price and expenses in plain decimals;
// the opening buys' totals, keyed by asset. Each fault is the test's failure.
std::map<std::string, Decimal> read_cgtcalc(const std::string& file, const std::string& at) {
  const std::regex row(
      "(BUY|SELL) ([0-9]{2})/([0-9]{2})/([0-9]{4}) ([^ #]+) ([0-9]+) ([0-9]+(\\.[0-9]+)?) "
      "([0-9]+(\\.[0-9]+)?)");
  std::map<std::string, Decimal> opening;
  for (const std::string& line : lines_of(file)) {
    if (!line.empty() && line[0] == '#') continue;
    std::smatch m;
    if (!std::regex_match(line, m, row)) {
      ADD_FAILURE() << "not a cgtcalc row: " << line;
      continue;
    }
    const TaxDate date{std::stoi(m[4]), std::stoi(m[3]), std::stoi(m[2])};
    EXPECT_FALSE(date < handed_over_from) << line;
    if (m[1] == "BUY" && m[2].str() + "/" + m[3].str() + "/" + m[4].str() == at) {
      opening[m[5]] = number(m[6]) * number(m[7]) + number(m[9]);
    }
  }
  return opening;
}

// A RAW file as cgt-calc's page gives it, read as cgt-calc reads it: its header exactly, seven
// fields a row, a deposit before the cash goes out, and nothing sold that is not held.
std::map<std::string, Decimal> read_cgt_calc(const std::string& file, const std::string& at) {
  const std::vector<std::string> lines = lines_of(file);
  EXPECT_FALSE(lines.empty());
  if (lines.empty()) return {};
  EXPECT_EQ(lines[0], "date,action,symbol,quantity,price,fees,currency");
  const std::regex date("[0-9]{4}-[0-9]{2}-[0-9]{2}");
  const std::regex amount("-?[0-9]+(\\.[0-9]+)?");
  Decimal cash;
  std::map<std::string, Decimal> held;
  std::map<std::string, Decimal> opening;
  std::string last_date;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = split(lines[i], ',');
    EXPECT_EQ(f.size(), 7U) << lines[i];
    if (f.size() != 7) continue;
    EXPECT_TRUE(std::regex_match(f[0], date)) << lines[i];
    EXPECT_LE(last_date, f[0]) << "out of date order: " << lines[i];
    last_date = f[0];
    EXPECT_TRUE(std::regex_match(f[3], amount) && std::regex_match(f[4], amount) &&
                std::regex_match(f[5], amount))
        << lines[i];
    EXPECT_EQ(f[6], "GBP");
    const Decimal gross = number(f[3]) * number(f[4]);
    if (f[1] == "TRANSFER") {
      EXPECT_TRUE(f[2].empty() && f[3] == "1") << lines[i];
      cash += gross;
    } else if (f[1] == "BUY") {
      cash = cash - gross - number(f[5]);
      held[f[2]] += number(f[3]);
      if (f[0] == at) opening[f[2]] = gross + number(f[5]);
    } else if (f[1] == "SELL") {
      EXPECT_GE(held[f[2]], number(f[3])) << "Tried to sell not owned symbol: " << lines[i];
      held[f[2]] = held[f[2]] - number(f[3]);
      cash += gross - number(f[5]);
    } else {
      ADD_FAILURE() << "not an action of the RAW format: " << lines[i];
    }
    EXPECT_FALSE(cash.negative()) << "the balance goes below nought at " << lines[i];
  }
  return opening;
}

// Three holdings in two portfolios: a pool that does not divide evenly, a sale in the 30 days
// before the handover identified with a buy after it, and a holding bought only after it.
const std::vector<Deal> three_holdings = {
    {"1 JUN 2001", "B", "300", "1000.00", "", "R", "1001", "IMPERIAL CHEM"},
    {"20 MAR 2008", "S", "100", "400.00", "", "R", "1001", "IMPERIAL CHEM"},
    {"10 APR 2008", "B", "150", "600.00", "", "R", "1001", "IMPERIAL CHEM"},
    {"1 MAY 2009", "S", "200", "900.00", "", "R", "1001", "IMPERIAL CHEM"},
    {"1 JUL 2004", "B", "1000", "2500.00", "", "P", "1002", "BRITISH GAS"},
    {"2 JUL 2010", "S", "400", "1337.00", "", "P", "1002", "BRITISH GAS"},
    {"3 MAR 2011", "B", "300", "777.77", "", "P", "", "MARKS & SPENCER"},
    {"4 MAR 2012", "S", "300", "800.00", "", "P", "", "MARKS & SPENCER"},
};

TEST(HoldingsHandedOver, EveryRowParsesAndTheOpeningBuysAreThePools) {
  const Holdings h = holdings_of_deals(three_holdings, handed_over_from);
  const AssetNames names = asset_names_of(h);
  for (const Portfolio p : {Portfolio::r, Portfolio::p}) {
    std::map<std::string, Decimal> pools;
    for (const HoldingStatement& s : h.holdings) {
      if (s.portfolio == p && s.at.shares.positive()) pools[names.asset.at(s.holding)] = s.at.cost;
    }
    EXPECT_EQ(read_cgtcalc(cgtcalc_of(h, p), "06/04/2008"), pools) << letter_of(p);
    EXPECT_EQ(read_cgt_calc(cgt_calc_of(h, p), "2008-04-06"), pools) << letter_of(p);
  }
  // The March sale is identified with 100 of the 150 bought on 10 April, in the 30 days after
  // it: the pool handed over is the 300 of 2001, and only the other 50 of April are for
  // cgtcalc to pool, at what is left of their cost.
  const std::string r = cgtcalc_of(h, Portfolio::r);
  EXPECT_NE(r.find("BUY 06/04/2008 1001 300 3.3333 0.01\n"), std::string::npos) << r;
  EXPECT_NE(r.find("BUY 10/04/2008 1001 50 4 0\n"), std::string::npos) << r;
  EXPECT_NE(r.find("SELL 01/05/2009 1001 200 4.5 0\n"), std::string::npos) << r;
  const std::string p = cgtcalc_of(h, Portfolio::p);
  EXPECT_NE(p.find("# MARKS & SPENCER, portfolio P: none held on 06/04/2008\n"
                   "BUY 03/03/2011 MARKS_&_SPENCER 300 2.5925 0.02\n"
                   "SELL 04/03/2012 MARKS_&_SPENCER 300 2.6667 0.01\n"),
            std::string::npos)
      << p;
  EXPECT_NE(p.find("SELL 02/07/2010 1002 400 3.3425 0\n"), std::string::npos) << p;
}

}  // namespace
}  // namespace travo
