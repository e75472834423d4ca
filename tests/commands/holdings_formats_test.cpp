// travo holdings' formats on a small hand-made set of holdings: the text within 80 columns
// with each sale's matches and its figures three ways, the CSV's rows and columns, and the
// JSON's keys where the issue asks for them and nowhere else.

#include "commands/holdings_formats.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "commands/holdings_command.hpp"
#include "commands/holdings_pdf.hpp"

namespace travo {
namespace {

// The text must be a number whole_decimal can read, as its optional is dereferenced without a
// test.
Decimal money(const char* text) { return *whole_decimal(text); }

// The order is shares, cost, then indexed cost, all three as decimal text, so a swapped pair still
// compiles and shows only in the expected output.
PooledFigures pooled(const char* shares, const char* cost, const char* indexed) {
  return {money(shares), money(cost), money(indexed)};
}

// The pool and the whole holding get the same figures, as if everything bought had gone into the
// pool. A test that wants shares held apart from the pool must change held_after itself.
HoldingEvent buy(TaxDate date, const char* shares, const char* cost, PooledFigures pool) {
  HoldingEvent event;
  event.kind = HoldingEventKind::buy;
  event.date = date;
  event.shares = money(shares);
  event.amount = money(cost);
  event.file = "1985BS";
  event.event_no = 1;
  event.pool_after = pool;
  event.held_after = pool;
  return event;
}

// The gain is worked out here rather than passed in, so a match cannot disagree with itself: 3000
// proceeds less 750 cost less 211.5 indexation gives 2038.5. The taper and the date acquired are
// left unset for the caller to fill in where they apply.
ShareMatch match(MatchRule rule, const char* shares, const char* proceeds, const char* cost,
                 const char* indexation) {
  ShareMatch m;
  m.rule = rule;
  m.shares = money(shares);
  m.proceeds = money(proceeds);
  m.cost = money(cost);
  m.indexation = money(indexation);
  m.gain = m.proceeds - m.cost - m.indexation;
  return m;
}

// A sale of 2001 matched with the frozen pool and with a buy of 2000, whose taper differs.
HoldingEvent sale_of_2001() {
  HoldingEvent sale;
  sale.kind = HoldingEventKind::sale;
  sale.date = {2001, 6, 12};
  sale.shares = money("400");
  sale.amount = money("4000");
  sale.file = "2001BS";
  sale.event_no = 2;
  // This match gets no date acquired, since pooled shares have no single one: the text leaves that
  // column blank and the JSON gives null.
  ShareMatch from_pool = match(MatchRule::pool, "300", "3000", "750", "211.5");
  from_pool.taper_years = 4;
  from_pool.taper_percent = 90;
  ShareMatch apart = match(MatchRule::after_april_1998, "100", "1000", "900", "0");
  apart.acquired = TaxDate{2000, 1, 10};
  apart.taper_years = 1;
  // 100 here against 90 for the pool match means no one percentage fits the sale, so
  // sale.taper_percent stays unset and the formats must show the taper match by match.
  apart.taper_percent = 100;
  sale.matches = {from_pool, apart};
  // The sale's totals must be the sums of its matches: cost 750 + 900 = 1650, indexation 211.5 +
  // 0, gain 2038.5 + 100 = 2138.5, which is also 4000 - 1650 - 211.5.
  sale.cost = money("1650");
  sale.indexation = money("211.5");
  sale.gain = money("2138.5");
  sale.provisional = true;
  // In order: known, proceeds, cost, indexation, gain. The figures differ from both the pooled and
  // the HMRC ones (400.25 against 211.5 and 401), so a format that printed one set in place of
  // another would fail.
  sale.program = {true, money("4000"), money("1600"), money("400.25"), money("1999.75")};
  sale.hmrc.known = true;
  sale.hmrc.proceeds = money("4000");
  sale.hmrc.cost = money("1600");
  sale.hmrc.indexation = money("401");
  sale.hmrc.gain = money("1999");
  // Two causes, so that the separator between them is tested: a comma in the text, a semicolon in
  // the CSV, an array in the JSON.
  sale.hmrc.causes = {Cause::rounding, Cause::april_1998};
  sale.pool_after = pooled("700", "1750", "2208.5");
  sale.held_after = pooled("700", "1750", "2208.5");
  return sale;
}

// The plain case beside the sale of 2001: one match, no taper because the sale is before 6 April
// 1998, and a gain of 300 - 125 - 30 = 145.
HoldingEvent sale_of_1995() {
  HoldingEvent sale;
  sale.kind = HoldingEventKind::sale;
  sale.date = {1995, 1, 3};
  sale.shares = money("50");
  sale.amount = money("300");
  sale.file = "1994BS";
  sale.event_no = 1;
  sale.matches = {match(MatchRule::pool, "50", "300", "125", "30")};
  sale.cost = money("125");
  sale.indexation = money("30");
  sale.gain = money("145");
  sale.program = {true, money("300"), money("125"), money("30"), money("145")};
  // With known false the HMRC figures are left unset and the reason stands in their place, which
  // each format has to show without printing noughts.
  sale.hmrc.known = false;
  sale.hmrc.why_unknown = "the RPI of the sale cannot be read";
  sale.pool_after = pooled("950", "2375", "2400");
  sale.held_after = sale.pool_after;
  return sale;
}

// The tests reach into this set by position, such as holdings[0].events[2] for the sale of 2001
// and read[3] for its CSV row, so adding or moving a holding or an event means changing those
// indexes too.
Holdings sample() {
  Holdings holdings;
  holdings.at = {2009, 4, 6};
  holdings.last_transaction = TaxDate{2009, 4, 5};
  HoldingStatement imperial;
  imperial.portfolio = Portfolio::r;
  imperial.holding = {true, "1001"};
  imperial.firm = "IMPERIAL CHEM \x9C";  // the pound sign of code page 437
  imperial.events = {buy({1985, 5, 15}, "1000", "2500", pooled("1000", "2500", "2500")),
                     sale_of_1995(), sale_of_2001()};
  // The indexed cost here equals the plain cost, 1750, where the sale of 2001 left 2208.5, so a
  // format that took the last event's pool for the holding at the date would be caught.
  imperial.at = pooled("700", "1750", "1750");
  imperial.april_2008 = pooled("700", "1750", "1750");
  // april_2008 is left unset for this holding, bought in 2009, so its line in the text and its key
  // in the JSON must be missing.
  HoldingStatement named;
  named.portfolio = Portfolio::p;
  // False marks a holding known by its firm's name and not by a reference. The name starts with an
  // equals sign to test that the CSV keeps a spreadsheet from running it.
  named.holding = {false, "=HYPERLINK(1)"};
  named.firm = "=HYPERLINK(1)";
  named.events = {buy({2009, 1, 2}, "10", "99.99", pooled("10", "99.99", "99.99"))};
  named.at = pooled("10", "99.99", "99.99");
  holdings.holdings = {imperial, named};
  // The two literals join into one warning of more than 80 characters, so the text has to wrap it
  // while the error stream gives it whole.
  holdings.warnings = {
      "R: IMPERIAL CHEM (1001): the sale of 2001-06-12 (2001BS, event 2) sells 400 shares, "
      "and a far longer warning than one line of a screen holds"};
  return holdings;
}

// The sample's R holding is headed with the first name and its P holding with the second.
const PortfolioNames names{"SMITH", "JONES", "SMITH & JONES"};

// Splits at an end of one or more characters, so it serves both the text's "\n" and the CSV's
// "\r\n". A final end adds no empty line: "a\r\nb\r\n" gives two lines, and empty text gives none.
std::vector<std::string> lines_of(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t next = text.find(end, at);
    // When no end is left, next is npos and the count is huge, which substr cuts down to the rest
    // of the text.
    lines.push_back(text.substr(at, next - at));
    at = next == std::string::npos ? text.size() : next + end.size();
  }
  return lines;
}

TEST(HoldingsText, EachSaleMatchedAndThreeWaysWithinEightyColumns) {
  const std::string text = holdings_text(sample(), names);
  for (const std::string& line : lines_of(text, "\n")) {
    std::size_t characters = 0;
    // Counts characters, not bytes: a UTF-8 continuation byte has 10 as its top two bits and is
    // passed over. The pound sign is C2 A3, so C2 counts and A3 does not.
    for (const char c : line) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_LE(characters, 80U) << line;
  }
  const std::string imperial =
      "R  SMITH: IMPERIAL CHEM \u00A3 (REFERENCE 1001)\n"
      "DATE       EVENT      SHARES     AMOUNT  POOL SHARES       COST    INDEXED\n"
      "1985-05-15 BUY          1000    2500.00         1000    2500.00    2500.00\n"
      "1995-01-03 SALE           50     300.00          950    2375.00    2400.00\n"
      "  MATCHED WITH        SHARES       COST INDEXATION       GAIN  ACQUIRED\n"
      "  pool                    50     125.00      30.00     145.00\n"
      "                         PROCEEDS       COST INDEXATION       GAIN\n"
      "  POOLED                   300.00     125.00      30.00     145.00\n"
      "  PROGRAM                  300.00     125.00      30.00     145.00\n"
      "  HMRC                 UNKNOWN: the RPI of the sale cannot be read\n"
      "2001-06-12 SALE          400    4000.00          700    1750.00    2208.50\n"
      "  MATCHED WITH        SHARES       COST INDEXATION       GAIN  ACQUIRED\n"
      "  pool                   300     750.00     211.50    2038.50\n"
      "    TAPER: 4 WHOLE YEARS, 90% OF THE GAIN CHARGEABLE\n"
      "  after April 1998       100     900.00       0.00     100.00  2000-01-10\n"
      "    TAPER: 1 WHOLE YEAR, 100% OF THE GAIN CHARGEABLE\n"
      "                         PROCEEDS       COST INDEXATION       GAIN\n"
      "  POOLED                  4000.00    1650.00     211.50    2138.50\n"
      "  PROGRAM                 4000.00    1600.00     400.25    1999.75\n"
      "  HMRC                    4000.00    1600.00     401.00    1999.00\n"
      "                       rounding, April 1998\n"
      "  PROVISIONAL: A BUY AFTER THE LAST TRANSACTION READ COULD CHANGE ITS MATCHES\n"
      "                           SHARES       COST    INDEXED\n"
      "  HELD ON 2009-04-06          700    1750.00    1750.00\n"
      "  HELD ON 6 APRIL 2008        700    1750.00    1750.00\n";
  // The block must stand between blank lines, so an extra line straight before or after it fails
  // the test as well as a change within it.
  EXPECT_NE(text.find("\n\n" + imperial + "\n"), std::string::npos) << text;
  // The 2008 line only where the history crosses that date.
  EXPECT_NE(text.find("P  JONES: =HYPERLINK(1)\n"), std::string::npos) << text;
  // The search starts at the second holding's heading because the first holding rightly has this
  // line. Were the heading missing, this check would pass by itself, which is why the heading is
  // looked for first.
  EXPECT_EQ(text.find("6 APRIL 2008", text.find("P  JONES")), std::string::npos) << text;
  // Just the start of the warning is compared, as it is wrapped further on; the loop above holds
  // its remaining lines to 80 columns.
  EXPECT_NE(text.find("\nWARNINGS\nR: IMPERIAL CHEM (1001): the sale of 2001-06-12"),
            std::string::npos)
      << text;
}

TEST(HoldingsText, OneTaperForTheSaleWhereItsMatchesAgree) {
  Holdings holdings = sample();
  HoldingEvent& sale = holdings.holdings[0].events[2];
  // The sale's own percentage is set by hand along with its matches', since nothing here runs the
  // calculation that would fill it in.
  sale.taper_percent = 90;
  sale.matches[1].taper_years = 4;
  sale.matches[1].taper_percent = 90;
  const std::string text = holdings_text(holdings, names);
  // The colon matters: "TAPER:" begins the line under a single match, while the sale's own figure
  // is printed as "TAPER 90%" after the POOLED line.
  EXPECT_EQ(text.find("TAPER:"), std::string::npos) << text;
  EXPECT_NE(text.find("  POOLED                  4000.00    1650.00     211.50    2138.50  TAPER "
                      "90%\n"),
            std::string::npos)
      << text;
}

// One CSV row's fields, as RFC 4180 quotes them.
std::vector<std::string> fields_of(const std::string& row) {
  // Starting with one empty field means back() has something to add to, and an empty row reads as
  // one empty field.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    // A doubled quote must be looked for before a single one, or it would close and reopen the
    // quoting and be lost. The row "a ""b""",c gives the fields a "b" and c.
    if (quoted && c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

TEST(HoldingsCsv, ARowPerEventAndMatchAndTheHoldingOnEachDate) {
  const std::string csv = holdings_csv(sample());
  ASSERT_EQ(csv.substr(csv.size() - 2), "\r\n");
  // Rows are split before quotes are read, so this works just for data with no line break inside a
  // field, as in the sample.
  std::vector<std::string> rows = lines_of(csv, "\r\n");
  const std::vector<std::string> columns = fields_of(rows.front());
  ASSERT_EQ(columns.size(), 27U);
  std::vector<std::map<std::string, std::string>> read;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string> fields = fields_of(rows[r]);
    // Stops the test on a row of the wrong length, since the loop below uses the field's index to
    // look up its column name.
    ASSERT_EQ(fields.size(), columns.size()) << rows[r];
    std::map<std::string, std::string> row;
    for (std::size_t f = 0; f < fields.size(); ++f) row[columns[f]] = fields[f];
    read.push_back(row);
  }
  std::vector<std::string> kinds;
  for (auto& row : read) kinds.push_back(row["kind"]);
  // The positions used below come from this order: 1 is the sale of 1995, 3 the sale of 2001 with
  // its matches at 4 and 5, 6 and 7 the holding on its two dates, and 8 the buy in the other
  // portfolio.
  EXPECT_EQ(kinds, (std::vector<std::string>{"buy", "sale", "match", "sale", "match", "match",
                                             "held", "held", "buy", "held"}));
  std::map<std::string, std::string>& sale = read[3];
  EXPECT_EQ(sale["firm"], "IMPERIAL CHEM \u00A3");
  EXPECT_EQ(sale["reference"], "1001");
  EXPECT_EQ(sale["date"], "2001-06-12");
  EXPECT_EQ(sale["cost"], "1650.00");
  // Empty because the matches carry 90 and 100; each percentage is on its own match's row.
  EXPECT_EQ(sale["taper_percent"], "");
  EXPECT_EQ(sale["provisional"], "yes");
  EXPECT_EQ(sale["program_indexation"], "400.25");
  EXPECT_EQ(sale["hmrc_causes"], "rounding;April 1998");
  EXPECT_EQ(sale["pool_indexed_cost"], "2208.50");
  std::map<std::string, std::string>& apart = read[5];
  EXPECT_EQ(apart["rule"], "after April 1998");
  EXPECT_EQ(apart["acquired"], "2000-01-10");
  EXPECT_EQ(apart["shares"], "100");
  // On a match's row the amount column holds the match's share of the proceeds, 1000 of the sale's
  // 4000.
  EXPECT_EQ(apart["amount"], "1000.00");
  EXPECT_EQ(apart["taper_years"], "1");
  EXPECT_EQ(apart["taper_percent"], "100");
  // The pool is given after an event as a whole, so a match's row leaves the pool's columns empty.
  EXPECT_EQ(apart["pool_shares"], "");
  // HMRC's figures left empty where unknown; the holding on 6 April 2008 and at the date.
  EXPECT_EQ(read[1]["hmrc_cost"], "");
  EXPECT_EQ(read[1]["program_cost"], "125.00");
  EXPECT_EQ(read[6]["date"], "2008-04-06");
  EXPECT_EQ(read[7]["date"], "2009-04-06");
  EXPECT_EQ(read[7]["pool_shares"], "700");
  // A name a spreadsheet would take for a formula.
  EXPECT_EQ(read[8]["firm"], "'=HYPERLINK(1)");
  EXPECT_EQ(read[8]["reference"], "");
}

TEST(HoldingsJson, TheKeysOfEachKindOfEvent) {
  // parse throws on malformed JSON, so this line also tests that the output is valid.
  const nlohmann::json json = nlohmann::json::parse(holdings_json(sample(), names));
  EXPECT_EQ(json["at"], "2009-04-06");
  EXPECT_EQ(json["last_transaction"], "2009-04-05");
  ASSERT_EQ(json["holdings"].size(), 2U);
  const nlohmann::json& imperial = json["holdings"][0];
  EXPECT_EQ(imperial["portfolio"], "R");
  EXPECT_EQ(imperial["company"], "1001");
  EXPECT_EQ(imperial["firm"], "IMPERIAL CHEM \u00A3");
  const nlohmann::json& bought = imperial["events"][0];
  EXPECT_EQ(bought["kind"], "buy");
  // Shares and money are JSON strings, which keeps their decimals exact, while the taper's years
  // and percentage further down are numbers.
  EXPECT_EQ(bought["shares"], "1000");
  EXPECT_EQ(bought["amount"], "2500.00");
  EXPECT_EQ(bought["pool_after"],
            (nlohmann::json{{"shares", "1000"}, {"cost", "2500.00"}, {"indexed_cost", "2500.00"}}));
  // For a buy these keys must be absent, not null: null is kept for a figure that a sale should
  // have but that cannot be given.
  for (const char* sale_only : {"matches", "cost", "indexation", "gain", "taper_percent",
                                "provisional", "program", "hmrc"}) {
    EXPECT_FALSE(bought.contains(sale_only)) << sale_only;
  }
  // Before 6 April 1998: no taper.
  const nlohmann::json& of_1995 = imperial["events"][1];
  // No key at all means taper does not apply to the sale; the null checked for 2001 means that it
  // applies but differs between matches.
  EXPECT_FALSE(of_1995.contains("taper_percent"));
  EXPECT_EQ(of_1995["hmrc"]["gain"], nullptr);
  EXPECT_EQ(of_1995["hmrc"]["why_unknown"], "the RPI of the sale cannot be read");
  EXPECT_EQ(of_1995["program"]["gain"], "145.00");
  EXPECT_FALSE(of_1995["matches"][0].contains("taper_percent"));
  // Matches whose percentages differ: null for the sale, each match its own.
  const nlohmann::json& of_2001 = imperial["events"][2];
  EXPECT_EQ(of_2001["taper_percent"], nullptr);
  EXPECT_EQ(of_2001["provisional"], true);
  EXPECT_EQ(of_2001["gain"], "2138.50");
  EXPECT_EQ(of_2001["hmrc"]["causes"], (nlohmann::json{"rounding", "April 1998"}));
  const nlohmann::json& apart = of_2001["matches"][1];
  EXPECT_EQ(apart["rule"], "after April 1998");
  EXPECT_EQ(apart["acquired"], "2000-01-10");
  EXPECT_EQ(apart["taper_years"], 1);
  EXPECT_EQ(apart["taper_percent"], 100);
  EXPECT_EQ(of_2001["matches"][0]["acquired"], nullptr);
  EXPECT_EQ(imperial["at"], (nlohmann::json{{"date", "2009-04-06"},
                                            {"shares", "700"},
                                            {"cost", "1750.00"},
                                            {"indexed_cost", "1750.00"}}));
  EXPECT_TRUE(imperial.contains("april_2008"));
  EXPECT_FALSE(json["holdings"][1].contains("april_2008"));
  EXPECT_EQ(json["warnings"].size(), 1U);
}

TEST(HoldingsJson, OneTaperForTheSaleWhereItsMatchesAgree) {
  Holdings holdings = sample();
  HoldingEvent& sale = holdings.holdings[0].events[2];
  // The matches keep their 90 and 100 here, yet the JSON must give 90 for the sale and nothing on
  // the match: the format goes by the sale's field and does not compare the matches.
  sale.taper_percent = 90;
  const nlohmann::json json = nlohmann::json::parse(holdings_json(holdings, names));
  const nlohmann::json& of_2001 = json["holdings"][0]["events"][2];
  EXPECT_EQ(of_2001["taper_percent"], 90);
  EXPECT_FALSE(of_2001["matches"][0].contains("taper_percent"));
}

TEST(HoldingsFormats, CsvTellsItsWarningsOnTheErrorStream) {
  HoldingsMade made;
  made.made = true;
  made.holdings = sample();
  std::ostringstream err;
  holdings_in_format(made, "csv", err);
  // The warning goes out whole on one line, unlike in the text, where it is wrapped.
  EXPECT_EQ(err.str(), "travo holdings: warning: " + made.holdings.warnings[0] + "\n");
  // JSON carries the warnings under its own key, so nothing may go to the error stream as well.
  std::ostringstream none;
  holdings_in_format(made, "json", none);
  EXPECT_EQ(none.str(), "");
}

// The PDF's chart of each holding: the shares held after each event in all, then in the pool.
TEST(HoldingsPdf, AChartPerHoldingOfItsSharesAfterEachEvent) {
  Holdings holdings = sample();
  // A buy of 2000 kept apart from the pool: held, not pooled.
  holdings.holdings[0].events[2].held_after.shares = money("800");
  const std::vector<PairedBarChart> charts = shares_held_charts(holdings);
  // An assertion and not an expectation, because charts[0] and charts[1] are read below.
  ASSERT_EQ(charts.size(), 2U);
  const PairedBarChart& imperial = charts[0];
  EXPECT_EQ(imperial.title, "R  IMPERIAL CHEM \u00A3 (1001): SHARES HELD");
  EXPECT_EQ(imperial.figures, ChartFigures::shares);
  EXPECT_EQ(imperial.series_names, (std::array<std::string, 2>{"HELD", "IN THE POOL"}));
  EXPECT_EQ(imperial.labels, (std::vector<std::string>{"1985-05-15", "1995-01-03", "2001-06-12"}));
  // Each pair is the shares held, then those in the pool. The last is 800 and 700, so the two
  // series cannot be swapped unnoticed.
  EXPECT_EQ(imperial.values,
            (std::vector<std::array<double, 2>>{{1000, 1000}, {950, 950}, {800, 700}}));
  // With no reference there are no brackets after the name, and the equals sign stays bare, as a
  // chart's title is not read by a spreadsheet.
  EXPECT_EQ(charts[1].title, "P  =HYPERLINK(1): SHARES HELD");
}

}  // namespace
}  // namespace travo
