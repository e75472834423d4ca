// The tax return's figures: HMRC's worked examples of a year's losses, losses brought forward,
// exempt amount and taper as a table of years, then whole returns made from year files' buys
// and sales through the holdings: a joint disposal split between R and P, losses carried
// across three years, and a married couple's year before 1990-91.

#include "tax/tax_return.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testkit/history_of_years.hpp"

namespace travo {
namespace {

Decimal amount(const char* text) { return *whole_decimal(text); }

std::string text_of(const std::optional<Decimal>& figure) {
  return figure ? figure->text(2) : "none";
}

// "gains 15000.00 losses 1000.00 bf 0.00 used 0.00 cf 0.00 exempt 10600.00 chargeable
// 3400.00", then each taper part as " | 60% 10000.00 6000.00".
std::string computation_text(const YearComputation& c) {
  std::string text = "gains " + c.gains.text(2) + " losses " + c.losses.text(2) + " bf " +
                     c.losses_brought_forward.text(2) + " used " + c.losses_used.text(2) + " cf " +
                     c.losses_carried_forward.text(2) + " exempt " + text_of(c.exempt_amount) +
                     " chargeable " + text_of(c.chargeable);
  for (const TaperPart& part : c.taper) {
    text += " | " + std::to_string(part.percent) + "% " + part.gain.text(2) + " " +
            part.tapered.text(2);
  }
  return text;
}

struct GainAt {
  const char* gain;
  int percent = 100;
};

struct YearCase {
  const char* what;
  int year;
  std::vector<GainAt> gains;
  const char* brought_forward;
  const char* expected;
};

TEST(TaxReturnYear, HmrcExamplesAndTaperAfterLosses) {
  const YearCase cases[] = {
      {"CG18200: the year's loss, then the exempt amount",
       2012,
       {{"15000"}, {"-1000"}},
       "0",
       "gains 15000.00 losses 1000.00 bf 0.00 used 0.00 cf 0.00 exempt 10600.00 chargeable "
       "3400.00"},
      {"CG18201: the year's losses are used even below the exempt amount",
       2012,
       {{"8000"}, {"-3500"}},
       "0",
       "gains 8000.00 losses 3500.00 bf 0.00 used 0.00 cf 0.00 exempt 10600.00 chargeable "
       "0.00"},
      {"CG18202: losses brought forward only down to the exempt amount",
       1998,
       {{"8000"}},
       "3500",
       "gains 8000.00 losses 0.00 bf 3500.00 used 1200.00 cf 2300.00 exempt 6800.00 chargeable "
       "0.00 | 100% 6800.00 6800.00"},
      {"CG18202 in its 2014-15 form",
       2014,
       {{"13000"}},
       "3500",
       "gains 13000.00 losses 0.00 bf 3500.00 used 2000.00 cf 1500.00 exempt 11000.00 "
       "chargeable 0.00"},
      {"2007-08: the year's loss goes against the gain taper leaves whole, then taper",
       2007,
       {{"10000", 60}, {"10000", 100}, {"-4000", 100}},
       "0",
       "gains 20000.00 losses 4000.00 bf 0.00 used 0.00 cf 0.00 exempt 9200.00 chargeable "
       "2800.00 | 100% 6000.00 6000.00 | 60% 10000.00 6000.00"},
      {"2003-04: losses brought forward down to the exempt amount before taper",
       2003,
       {{"18000", 80}},
       "15000",
       "gains 18000.00 losses 0.00 bf 15000.00 used 10100.00 cf 4900.00 exempt 7900.00 "
       "chargeable 0.00 | 80% 7900.00 6320.00"},
      {"losses brought forward go against the highest percentage first",
       2005,
       {{"20000", 100}, {"20000", 60}},
       "5000",
       "gains 40000.00 losses 0.00 bf 5000.00 used 5000.00 cf 0.00 exempt 8500.00 chargeable "
       "18500.00 | 100% 15000.00 15000.00 | 60% 20000.00 12000.00"},
      {"a year's losses beyond its gains join those carried forward",
       1995,
       {{"2000"}, {"-5000"}},
       "1000",
       "gains 2000.00 losses 5000.00 bf 1000.00 used 0.00 cf 4000.00 exempt 6000.00 chargeable "
       "0.00"},
      {"no taper after 5 April 2008, whatever the percentage",
       2008,
       {{"20000", 60}},
       "0",
       "gains 20000.00 losses 0.00 bf 0.00 used 0.00 cf 0.00 exempt 9600.00 chargeable "
       "10400.00"},
      {"a year before the table: nothing chargeable worked out, nothing used",
       1981,
       {{"9000"}},
       "2000",
       "gains 9000.00 losses 0.00 bf 2000.00 used 0.00 cf 2000.00 exempt none chargeable "
       "none"},
  };
  for (const YearCase& c : cases) {
    std::vector<ReturnGain> gains;
    for (const GainAt& g : c.gains) {
      ReturnGain gain;
      gain.gain = amount(g.gain);
      gain.percent = g.percent;
      gains.push_back(gain);
    }
    EXPECT_EQ(computation_text(compute_year(c.year, gains, amount(c.brought_forward))), c.expected)
        << c.what;
  }
}

TEST(TaxReturnYear, ExemptAmountsWhereAnActOverrodeTheOrder) {
  const std::map<int, const char*> years = {
      {1981, "none"},    {1982, "5000.00"},  {1987, "6600.00"},  {1988, "5000.00"},
      {1989, "5000.00"}, {1990, "5000.00"},  {1991, "5500.00"},  {1993, "5800.00"},
      {1999, "7100.00"}, {2012, "10600.00"}, {2013, "10900.00"}, {2023, "6000.00"},
      {2024, "3000.00"}, {2040, "3000.00"},
  };
  for (const auto& [year, expected] : years) {
    EXPECT_EQ(text_of(annual_exempt_amount(year)), expected) << tax_year_text(year);
    if (year >= 1982) {
      EXPECT_STRNE(annual_exempt_amount_source(year), "") << year;
    }
  }
  EXPECT_EQ(tax_year_text(1999), "1999-00");
  EXPECT_EQ(tax_year_text(1989), "1989-90");
}

// Whole returns: year files of buys and sales, through the holdings.
struct Tx {
  const char* date;
  const char* bought_sold;
  const char* shares;
  const char* value;
  const char* investor;
  const char* ref;
  const char* rpi = "100";
};

History history_of(const std::vector<Tx>& txs) {
  std::vector<Transaction> transactions;
  for (const Tx& tx : txs) {
    Transaction t;
    t.ref_no = tx.ref;
    t.firm = std::string("FIRM ") + tx.ref;
    t.trans_date = tx.date;
    t.bought_sold = tx.bought_sold;
    t.investor = tx.investor;
    t.shares = tx.shares;
    t.value = tx.value;
    t.trans_rpi = tx.rpi;
    transactions.push_back(t);
  }
  return testkit::history_of_years(transactions);
}

std::vector<int> years_of(const History& history) {
  std::vector<int> years;
  for (const YearOfHistory& year : history.years()) {
    if (year.financial_year) years.push_back(year.financial_year->year);
  }
  return years;
}

// A line a year: its boxes, then its computation.
std::string return_text(const TaxReturn& r) {
  std::string text;
  for (const TaxReturnYear& y : r.years) {
    text += tax_year_text(y.year) + (y.couple ? " couple" : "") + " n " +
            std::to_string(y.disposals) + " proceeds " + y.proceeds.text(2) + " costs " +
            y.allowable_costs.text(2) + " " + computation_text(y.computation) + "\n";
  }
  return text;
}

std::string notes_of(const TaxReturnYear& y) {
  std::string text;
  for (const std::string& note : y.notes) text += note + "\n";
  return text;
}

TaxReturn return_of(const std::vector<Tx>& txs, Portfolio person, const char* share,
                    bool couple = false) {
  const History history = history_of(txs);
  TaxReturnOptions options;
  options.person = person;
  options.joint_share = amount(share);
  options.couple = couple;
  return tax_return_of(holdings_of(history, {}), years_of(history), options);
}

// 2011-12: a joint holding bought for 10,000 and sold for 40,000.01, and a sale of R's own.
const std::vector<Tx> joint_sale = {
    {"1 JUNE 2010", "B", "1000", "10000", "RP", "1"},
    {"1 JUNE 2011", "S", "1000", "40000.01", "RP", "1"},
    {"2 JUNE 2010", "B", "100", "1000", "R", "2"},
    {"2 JUNE 2011", "S", "100", "2000", "R", "2"},
};

TEST(TaxReturn, JointDisposalSharedAndOwnDisposalsKept) {
  struct Case {
    Portfolio person;
    const char* share;
    const char* expected;
  };
  const Case cases[] = {
      // Half of 40,000.01 is 20,000.005, to the penny 20,000.01; R's own gain of 1,000 too.
      {Portfolio::r, "50",
       "2010-11 n 0 proceeds 0.00 costs 0.00 gains 0.00 losses 0.00 bf 0.00 used 0.00 cf 0.00 "
       "exempt 10100.00 chargeable 0.00\n"
       "2011-12 n 2 proceeds 22000.01 costs 6000.00 gains 16000.01 losses 0.00 bf 0.00 used "
       "0.00 cf 0.00 exempt 10600.00 chargeable 5400.01\n"},
      {Portfolio::p, "50",
       "2010-11 n 0 proceeds 0.00 costs 0.00 gains 0.00 losses 0.00 bf 0.00 used 0.00 cf 0.00 "
       "exempt 10100.00 chargeable 0.00\n"
       "2011-12 n 1 proceeds 20000.01 costs 5000.00 gains 15000.01 losses 0.00 bf 0.00 used "
       "0.00 cf 0.00 exempt 10600.00 chargeable 4400.01\n"},
      {Portfolio::r, "30",
       "2010-11 n 0 proceeds 0.00 costs 0.00 gains 0.00 losses 0.00 bf 0.00 used 0.00 cf 0.00 "
       "exempt 10100.00 chargeable 0.00\n"
       "2011-12 n 2 proceeds 14000.00 costs 4000.00 gains 10000.00 losses 0.00 bf 0.00 used "
       "0.00 cf 0.00 exempt 10600.00 chargeable 0.00\n"},
      {Portfolio::p, "70",
       "2010-11 n 0 proceeds 0.00 costs 0.00 gains 0.00 losses 0.00 bf 0.00 used 0.00 cf 0.00 "
       "exempt 10100.00 chargeable 0.00\n"
       "2011-12 n 1 proceeds 28000.01 costs 7000.00 gains 21000.01 losses 0.00 bf 0.00 used "
       "0.00 cf 0.00 exempt 10600.00 chargeable 10400.01\n"},
      // A share of nought is no disposal of P's.
      {Portfolio::p, "0",
       "2010-11 n 0 proceeds 0.00 costs 0.00 gains 0.00 losses 0.00 bf 0.00 used 0.00 cf 0.00 "
       "exempt 10100.00 chargeable 0.00\n"
       "2011-12 n 0 proceeds 0.00 costs 0.00 gains 0.00 losses 0.00 bf 0.00 used 0.00 cf 0.00 "
       "exempt 10600.00 chargeable 0.00\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(return_text(return_of(joint_sale, c.person, c.share)), c.expected)
        << letter_of(c.person) << " " << c.share << "%";
  }
}

TEST(TaxReturn, LossesCarriedAcrossThreeYearFiles) {
  const std::vector<Tx> txs = {
      {"1 MAY 2009", "B", "100", "10000", "R", "1"},
      {"1 NOVEMBER 2009", "S", "100", "5000", "R", "1"},
      {"1 MAY 2010", "B", "100", "10000", "R", "2"},
      {"1 NOVEMBER 2010", "S", "100", "22000", "R", "2"},
      {"1 MAY 2011", "B", "100", "10000", "R", "3"},
      {"1 NOVEMBER 2011", "S", "100", "30000", "R", "3"},
  };
  const TaxReturn r = return_of(txs, Portfolio::r, "50");
  EXPECT_EQ(return_text(r),
            "2009-10 n 1 proceeds 5000.00 costs 10000.00 gains 0.00 losses 5000.00 bf 0.00 used "
            "0.00 cf 5000.00 exempt 10100.00 chargeable 0.00\n"
            "2010-11 n 1 proceeds 22000.00 costs 10000.00 gains 12000.00 losses 0.00 bf 5000.00 "
            "used 1900.00 cf 3100.00 exempt 10100.00 chargeable 0.00\n"
            "2011-12 n 1 proceeds 30000.00 costs 10000.00 gains 20000.00 losses 0.00 bf 3100.00 "
            "used 3100.00 cf 0.00 exempt 10600.00 chargeable 6300.00\n");
  ASSERT_EQ(r.years.size(), 3U);
  // From 2010-11 the register cannot tell the rates that would place the losses otherwise.
  EXPECT_NE(notes_of(r.years[1]).find("TCGA 1992 s4B"), std::string::npos);
}

// 1988-89, each sale on its buy's day: R gains 4,000, P 3,000 and RP 2,000; 1989-90, P loses
// 2,000; 1990-91, R and P each gain 6,000.
const std::vector<Tx> married_years = {
    {"1 JUNE 1988", "B", "100", "1000", "R", "1"},  {"1 JUNE 1988", "S", "100", "5000", "R", "1"},
    {"2 JUNE 1988", "B", "100", "1000", "P", "2"},  {"2 JUNE 1988", "S", "100", "4000", "P", "2"},
    {"3 JUNE 1988", "B", "100", "1000", "RP", "3"}, {"3 JUNE 1988", "S", "100", "3000", "RP", "3"},
    {"1 JUNE 1989", "B", "100", "3000", "P", "4"},  {"1 JUNE 1989", "S", "100", "1000", "P", "4"},
    {"1 JUNE 1990", "B", "100", "1000", "R", "5"},  {"1 JUNE 1990", "S", "100", "7000", "R", "5"},
    {"2 JUNE 1990", "B", "100", "1000", "P", "6"},  {"2 JUNE 1990", "S", "100", "7000", "P", "6"},
};

TEST(TaxReturn, MarriedCoupleBefore1990WithAndWithoutCouple) {
  const TaxReturn alone = return_of(married_years, Portfolio::r, "50");
  EXPECT_EQ(return_text(alone),
            "1988-89 n 2 proceeds 6500.00 costs 1500.00 gains 5000.00 losses 0.00 bf 0.00 used "
            "0.00 cf 0.00 exempt 5000.00 chargeable 0.00\n"
            "1989-90 n 0 proceeds 0.00 costs 0.00 gains 0.00 losses 0.00 bf 0.00 used 0.00 cf "
            "0.00 exempt 5000.00 chargeable 0.00\n"
            "1990-91 n 1 proceeds 7000.00 costs 1000.00 gains 6000.00 losses 0.00 bf 0.00 used "
            "0.00 cf 0.00 exempt 5000.00 chargeable 1000.00\n");
  ASSERT_EQ(alone.years.size(), 3U);
  EXPECT_NE(notes_of(alone.years[0]).find("cannot tell whether R and P were married"),
            std::string::npos);
  EXPECT_EQ(notes_of(alone.years[2]).find("married"), std::string::npos);

  // Together: one exempt amount for 9,000 of gains; P's loss of 1989-90 is carried for the
  // couple, and from 1990-91 only P may set it against gains (CG22040).
  const TaxReturn r = return_of(married_years, Portfolio::r, "50", true);
  EXPECT_EQ(return_text(r),
            "1988-89 couple n 3 proceeds 12000.00 costs 3000.00 gains 9000.00 losses 0.00 bf "
            "0.00 used 0.00 cf 0.00 exempt 5000.00 chargeable 4000.00\n"
            "1989-90 couple n 1 proceeds 1000.00 costs 3000.00 gains 0.00 losses 2000.00 bf 0.00 "
            "used 0.00 cf 2000.00 exempt 5000.00 chargeable 0.00\n"
            "1990-91 n 1 proceeds 7000.00 costs 1000.00 gains 6000.00 losses 0.00 bf 0.00 used "
            "0.00 cf 0.00 exempt 5000.00 chargeable 1000.00\n");
  const TaxReturn p = return_of(married_years, Portfolio::p, "50", true);
  ASSERT_EQ(p.years.size(), 3U);
  EXPECT_EQ(computation_text(p.years[2].computation),
            "gains 6000.00 losses 0.00 bf 2000.00 used 1000.00 cf 1000.00 exempt 5000.00 "
            "chargeable 0.00");
  EXPECT_NE(notes_of(r.years[0]).find("R, P and RP together"), std::string::npos);
  EXPECT_NE(notes_of(p.years[2]).find("2000.00 are taken as P's"), std::string::npos);
}

// FA 1994 s93 cuts a pooled sale's indexation (to April 1994, 10,000 x 19.6 / 125.1 =
// 1,566.75) to nil where it is at a loss and to the gain where it would pass it; the note of
// 1994-95 names each sale with what it lost, and claims nothing.
TEST(TaxReturn, TransitionalIndexationLossesNotedNotApplied) {
  const std::vector<Tx> txs = {
      {"1 MAY 1990", "B", "100", "10000", "R", "1", "125.1"},
      {"1 MAY 1994", "S", "100", "9000", "R", "1", "144.7"},
      {"2 MAY 1990", "B", "100", "10000", "R", "2", "125.1"},
      {"2 MAY 1994", "S", "100", "11000", "R", "2", "144.7"},
  };
  const TaxReturn r = return_of(txs, Portfolio::r, "50");
  ASSERT_EQ(r.years.size(), 2U);
  EXPECT_EQ(computation_text(r.years[1].computation),
            "gains 0.00 losses 1000.00 bf 0.00 used 0.00 cf 1000.00 exempt 5800.00 chargeable "
            "0.00");
  const std::string notes = notes_of(r.years[1]);
  EXPECT_NE(notes.find("took off 2133.50 in all: 1994-05-01 FIRM 1 1566.75 and 1994-05-02 FIRM 2 "
                       "566.75."),
            std::string::npos)
      << notes;
  EXPECT_NE(notes.find("not applied here"), std::string::npos);
}

}  // namespace
}  // namespace travo
