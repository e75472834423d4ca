// The opening holdings as the user writes them for travo holdings --opening: the rows read,
// and a file refused whole, naming the line, for the first row that cannot be read.

#include "tax/opening_holdings.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace travo {
namespace {

TEST(OpeningHoldings, EveryRowWithItsLineAndItsFigures) {
  const OpeningHoldingsRead read = read_opening_holdings(
      "\xEF\xBB\xBF"
      "Date,Portfolio,Company,Shares,Cost,Indexed_Cost\r\n"
      "1984-03-31,R,1001,1000,2500.00\r\n"
      "\r\n"
      "  \r\n"
      "1985-04-05, rp ,\"MARKS & SPENCER, \"\"M&S\"\"\",750,1000.5,1220.75\r\n"
      "1982-01-04,P,\"CAF\xC3\x89 ROUGE\",12,0,\n"
      "1980-12-31,P,BP,3,7",
      "opening.csv");
  ASSERT_FALSE(read.refused) << read.refusal;
  ASSERT_EQ(read.rows.size(), 4U);
  const OpeningRow& r = read.rows[0];
  EXPECT_EQ(r.date, (TaxDate{1984, 3, 31}));
  EXPECT_EQ(r.portfolio, Portfolio::r);
  EXPECT_EQ(r.company, "1001");
  EXPECT_EQ(r.shares.text(0), "1000");
  EXPECT_EQ(r.cost.text(2), "2500.00");
  EXPECT_FALSE(r.indexed_cost.has_value());
  EXPECT_EQ(r.file, "opening.csv");
  EXPECT_EQ(r.line, 2);
  const OpeningRow& rp = read.rows[1];
  EXPECT_EQ(rp.portfolio, Portfolio::rp);
  EXPECT_EQ(rp.company, "MARKS & SPENCER, \"M&S\"");
  EXPECT_EQ(rp.cost.text(2), "1000.50");
  ASSERT_TRUE(rp.indexed_cost.has_value());
  EXPECT_EQ(rp.indexed_cost->text(2), "1220.75");
  EXPECT_EQ(rp.line, 5);
  // The company held as the register holds names: É is byte 0x90 of code page 437; an empty
  // indexed cost is none.
  EXPECT_EQ(read.rows[2].company, "CAF\x90 ROUGE");
  EXPECT_EQ(read.rows[2].cost.text(2), "0.00");
  EXPECT_FALSE(read.rows[2].indexed_cost.has_value());
  EXPECT_EQ(read.rows[3].line, 7);
}

TEST(OpeningHoldings, NothingButBlanksAndTheColumnsIsNoRow) {
  for (const char* text : {"", "\n\n", "date,portfolio,company,shares,cost\n"}) {
    const OpeningHoldingsRead read = read_opening_holdings(text, "o.csv");
    EXPECT_FALSE(read.refused) << text << ": " << read.refusal;
    EXPECT_TRUE(read.rows.empty()) << text;
  }
}

// A file with one row that cannot be read, and the refusal that names it.
struct Refused {
  const char* text;
  const char* refusal;
};

void PrintTo(const Refused& refused, std::ostream* out) { *out << refused.text; }

class OpeningRefused : public testing::TestWithParam<Refused> {};

TEST_P(OpeningRefused, TheWholeFileForTheLineNamed) {
  const OpeningHoldingsRead read = read_opening_holdings(GetParam().text, "opening.csv");
  EXPECT_TRUE(read.refused);
  EXPECT_EQ(read.refusal, GetParam().refusal);
  EXPECT_TRUE(read.rows.empty()) << "no row of a refused file is used";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OpeningRefused,
    testing::Values(
        Refused{"1984-03-31,R,1001,1000,2500\n1984-02-30,R,1001,10,5\n",
                "opening.csv: line 2: the date \"1984-02-30\" is no date YYYY-MM-DD"},
        Refused{"31/03/1984,R,1001,10,5",
                "opening.csv: line 1: the date \"31/03/1984\" is no date YYYY-MM-DD"},
        Refused{"1984-3-31,R,1001,10,5",
                "opening.csv: line 1: the date \"1984-3-31\" is no date YYYY-MM-DD"},
        Refused{"1984-03-31,X,1001,10,5",
                "opening.csv: line 1: the portfolio \"X\" is none of R, P and RP"},
        Refused{"1984-03-31,R,,10,5",
                "opening.csv: line 1: the company is empty: give its reference number or its "
                "firm's name"},
        Refused{"1984-03-31,R,\xE2\x82\xAC CO,10,5",
                "opening.csv: line 1: the company \"\xE2\x82\xAC CO\" has a character the PC's "
                "names cannot hold"},
        Refused{"1984-03-31,R,1001,10.5,5",
                "opening.csv: line 1: the shares \"10.5\" are not a whole number above nought"},
        Refused{"1984-03-31,R,1001,0,5",
                "opening.csv: line 1: the shares \"0\" are not a whole number above nought"},
        Refused{"1984-03-31,R,1001,-10,5",
                "opening.csv: line 1: the shares \"-10\" are not a whole number above nought"},
        Refused{"1984-03-31,R,1001,10,-5",
                "opening.csv: line 1: the cost \"-5\" is not a sum of pounds (and pence after a "
                "point)"},
        Refused{"1984-03-31,R,1001,10,5.005",
                "opening.csv: line 1: the cost \"5.005\" is not a sum of pounds (and pence after "
                "a point)"},
        Refused{"1984-03-31,R,1001,10,1E3",
                "opening.csv: line 1: the cost \"1E3\" is not a sum of pounds (and pence after a "
                "point)"},
        Refused{"1984-03-31,R,1001,10,",
                "opening.csv: line 1: the cost \"\" is not a sum of pounds (and pence after a "
                "point)"},
        Refused{"1984-03-31,R,1001,10,5,x",
                "opening.csv: line 1: the indexed cost \"x\" is not a sum of pounds (and pence "
                "after a point)"},
        Refused{"1984-03-31,R,1001,10,5,4.99",
                "opening.csv: line 1: the indexed cost \"4.99\" is less than the cost \"5\""},
        Refused{"1984-03-31,R,1001,10",
                "opening.csv: line 1: it has 4 fields, not "
                "date,portfolio,company,shares,cost[,indexed_cost]"},
        Refused{"1984-03-31,R,1001,10,5,6,7",
                "opening.csv: line 1: it has 7 fields, not "
                "date,portfolio,company,shares,cost[,indexed_cost]"},
        Refused{"\n\n1984-03-31,R,\"IMP,10,5\n",
                "opening.csv: line 3: a quoted field has no closing quote on its line"},
        Refused{"1984-03-31,R,\"IMP\"X,10,5",
                "opening.csv: line 1: a quoted field has more after its closing quote"},
        // The columns' names are passed over in the first row only.
        Refused{"1984-03-31,R,1001,10,5\ndate,portfolio,company,shares,cost\n",
                "opening.csv: line 2: the date \"date\" is no date YYYY-MM-DD"}));

TEST(IsoDate, ReadAndWritten) {
  EXPECT_EQ(date_of_iso_text("2008-04-06"), (TaxDate{2008, 4, 6}));
  EXPECT_EQ(date_of_iso_text("2000-02-29"), (TaxDate{2000, 2, 29}));
  for (const char* wrong : {"1900-02-29", "2008-13-01", "2008-04-31", "2008-04-6", "2008/04/06",
                            "0000-01-01", " 2008-04-06", "2008-04-06x", ""}) {
    EXPECT_EQ(date_of_iso_text(wrong), std::nullopt) << wrong;
  }
  EXPECT_EQ(iso_text_of_date(TaxDate{985, 4, 6}), "0985-04-06");
}

}  // namespace
}  // namespace travo
