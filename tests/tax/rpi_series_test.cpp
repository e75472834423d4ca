// The RPI series as the Office for National Statistics' CSV holds it, and as a plain CSV.

#include "tax/rpi_series.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace travo {
namespace {

TEST(RpiSeries, TheMonthlyRowsOfTheOfficialDownload) {
  const RpiSeriesRead read = read_rpi_series(
      "\"Title\",\"RPI All Items Index: Jan 1987=100\"\r\n"
      "\"CDID\",\"CHAW\"\r\n"
      "\"Release date\",\"17-04-2024\"\r\n"
      "\"1989\",\"115.2\"\r\n"
      "\"1989 Q2\",\"115.0\"\r\n"
      "\"1989 MAY\",\"115.0\"\r\n"
      "\"1989 JUN\",\"115.4\"\r\n"
      "\"1998 APR\",\"162.6\"\r\n"
      "\"1999 JAN\",\"\"\r\n"
      "\"1999 FEB\",\"x\"\r\n"
      "\"1999 FOO\",\"100\"\r\n"
      "\"1999 DEC\",\"167.3\"");
  ASSERT_TRUE(read.series.has_value()) << read.refusal;
  EXPECT_EQ(read.warnings, std::vector<std::string>{});
  const RpiSeries& series = *read.series;
  EXPECT_EQ(series.months(), 4U);
  EXPECT_EQ(series.figure_of(1989, 6)->text(1), "115.4");
  EXPECT_EQ(series.figure_of(1989, 5)->text(1), "115.0");
  EXPECT_EQ(series.figure_of(1998, 4)->text(1), "162.6");
  EXPECT_EQ(series.figure_of(1999, 12)->text(1), "167.3");
  EXPECT_FALSE(series.figure_of(1989, 7).has_value());
  EXPECT_FALSE(series.figure_of(1999, 1).has_value());
}

TEST(RpiSeries, APlainCsvOfMonths) {
  const RpiSeriesRead read =
      read_rpi_series("month,rpi\n1985-01,91.9\n1989-06, 115.4\n1989-13,1\n1989-6,2\n89-06,3\n");
  ASSERT_TRUE(read.series.has_value()) << read.refusal;
  const RpiSeries& series = *read.series;
  EXPECT_EQ(series.months(), 2U);
  EXPECT_EQ(series.figure_of(1985, 1)->text(1), "91.9");
  EXPECT_EQ(series.figure_of(1989, 6)->text(1), "115.4");
}

// What a downloaded or hand-made series may hold, and what the reading makes of it: the months
// it holds, or the refusal naming the line; the warnings of months far from the month before.
struct Reading {
  const char* what;
  std::string text;
  std::size_t months;  // 0 when refused
  std::string refusal;
  std::vector<std::string> warnings;
};

void expect_readings(const std::vector<Reading>& readings) {
  for (const Reading& r : readings) {
    const RpiSeriesRead read = read_rpi_series(r.text);
    EXPECT_EQ(read.series ? read.series->months() : 0U, r.months) << r.what;
    EXPECT_EQ(read.refusal, r.refusal) << r.what;
    EXPECT_EQ(read.warnings, r.warnings) << r.what;
  }
}

// The rows the official download begins with, before its figures.
std::string ons_head() {
  return "\"Title\",\"RPI All Items Index: Jan 1987=100\"\r\n\"CDID\",\"CHAW\"\r\n";
}
constexpr const char* no_month =
    R"(holds no monthly RPI figure ("1989 JUN","115.4" or 1989-06,115.4))";

TEST(RpiSeries, ReadWithEveryMonthItHolds) {
  expect_readings({
      {"a byte-order mark before the first month",
       "\xEF\xBB\xBF"
       "1989-06,115.4\n1989-08,115.8\n",
       2,
       "",
       {}},
      {"a byte-order mark before the official download's title",
       "\xEF\xBB\xBF" + ons_head() + "\"1989 JUN\",\"115.4\"\r\n\"1989 JUL\",\"115.5\"\r\n",
       2,
       "",
       {}},
      {"the official download, quoted, its figures with blanks inside the quotes",
       ons_head() + "\"1989\",\"115.2\"\r\n\"1989 Q2\",\"115.0\"\r\n\"1989 JUN\",\" 115.4 \"\r\n",
       1,
       "",
       {}},
      {"a month twice with one figure, written two ways",
       "1989-06,115.4\n1989-07,115.5\n1989-06,115.40\n",
       2,
       "",
       {}},
      {"1 and 10000 are figures an index can have", "1950-01,1\n2089-06,10000\n", 2, "", {}},
      {"no monthly row", "nothing,here\n\"1989\",\"115.2\"\n", 0, no_month, {}},
      {"a byte-order mark and nothing more", "\xEF\xBB\xBF", 0, no_month, {}},
  });
}

TEST(RpiSeries, RefusedNamingTheLineOrLines) {
  expect_readings({
      {"a month twice with two figures",
       "month,rpi\n1989-06,115.4\n1989-07,115.5\n1989-06,116.0\n",
       0,
       "lines 2 and 4 both give 1989-06: 115.4 and 116.0",
       {}},
      {"a month of the official download given again in the plain form",
       ons_head() + "\"1989 JUN\",\"115.4\"\r\n1989-06,115.5\r\n",
       0,
       "lines 3 and 4 both give 1989-06: 115.4 and 115.5",
       {}},
      {"a figure far below any index",
       "1989-05,115.0\n1989-06,0.0000000001\n",
       0,
       "line 2 gives 1989-06 a figure of 0.0000000001, outside 1 to 10000",
       {}},
      {"a figure far above any index",
       "\"1989 JUN\",\"1E9\"\n",
       0,
       "line 1 gives 1989-06 a figure of 1E9, outside 1 to 10000",
       {}},
      {"a figure of more digits than a decimal holds",
       "1989-06,1E99999\n",
       0,
       "line 1 gives 1989-06 a figure of 1E99999, outside 1 to 10000",
       {}},
      {"a figure of 0",
       "1989-06,0\n",
       0,
       "line 1 gives 1989-06 a figure of 0, outside 1 to 10000",
       {}},
      {"a negative figure",
       "\"1999 MAR\",\"-1\"\n",
       0,
       "line 1 gives 1999-03 a figure of -1, outside 1 to 10000",
       {}},
      {"just below 1",
       "1989-06,0.99\n",
       0,
       "line 1 gives 1989-06 a figure of 0.99, outside 1 to 10000",
       {}},
      {"just above 10000",
       "1989-06,10000.01\n",
       0,
       "line 1 gives 1989-06 a figure of 10000.01, outside 1 to 10000",
       {}},
      {"the first fault in the text is the one told",
       "1989-06,115.4\n1989-07,0\n1989-06,116.0\n",
       0,
       "line 2 gives 1989-07 a figure of 0, outside 1 to 10000",
       {}},
  });
}

TEST(RpiSeries, AMonthFarFromTheMonthBeforeIsDoubted) {
  expect_readings({
      {"a rise of 10.1% from the month before",
       "1989-06,100\n1989-07,110.1\n",
       2,
       "",
       {"line 2 gives 1989-07 a figure of 110.1, more than 10% from 100 of 1989-06 before it"}},
      {"a rise of 9.9%, and of exactly 10%",
       "1989-06,100\n1989-07,109.9\n1990-01,100\n1990-02,110\n",
       4,
       "",
       {}},
      {"a fall of 10.1%, and of 9.9%",
       "1989-06,100\n1989-07,89.9\n1990-01,100\n1990-02,90.1\n",
       4,
       "",
       {"line 2 gives 1989-07 a figure of 89.9, more than 10% from 100 of 1989-06 before it"}},
      {"a rise from December to January",
       "\"1989 DEC\",\"118.8\"\n\"1990 JAN\",\"131.0\"\n",
       2,
       "",
       {"line 2 gives 1990-01 a figure of 131.0, more than 10% from 118.8 of 1989-12 before it"}},
      {"a month the series skips: nothing to weigh against",
       "1989-06,100\n1989-08,130\n",
       2,
       "",
       {}},
      {"rows out of order: the months' order, each month against the month before",
       "1989-08,100\n1989-07,130\n1989-06,100\n",
       3,
       "",
       {"line 2 gives 1989-07 a figure of 130, more than 10% from 100 of 1989-06 before it",
        "line 1 gives 1989-08 a figure of 100, more than 10% from 130 of 1989-07 before it"}},
  });
}

// The figure kept for a month is the one the text gives it, the first month of a text with a
// byte-order mark included.
TEST(RpiSeries, TheFiguresKeptAreTheTextsOwn) {
  const RpiSeriesRead read = read_rpi_series(
      "\xEF\xBB\xBF"
      "1989-06,115.4\r\n1989-06,115.40\r\n\"1989 JUL\",\"115.5\"\r\n");
  ASSERT_TRUE(read.series.has_value()) << read.refusal;
  EXPECT_EQ(read.series->figure_of(1989, 6)->text(2), "115.40");
  EXPECT_EQ(read.series->figure_of(1989, 7)->text(1), "115.5");
  EXPECT_EQ(read.series->months(), 2U);
}

TEST(RpiSeries, MonthTextIsTheYearAndTheMonthInFigures) {
  EXPECT_EQ(month_text({1989, 6}), "1989-06");
  EXPECT_EQ(month_text({1990, 12}), "1990-12");
  EXPECT_EQ(month_text({2008, 1}), "2008-01");
}

}  // namespace
}  // namespace travo

