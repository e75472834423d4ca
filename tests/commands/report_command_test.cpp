// travo report: the bytes P prints, made by the same code, from a year file's register.

#include "commands/report_command.hpp"

#include <gtest/gtest.h>

#include <string>

#include "printer/printed_paper.hpp"
#include "testkit/dialogue.hpp"
#include "testkit/names.hpp"
#include "yearfile/read_year_file.hpp"

namespace travo {
namespace {

// The year that tests/fixtures/reports/print_portfolio_p_two_sold.prn is the report P of.
const std::string two_sold_of_p = read_bytes(TRAVO_FIXTURES "/yearfiles/two_sold_of_p");

struct Year {
  YearHeader header;
  TransactionRegister transactions;
};

Year year_of(const std::string& bytes) {
  Year year;
  const auto read = read_year_file_bytes(bytes);
  const auto* contents = std::get_if<YearFileContents>(&read);
  EXPECT_NE(contents, nullptr) << "the year file was refused";
  if (contents == nullptr) return year;
  year.header = contents->header;
  for (std::size_t i = 0; i < contents->transactions.size(); ++i) {
    year.transactions.slot(static_cast<int>(i) + 1) = contents->transactions[i];
  }
  return year;
}

TEST(PrintedReport, IsByteForByteWhatPPrints) {
  const Year year = year_of(two_sold_of_p);
  EXPECT_EQ(printed_report(year.header, year.transactions, Portfolio::p),
            read_bytes(TRAVO_FIXTURES "/reports/print_portfolio_p_two_sold.prn"));
}

TEST(PrintedReport, TheJourneysTwoPrintedReportsWithPortfolioRNamedInTheFile) {
  std::string bytes = read_bytes(TRAVO_FIXTURES "/journey/1989BS");
  bytes.replace(0, 3, "\"SMITH\"");
  const Year year = year_of(bytes);
  // The run printed the gate's blank line first, then P and R.
  const std::string printed = read_bytes(TRAVO_FIXTURES "/journey/printer-run2.prn");
  const std::string gate = read_bytes(TRAVO_FIXTURES "/journey/printer-run1.prn");
  EXPECT_EQ(gate + printed_report(year.header, year.transactions, Portfolio::p) +
                printed_report(year.header, year.transactions, Portfolio::r),
            printed);
}

TEST(PrintedReport, UntilPortfolioRHasANameItIsTheOneBlankLineOfTheGate) {
  const Year year = year_of(read_bytes(TRAVO_FIXTURES "/journey/1989BS"));
  for (const Portfolio portfolio : {Portfolio::r, Portfolio::p, Portfolio::rp}) {
    EXPECT_EQ(printed_report(year.header, year.transactions, portfolio),
              read_bytes(TRAVO_FIXTURES "/journey/printer-run1.prn"))
        << static_cast<int>(portfolio);
  }
}

TEST(PrintedReport, AsTextTheSoldLinesAreWholeAndEveryLineEndsOnce) {
  const Year year = year_of(two_sold_of_p);
  PrintedPaper paper;
  paper.feed(printed_report(year.header, year.transactions, Portfolio::p));
  const std::string text = paper_text(paper);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_NE(
      text.find("\n    1  101  ACME MINING    12/06/89    115.4   1000.00    100.00     80.00 "
                "01/01/85     94.6     .219     97.52      20\n"),
      std::string::npos)
      << text;
  EXPECT_EQ(paper.widest_line(), 119);
}

}  // namespace
}  // namespace travo
