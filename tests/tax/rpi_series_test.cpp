// The RPI series as the Office for National Statistics' CSV holds it, and as a plain CSV.

#include "tax/rpi_series.hpp"

#include <gtest/gtest.h>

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
