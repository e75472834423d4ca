// HMRC's indexation allowance for a disposal, rule by rule at each rule's edge.

#include "tax/hmrc_indexation.hpp"

#include <gtest/gtest.h>

#include <string>

namespace travo {
namespace {

Transaction sold(const char* date, const char* value, const char* cost, const char* orig_date,
                 const char* orig_rpi, const char* rpi) {
  Transaction t;
  t.event_no = " 1";
  t.firm = "FIRM";
  t.trans_date = date;
  t.value = value;
  t.orig_cost = cost;
  t.orig_date = orig_date;
  t.bought_sold = "S";
  t.investor = "R";
  t.orig_rpi = orig_rpi;
  t.trans_rpi = rpi;
  return t;
}

struct Case {
  const char* what;
  Transaction transaction;
  const char* rise;
  const char* indexation;
  const char* gain;
  const char* rule;  // against a program indexation of 0
  std::size_t notes;
};

TEST(HmrcDisposal, EachRuleAtItsEdge) {
  const Case cases[] = {
      {"the README's year: 20.8 / 94.6 is 0.2199 to 0.220, 1500 of it 330",
       sold("12 JUNE 1989", "2500", "1500", "1 JAN 1985", "94.6", "115.4"), "0.220", "330.00",
       "670.00", "rounding", 0},
      {"a rise of exactly 0.1205 goes up",
       sold("1 JUN 1990", "2000", "1000", "1 JUN 1985", "200", "224.1"), "0.121", "121.00",
       "879.00", "rounding", 0},
      {"a rise of 0.12045 goes down",
       sold("1 JUN 1990", "2000", "1000", "1 JUN 1985", "200", "224.09"), "0.120", "120.00",
       "880.00", "", 0},
      {"the RPI fell: no allowance", sold("1 JUN 1991", "900", "1000", "1 JUN 1990", "120", "110"),
       "0.000", "0.00", "-100.00", "rpi fell", 0},
      {"the RPI stood still: nothing changed",
       sold("1 JUN 1991", "900", "1000", "1 JUN 1990", "120", "120"), "0.000", "0.00", "-100.00",
       "", 0},
      {"29 November 1993: the allowance may make a loss",
       sold("29 NOV 1993", "1100", "1000", "1 JUN 1988", "100", "141.6"), "0.416", "416.00",
       "-316.00", "", 0},
      {"30 November 1993: the allowance is cut to the gain",
       sold("30 NOV 1993", "1100", "1000", "1 JUN 1988", "100", "141.6"), "0.416", "100.00", "0.00",
       "loss restricted", 0},
      {"after 30 November 1993 with a loss: no allowance",
       sold("1 DEC 1995", "900", "1000", "1 JUN 1988", "100", "150"), "0.500", "0.00", "-100.00",
       "loss restricted", 0},
      {"5 April 1998: the disposal's own RPI",
       sold("5 APRIL 1998", "5000", "1000", "1 JUN 1988", "100", "162"), "0.620", "620.00",
       "3380.00", "", 0},
      {"6 April 1998: frozen at 162.6",
       sold("6 APRIL 1998", "5000", "1000", "1 JUN 1988", "100", "163"), "0.626", "626.00",
       "3374.00", "April 1998", 0},
      {"5 April 2008: still frozen",
       sold("5 APRIL 2008", "5000", "1000", "1 JUN 1988", "100", "210"), "0.626", "626.00",
       "3374.00", "April 1998", 0},
      {"6 April 2008: no allowance at all",
       sold("6 APRIL 2008", "5000", "1000", "1 JUN 1988", "100", "210"), "0.000", "0.00", "4000.00",
       "after April 2008", 0},
      {"6 April 2008 needs no RPI", sold("6/4/2008", "5000", "1000", "1 JUN 1988", "", ""), "0.000",
       "0.00", "4000.00", "after April 2008", 0},
      {"an acquisition on 30 March 1982 is named",
       sold("1 JUN 1989", "2000", "1000", "30 MAR 1982", "79.4", "115.4"), "0.453", "453.00",
       "547.00", "", 1},
      {"one on 31 March 1982 is not",
       sold("1 JUN 1989", "2000", "1000", "31 MAR 1982", "79.4", "115.4"), "0.453", "453.00",
       "547.00", "", 0},
      {"a January 1974 base figure of January 1987 is divided by 3.945",
       sold("1 JUN 1989", "2000", "1000", "31 JAN 1987", "394.5", "115.4"), "0.154", "154.00",
       "846.00", "", 1},
      {"of February 1987 it is taken as it stands",
       sold("1 JUN 1989", "2000", "1000", "1 FEB 1987", "394.5", "115.4"), "0.000", "0.00",
       "1000.00", "rpi fell", 0},
      {"exactly twice RD is taken as it stands",
       sold("1 JUN 1989", "2000", "1000", "1 JAN 1980", "230.8", "115.4"), "0.000", "0.00",
       "1000.00", "rpi fell", 1},
      {"after April 1998 twice RD is twice 162.6",
       sold("1 JUN 2000", "2000", "1000", "1 JAN 1980", "330", "170.1"), "0.944", "944.00", "56.00",
       "April 1998", 2},
      {"an unreadable date of the original cost skips only its rules",
       sold("12 JUNE 1989", "2500", "1500", "LONG AGO", "94.6", "115.4"), "0.220", "330.00",
       "670.00", "rounding", 0},
  };
  for (const Case& c : cases) {
    const HmrcDisposal d = hmrc_disposal(c.transaction, nullptr);
    ASSERT_TRUE(d.known) << c.what << ": " << d.why_unknown;
    EXPECT_EQ(d.indexed_rise.text(3), c.rise) << c.what;
    EXPECT_EQ(d.indexation.text(2), c.indexation) << c.what;
    EXPECT_EQ(d.gain.text(2), c.gain) << c.what;
    EXPECT_EQ(rule_text(d, Decimal()), c.rule) << c.what;
    EXPECT_EQ(d.notes.size(), c.notes) << c.what;
  }
}

TEST(HmrcDisposal, TextsThatCannotBeReadLeaveTheDisposalOut) {
  struct Unknown {
    Transaction transaction;
    const char* why;
  };
  const Unknown cases[] = {
      {sold("SOMETIME", "2500", "1500", "1 JAN 1985", "94.6", "115.4"),
       "its date \"SOMETIME\" cannot be read"},
      {sold("12 JUNE 1989", "£2500", "1500", "1 JAN 1985", "94.6", "115.4"),
       "its value \"£2500\" cannot be read"},
      {sold("12 JUNE 1989", "2500", "", "1 JAN 1985", "94.6", "115.4"),
       "its original cost \"\" cannot be read"},
      {sold("12 JUNE 1989", "2500", "1500", "1 JAN 1985", "94.6", "N/A"),
       "its RPI \"N/A\" cannot be read"},
      {sold("12 JUNE 1989", "2500", "1500", "1 JAN 1985", "0", "115.4"),
       "its original RPI \"0\" cannot be read"},
  };
  for (const Unknown& c : cases) {
    const HmrcDisposal d = hmrc_disposal(c.transaction, nullptr);
    EXPECT_FALSE(d.known) << c.why;
    EXPECT_EQ(d.why_unknown, c.why);
  }
}

TEST(HmrcDisposal, TheSeriesFiguresStandForTheTypedOnes) {
  RpiSeries series;
  series.add(1989, 6, Decimal(1154, 1));
  series.add(1985, 1, Decimal(919, 1));  // the month's own figure, not the 94.6 typed
  series.add(1998, 4, Decimal(1627, 1));
  const HmrcDisposal d =
      hmrc_disposal(sold("12 JUNE 1989", "2500", "1500", "1 JAN 1985", "94.6", "1"), &series);
  ASSERT_TRUE(d.known);
  EXPECT_EQ(d.indexed_rise.text(3), "0.256");  // 23.5 / 91.9 = 0.2557
  const HmrcDisposal frozen =
      hmrc_disposal(sold("1 MAY 1999", "5000", "1000", "1 JUN 1988", "100", "165"), &series);
  EXPECT_EQ(frozen.indexed_rise.text(3), "0.627");
  // A month the series does not hold keeps the typed figure.
  const HmrcDisposal typed =
      hmrc_disposal(sold("1 JUN 1990", "2000", "1000", "1 JUN 1985", "200", "224.1"), &series);
  EXPECT_EQ(typed.indexed_rise.text(3), "0.121");
}

}  // namespace
}  // namespace travo
