// The RPI series as the Office for National Statistics' CSV holds it, and as a plain CSV.

#include "tax/rpi_series.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace travo {
namespace {

TEST(RpiSeries, TheMonthlyRowsOfTheOfficialDownload) {
  const RpiSeries series = rpi_series_of(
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
      "\"1999 MAR\",\"-1\"\r\n"
      "\"1999 FOO\",\"100\"\r\n"
      "\"1999 DEC\",\"167.3\"");
  EXPECT_EQ(series.months(), 4U);
  EXPECT_EQ(series.figure_of(1989, 6)->text(1), "115.4");
  EXPECT_EQ(series.figure_of(1989, 5)->text(1), "115.0");
  EXPECT_EQ(series.figure_of(1998, 4)->text(1), "162.6");
  EXPECT_EQ(series.figure_of(1999, 12)->text(1), "167.3");
  EXPECT_FALSE(series.figure_of(1989, 7).has_value());
  EXPECT_FALSE(series.figure_of(1999, 1).has_value());
}

TEST(RpiSeries, APlainCsvOfMonths) {
  const RpiSeries series =
      rpi_series_of("month,rpi\n1985-01,91.9\n1989-06, 115.4\n1989-13,1\n1989-6,2\n89-06,3\n");
  EXPECT_EQ(series.months(), 2U);
  EXPECT_EQ(series.figure_of(1985, 1)->text(1), "91.9");
  EXPECT_EQ(series.figure_of(1989, 6)->text(1), "115.4");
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
}  // namespace travo
