// What the portfolio changes report decides on its own: which portfolio an answer picks and a
// transaction belongs to, the two-decimal gain a sold line adds to the net gain, and when the
// portfolio is chosen.

#include "reports/portfolio_report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "register/transaction_register.hpp"

namespace travo {
namespace {

TEST(PortfolioMembership, ExactInvestorTexts) {
  struct Case {
    std::string investor;
    bool r, p, rp;
  };
  const Case cases[] = {
      {"R", true, false, false}, {"P", false, true, false}, {"RP", false, false, true},
      {"", true, true, true},    {"p", true, true, true},   {"Q", true, true, true},
      {"R ", true, true, true},  {"PR", true, true, true},
  };
  for (const Case& c : cases) {
    Transaction t;
    t.investor = c.investor;
    EXPECT_EQ(belongs_to(t, Portfolio::r), c.r) << '"' << c.investor << '"';
    EXPECT_EQ(belongs_to(t, Portfolio::p), c.p) << '"' << c.investor << '"';
    EXPECT_EQ(belongs_to(t, Portfolio::rp), c.rp) << '"' << c.investor << '"';
  }
}

TEST(PortfolioOfAnswer, ByItsLetterInAnyCaseAndRForAnythingElse) {
  struct Case {
    std::string answer;
    Portfolio portfolio;
  };
  const Case cases[] = {
      {"R", Portfolio::r},  {"P", Portfolio::p},   {"RP", Portfolio::rp},   {"r", Portfolio::r},
      {"p", Portfolio::p},  {"rP", Portfolio::rp}, {"", Portfolio::r},      {"PR", Portfolio::r},
      {" P", Portfolio::r}, {"P ", Portfolio::r},  {"JONES", Portfolio::r},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(portfolio_of_answer(c.answer), c.portfolio) << '"' << c.answer << '"';
  }
}

// A device that keeps a word for each thing the report asks of it, and the portfolio's choice
// among them.
class RecordingDevice : public ReportDevice {
 public:
  explicit RecordingDevice(std::vector<std::string>& seen) : seen_(seen) {}
  const ReportLayout& layout() const override { return layout_; }
  void step(const ReportItems&) override { seen_.push_back("step"); }
  void sold_columns_heading() override { seen_.push_back("sold heading"); }
  void before_report_line() override { seen_.push_back("line"); }
  void sold_line(const ReportItems&) override { seen_.push_back("sold line"); }
  void walk_ended(Section section, Portfolio) override {
    seen_.push_back(section == Section::sold ? "sold walked" : "bought walked");
  }
  void between_sections() override { seen_.push_back("between"); }
  void end_sequence(Portfolio portfolio) override {
    seen_.push_back("end of " + std::to_string(static_cast<int>(portfolio)));
  }

 private:
  ReportLayout layout_;
  std::vector<std::string>& seen_;
};

TEST(PortfolioReport, ThePortfolioIsChosenOnceBelowTheYearAndTheDate) {
  YearHeader header{"SMITH", "JONES", "BOTH", 2, "5 APRIL 1990", "1989/90"};
  TransactionRegister transactions;
  transactions.slot(1).bought_sold = "S";
  transactions.slot(1).investor = "P";
  transactions.slot(2).bought_sold = "B";
  transactions.slot(2).investor = "R";
  std::vector<std::string> seen;
  RecordingDevice device(seen);
  portfolio_report(header, transactions, device, [&] {
    seen.push_back("chosen");
    return Portfolio::p;
  });
  const std::vector<std::string> expected = {
      "step",          "step",      "step",                  // the year, the date, a blank line
      "chosen",                                              //
      "step",          "step",                               // the title and a blank line
      "step",          "step",      "sold heading",          // INVESTMENTS SOLD, a blank line
      "line",          "sold line", "sold walked",           // transaction 1
      "step",          "step",      "step",         "step",  // the totals and the net gain
      "between",                                             //
      "step",          "step",      "step",         "step",  // INVESTMENTS BOUGHT and its heading
      "bought walked", "step",                               // NO TRANSACTIONS: 2 is of R
      "end of 1",                                            //
  };
  EXPECT_EQ(seen, expected);
}

TEST(PortfolioReport, UntilPortfolioRHasANameNothingIsChosen) {
  YearHeader header{"R", "P", "RP", 0, "", ""};
  std::vector<std::string> seen;
  RecordingDevice device(seen);
  portfolio_report(header, TransactionRegister{}, device, [&] {
    seen.push_back("chosen");
    return Portfolio::rp;
  });
  EXPECT_EQ(seen, std::vector<std::string>{"end of 0"});
}

TEST(RoundedGain, HalfPennyUpwardsInSinglePrecision) {
  struct Case {
    std::string gain_text;
    single rounded;
  };
  const Case cases[] = {
      {"10.004", 10.0f},
      {"10.006", 10.01f},
      {"-10.006", -10.01f},
      {"-10.004", -10.0f},
      // 0.125 plus the single's 0.005 lies just below 0.13.
      {"0.125", 0.12f},
      {" 20", 20.0f},
      {" 10.5", 10.5f},
      {"", 0.0f},
      {"ABC", 0.0f},
      {"-0.001", 0.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(rounded_gain(c.gain_text), c.rounded) << c.gain_text;
}

}  // namespace
}  // namespace travo
