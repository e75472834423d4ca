// The RPI series as the Office for National Statistics' CSV holds it, and as a plain CSV.

#include "tax/rpi_series.hpp"

#include <gtest/gtest.h>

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
  struct Case {
    const char* rpi;
    const char* date;
    const char* orig_rpi;
    const char* orig_date;
    std::vector<std::string> figures;
  };
  const Case cases[] = {
      {"115.4", "12 JUNE 1989", "91.9", "1 JAN 1985", {}},
      {"115.45", "12 JUNE 1989", "91.85", "1 JAN 1985", {}},
      {"115.46", "12 JUNE 1989", "91.84", "1 JAN 1985", {"RPI", "original RPI"}},
      {"115.5", "12 JUNE 1989", "94.6", "1 JAN 1985", {"RPI", "original RPI"}},
      {"1", "12 JUNE 1989", "94.6", "1 FEB 1985", {"RPI"}},
      {"1", "SOMETIME", "N/A", "1 JAN 1985", {}},
  };
  for (const Case& c : cases) {
    Transaction t;
    t.trans_rpi = c.rpi;
    t.trans_date = c.date;
    t.orig_rpi = c.orig_rpi;
    t.orig_date = c.orig_date;
    std::vector<std::string> figures;
    for (const RpiDifference& d : rpi_differences(t, series)) figures.push_back(d.figure);
    EXPECT_EQ(figures, c.figures) << c.rpi << " " << c.orig_rpi;
  }
  Transaction t;
  t.trans_rpi = "115.5";
  t.trans_date = "12 JUNE 1989";
  const std::vector<RpiDifference> differences = rpi_differences(t, series);
  ASSERT_EQ(differences.size(), 1U);
  EXPECT_EQ(differences[0].typed, "115.5");
  EXPECT_EQ(differences[0].date, "12 JUNE 1989");
  EXPECT_EQ(differences[0].official.text(1), "115.4");
}

}  // namespace
}  // namespace travo
