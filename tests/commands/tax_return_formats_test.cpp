// travo tax-return's formats on a hand-made return of two years: the 2007-08 example of taper
// after losses and a year with no exempt amount; the text kept within 80 columns with its
// notes under their year, the CSV a row a year, the JSON with the keys and its amounts
// as two-decimal strings.

#include "commands/tax_return_formats.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

namespace travo {
namespace {

// Builds one hand-made return and checks it through three writers: text, CSV and JSON. gain_of
// makes the gains and losses that two_years passes to compute_year, so the taper, losses and
// chargeable figures the tests expect are computed, while proceeds, costs and notes are set by
// hand. Both tests start from a fresh two_years return, and their expected strings depend on its
// figures and on the order of its years.
ReturnGain gain_of(const char* figure, int percent) {
  ReturnGain g;
  // The result is dereferenced unchecked, so the figure must be one whole_decimal accepts; a
  // leading minus makes the entry a loss.
  g.gain = *whole_decimal(figure);
  g.percent = percent;
  return g;
}

TaxReturn two_years() {
  TaxReturn r;
  r.person = Portfolio::p;
  // 335 with one decimal place, which the outputs show as 33.5.
  r.joint_share = Decimal{335, 1};
  TaxReturnYear taper;
  taper.year = 2007;
  taper.disposals = 3;
  // Set by hand to agree with the gains below: 50000 - 34000 = 16000, which is also 20000 of gains
  // less 4000 of losses.
  taper.proceeds = Decimal::whole(50000);
  taper.allowable_costs = Decimal::whole(34000);
  // The loss goes first against the gain charged at 100%: 10000 - 4000 leaves 6000, and the 60%
  // gain of 10000 counts as 6000. Together 12000, less the exempt 9200, gives 2800 chargeable.
  taper.computation =
      compute_year(2007, {gain_of("10000", 60), gain_of("10000", 100), gain_of("-4000", 100)}, {});
  // Long enough to need wrapping onto three lines in the text form.
  taper.notes = {
      "The sale of 2008-03-20 IMPERIAL CHEMICAL INDUSTRIES may change: a purchase in the 30 "
      "days after it, beyond the last transaction read, would be matched with it first."};
  TaxReturnYear early;
  early.year = 1981;
  // The 20 is the loss brought forward. With no exempt amount known none of it is used, so all 20
  // is carried forward.
  early.computation = compute_year(1981, {gain_of("500", 100)}, Decimal::whole(20));
  early.notes = {"No annual exempt amount is known for 1981-82."};
  // The order matters: the JSON test reads 1981-82 at index 0 and 2007-08 at index 1.
  r.years = {early, taper};
  return r;
}

TEST(TaxReturnFormats, TextWithinEightyColumnsEachNoteUnderItsYear) {
  const std::string text = tax_return_text(two_years());
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) EXPECT_LE(line.size(), 80U) << line;
  EXPECT_EQ(text.rfind("TAX RETURN FIGURES OF P, WITH 33.5% OF EACH JOINT (RP) DISPOSAL\n", 0), 0U);
  const std::size_t year = text.find("\nTAX YEAR 2007-08\n");
  // Must stop the test here, since substr below throws if given npos.
  ASSERT_NE(year, std::string::npos);
  // The full stop picks out the note rather than the year's heading, and a missing note gives
  // npos, which fails the comparison.
  EXPECT_LT(text.find("1981-82."), year);
  EXPECT_NE(
      text.find(
          "  Chargeable gains                                                     NOT KNOWN\n"),
      std::string::npos);
  // The year's table, its taper after losses, and its note run on under its first line.
  EXPECT_EQ(text.substr(year),
            "\nTAX YEAR 2007-08\n"
            "  Number of disposals                                                          3\n"
            "  Disposal proceeds                                                     50000.00\n"
            "  Allowable costs (including purchase price)                            34000.00\n"
            "  Indexation allowance                                                      0.00\n"
            "  Gains in the year, before losses                                      20000.00\n"
            "  Losses in the year                                                     4000.00\n"
            "  Losses brought forward                                                    0.00\n"
            "  Losses brought forward and used in the year                               0.00\n"
            "  Losses carried forward                                                    0.00\n"
            "  Taper relief, after losses (TCGA 1992 s2A):\n"
            "    6000.00 at 100% chargeable                                           6000.00\n"
            "    10000.00 at 60% chargeable                                           6000.00\n"
            "  Annual exempt amount                                                   9200.00\n"
            "    as fixed by SI 2007/942\n"
            "  Chargeable gains                                                       2800.00\n"
            "  - The sale of 2008-03-20 IMPERIAL CHEMICAL INDUSTRIES may change: a purchase\n"
            "    in the 30 days after it, beyond the last transaction read, would be matched\n"
            "    with it first.\n");
}

TEST(TaxReturnFormats, CsvRowAYearAndJsonWithTheKeys) {
  const TaxReturn r = two_years();
  const std::string csv = tax_return_csv(r);
  EXPECT_EQ(csv.substr(0, csv.find('\n') + 1),
            "person,joint_share,tax_year,couple,disposals,proceeds,allowable_costs,indexation,"
            "gains,losses,losses_brought_forward,losses_used,losses_carried_forward,exempt_"
            "amount,taper,chargeable,notes\r\n");
  // The leading line break ties the match to the start of a row. The taper cell lists 100% before
  // 60%, although the gains were given the other way round.
  EXPECT_NE(csv.find("\r\nP,33.5,2007-08,no,3,50000.00,34000.00,0.00,20000.00,4000.00,0.00,0.00,"
                     "0.00,9200.00,100% 6000.00 = 6000.00; 60% 10000.00 = 6000.00,2800.00,"),
            std::string::npos);
  // Exempt amount, taper and chargeable are empty cells, not 0.00, when the exempt amount is
  // unknown.
  EXPECT_NE(csv.find("\r\nP,33.5,1981-82,no,0,0.00,0.00,0.00,500.00,0.00,20.00,0.00,20.00,,,,"),
            std::string::npos);

  const nlohmann::json json = nlohmann::json::parse(tax_return_json(r));
  EXPECT_EQ(json["person"], "P");
  EXPECT_EQ(json["joint_share"], "33.5");
  // Stops before the years are indexed, as reading past the end of a const array is undefined.
  ASSERT_EQ(json["years"].size(), 2U);
  const nlohmann::json& year = json["years"][1];
  for (const char* key : {"tax_year", "disposals", "proceeds", "allowable_costs", "gains", "losses",
                          "losses_brought_forward", "losses_used", "losses_carried_forward",
                          "exempt_amount", "taper", "chargeable", "notes"}) {
    EXPECT_TRUE(year.contains(key)) << key;
  }
  EXPECT_EQ(year["tax_year"], "2007-08");
  EXPECT_EQ(year["chargeable"], "2800.00");
  // Index 1 is the 60% band, because the 100% band comes first. The percent is a JSON number,
  // unlike the amounts.
  EXPECT_EQ(year["taper"][1]["percent"], 60);
  EXPECT_EQ(year["taper"][1]["gain"], "10000.00");
  EXPECT_EQ(year["notes"].size(), 1U);
  EXPECT_TRUE(json["years"][0]["chargeable"].is_null());
  EXPECT_TRUE(json["years"][0]["exempt_amount"].is_null());
}

}  // namespace
}  // namespace travo
