// Dates read as users type them into the register, and the texts that are no date.

#include "history/tax_date.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace travo {
namespace {

TEST(TaxDate, TheFormsUsersType) {
  struct Case {
    const char* text;
    TaxDate date;
  };
  const Case cases[] = {
      {"12 JUNE 1989", {1989, 6, 12}},      {"1 JAN 1985", {1985, 1, 1}},
      {"3 SEPT 1989", {1989, 9, 3}},        {"3 sep 89", {1989, 9, 3}},
      {"30 November 1993", {1993, 11, 30}}, {" 6  APRIL  2008 ", {2008, 4, 6}},
      {"12/6/1989", {1989, 6, 12}},         {"12.06.89", {1989, 6, 12}},
      {"29 FEB 1992", {1992, 2, 29}},       {"29/2/2000", {2000, 2, 29}},
      {"31 DEC 99", {1999, 12, 31}},        {"1 may 1990", {1990, 5, 1}},
  };
  for (const Case& c : cases) {
    const std::optional<TaxDate> date = date_of_text(c.text, FinancialYear{1989});
    ASSERT_TRUE(date.has_value()) << c.text;
    EXPECT_EQ(*date, c.date) << c.text;
  }
}

TEST(TaxDate, TextsThatAreNoDate) {
  const char* const texts[] = {
      "",
      "SOMETIME",
      "JUNE 1989",
      "12 JUN",
      "12 JUNI 1989",
      "32 JAN 1989",
      "29 FEB 1989",
      "29/2/1900",
      "12 JUNE 989",
      "12-6-1989",
      "12/13/1989",
      "0 JAN 1989",
      "12/6",
      "1 SEPTE 1989",
      "12 JUNE 1989 AM",
      "12.6/1989",
      "123 JUNE 1989",
      "12 JU 1989",
  };
  for (const char* text : texts) {
    EXPECT_FALSE(date_of_text(text, FinancialYear{1989}).has_value()) << text;
  }
}

TEST(TaxDate, DatesCompareInTheirOrder) {
  EXPECT_LT(*date_of_text("29 NOV 1993"), *date_of_text("30/11/1993"));
  EXPECT_LT(*date_of_text("31 DEC 1992"), *date_of_text("1 JAN 1993"));
  EXPECT_EQ(*date_of_text("5 APRIL 1998"), *date_of_text("5.4.98", FinancialYear{1997}));
}

// A two-digit year is placed in the century nearest its file's financial year; with no
// financial year to go by it is no date at all.
TEST(TaxDate, TwoDigitYearsNearTheirFinancialYear) {
  struct Case {
    const char* text;
    int financial_year;
    int year;
  };
  const Case cases[] = {
      {"12 MAY 03", 2003, 2003}, {"3 MAR 09", 2008, 2009}, {"5/4/08", 2007, 2008},
      {"6/4/08", 2008, 2008},    {"1 JAN 85", 1989, 1985}, {"31 DEC 99", 2001, 1999},
      {"1 JAN 00", 1999, 2000},  {"1 JUN 42", 1990, 1942}, {"1 JUN 40", 1990, 2040},
  };
  for (const Case& c : cases) {
    const std::optional<TaxDate> date = date_of_text(c.text, FinancialYear{c.financial_year});
    ASSERT_TRUE(date.has_value()) << c.text;
    EXPECT_EQ(date->year, c.year) << c.text << " in " << c.financial_year;
  }
  EXPECT_FALSE(date_of_text("12 MAY 03").has_value());
  EXPECT_EQ(date_of_text("12 MAY 2003")->year, 2003);
}

// An original cost's date comes no later than its disposal: "1 JUN 40" bought before a sale
// of 1990 is 1940, though 2040 is nearer.
TEST(TaxDate, AnAcquisitionNoLaterThanItsDisposal) {
  const TaxDate sold{1990, 6, 1};
  EXPECT_EQ(acquisition_date_of_text("1 JUN 40", FinancialYear{1990}, sold)->year, 1940);
  EXPECT_EQ(acquisition_date_of_text("1 JUN 85", FinancialYear{1990}, sold)->year, 1985);
  EXPECT_EQ(acquisition_date_of_text("1 JUN 40", FinancialYear{1990}, std::nullopt)->year, 2040);
}

TEST(TaxDate, TheFinancialYearOfAHeader) {
  struct Case {
    const char* year;
    const char* as_at;
    std::optional<int> financial_year;
  };
  const Case cases[] = {
      {"1989", "5 APRIL 1990", 1989}, {"89", "5 APRIL 1990", 1989}, {"07", "5 APRIL 2008", 2007},
      {"", "5 APRIL 1990", 1989},     {"X", "30 JUNE 1990", 1990},  {"89", "", std::nullopt},
      {" 1993 ", "", 1993},           {"", "", std::nullopt},
  };
  for (const Case& c : cases) {
    YearHeader header;
    header.financial_year = c.year;
    header.as_at_date = c.as_at;
    const std::optional<FinancialYear> year = financial_year_of(header);
    EXPECT_EQ(year ? std::optional<int>(year->year) : std::nullopt, c.financial_year)
        << '"' << c.year << "\" as at \"" << c.as_at << '"';
  }
}

// A date's financial year changes between 5 and 6 April.
TEST(TaxDate, TheFinancialYearHoldingADate) {
  EXPECT_EQ(financial_year_holding({1990, 4, 5}).year, 1989);
  EXPECT_EQ(financial_year_holding({1990, 4, 6}).year, 1990);
  EXPECT_EQ(financial_year_holding({1990, 1, 31}).year, 1989);
  EXPECT_EQ(financial_year_holding({1990, 12, 31}).year, 1990);
}

// The day after, across a month's, February's and a year's end.
TEST(TaxDate, TheDayAfter) {
  const std::pair<TaxDate, TaxDate> cases[] = {
      {{1989, 6, 12}, {1989, 6, 13}}, {{1989, 6, 30}, {1989, 7, 1}}, {{1990, 2, 28}, {1990, 3, 1}},
      {{1992, 2, 28}, {1992, 2, 29}}, {{2000, 2, 29}, {2000, 3, 1}}, {{1993, 12, 31}, {1994, 1, 1}},
  };
  for (const auto& [date, next] : cases) {
    EXPECT_EQ(day_after(date), next) << iso_text_of_date(date);
  }
  EXPECT_EQ(day_after(TaxDate{}), TaxDate{}) << "no date read is no date after";
}

}  // namespace
}  // namespace travo