namespace travo {
namespace {

TEST(RpiDifferences, EveryTypedFigureMoreThanAFiftiethFromTheSeries) {
  RpiSeries series;
  series.add(1989, 6, Decimal(1154, 1));
  series.add(1985, 1, Decimal(919, 1));
  series.add(1990, 1, Decimal(1195, 1));
  struct Case {
    const char* rpi;
    const char* date;
    const char* orig_rpi;
    const char* orig_date;
    std::optional<FinancialYear> year;
    std::vector<std::string> figures;
  };
  const FinancialYear year_1989{1989};
  const Case cases[] = {
      {"115.4", "12 JUNE 1989", "91.9", "1 JAN 1985", year_1989, {}},
      {"115.45", "12 JUNE 1989", "91.85", "1 JAN 1985", year_1989, {}},
      {"115.46", "12 JUNE 1989", "91.84", "1 JAN 1985", year_1989, {"RPI", "original RPI"}},
      {"115.5", "12 JUNE 1989", "94.6", "1 JAN 1985", year_1989, {"RPI", "original RPI"}},
      {"1", "12 JUNE 1989", "94.6", "1 FEB 1985", year_1989, {"RPI"}},
      {"1", "SOMETIME", "N/A", "1 JAN 1985", year_1989, {}},
      // A figure of more digits than a decimal holds is as far from the series as any.
      {"1E99999", "12 JUNE 1989", "-1E99999", "1 JAN 1985", year_1989, {"RPI", "original RPI"}},
      {"1E99999", "12 JULY 1989", "91.9", "1 JAN 1985", year_1989, {}},
      // Years of two digits are placed by the file's financial year; without one they cannot be.
      {"1", "12/6/89", "94.6", "1.1.85", year_1989, {"RPI", "original RPI"}},
      {"1", "12/6/89", "94.6", "1.1.85", std::nullopt, {}},
      {"1", "12/6/89", "94.6", "1 JAN 1985", std::nullopt, {"original RPI"}},
      {"1", "12/6/89", "94.6", "1.1.85", FinancialYear{2085}, {}},
      // An original date is no later than its disposal: 1 January 90 before 12 June 89 is 1890's.
      {"115.4", "12/6/89", "50", "1/1/90", year_1989, {}},
      {"119.5", "1/1/90", "50", "1/1/90", year_1989, {"original RPI"}},
  };
  for (const Case& c : cases) {
    Transaction t;
    t.trans_rpi = c.rpi;
    t.trans_date = c.date;
    t.orig_rpi = c.orig_rpi;
    t.orig_date = c.orig_date;
    std::vector<std::string> figures;
    for (const RpiDifference& d : rpi_differences(t, series, c.year)) figures.push_back(d.figure);
    EXPECT_EQ(figures, c.figures) << c.rpi << " " << c.date << " " << c.orig_rpi << " "
                                  << c.orig_date;
  }
  Transaction t;
  t.trans_rpi = "115.5";
  t.trans_date = "12 JUNE 1989";
  const std::vector<RpiDifference> differences = rpi_differences(t, series, year_1989);
  ASSERT_EQ(differences.size(), 1U);
  EXPECT_EQ(differences[0].typed, "115.5");
  EXPECT_EQ(differences[0].date, "12 JUNE 1989");
  EXPECT_EQ(differences[0].official.text(1), "115.4");
}

}  // namespace

// A month as the messages write it, where a comparison fails.
void PrintTo(const RpiMonth& month, std::ostream* out) { *out << month_text(month); }

namespace {

// The months a register's dates need that the series does not hold: in order, each once.
TEST(MonthsLacking, TheDatesAndOriginalDatesMonthsTheSeriesDoesNotHold) {
  RpiSeries series;
  series.add(1989, 6, Decimal(1154, 1));
  series.add(1985, 1, Decimal(912, 1));
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> dates;  // each date and original date
    std::optional<FinancialYear> year;
    std::vector<RpiMonth> lacking;
  };
  const FinancialYear year_1989{1989};
  const Case cases[] = {
      {"every month held", {{"12 JUNE 1989", "1 JAN 1985"}}, year_1989, {}},
      {"no transactions", {}, year_1989, {}},
      {"in order of the months, each once, whatever the order of the register",
       {{"1 FEB 1990", "1 FEB 1990"}, {"3 SEP 1989", "1 DEC 1986"}, {"14 SEP 1989", "2 MAR 1983"}},
       year_1989,
       {{1983, 3}, {1986, 12}, {1989, 9}, {1990, 2}}},
      {"dates that cannot be read need no month",
       {{"SOMETIME", ""}, {"31 FEB 1989", "1/13/89"}},
       year_1989,
       {}},
      {"two-digit years placed by the financial year",
       {{"5/4/08", "1.1.86"}},
       FinancialYear{2007},
       {{1986, 1}, {2008, 4}}},
      {"two-digit years need a financial year to be placed",
       {{"5/4/08", "1.1.86"}},
       std::nullopt,
       {}},
  };
  for (const Case& c : cases) {
    std::vector<Transaction> transactions;
    for (const auto& [date, orig_date] : c.dates) {
      Transaction t;
      t.trans_date = date;
      t.orig_date = orig_date;
      transactions.push_back(t);
    }
    EXPECT_EQ(months_lacking(transactions, series, c.year), c.lacking) << c.what;
  }
}

}  // namespace
}  // namespace travo
