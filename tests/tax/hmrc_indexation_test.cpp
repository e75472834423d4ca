// HMRC's indexation allowance for a disposal, rule by rule at each rule's edge, with the dates
// as typed near their file's year, the RPI's two bases, and each cause of a difference from
// the program's own indexation.

#include "tax/hmrc_indexation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.hpp"
#include "numbers/numbers.hpp"
#include "register/indexation.hpp"

namespace travo {
namespace {

struct Row {
  const char* what;
  int financial_year;
  const char* date;
  const char* value;
  const char* cost;
  const char* orig_date;
  const char* orig_rpi;
  const char* rpi;
  // Out: HMRC's rise and allowance, and the causes against the program's own figure.
  const char* rise;
  const char* indexation;
  const char* causes;
  // The stored indexed cost where it is not the program's own arithmetic.
  const char* stored_indexed_cost = nullptr;
};

Transaction transaction_of(const Row& row) {
  Transaction t;
  t.event_no = " 1";
  t.firm = "FIRM";
  t.trans_date = row.date;
  t.value = row.value;
  t.orig_cost = row.cost;
  t.orig_date = row.orig_date;
  t.bought_sold = "S";
  t.investor = "R";
  t.orig_rpi = row.orig_rpi;
  t.trans_rpi = row.rpi;
  if (row.stored_indexed_cost != nullptr) {
    t.indexed_cost_text = row.stored_indexed_cost;
  } else {
    try {
      t.indexed_cost_text = number_text(figures_of_texts(t).indexed_cost);
    } catch (const Failure&) {
      t.indexed_cost_text = row.cost;
    }
  }
  return t;
}

HistoryEvent event_of(const Transaction& t, int financial_year) {
  YearHeader header;
  header.financial_year = std::to_string(financial_year);
  return year_of_history("YEARBS", header, {t}).events.at(0);
}

std::string causes_of(const HmrcDisposal& d) {
  std::string text;
  for (const Cause cause : d.causes)
    text += (text.empty() ? "" : ", ") + std::string(cause_text(cause));
  return text;
}

void expect_row(const Row& row, const RpiSeries* series = nullptr) {
  const Transaction t = transaction_of(row);
  const HmrcDisposal d =
      hmrc_disposal(event_of(t, row.financial_year), program_disposal(t), series);
  ASSERT_TRUE(d.known) << row.what << ": " << d.why_unknown;
  EXPECT_EQ(d.indexed_rise.text(3), row.rise) << row.what;
  EXPECT_EQ(d.indexation.text(2), row.indexation) << row.what;
  EXPECT_EQ(causes_of(d), row.causes) << row.what;
}

TEST(HmrcDisposal, EachRuleDateBaseAndCause) {
  const Row rows[] = {
      // CG17310 and CG17311: May 1988 (106.2) to June 1992 (139.3) is 0.312; before 30
      // November 1993 the allowance may make a loss.
      {"CG17311: an unindexed gain of nil becomes a loss of 31,200", 1992, "1 JUNE 1992", "100000",
       "100000", "1 MAY 1988", "106.2", "139.3", "0.312", "31200.00", "rounding"},
      {"CG17310: the third painting's gain of 4,000 becomes a loss", 1992, "1 JUNE 1992", "24000",
       "20000", "1 MAY 1988", "106.2", "139.3", "0.312", "6240.00", "single precision, rounding"},
      {"the README's year: 0.2199 is 0.220; the program's 1.219 lost a penny in binary", 1989,
       "12 JUNE 1989", "2500", "1500", "1 JAN 1985", "94.6", "115.4", "0.220", "330.00",
       "single precision, rounding"},
      {"RI 100 to RD 130: the program's binary 1.29999995 floors to 1.299", 1990, "1 JUN 1990",
       "2000", "1000", "1 JUN 1988", "100", "130", "0.300", "300.00", "single precision"},
      {"140.0 to 147.7: 1.055 in decimal, 1.054 in binary", 1990, "1 JUN 1990", "3000", "2000",
       "1 JUN 1988", "140.0", "147.7", "0.055", "110.00", "single precision"},
      {"a rise of exactly 0.1205 goes up", 1990, "1 JUN 1990", "2000", "1000", "1 JUN 1988", "200",
       "224.1", "0.121", "121.00", "rounding"},
      {"a rise of 0.12045 goes down: the two agree", 1990, "1 JUN 1990", "2000", "1000",
       "1 JUN 1988", "200", "224.09", "0.120", "120.00", ""},
      {"the stored indexed cost edited outside the program", 1990, "1 JUN 1990", "3000", "1000",
       "1 JUN 1988", "100", "150.3", "0.503", "503.00", "stored figure", " 1900"},
      {"the RPI fell: no allowance", 1991, "1 JUN 1991", "900", "1000", "1 JUN 1990", "120", "110",
       "0.000", "0.00", "rpi fell"},
      {"29 November 1993: the allowance may make a loss", 1993, "29 NOV 1993", "1100", "1000",
       "1 JUN 1988", "100", "141.6", "0.416", "416.00", ""},
      {"30 November 1993: the allowance is cut to the gain", 1993, "30 NOV 1993", "1100", "1000",
       "1 JUN 1988", "100", "141.6", "0.416", "100.00", "loss restricted"},
      {"5 April 1998: the disposal's own RPI", 1997, "5 APRIL 1998", "5000", "1000", "1 JUN 1988",
       "100", "162", "0.620", "620.00", ""},
      {"6 April 1998: frozen at 162.6", 1998, "6 APRIL 1998", "5000", "1000", "1 JUN 1988", "100",
       "163", "0.626", "626.00", "single precision, April 1998"},
      {"12 MAY 03 is 2003, frozen at 162.6", 2003, "12 MAY 03", "5000", "1000", "1 JUN 88", "100",
       "181.2", "0.626", "626.00", "single precision, April 1998"},
      {"5/4/08 is 5 April 2008, still frozen", 2007, "5/4/08", "5000", "1000", "1/6/88", "100",
       "210", "0.626", "626.00", "single precision, April 1998"},
      {"6/4/08: no allowance at all", 2008, "6/4/08", "5000", "1000", "1/6/88", "100", "210",
       "0.000", "0.00", "single precision, after April 2008"},
      {"3 MAR 09 is 2009: no allowance, no RPI needed (nor any in the program's)", 2008, "3 MAR 09",
       "5000", "1000", "1 JUN 88", "", "", "0.000", "0.00", ""},
      {"after April 2008 at a loss: two rules give nil, named as they act", 2009, "1 JUN 2009",
       "900", "1000", "1 JUN 1988", "100", "213.4", "0.000", "0.00",
       "single precision, loss restricted"},
      {"RI 322.9 of June 1982 is on the 1974 base: 81.85, against 162.6", 1999, "1 JUN 1999",
       "3000", "1000", "1 JUN 1982", "322.9", "165.6", "0.987", "987.00",
       "rounding, 1974 base, April 1998"},
      {"March 1982's 313.4 on the 1974 base is HMRC's 79.44", 1989, "1 JUN 1989", "2000", "1000",
       "31 MAR 1982", "313.4", "115.4", "0.453", "453.00", "rounding, 1974 base"},
      {"the same month typed on the 1987 base", 1989, "1 JUN 1989", "2000", "1000", "31 MAR 1982",
       "79.44", "115.4", "0.453", "453.00", "rounding"},
      {"January 1987 on the old base, 394.5, is 100", 1989, "1 JUN 1989", "2000", "1000",
       "31 JAN 1987", "394.5", "115.4", "0.154", "154.00", "single precision, 1974 base"},
      {"February 1987's figures are all on the 1987 base", 1989, "1 JUN 1989", "2000", "1000",
       "1 FEB 1987", "394.5", "115.4", "0.000", "0.00", "single precision, rpi fell"},
      {"a disposal of 1985 on the 1974 base, both figures divided", 1985, "1 JUN 1985", "2000",
       "1000", "1 JUN 1983", "333.9", "375.6", "0.125", "125.00", "single precision, rounding"},
      {"an unreadable original date and a figure the 1987 base can hold", 1989, "12 JUNE 1989",
       "2500", "1500", "LONG AGO", "94.6", "115.4", "0.220", "330.00",
       "single precision, rounding"},
      {"an unreadable original date, a figure only the 1974 base can hold", 1999, "1 JUN 1999",
       "3000", "1000", "LONG AGO", "340", "165.6", "0.887", "887.00",
       "single precision, rounding, 1974 base, April 1998"},
  };
  for (const Row& row : rows) expect_row(row);
}

TEST(HmrcDisposal, TheSeriesFiguresStandForTheTypedOnes) {
  RpiSeries series;
  series.add(1989, 6, Decimal(1154, 1));
  series.add(1985, 1, Decimal(912, 1));  // the month's own figure, not the 94.6 typed
  series.add(1998, 4, Decimal(1627, 1));
  expect_row({"--rpi: January 1985 at 91.2 gives 0.265", 1989, "12 JUNE 1989", "2500", "1500",
              "1 JAN 1985", "94.6", "115.4", "0.265", "397.50", "single precision, rpi series"},
             &series);
  expect_row(
      {"the series' April 1998 is the frozen figure", 1999, "1 MAY 1999", "5000", "1000",
       "1 JUN 1988", "100", "165", "0.627", "627.00", "single precision, rpi series, April 1998"},
      &series);
  expect_row({"a month the series does not hold keeps the typed figure", 1990, "1 JUN 1990", "2000",
              "1000", "1 JUN 1988", "200", "224.1", "0.121", "121.00", "rounding"},
             &series);
}

TEST(HmrcDisposal, TextsThatCannotBeReadLeaveTheDisposalOut) {
  struct Unknown {
    Row row;
    const char* why;
  };
  const Unknown cases[] = {
      {{"", 1989, "SOMETIME", "2500", "1500", "1 JAN 1985", "94.6", "115.4", "", "", ""},
       "its date \"SOMETIME\" cannot be read"},
      {{"", 1989, "12 JUNE 1989",
        "\x9C"
        "2500",
        "1500", "1 JAN 1985", "94.6", "115.4", "", "", ""},
       "its value \"£2500\" cannot be read"},
      {{"", 1989, "12 JUNE 1989", "2500", "", "1 JAN 1985", "94.6", "115.4", "", "", ""},
       "its original cost \"\" cannot be read"},
      {{"", 1989, "12 JUNE 1989", "2500", "1500", "1 JAN 1985", "94.6", "N/A", "", "", ""},
       "its RPI \"N/A\" cannot be read"},
      {{"", 1989, "12 JUNE 1989", "2500", "1500", "1 JAN 1985", "0", "115.4", "", "", ""},
       "its original RPI \"0\" cannot be read"},
      {{"", 1999, "1 JUN 1999", "3000", "1000", "LONG AGO", "150", "165.6", "", "", ""},
       "its original RPI \"150\" may be on the January 1974 base or the 1987 base, and its date "
       "\"LONG AGO\" cannot be read to tell which"},
      {{"", 1989, "12 JUNE 1989", "1E400", "1500", "1 JAN 1985", "94.6", "115.4", "", "", ""},
       "its value \"1E400\" cannot be read"},
  };
  for (const Unknown& c : cases) {
    const Transaction t = transaction_of(c.row);
    const HmrcDisposal d =
        hmrc_disposal(event_of(t, c.row.financial_year), program_disposal(t), nullptr);
    EXPECT_FALSE(d.known) << c.why;
    EXPECT_EQ(d.why_unknown, c.why);
  }
}

TEST(HmrcDisposal, NotesOfTheBaseAndOfAHoldingAt1982) {
  struct Noted {
    const char* orig_date;
    const char* orig_rpi;
    std::size_t notes;
  };
  const Noted cases[] = {
      {"30 MAR 1982", "79.4", 1},  // before 31 March 1982
      {"31 MAR 1982", "79.4", 0},
      {"31 MAR 1982", "313.4", 1},  // the 1974 base
      {"LONG AGO", "94.6", 1},      // whether held at 1982 cannot be told
  };
  for (const Noted& c : cases) {
    const Row row{"",         1989,    "1 JUN 1989", "2000", "1000", c.orig_date,
                  c.orig_rpi, "115.4", "",           "",     ""};
    const Transaction t = transaction_of(row);
    const HmrcDisposal d = hmrc_disposal(event_of(t, 1989), program_disposal(t), nullptr);
    EXPECT_EQ(d.notes.size(), c.notes) << c.orig_date << " " << c.orig_rpi;
  }
}

}  // namespace
}  // namespace travo
