// travo summary: the years' disposals by the report's own membership, summed exactly, beside
// HMRC's figures; many years from a folder in their order; the formats.

#include "commands/summary_command.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "commands/report_command.hpp"
#include "commands/summary_formats.hpp"
#include "testkit/names.hpp"
#include "testkit/sandbox.hpp"
#include "yearfile/year_file_format.hpp"

namespace travo {
namespace {

Transaction sold(const char* event, const char* firm, const char* value, const char* cost,
                 const char* gain, const char* investor) {
  return Transaction{"1000", firm,     "12 JUNE 1989", "100", value,   cost, "1 JAN 1985", gain,
                     "S",    investor, "94.6",         cost,  "115.4", " 1", event};
}

// The README's year: R's one disposal, IMPERIAL CHEM, and one each of P and RP.
struct Year {
  YearHeader header{"SMITH", "JONES", "SMITH & JONES", 0, "5 APRIL 1990", "1989"};
  TransactionRegister transactions;

  void add(const Transaction& t) { transactions.slot(++header.transaction_count) = t; }
};

Year readme_year() {
  Year year;
  year.add(Transaction{"1001", "IMPERIAL CHEM", "12 JUNE 1989", "500", "2500", "1500", "1 JAN 1985",
                       " 671.51", "S", "R", "94.6", " 1828.49", "115.4", " 1.219", " 1"});
  year.add(Transaction{"1005", "MARKS & SPENCER", "14 AUG 1989", "750", "1650", "1000",
                       "2 MAR 1983", " 277", "S", "RP", "84.3", " 1373", "115.8", " 1.373", " 2"});
  year.add(Transaction{"1002", "BRITISH GAS", "3 SEP 1989", "1000", "1350.75", "1400", "1 DEC 1986",
                       "-49.25", "S", "P", "1", " 1400", "1", " 1", " 3"});
  year.add(Transaction{"1004", "GLAXO", "1 FEB 1990", "300", "999", "999", "1 FEB 1990", " 0", "B",
                       "P", "119.5", " 999", "119.5", " 1", " 4"});
  return year;
}

Summary summary_of(const Year& year, bool details = true) {
  YearRead read{"1989BS", year.header, {}};
  for (int j = 1; j <= year.header.transaction_count; ++j) {
    read.transactions.push_back(year.transactions.slot(j));
  }
  return summary_of_years({read}, nullptr, details);
}

TEST(Summary, TheReadmeYear) {
  const Summary summary = summary_of(readme_year());
  const PortfolioSums& r = summary.years.at(0).sums[0];
  EXPECT_EQ(r.program.disposals, 1);
  EXPECT_EQ(r.program.net().text(2), "671.51");
  EXPECT_EQ(r.program.indexation.text(2), "328.49");
  EXPECT_EQ(r.hmrc.indexation.text(2), "330.00");  // 1500 x 0.220
  EXPECT_EQ(r.hmrc.net().text(2), "670.00");
  const PortfolioSums& p = summary.years.at(0).sums[1];
  EXPECT_EQ(p.program.disposals, 1);  // GLAXO was bought: the sold section leaves it out
  EXPECT_EQ(p.program.losses.text(2), "49.25");
  EXPECT_EQ(summary.totals[2].hmrc.net().text(2), "276.00");
  EXPECT_TRUE(warnings_of(summary).empty());
}

TEST(Summary, TheReportsMembershipAndSectionsWithTheirWarnings) {
  Year year;
  year.add(sold(" 1", "ANYONE", "200", "100", " 100", "X"));  // in R, P and RP
  Transaction both = sold(" 2", "EITHER", "300", "100", " 200", "P");
  both.bought_sold = "Q";  // listed as sold and as bought
  year.add(both);
  Transaction stale = sold(" 3", "STALE", "400", "100", " 999", "R");
  year.add(stale);
  const Summary summary = summary_of(year);
  const YearSums& sums = summary.years.at(0).sums;
  EXPECT_EQ(sums[0].program.disposals, 2);
  EXPECT_EQ(sums[1].program.disposals, 2);
  EXPECT_EQ(sums[2].program.disposals, 1);
  EXPECT_EQ(summary.years.at(0).disposals.size(), 5U);
  const std::vector<std::string> warnings = warnings_of(summary);
  const auto has = [&](const std::string& part) {
    for (const std::string& w : warnings) {
      if (w.find(part) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(
      has("1989BS: transaction 1 (ANYONE): its investor \"X\" names none of R, P and "
          "RP, so it counts in all three portfolios"));
  EXPECT_TRUE(has("transaction 2 (EITHER): its bought or sold letter \"Q\" is neither B nor S"));
  EXPECT_TRUE(has("transaction 3 (STALE): gain stored \" 999\", worked out"));
}

// Found by a search over sets of two to six values of seven significant digits, each summed
// as the report sums it (each value a single, each running total stored as a single), for a
// set whose total the report shows otherwise than the exact sum: these five show 319302.16.
TEST(Summary, ExactSumsWhereTheReportsSinglesDrift) {
  Year year;
  const char* values[] = {"85412.08", "89229.6", "73688.86", "45224.57", "25747.02"};
  for (const char* value : values) year.add(sold(" 1", "FIRM", value, value, " 0", "R"));
  const std::string report = printed_report(year.header, year.transactions, Portfolio::r);
  EXPECT_NE(report.find("TOTALS       319302.16 319302.16"), std::string::npos) << report;
  const Summary summary = summary_of(year);
  EXPECT_EQ(summary.years.at(0).sums[0].program.proceeds.text(2), "319302.13");
  EXPECT_EQ(summary.years.at(0).sums[0].program.cost.text(2), "319302.13");
}

TEST(Summary, TheTextFitsEightyColumns) {
  Year year = readme_year();
  year.add(sold(" 5", "A FIRM WITH A LONG NAME", "997499.99", "999999.99", "-999999.99", "R"));
  const std::string text = summary_text(summary_of(year), true);
  std::istringstream lines(text);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    if (line.starts_with("WARNINGS")) break;
    EXPECT_LE(line.size(), 80U) << line;
  }
  EXPECT_GT(count, 30);
}

// However many causes a disposal has, its lines keep within 80 columns.
TEST(Summary, EveryCauseWithinEightyColumns) {
  DisposalSummary d;
  d.texts = readme_year().transactions.slot(1);
  d.program = program_disposal(d.texts);
  d.hmrc.known = true;
  d.hmrc.causes = {Cause::single_precision, Cause::rounding,      Cause::base_1974,
                   Cause::rpi_series,       Cause::stored_figure, Cause::rpi_fell,
                   Cause::loss_restricted,  Cause::april_1998,    Cause::after_april_2008};
  const std::string lines = disposal_lines(d);
  std::istringstream in(lines);
  std::string all;
  for (std::string line; std::getline(in, line);) {
    EXPECT_LE(line.size(), 80U) << line;
    all += line.substr(line.find_first_not_of(' ')) + " ";
  }
  EXPECT_NE(all.find("single precision, rounding, 1974 base, rpi series, stored figure, rpi "
                     "fell, loss restricted, April 1998, after April 2008"),
            std::string::npos)
      << lines;
}

TEST(Summary, TheTextAndTheCsvOfTheReadmeYear) {
  const Summary summary = summary_of(readme_year());
  const std::string text = summary_text(summary, false);
  EXPECT_TRUE(
      text.starts_with("FINANCIAL YEAR 1989 TO 5 APRIL 1990\n"
                       "HMRC: ITS INDEXATION WORKED OUT AFRESH FROM THE TYPED FIGURES; NOT TAX "
                       "ADVICE\nFROM 1989BS\n\nR  SMITH\n"
                       "         SOLD   PROCEEDS       COST INDEXATION      GAINS     "
                       "LOSSES        NET\n"
                       " PROGRAM    1    2500.00    1500.00     328.49     671.51       "
                       "0.00     671.51\n"
                       " HMRC       1    2500.00    1500.00     330.00     670.00       "
                       "0.00     670.00\n"))
      << text;
  EXPECT_NE(text.find("ALL 1 YEAR\n"), std::string::npos);
  const std::string csv = summary_csv(summary, false);
  EXPECT_TRUE(csv.starts_with(
      "financial_year,as_at,portfolio,name,disposals,proceeds,cost,indexation,gains,losses,net,"
      "hmrc_disposals,hmrc_proceeds,hmrc_cost,hmrc_indexation,hmrc_gains,hmrc_losses,hmrc_net,"
      "hmrc_unknown,program_unknown\r\n"
      "1989,5 APRIL 1990,R,SMITH,1,2500.00,1500.00,328.49,671.51,0.00,671.51,1,2500.00,1500.00,"
      "330.00,670.00,0.00,670.00,0,0\r\n"
      "1989,5 APRIL 1990,P,JONES,1,1350.75,1400.00,0.00,0.00,49.25,-49.25,1,1350.75,1400.00,"
      "0.00,0.00,49.25,-49.25,0,0\r\n"))
      << csv;
  EXPECT_NE(csv.find("\r\nALL,,RP,SMITH & JONES,1,1650.00,"), std::string::npos) << csv;
}

// A year file of one sale in portfolio R, of that value for a cost of 100.
void write_year_of_one_sale(const std::filesystem::path& file, const char* financial_year,
                            const char* value) {
  Year year;
  year.header.financial_year = financial_year;
  year.add(sold(" 1", "FIRM", value, "100", " 0", "R"));
  write_bytes(file, year_file_bytes(year.transactions, year.header));
}

TEST(Summary, YearsFromAFolderInTheirOrderAndADamagedOneRefused) {
  const testkit::TempDir dir;
  const auto year_file = [&dir](const char* name, const char* financial_year, const char* value) {
    write_year_of_one_sale(dir.path() / name, financial_year, value);
  };
  year_file("1991BS", "1991", "300");
  year_file("1989BS", "1989", "100");
  year_file("1990b.s", "1990", "200");
  year_file("1989BS.BAK", "1989", "5000");  // a backup is no year
  year_file("NOTES", "1988", "7000");       // nor a file of another name
  write_bytes(dir.path() / "1992BS", "\"R\",\"P\",\"RP\",4,\"5 APRIL 1993\",\"1992\"\r\n");
  std::ostringstream err;
  SummaryOptions options;
  options.format = "json";
  options.paths = {dir.path().string()};
  const SummaryMade made = make_summary(options, err);
  EXPECT_EQ(made.status, 1);
  EXPECT_EQ(err.str(), "travo summary: " + (dir.path() / "1992BS").string() +
                           ": damaged in line 2: Input past end of file\n");
  ASSERT_EQ(made.summary.years.size(), 3U);
  EXPECT_EQ(made.summary.years[0].header.financial_year, "1989");
  EXPECT_EQ(made.summary.years[1].header.financial_year, "1990");
  EXPECT_EQ(made.summary.years[2].header.financial_year, "1991");
  EXPECT_EQ(made.summary.totals[0].program.proceeds.text(2), "600.00");
  EXPECT_NE(made.bytes().find("\"file\": \"" + (dir.path() / "1990b.s").string() + "\""),
            std::string::npos)
      << made.bytes();
}

// Each year once: a file named twice, by another spelling, and through a link, is read once;
// two files of one financial year are both left out, each naming the other; a damaged year and
// the years missing between the first and the last are on the summary itself.
TEST(Summary, EachYearOnceAndWhatIsLeftOutOnTheSummary) {
  const testkit::TempDir dir;
  const auto year_file = [&dir](const char* name, const char* financial_year, const char* value) {
    write_year_of_one_sale(dir.path() / name, financial_year, value);
  };
  year_file("1989BS", "1989", "100");
  year_file("1990BS", "1990", "200");
  year_file("1990B.S", "1990", "250");  // the same year again
  year_file("1993BS", "1993", "300");
  write_bytes(dir.path() / "1991BS", "\"R\",\"P\",\"RP\",4,\"5 APRIL 1992\",\"1991\"\r\n");
  std::filesystem::create_symlink(dir.path() / "1989BS", dir.path() / "LINK");
  std::ostringstream err;
  SummaryOptions options;
  options.format = "json";
  const std::string folder = dir.path().string();
  options.paths = {folder, folder + "/1989BS", folder + "/./1989BS", folder + "/LINK"};
  const SummaryMade made = make_summary(options, err);
  EXPECT_EQ(made.status, 1);
  ASSERT_EQ(made.summary.years.size(), 2U);  // 1989 once, and 1993
  EXPECT_EQ(made.summary.totals[0].program.proceeds.text(2), "400.00");
  ASSERT_EQ(made.summary.not_summed.size(), 3U);
  EXPECT_EQ(made.summary.not_summed[0].reason, "damaged in line 2: Input past end of file");
  EXPECT_EQ(made.summary.not_summed[1].file, folder + "/1990B.S");
  EXPECT_EQ(made.summary.not_summed[1].reason,
            "holds the financial year 1990, as " + folder + "/1990BS does");
  EXPECT_EQ(made.summary.not_summed[2].reason,
            "holds the financial year 1990, as " + folder + "/1990B.S does");
  ASSERT_EQ(made.summary.missing_years.size(), 1U);
  EXPECT_EQ(made.summary.missing_years[0], (YearGap{1990, 1992}));
  EXPECT_NE(
      made.bytes().find("\"not_summed\": [\n    {\n      \"file\": \"" + folder + "/1991BS\""),
      std::string::npos)
      << made.bytes();
  EXPECT_NE(err.str().find(folder + "/1990BS: holds the financial year 1990, as "),
            std::string::npos)
      << err.str();
  const std::string text = summary_text(made.summary, false);
  EXPECT_NE(text.find("ALL 2 YEARS\n\nNOT SUMMED\n" + folder +
                      "/1991BS: damaged in line 2: Input past end of file\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nYEARS MISSING BETWEEN THE FIRST AND THE LAST: 1990 TO 1992\n"),
            std::string::npos)
      << text;
}

// Two-digit years near their file's year; a sale outside the year is warned and still used; an
// empty as-at date leaves no "TO" hanging.
TEST(Summary, DatesNearTheirYearAndASaleOutsideIt) {
  Year year;
  year.header.financial_year = "2003";
  year.header.as_at_date = "";
  Transaction may = sold(" 1", "MAY", "5000", "1000", " 0", "R");
  may.trans_date = "12 MAY 03";
  may.orig_date = "1 JUN 88";
  may.orig_rpi = "100";
  may.trans_rpi = "181.2";
  Transaction late = may;
  late.event_no = " 2";
  late.firm = "LATE";
  late.trans_date = "3 MAR 09";
  year.add(may);
  year.add(late);
  const Summary summary = summary_of(year);
  const std::vector<DisposalSummary>& d = summary.years.at(0).disposals;
  ASSERT_EQ(d.size(), 2U);
  EXPECT_EQ(d[0].hmrc.indexation.text(2), "626.00");  // 2003: frozen at April 1998
  EXPECT_EQ(d[1].hmrc.indexation.text(2), "0.00");    // 2009: no indexation
  const std::vector<std::string> warnings = warnings_of(summary);
  const auto found = std::find_if(warnings.begin(), warnings.end(), [](const std::string& w) {
    return w.find(
               "transaction 2 (LATE): its date \"3 MAR 09\" is outside the financial year "
               "2003") != std::string::npos;
  });
  EXPECT_NE(found, warnings.end());
  EXPECT_TRUE(summary_text(summary, false).starts_with("FINANCIAL YEAR 2003\n"))
      << summary_text(summary, false);
}

TEST(Summary, TheDetailsCsvAndNamesThatWouldBeFormulas) {
  Year year = readme_year();
  year.header.portfolio_name_r = "=HYPERLINK(\"x\")";
  year.transactions.slot(1).firm = "@SUM(A1)";
  const Summary summary = summary_of(year);
  const std::string csv = summary_csv(summary, false);
  EXPECT_NE(csv.find("\r\n1989,5 APRIL 1990,R,\"'=HYPERLINK(\"\"x\"\")\",1,"), std::string::npos)
      << csv;
  const std::string details = summary_csv(summary, true);
  EXPECT_TRUE(details.starts_with(
      "financial_year,file,portfolio,event,reference,firm,date,original_date,proceeds,cost,"
      "indexation,gain,rpi,original_rpi,hmrc_rpi,hmrc_original_rpi,hmrc_indexed_rise,"
      "hmrc_indexation,hmrc_gain,causes\r\n"
      "1989,1989BS,R,1,1001,'@SUM(A1),12 JUNE 1989,1 JAN 1985,2500.00,1500.00,328.49,671.51,"
      "115.4,94.6,115.4,94.6,0.220,330.00,670.00,single precision;rounding\r\n"))
      << details;
  EXPECT_EQ(std::count(details.begin(), details.end(), '\n'), 4);  // the heading and three sales
}

TEST(Summary, PathsThatGiveNoYear) {
  const testkit::TempDir dir;
  std::ostringstream err;
  SummaryOptions options;
  options.paths = {dir.path().string(), (dir.path() / "MISSING").string()};
  const SummaryMade made = make_summary(options, err);
  EXPECT_EQ(made.status, 1);
  EXPECT_EQ(err.str(), "travo summary: " + dir.path().string() + ": holds no year file\n" +
                           "travo summary: " + (dir.path() / "MISSING").string() +
                           ": cannot be read: No such file or directory\n");
  EXPECT_TRUE(made.summary.years.empty());
}

}  // namespace
}  // namespace travo
