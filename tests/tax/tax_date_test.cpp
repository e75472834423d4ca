// Dates read as users type them into the register, and the texts that are no date.

#include "tax/tax_date.hpp"

#include <gtest/gtest.h>

#include <optional>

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
    const std::optional<TaxDate> date = date_of_text(c.text);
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
  for (const char* text : texts) EXPECT_FALSE(date_of_text(text).has_value()) << text;
}

TEST(TaxDate, DatesCompareInTheirOrder) {
  EXPECT_LT(*date_of_text("29 NOV 1993"), *date_of_text("30/11/1993"));
  EXPECT_LT(*date_of_text("31 DEC 1992"), *date_of_text("1 JAN 1993"));
  EXPECT_EQ(*date_of_text("5 APRIL 1998"), *date_of_text("5.4.98"));
}

}  // namespace
}  // namespace travo
