// What the portfolio changes report decides on its own: which portfolio a transaction belongs
// to and the two-decimal gain a sold line adds to the net gain.

#include "reports/portfolio_report.hpp"

#include <gtest/gtest.h>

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
