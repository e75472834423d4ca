// A portfolio's disposals summed, the program's figures from the stored texts and HMRC's.

#include "tax/tax_sums.hpp"

#include <gtest/gtest.h>

namespace travo {
namespace {

Transaction imperial_chem() {
  return Transaction{"1001", "IMPERIAL CHEM", "12 JUNE 1989", "500",    "2500",
                     "1500", "1 JAN 1985",    " 671.51",      "S",      "R",
                     "94.6", " 1828.49",      "115.4",        " 1.219", " 1"};
}

Transaction british_gas() {
  return Transaction{"1002", "BRITISH GAS", "3 SEP 1989", "1000", "1350.75",
                     "1400", "1 DEC 1986",  "-49.25",     "S",    "P",
                     "1",    " 1400",       "1",          " 1",   " 3"};
}

HmrcDisposal hmrc_of(const Transaction& t) {
  YearHeader header;
  header.financial_year = "1989";
  return hmrc_disposal(year_of_history("1989BS", header, {t}).events.at(0), program_disposal(t),
                       nullptr);
}

TEST(TaxSums, TheReadmeYearOfPortfolioR) {
  PortfolioSums sums;
  const Transaction t = imperial_chem();
  sums.add(program_disposal(t), hmrc_of(t));
  EXPECT_EQ(sums.program.disposals, 1);
  EXPECT_EQ(sums.program.proceeds.text(2), "2500.00");
  EXPECT_EQ(sums.program.cost.text(2), "1500.00");
  EXPECT_EQ(sums.program.indexation.text(2), "328.49");
  EXPECT_EQ(sums.program.net().text(2), "671.51");
  EXPECT_EQ(sums.hmrc.disposals, 1);
  EXPECT_EQ(sums.hmrc.indexation.text(2), "330.00");
  EXPECT_EQ(sums.hmrc.net().text(2), "670.00");
  EXPECT_EQ(sums.hmrc_unknown, 0);
}

TEST(TaxSums, GainsAndLossesApartAndAnUnknownCounted) {
  PortfolioSums sums;
  Transaction unreadable = imperial_chem();
  unreadable.trans_date = "SOON";
  for (const Transaction& t : {imperial_chem(), british_gas(), unreadable}) {
    sums.add(program_disposal(t), hmrc_of(t));
  }
  EXPECT_EQ(sums.program.disposals, 3);
  EXPECT_EQ(sums.program.gains.text(2), "1343.02");
  EXPECT_EQ(sums.program.losses.text(2), "49.25");
  EXPECT_EQ(sums.program.net().text(2), "1293.77");
  EXPECT_EQ(sums.hmrc.disposals, 2);
  EXPECT_EQ(sums.hmrc.gains.text(2), "670.00");
  EXPECT_EQ(sums.hmrc.losses.text(2), "49.25");
  EXPECT_EQ(sums.hmrc_unknown, 1);

  YearSums total{};
  YearSums year{};
  year[0] = sums;
  total += year;
  total += year;
  EXPECT_EQ(total[0].program.disposals, 6);
  EXPECT_EQ(total[0].hmrc.net().text(2), "1241.50");
  EXPECT_EQ(total[0].hmrc_unknown, 2);
  EXPECT_EQ(total[1].program.disposals, 0);
}

// A figure too large to sum leaves the sums as they were and is counted as unknown.
TEST(TaxSums, AFigureTooLargeToSumIsUnknown) {
  PortfolioSums sums;
  Transaction huge = imperial_chem();
  huge.value = "1E38";  // a sum of two is beyond what a decimal holds; HMRC's pennies of one too
  EXPECT_FALSE(sums.add(program_disposal(huge), hmrc_of(huge)));
  EXPECT_TRUE(sums.add(program_disposal(huge), hmrc_of(huge)));
  EXPECT_EQ(sums.program.disposals, 1);
  EXPECT_EQ(sums.program_unknown, 1);
  EXPECT_EQ(sums.hmrc.disposals, 0);
  EXPECT_EQ(sums.hmrc_unknown, 2);
  Transaction unreadable = imperial_chem();
  unreadable.value = "1E400";
  EXPECT_FALSE(sums.add(program_disposal(unreadable), hmrc_of(unreadable)));
  EXPECT_EQ(sums.program_unknown, 2);
  EXPECT_EQ(sums.hmrc_unknown, 3);
}

TEST(TaxSums, AGainTextToThePennyHalfUp) {
  struct Case {
    const char* text;
    const char* penny;
  };
  const Case cases[] = {{" 671.51", "671.51"}, {" .125", "0.13"},           {"-49.25", "-49.25"},
                        {"-.125", "-0.12"},    {" 1.5E+07", "15000000.00"}, {"", "0.00"}};
  for (const Case& c : cases) EXPECT_EQ(gain_to_the_penny(c.text).text(2), c.penny) << c.text;
}

}  // namespace
}  // namespace travo
