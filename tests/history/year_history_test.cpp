// The years as one history: each transaction read once into typed values with its file, event,
// portfolio and holding; the RPI's base by its month; the years together in date order.

#include "history/year_history.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace travo {
namespace {

Transaction dealt(const char* event, const char* ref, const char* firm, const char* date,
                  const char* bought_sold, const char* investor) {
  Transaction t;
  t.event_no = event;
  t.ref_no = ref;
  t.firm = firm;
  t.trans_date = date;
  t.shares = "500";
  t.value = "2500";
  t.orig_cost = "1500";
  t.orig_date = "1 JAN 85";
  t.bought_sold = bought_sold;
  t.investor = investor;
  t.orig_rpi = "94.6";
  t.trans_rpi = "115.4";
  return t;
}

YearHeader header_of(const char* financial_year) {
  YearHeader header{"SMITH", "JONES", "SMITH & JONES", 0, "", financial_year};
  return header;
}

TEST(History, EachTransactionReadOnceIntoTypedValues) {
  const YearOfHistory year =
      year_of_history("1989BS", header_of("1989"),
                      {dealt(" 1", "1001", "IMPERIAL CHEM", "12 JUNE 89", "S", "R"),
                       dealt(" 2", "", "  marks & spencer ", "14/8/89", "B", "RP"),
                       dealt(" 3", "1002", "BRITISH GAS", "3 SEP 1989", "S", "X")});
  ASSERT_EQ(year.events.size(), 3U);
  const HistoryEvent& first = year.events[0];
  EXPECT_EQ(first.event, 1);
  EXPECT_EQ(first.portfolio, Portfolio::r);
  EXPECT_EQ(first.holding, (Holding{true, "1001"}));
  EXPECT_EQ(first.date, (TaxDate{1989, 6, 12}));
  EXPECT_EQ(first.acquired, (TaxDate{1985, 1, 1}));
  EXPECT_EQ(first.shares, Decimal::whole(500));
  EXPECT_EQ(first.cost, Decimal::whole(1500));
  EXPECT_EQ(first.rpi.typed, Decimal(1154, 1));
  EXPECT_EQ(first.rpi.base, RpiBase::january_1987);
  EXPECT_TRUE(first.sold());
  // No reference number: the firm's name, upper case and trimmed, is the holding.
  EXPECT_EQ(year.events[1].holding, (Holding{false, "MARKS & SPENCER"}));
  EXPECT_FALSE(year.events[1].sold());
  // An investor that names none of the three: no portfolio of its own, listed in all three.
  EXPECT_EQ(year.events[2].portfolio, std::nullopt);
  EXPECT_TRUE(year.events[2].listed_in(Portfolio::p, Section::sold));
}

TEST(History, TheRpisBaseByItsMonth) {
  struct Case {
    const char* figure;
    std::optional<TaxDate> month;
    RpiBase base;
  };
  const Case cases[] = {
      {"322.9", TaxDate{1982, 6, 1}, RpiBase::january_1974},
      {"394.5", TaxDate{1987, 1, 31}, RpiBase::january_1974},
      {"100", TaxDate{1987, 1, 1}, RpiBase::january_1987},  // at or below 100: the new base
      {"79.44", TaxDate{1982, 3, 31}, RpiBase::january_1987},
      {"101.9", TaxDate{1987, 2, 1}, RpiBase::january_1987},
      {"340", std::nullopt, RpiBase::unknown},
      {"94.6", std::nullopt, RpiBase::january_1987},
  };
  for (const Case& c : cases) EXPECT_EQ(rpi_figure_of(c.figure, c.month).base, c.base) << c.figure;
  EXPECT_FALSE(rpi_figure_of("0", TaxDate{1990, 1, 1}).typed.has_value());
  EXPECT_FALSE(rpi_figure_of("1E400", TaxDate{1990, 1, 1}).typed.has_value());
}

TEST(History, FiguresTooLargeAndSalesOutsideTheYearAreWarned) {
  Transaction huge = dealt(" 1", "1001", "HUGE", "12 JUNE 1989", "S", "R");
  huge.value = "1E400";
  const Transaction late = dealt(" 2", "1002", "LATE", "6 APRIL 1990", "S", "R");
  const YearOfHistory year = year_of_history("1989BS", header_of("1989"), {huge, late});
  EXPECT_FALSE(year.events[0].value.has_value());
  ASSERT_EQ(year.events[0].warnings.size(), 1U);
  EXPECT_EQ(year.events[0].warnings[0],
            "1989BS: transaction 1 (HUGE): its value \"1E400\" is too large to work with");
  ASSERT_EQ(year.events[1].warnings.size(), 1U);
  EXPECT_EQ(year.events[1].warnings[0],
            "1989BS: transaction 2 (LATE): its date \"6 APRIL 1990\" is outside the financial "
            "year 1989 (6 April 1989 to 5 April 1990); it is used as it stands");
  const YearOfHistory unplaced = year_of_history("XBS", header_of("SOON"), {late});
  EXPECT_EQ(unplaced.warnings.size(), 1U);
}

TEST(History, TheYearsTogetherInDateOrder) {
  History history;
  history.add(year_of_history(
      "1990BS", header_of("1990"),
      {dealt(" 1", "1", "C", "1 MAY 1990", "S", "R"), dealt(" 2", "2", "D", "SOMETIME", "S", "R"),
       dealt(" 3", "3", "E", "2 APR 91", "S", "R")}));
  history.add(year_of_history("1989BS", header_of("1989"),
                              {dealt(" 1", "4", "B", "1 MAR 90", "S", "R"),
                               dealt(" 2", "5", "A", "12 JUNE 89", "B", "R")}));
  std::string firms;
  for (const HistoryEvent* event : history.in_date_order()) firms += event->texts.firm;
  EXPECT_EQ(firms, "ABCED");  // the undated at its year's end
  EXPECT_EQ(history.years().front().header.financial_year, "1989");
}

TEST(History, TheYearsMissingBetweenTheFirstAndTheLast) {
  EXPECT_TRUE(missing_years({1989}).empty());
  EXPECT_TRUE(missing_years({1990, 1989, 1991, 1990}).empty());
  EXPECT_EQ(missing_years({1993, 1989, 1990, 1995}),
            (std::vector<YearGap>{{1991, 1992}, {1994, 1994}}));
}

}  // namespace
}  // namespace travo
