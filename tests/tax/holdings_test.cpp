// Holdings across the years: each scenario is a few year files of one company's buys and sales,
// and what the identification makes of them, event by event: each sale's matches and sums, and
// the section 104 pool after every event. HMRC's own worked examples are among them, with
// their published figures beside ours where they round differently.

#include "tax/holdings.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "testkit/history_of_years.hpp"

namespace travo {
namespace {

struct Tx {
  const char* date;
  const char* bought_sold;
  const char* shares;
  const char* value;
  const char* rpi;
  const char* investor = "R";
  const char* orig_cost = "";
  const char* orig_date = "";
  const char* orig_rpi = "";
  const char* ref = "123";
};

History history_of(const std::vector<Tx>& txs) {
  std::vector<Transaction> transactions;
  for (const Tx& tx : txs) {
    Transaction t;
    t.ref_no = tx.ref;
    t.firm = "IMPERIAL CHEM";
    t.trans_date = tx.date;
    t.bought_sold = tx.bought_sold;
    t.investor = tx.investor;
    t.shares = tx.shares;
    t.value = tx.value;
    t.trans_rpi = tx.rpi;
    t.orig_cost = tx.orig_cost;
    t.orig_date = tx.orig_date;
    t.orig_rpi = tx.orig_rpi;
    transactions.push_back(t);
  }
  return testkit::history_of_years(transactions);
}

std::string figures(const PooledFigures& f) {
  return f.shares.text(0) + " " + f.cost.text(2) + " " + f.indexed_cost.text(2);
}

// Each event on a line, a sale's matches and sums on lines of their own below it.
std::string statement_text(const HoldingStatement& s) {
  std::string text;
  for (const HoldingEvent& e : s.events) {
    text += iso_text_of_date(e.date) + " " + event_kind_text(e.kind) + " " + e.shares.text(0) +
            " " + e.amount.text(2) + " | pool " + figures(e.pool_after) + "\n";
    for (const ShareMatch& m : e.matches) {
      text += "  " + std::string(match_rule_text(m.rule)) + " " + m.shares.text(0) + " " +
              m.cost.text(2) + " " + m.indexation.text(2) + " " + m.gain.text(2);
      if (m.acquired) text += " from " + iso_text_of_date(*m.acquired);
      if (m.taper_percent) text += " taper " + std::to_string(*m.taper_percent) + "%";
      if (!m.indexation_lost.zero()) text += " lost " + m.indexation_lost.text(2);
      text += "\n";
    }
    if (e.kind == HoldingEventKind::sale) {
      text += "  = " + e.cost.text(2) + " " + e.indexation.text(2) + " " + e.gain.text(2);
      if (e.taper_percent) text += " taper " + std::to_string(*e.taper_percent) + "%";
      if (e.provisional) text += " provisional";
      text += "\n";
    }
  }
  if (s.april_2008) text += "april 2008 " + figures(*s.april_2008) + "\n";
  text += "at " + figures(s.at) + "\n";
  return text;
}

struct RpiMonthFigure {
  int year;
  int month;
  const char* figure;
};

struct Scenario {
  const char* what;
  std::vector<Tx> transactions;
  const char* expected;
  std::vector<OpeningRow> opening = {};
  const char* warning = nullptr;  // a warning the scenario must give, in part
  std::vector<RpiMonthFigure> series = {};
};

Holdings run(const Scenario& scenario) {
  RpiSeries series;
  for (const RpiMonthFigure& month : scenario.series) {
    series.add(month.year, month.month, *whole_decimal(month.figure));
  }
  HoldingsOptions options;
  options.opening = scenario.opening;
  if (!scenario.series.empty()) options.series = &series;
  return holdings_of(history_of(scenario.transactions), options);
}

std::string all_warnings(const Holdings& h) {
  std::string text;
  for (const std::string& w : h.warnings) text += w + "\n";
  return text;
}

TEST(Holdings, ScenariosPoolAfterEachEventAndEachSalesMatches) {
  const Scenario scenarios[] = {
      // CG51621: 400 shares for 1,825 in January 1984 (RPI 342.6 on the 1974 base) form the
      // pool in April 1985 (373.9); 500 for 3,025 in December 1986 (393.0). HMRC index on the
      // old base and round each rise to the pound: 1,992, then 2,094 and 5,119. Here each RPI
      // is divided by 3.945 to two decimals (86.84, 94.78, 99.62) and each rise is to the
      // penny: 1,991.86, then 2,093.58 and 5,118.58.
      {"CG51621: a pool formed in April 1985 and a later buy",
       {{"15 JAN 1984", "B", "400", "1825", "342.6"}, {"15 DEC 1986", "B", "500", "3025", "393.0"}},
       "1984-01-15 buy 400 1825.00 | pool 0 0.00 0.00\n"
       "1986-12-15 buy 500 3025.00 | pool 900 4850.00 5118.58\n"
       "at 900 4850.00 5118.58\n"},
      // CG51895: 1,000 for 4,300 in May 1985 (95.21); the rights shares, 200 for 700, as a buy
      // in October 1987 (102.9); 400 sold for 1,640 in September 1988 (108.4). HMRC's factors
      // of three decimals give 349 and 284 and take a third of the pools by value (1,665 and
      // 1,876, leaving 800, 3,335 and 3,757); here 347.31, 285.81, and a third by shares.
      {"CG51895: a pool and a sale, 1985 to 1988, the rights shares as a buy",
       {{"15 MAY 1985", "B", "1000", "4300", "95.21"},
        {"15 OCT 1987", "B", "200", "700", "102.9"},
        {"15 SEP 1988", "S", "400", "1640", "108.4", "R", "1666.67", "15 MAY 1985", "95.21"}},
       "1985-05-15 buy 1000 4300.00 | pool 1000 4300.00 4300.00\n"
       "1987-10-15 buy 200 700.00 | pool 1200 5000.00 5347.31\n"
       "1988-09-15 sale 400 1640.00 | pool 800 3333.33 3755.41\n"
       "  pool 400 1666.67 211.04 -237.71\n"
       "  = 1666.67 211.04 -237.71\n"
       "at 800 3333.33 3755.41\n"},
      // CG51590's shape: the separate acquisitions of 1998 to 2008 form the 2008 pool; a sale
      // on 16 March 2010 is matched with a buy on 7 April 2010, in the next tax year's file; a
      // later sale comes from the pool.
      {"CG51590: the 2008 pool, a 30-day match in the next tax year, a sale from the pool",
       {{"1 MAY 2000", "B", "1000", "5000", "170.1"},
        {"1 JUN 2005", "B", "500", "4000", "192.2"},
        {"16 MAR 2010", "S", "300", "3000", "220.7", "R", "1500", "1 MAY 2000", "170.1"},
        {"7 APR 2010", "B", "300", "2400", "222.8"},
        {"1 JUN 2011", "S", "500", "5500", "235.2", "R", "2500", "1 MAY 2000", "170.1"}},
       "2000-05-01 buy 1000 5000.00 | pool 0 0.00 0.00\n"
       "2005-06-01 buy 500 4000.00 | pool 0 0.00 0.00\n"
       "2010-03-16 sale 300 3000.00 | pool 1500 9000.00 9000.00\n"
       "  30 days 300 2400.00 0.00 600.00 from 2010-04-07\n"
       "  = 2400.00 0.00 600.00\n"
       "2010-04-07 buy 300 2400.00 | pool 1500 9000.00 9000.00\n"
       "2011-06-01 sale 500 5500.00 | pool 1000 6000.00 6000.00\n"
       "  pool 500 3000.00 0.00 2500.00\n"
       "  = 3000.00 0.00 2500.00 provisional\n"
       "april 2008 1500 9000.00 9000.00\n"
       "at 1000 6000.00 6000.00\n"},
      // The pool's rise to February 1991 comes first: 2,000 x 4.2 / 126.7 = 66.30.
      {"same day: a buy and a sale of one day match first, the rest from the pool",
       {{"1 JUN 1990", "B", "1000", "2000", "126.7"},
        {"1 FEB 1991", "B", "200", "700", "130.9"},
        {"1 FEB 1991", "S", "300", "1200", "130.9"}},
       "1990-06-01 buy 1000 2000.00 | pool 1000 2000.00 2000.00\n"
       "1991-02-01 buy 200 700.00 | pool 1000 2000.00 2000.00\n"
       "1991-02-01 sale 300 1200.00 | pool 900 1800.00 1859.67\n"
       "  same day 200 700.00 0.00 100.00 from 1991-02-01\n"
       "  pool 100 200.00 6.63 193.37\n"
       "  = 900.00 6.63 293.37\n"
       "at 900 1800.00 1859.67\n"},
      // CG51616: what is bought in the 10 days before a sale is matched with it, unindexed;
      // only the rest of the buy enters the pool, whose rise the buy's date still brings.
      {"10 days: a buy five days before a sale never enters the pool",
       {{"1 JUN 1990", "B", "1000", "2000", "126.7"},
        {"20 JAN 1991", "B", "400", "1200", "130.2"},
        {"25 JAN 1991", "S", "300", "1000", "130.2"}},
       "1990-06-01 buy 1000 2000.00 | pool 1000 2000.00 2000.00\n"
       "1991-01-20 buy 400 1200.00 | pool 1100 2300.00 2355.25\n"
       "1991-01-25 sale 300 1000.00 | pool 1100 2300.00 2355.25\n"
       "  10 days 300 900.00 0.00 100.00 from 1991-01-20\n"
       "  = 900.00 0.00 100.00\n"
       "at 1100 2300.00 2355.25\n"},
      // The pool is indexed to April 1998 (162.6) and frozen: 3,000 x 12.8 / 149.8. The sale's
      // 30 days reach past the last transaction read, so a later file could change it.
      {"30 days: a 1999 sale matched with the buy a fortnight after it",
       {{"1 JUN 1995", "B", "1000", "3000", "149.8"},
        {"1 JUN 1999", "S", "400", "2000", "165.6"},
        {"15 JUN 1999", "B", "400", "1800", "165.6"}},
       "1995-06-01 buy 1000 3000.00 | pool 1000 3000.00 3000.00\n"
       "1999-06-01 sale 400 2000.00 | pool 1000 3000.00 3256.34\n"
       "  30 days 400 1800.00 0.00 200.00 from 1999-06-15 taper 100%\n"
       "  = 1800.00 0.00 200.00 taper 100% provisional\n"
       "1999-06-15 buy 400 1800.00 | pool 1000 3000.00 3256.34\n"
       "at 1000 3000.00 3256.34\n"},
      // s106A(6): after 5 April 1998 the latest acquisition first, then the earlier, then the
      // frozen pool, each with its own taper: 2 whole years, 4, and 5 and the year for 17
      // March 1998.
      {"after 1998: latest first, then the frozen pool",
       {{"1 JUN 1995", "B", "1000", "3000", "149.8"},
        {"1 JUL 1999", "B", "200", "1000", "165.5"},
        {"1 JUL 2001", "B", "300", "1800", "174.4"},
        {"1 AUG 2003", "S", "800", "6400", "181.3"}},
       "1995-06-01 buy 1000 3000.00 | pool 1000 3000.00 3000.00\n"
       "1999-07-01 buy 200 1000.00 | pool 1000 3000.00 3256.34\n"
       "2001-07-01 buy 300 1800.00 | pool 1000 3000.00 3256.34\n"
       "2003-08-01 sale 800 6400.00 | pool 700 2100.00 2279.44\n"
       "  after April 1998 300 1800.00 0.00 600.00 from 2001-07-01 taper 100%\n"
       "  after April 1998 200 1000.00 0.00 600.00 from 1999-07-01 taper 90%\n"
       "  pool 300 900.00 76.90 1423.10 taper 80%\n"
       "  = 3700.00 76.90 2623.10 provisional\n"
       "at 700 2100.00 2279.44\n"},
      // FA 1994 s93 and CG51624: the allowance of 355.17 may only bring the gain of 50 to nil,
      // while the indexed pool still gives up the whole 2,855.17.
      {"a loss restricted after 30 November 1993, the pool reduced in full",
       {{"1 JUN 1990", "B", "1000", "5000", "126.7"}, {"1 JUN 1994", "S", "500", "2550", "144.7"}},
       "1990-06-01 buy 1000 5000.00 | pool 1000 5000.00 5000.00\n"
       "1994-06-01 sale 500 2550.00 | pool 500 2500.00 2855.17\n"
       "  pool 500 2500.00 50.00 0.00 lost 305.17\n"
       "  = 2500.00 50.00 0.00\n"
       "at 500 2500.00 2855.17\n"},
      // The 200 shares more than held are taken at two thirds of the typed cost of 1,200, and
      // two thirds of HMRC's allowance on it (1,200 x 0.117 = 140.40).
      {"a sale of more than was held",
       {{"1 JUN 1990", "B", "100", "500", "126.7"},
        {"1 JUN 1991", "S", "300", "3000", "133.5", "R", "1200", "1 JAN 1990", "119.5"}},
       "1990-06-01 buy 100 500.00 | pool 100 500.00 500.00\n"
       "1991-06-01 sale 300 3000.00 | pool 0 0.00 0.00\n"
       "  pool 100 500.00 26.84 473.16\n"
       "  unmatched 200 800.00 93.60 1106.40 from 1990-01-01\n"
       "  = 1300.00 120.44 1579.56\n"
       "at 0 0.00 0.00\n",
       {},
       "sells 300 shares, 200 more than were held"},
      // Without a series the opening holding's month has no RPI: the pool takes its indexed
      // cost as it stands and is indexed again from the sale's RPI.
      {"an opening holding, indexed as at its date",
       {{"1 JUN 1991", "S", "500", "2500", "133.5", "R", "1500", "1 JAN 1986", "96.25"}},
       "1990-04-06 opening 1000 3000.00 | pool 1000 3000.00 3300.00\n"
       "1991-06-01 sale 500 2500.00 | pool 500 1500.00 1650.00\n"
       "  pool 500 1500.00 150.00 850.00\n"
       "  = 1500.00 150.00 850.00\n"
       "at 500 1500.00 1650.00\n",
       {OpeningRow{{1990, 4, 6},
                   Portfolio::r,
                   "123",
                   Decimal::whole(1000),
                   Decimal::whole(3000),
                   Decimal::whole(3300),
                   "OPENING.CSV",
                   2}},
       "the RPI of 1990-04-06 is not known"},
      // The 1982 holding is kept apart until 2008, then joins the pool at its typed cost.
      {"the 6 April 2008 pool takes in the 1982 holding at its typed cost",
       {{"1 JUN 1980", "B", "100", "200", "263.7"},
        {"1 JUN 1990", "B", "100", "500", "126.7"},
        {"1 MAY 2009", "S", "50", "400", "211.5", "R", "100", "1 JUN 1980", "263.7"}},
       "1980-06-01 buy 100 200.00 | pool 0 0.00 0.00\n"
       "1990-06-01 buy 100 500.00 | pool 100 500.00 500.00\n"
       "2009-05-01 sale 50 400.00 | pool 150 525.00 525.00\n"
       "  pool 50 175.00 0.00 225.00\n"
       "  = 175.00 0.00 225.00 provisional\n"
       "april 2008 200 700.00 700.00\n"
       "at 150 525.00 525.00\n",
       {},
       "joins the pool of 6 April 2008 at its typed cost"},
      // FA 1982 s86: each acquisition since 6 April 1982 is its own asset, indexed from the
      // twelfth month after its own (June 1983: 84.84, January 1985: 91.20, from the series);
      // the 1982 holding comes last. In April 1985 what is left forms the pool, indexed from
      // its month to April 1985; the 1982 holding stays apart.
      {"before 1985: first in first out, the 1982 holding last, then the pool of 1985",
       {{"1 JUN 1981", "B", "100", "100", "295.3"},
        {"1 JUN 1982", "B", "200", "400", "81.85"},
        {"1 JAN 1984", "B", "100", "300", "86.84"},
        {"1 MAR 1985", "S", "250", "1000", "92.80"},
        {"1 JUN 1985", "B", "100", "400", "95.41"}},
       "1981-06-01 buy 100 100.00 | pool 0 0.00 0.00\n"
       "1982-06-01 buy 200 400.00 | pool 0 0.00 0.00\n"
       "1984-01-01 buy 100 300.00 | pool 0 0.00 0.00\n"
       "1985-03-01 sale 250 1000.00 | pool 0 0.00 0.00\n"
       "  before 1985 200 400.00 37.60 362.40 from 1982-06-01\n"
       "  before 1985 50 150.00 2.70 47.30 from 1984-01-01\n"
       "  = 550.00 40.30 409.70\n"
       "1985-06-01 buy 100 400.00 | pool 150 550.00 564.80\n"
       "at 250 650.00 664.80\n",
       {},
       "form its 1982 holding at their typed cost",
       {{1983, 6, "84.84"}, {1985, 1, "91.20"}}},
      // TCGA 1992 s109: the 1982 holding is indexed from March 1982 (79.44): 0.595.
      {"a 1982 holding sold in 1990, indexed from March 1982",
       {{"1 JUN 1980", "B", "100", "200", "263.7"}, {"1 JUN 1990", "S", "100", "600", "126.7"}},
       "1980-06-01 buy 100 200.00 | pool 0 0.00 0.00\n"
       "1990-06-01 sale 100 600.00 | pool 0 0.00 0.00\n"
       "  1982 holding 100 200.00 119.00 281.00\n"
       "  = 200.00 119.00 281.00\n"
       "at 0 0.00 0.00\n"},
      // Bought on 1 April 1998, after 17 March: no year more; indexed to April 1998 only.
      {"taper: a pool first bought after 17 March 1998 has no year more",
       {{"1 APR 1998", "B", "100", "1000", "162.2"}, {"1 MAY 2002", "S", "100", "2000", "176.2"}},
       "1998-04-01 buy 100 1000.00 | pool 100 1000.00 1000.00\n"
       "2002-05-01 sale 100 2000.00 | pool 0 0.00 0.00\n"
       "  pool 100 1000.00 2.47 997.53 taper 90%\n"
       "  = 1000.00 2.47 997.53 taper 90% provisional\n"
       "at 0 0.00 0.00\n"},
      // From 2008, what the pool cannot meet is met by the acquisitions after the 30 days.
      {"from 2008: more sold than the pool holds is matched with a later buy",
       {{"1 JUN 2009", "B", "100", "1000", "213.4"},
        {"1 JUL 2009", "S", "300", "3600", "213.4"},
        {"1 OCT 2009", "B", "500", "4000", "215.3"}},
       "2009-06-01 buy 100 1000.00 | pool 100 1000.00 1000.00\n"
       "2009-07-01 sale 300 3600.00 | pool 0 0.00 0.00\n"
       "  pool 100 1000.00 0.00 200.00\n"
       "  later 200 1600.00 0.00 800.00 from 2009-10-01\n"
       "  = 2600.00 0.00 1000.00\n"
       "2009-10-01 buy 500 4000.00 | pool 300 2400.00 2400.00\n"
       "at 300 2400.00 2400.00\n"},
  };
  for (const Scenario& scenario : scenarios) {
    const Holdings h = run(scenario);
    ASSERT_EQ(h.holdings.size(), 1U) << scenario.what << "\n" << all_warnings(h);
    EXPECT_EQ(statement_text(h.holdings[0]), scenario.expected) << scenario.what << "\n"
                                                                << all_warnings(h);
    if (scenario.warning != nullptr) {
      EXPECT_NE(all_warnings(h).find(scenario.warning), std::string::npos) << scenario.what << "\n"
                                                                           << all_warnings(h);
    }
  }
}

TEST(Holdings, EachPortfolioIsAHoldingOfItsOwn) {
  const History history = history_of({
      {"1 JUN 1990", "B", "1000", "2000", "126.7", "R"},
      {"1 JUL 1990", "B", "500", "1500", "126.8", "P"},
      {"1 AUG 1990", "S", "300", "1200", "128.1", "P"},
      {"1 SEP 1990", "S", "10", "100", "129.3", "X"},
      {"1 OCT 1990", "B", "1.5", "100", "130.3", "R"},
  });
  const Holdings h = holdings_of(history, {});
  ASSERT_EQ(h.holdings.size(), 2U);
  EXPECT_EQ(h.holdings[0].portfolio, Portfolio::r);
  EXPECT_EQ(h.holdings[0].at.shares.text(0), "1000");
  EXPECT_EQ(h.holdings[1].portfolio, Portfolio::p);
  EXPECT_EQ(h.holdings[1].events.back().matches.at(0).cost.text(2), "900.00");
  EXPECT_EQ(h.holdings[1].at.shares.text(0), "200");
  const std::string warnings = all_warnings(h);
  EXPECT_NE(warnings.find("names none of the portfolios R, P and RP"), std::string::npos);
  EXPECT_NE(warnings.find("\"1.5\" that are not a whole number"), std::string::npos);
  EXPECT_EQ(iso_text_of_date(h.at), "1990-10-02");
}

// With no year read, the holdings of the opening file stand the day after its last row.
TEST(Holdings, OpeningHoldingsAloneStandTheDayAfterTheLastRow) {
  HoldingsOptions options;
  options.opening = {OpeningRow{{2001, 12, 31},
                                Portfolio::rp,
                                "GLAXO",
                                Decimal::whole(10),
                                Decimal::whole(70),
                                std::nullopt,
                                "OPENING.CSV",
                                1}};
  const Holdings h = holdings_of(History{}, options);
  EXPECT_EQ(iso_text_of_date(h.at), "2002-01-01");
  ASSERT_EQ(h.holdings.size(), 1U);
  EXPECT_EQ(figures(h.holdings[0].at), "10 70.00 70.00");
  EXPECT_TRUE(holdings_of(History{}, {}).holdings.empty());
}

}  // namespace
}  // namespace travo
