// travo check: the stored figures against the arithmetic of amend, and the line per file.

#include "commands/check_command.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/code_page_437.hpp"
#include "commands/rpi_series_on_host.hpp"
#include "commands/year_file_on_host.hpp"
#include "tax/rpi_series.hpp"
#include "testkit/dialogue.hpp"
#include "testkit/names.hpp"

namespace travo {
namespace {

// Transaction 1 of the journey's year: 115.4 over 94.6 is 1.219, 1500 of it 1828.49, and 2500
// less that a gain of 671.51.
Transaction imperial_chem() {
  return Transaction{"1001", "IMPERIAL CHEM", "12 JUNE 1989", "500",    "2500",
                     "1500", "1 JAN 1985",    " 671.51",      "S",      "R",
                     "94.6", " 1828.49",      "115.4",        " 1.219", " 1"};
}

struct Warning {
  std::string figure;
  std::string stored;
  std::string worked_out;
  friend bool operator==(const Warning&, const Warning&) = default;
};

std::vector<Warning> warnings_of(const Transaction& transaction) {
  std::vector<Warning> found;
  for (const FigureWarning& w : figure_warnings(transaction))
    found.push_back({w.figure, w.stored, w.worked_out});
  return found;
}

TEST(FigureWarnings, EveryStoredFigureThatTheTextsDoNotGive) {
  struct Case {
    const char* what;
    void (*change)(Transaction&);
    std::vector<Warning> warnings;
  };
  const Case cases[] = {
      {"as the program wrote it", [](Transaction&) {}, {}},
      {"a gain edited outside the program",
       [](Transaction& t) { t.gain_text = " 700"; },
       {{"gain", " 700", " 671.51"}}},
      {"a gain without its sign place",
       [](Transaction& t) { t.gain_text = "671.51"; },
       {{"gain", "671.51", " 671.51"}}},
      {"an index allowance edited",
       [](Transaction& t) { t.index_allowance_text = " 1.3"; },
       {{"index allowance", " 1.3", " 1.219"}}},
      {"an indexed cost edited",
       [](Transaction& t) { t.indexed_cost_text = " 1828"; },
       {{"indexed cost", " 1828", " 1828.49"}}},
      {"an RPI edited: all three figures follow it",
       [](Transaction& t) { t.trans_rpi = "120"; },
       {{"index allowance", " 1.219", " 1.268"},
        {"indexed cost", " 1828.49", " 1902"},
        {"gain", " 671.51", " 598"}}},
      {"a value edited: the gain follows it",
       [](Transaction& t) { t.value = "2600"; },
       {{"gain", " 671.51", " 771.51"}}},
      {"a loss is floored away from zero",
       [](Transaction& t) {
         t.value = "1828.485";
         t.gain_text = "-.01";
       },
       {}},
      {"an empty transaction RPI is taken as 1, an empty original RPI as the transaction's",
       [](Transaction& t) {
         t.trans_rpi = "";
         t.orig_rpi = "";
         t.index_allowance_text = " 1";
         t.indexed_cost_text = " 1500";
         t.gain_text = " 1000";
       },
       {}},
      {"an original RPI of 0 cannot be worked out",
       [](Transaction& t) { t.orig_rpi = "0"; },
       {{"", "", "Division by zero"}}},
      {"a figure too large for a single",
       [](Transaction& t) { t.value = "1E39"; },
       {{"", "", "Overflow"}}},
  };
  for (const Case& c : cases) {
    Transaction transaction = imperial_chem();
    c.change(transaction);
    EXPECT_EQ(warnings_of(transaction), c.warnings) << c.what;
  }
}

class CheckCommand : public testing::Test {
 protected:
  int check(const std::vector<std::string>& paths, bool strict = false,
            StreamsOnTerminal terminals = {}, const RpiSeries* series = nullptr) {
    out.str("");
    err.str("");
    return check_year_files(paths, strict, out, err, terminals, series);
  }
  std::string file(const std::string& name, const std::string& bytes) {
    write_bytes(dir.path() / name, bytes);
    return (dir.path() / name).string();
  }
  TempDir dir;
  std::ostringstream out;
  std::ostringstream err;
};

const std::string journey = read_bytes(TRAVO_FIXTURES "/journey/1989BS");

TEST_F(CheckCommand, SoundFilesOneLineEach) {
  const std::string example = TRAVO_FIXTURES "/yearfiles/1989BS";
  const std::string journey_year = TRAVO_FIXTURES "/journey/1989BS";
  EXPECT_EQ(check({example, journey_year}), 0);
  EXPECT_EQ(out.str(), example + ": year 1989, as at 31 MARCH 1990, 1 transaction\n" +
                           journey_year + ": year 1989, as at 5 APRIL 1990, 4 transactions\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(CheckCommand, AnEmptyYearAndCodePage437InItsTexts) {
  const std::string empty = file("1990BS", "\"R\",\"P\",\"RP\",0,\"1 MAY \x9c\",\"1990\"\r\n");
  EXPECT_EQ(check({empty}), 0);
  EXPECT_EQ(out.str(), empty + ": year 1990, as at 1 MAY £, 0 transactions\n");
}

TEST_F(CheckCommand, ADamagedFileIsStatus1WithItsLineAndTheOthersAreStillChecked) {
  const std::string short_file = file("SHORT", journey.substr(0, journey.find("\" 3\"")));
  const std::string over_90 = file("OVER90", "\"R\",\"P\",\"RP\",91,\"\",\"\"\r\n");
  const std::string sound = TRAVO_FIXTURES "/yearfiles/1989BS";
  EXPECT_EQ(check({short_file, over_90, sound}), 1);
  EXPECT_EQ(out.str(), short_file + ": damaged in line 6: Input past end of file\n" + over_90 +
                           ": damaged in line 1: YEAR FILE HOLDS MORE THAN 90 TRANSACTIONS\n" +
                           sound + ": year 1989, as at 31 MARCH 1990, 1 transaction\n");
}

TEST_F(CheckCommand, AFileThatCannotBeReadIsToldOnTheErrorStream) {
  const std::string missing = (dir.path() / "MISSING").string();
  const std::string folder = dir.path().string();
  EXPECT_EQ(check({missing, folder}), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), missing + ": cannot be read: No such file or directory\n" + folder +
                           ": cannot be read: Is a directory\n");
}

TEST_F(CheckCommand, AChangedGainIsAWarningThatOnlyStrictMakesStatus1) {
  std::string changed = journey;
  changed.replace(changed.find("\" 277\""), 6, "\" 289\"");
  const std::string path = file("1989BS", changed);
  const std::string expected =
      path + ": year 1989, as at 5 APRIL 1990, 4 transactions\n" + path +
      ": warning: transaction 2 (MARKS & SPENCER): gain stored \" 289\", worked out \" 277\"\n";
  EXPECT_EQ(check({path}), 0);
  EXPECT_EQ(out.str(), expected);
  EXPECT_EQ(check({path}, true), 1);
  EXPECT_EQ(out.str(), expected);
  EXPECT_EQ(check({TRAVO_FIXTURES "/journey/1989BS"}, true), 0);
}

// A year of Imperial Chemical's figures (no warning of its own) on the dates given, each a
// disposal's date and its original date, under a header of that financial year.
std::string year_of_dates(const std::string& financial_year,
                          const std::vector<std::pair<std::string, std::string>>& dates) {
  std::string bytes = "\"R\",\"P\",\"RP\"," + std::to_string(dates.size()) +
                      ",\"5 APRIL 1990\",\"" + financial_year + "\"\r\n";
  for (const auto& [date, orig_date] : dates) {
    bytes += "\" 1\",\"1001\",\"IMPERIAL CHEM\",\"" + date + "\",\"500\",\"2500\",\"1500\",\"" +
             orig_date +
             "\",\" 671.51\"\r\n\"S\",\"R\",\"94.6\",\" 1828.49\",\"115.4\",\" 1.219\"\r\n";
  }
  return bytes;
}

// The months of a file's dates that the series lacks, whose RPI texts it cannot check: named
// once for the file, after its other warnings, in the months' order and each once; a warning
// like any other, which strict makes status 1.
TEST_F(CheckCommand, TheMonthsTheSeriesLacksAreNamedOncePerFileInOrder) {
  const RpiSeriesRead read =
      read_rpi_series("1983-03,84.3\n1985-01,94.6\n1989-06,115.4\n1989-08,115.8\n1993-11,141.6\n");
  ASSERT_TRUE(read.series.has_value()) << read.refusal;
  const RpiSeries* series = &*read.series;
  struct Case {
    const char* what;
    std::string bytes;
    std::string warnings;  // the lines after the file's own, each after "NAME: warning: "
  };
  const Case cases[] = {
      {"the journey's year: a month twice, and months before and after the held ones", journey,
       "the series lacks 1986-12, 1989-09, 1990-02\n"},
      {"every month held", year_of_dates("1989", {{"12 JUNE 1989", "1 JAN 1985"}}), ""},
      {"no transactions", year_of_dates("1989", {}), ""},
      {"the register's order is not the months'",
       year_of_dates("1989", {{"1 FEB 1990", "3 SEP 1989"},
                              {"12 JUNE 1989", "1 JAN 1984"},
                              {"3 SEP 1989", "1 FEB 1990"}}),
       "the series lacks 1984-01, 1989-09, 1990-02\n"},
      {"years of two digits placed by the file's financial year, itself of two digits",
       year_of_dates("89", {{"12/6/89", "1.1.85"}, {"1/2/90", "3.9.89"}}),
       "the series lacks 1989-09, 1990-02\n"},
      {"a date that cannot be read needs no month",
       year_of_dates("1989", {{"SOMETIME", "1 JAN 1985"}, {"12 JUNE 1989", "31 FEB 1989"}}), ""},
      {"a month lacked beside an RPI the series disputes",
       year_of_dates("1989", {{"14 AUG 1989", "1 JUL 1985"}}),
       "transaction 1 (IMPERIAL CHEM): RPI \"115.4\" of 14 AUG 1989, the series gives 115.8\n"
       "the series lacks 1985-07\n"},
  };
  for (const Case& c : cases) {
    const std::string path = file("1989BS", c.bytes);
    EXPECT_EQ(check({path}, false, {}, series), 0) << c.what;
    std::string warnings;
    for (std::string_view rest = c.warnings; !rest.empty();) {
      const std::size_t end = rest.find('\n') + 1;
      warnings.append(path).append(": warning: ").append(rest.substr(0, end));
      rest.remove_prefix(end);
    }
    const std::string text = out.str();
    const std::string first_line = text.substr(0, text.find('\n') + 1);
    EXPECT_EQ(text.substr(first_line.size()), warnings) << c.what;
    EXPECT_EQ(check({path}, true, {}, series), c.warnings.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(check({path}, false, {}, nullptr), 0) << c.what << ": without a series";
    EXPECT_EQ(out.str(), first_line) << c.what << ": without a series";
  }
}

// Each file has its own line of the months it lacks, told with the file's other lines.
TEST_F(CheckCommand, EachFileNamesTheMonthsItLacksItself) {
  const RpiSeriesRead read = read_rpi_series("\"1989 JUN\",\"115.4\"\n\"1985 JAN\",\"94.6\"\n");
  ASSERT_TRUE(read.series.has_value()) << read.refusal;
  const std::string first = file("1989BS", year_of_dates("1989", {{"12 JUNE 1989", "1 MAR 1986"}}));
  const std::string second = file("1990BS", year_of_dates("1990", {{"1 JUNE 1990", "1 JAN 1985"}}));
  const std::string held = file("1991BS", year_of_dates("1991", {{"12 JUNE 1989", "1 JAN 1985"}}));
  EXPECT_EQ(check({first, held, second, first}, false, {}, &*read.series), 0);
  EXPECT_EQ(out.str(), first + ": year 1989, as at 5 APRIL 1990, 1 transaction\n" + first +
                           ": warning: the series lacks 1986-03\n" + held +
                           ": year 1991, as at 5 APRIL 1990, 1 transaction\n" + second +
                           ": year 1990, as at 5 APRIL 1990, 1 transaction\n" + second +
                           ": warning: the series lacks 1990-06\n" + first +
                           ": year 1989, as at 5 APRIL 1990, 1 transaction\n" + first +
                           ": warning: the series lacks 1986-03\n");
}

// A file's name with controls in it, C1 both alone and as UTF-8: to a terminal each is drawn as
// code page 437 draws its code; to a file or a pipe C0 is '?' and the rest as it is.
TEST_F(CheckCommand, AFileNamesControlsAreDrawnOnATerminal) {
  const std::string sound =
      file("\x1b]0;x\x07\x9b\xc2\x9b", "\"R\",\"P\",\"RP\",0,\"\",\"1990\"\r\n");
  const std::string folder = dir.path().string() + "/";
  EXPECT_EQ(check({sound}, false, {true, false}), 0);
  EXPECT_EQ(out.str(), folder + "←]0;x•¢¢: year 1990, as at , 0 transactions\n");
  EXPECT_EQ(check({sound}, false, {false, true}), 0);
  EXPECT_EQ(out.str(), folder + "?]0;x?\x9b\xc2\x9b: year 1990, as at , 0 transactions\n");
  const std::string missing = folder + "\x1b[2J";
  EXPECT_EQ(check({missing}, false, {false, true}), 1);
  EXPECT_EQ(err.str(), folder + "←[2J: cannot be read: No such file or directory\n");
  EXPECT_EQ(check({missing}, false, {true, false}), 1);
  EXPECT_EQ(err.str(), folder + "?[2J: cannot be read: No such file or directory\n");
}

// The text with every `folder` taken out of it: the names as the reports kept were made with
// them, from the fixtures' folder.
std::string without(const std::string& text, const std::string& folder) {
  std::string rest;
  std::size_t from = 0;
  for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, from)) {
    rest.append(text, from, at - from);
    from = at + folder.size();
  }
  return rest.append(text, from);
}

// Every year file of the tests and of the fuzzer's corpus, and years made to vary every part of a
// report line: figures of every size and form, texts with code page 437 graphics, controls, NULs
// and commas, lost figures and damage. The reports kept beside them are what check gave for them
// before it wrote its report in blocks; they must come out byte for byte, whatever the report is
// built with.
const char* const every_kind_of_year[] = {
    "../../fuzz/corpus/year_file_fuzzer/after_last_record",
    "../../fuzz/corpus/year_file_fuzzer/big_figures",
    "../../fuzz/corpus/year_file_fuzzer/count_91",
    "../../fuzz/corpus/year_file_fuzzer/count_fraction",
    "../../fuzz/corpus/year_file_fuzzer/count_hex",
    "../../fuzz/corpus/year_file_fuzzer/count_huge",
    "../../fuzz/corpus/year_file_fuzzer/count_negative",
    "../../fuzz/corpus/year_file_fuzzer/empty_register",
    "../../fuzz/corpus/year_file_fuzzer/end_mark",
    "../../fuzz/corpus/year_file_fuzzer/lf_only",
    "../../fuzz/corpus/year_file_fuzzer/long_texts",
    "../../fuzz/corpus/year_file_fuzzer/ninety",
    "../../fuzz/corpus/year_file_fuzzer/one_transaction",
    "../../fuzz/corpus/year_file_fuzzer/open_quote",
    "../../fuzz/corpus/year_file_fuzzer/quotes_across_lines",
    "../../fuzz/corpus/year_file_fuzzer/short",
    "../../fuzz/corpus/year_file_fuzzer/stray_field",
    "../../fuzz/corpus/year_file_fuzzer/unquoted",
    "readme/home/accounts/shares/1989BS",
    "readme/home/accounts/shares/1990BS",
    "readme/home/accounts/shares/1991BS",
    "readme/home/accounts/shares/1993BS",
    "journey/1989BS",
    "yearfiles/1989BS",
    "check/varied",
    "check/saved_ninety",
    "check/nul_runs",
    "check/nul_too_long",
    "check/MISSING",
    "check",
};

TEST(CheckReport, EveryKindOfYearGivesTheSameReportByteForByte) {
  struct Case {
    const char* what;
    bool strict;
    const char* series;
    const char* report;
  };
  const Case cases[] = {
      {"the stored figures", false, nullptr, "check/report"},
      {"strict, with the RPI series", true, "readme/home/accounts/shares/series-chaw.csv",
       "check/report-rpi"},
  };
  const std::string fixtures = TRAVO_FIXTURES "/";
  std::vector<std::string> paths;
  for (const char* name : every_kind_of_year) paths.push_back(fixtures + name);
  const auto relative = [&](const std::string& text) { return without(text, fixtures); };
  for (const Case& c : cases) {
    std::optional<RpiSeries> series;
    if (c.series != nullptr) {
      RpiSeriesRead read = read_rpi_series_on_host(fixtures + c.series);
      ASSERT_TRUE(read.series.has_value()) << c.what << ": " << read.refusal;
      EXPECT_EQ(read.warnings, std::vector<std::string>{}) << c.what;
      series = std::move(read.series);
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(check_year_files(paths, c.strict, out, err, {}, series ? &*series : nullptr), 1)
        << c.what;
    EXPECT_EQ(relative(out.str()), read_bytes(fixtures + c.report + ".out")) << c.what;
    EXPECT_EQ(relative(err.str()), read_bytes(fixtures + c.report + ".err")) << c.what;
  }
}

// Many files, checked on several threads: the same report, file after file, as each gives alone.
TEST(CheckReport, AThousandFilesGiveTheirReportsInTheirOrder) {
  const std::string fixtures = TRAVO_FIXTURES "/";
  const std::string report = read_bytes(fixtures + "check/report.out");
  const std::string errors = read_bytes(fixtures + "check/report.err");
  std::vector<std::string> paths;
  std::string expected;
  std::string expected_errors;
  for (int round = 0; round < 35; ++round) {
    for (const char* name : every_kind_of_year) paths.push_back(fixtures + name);
    expected += report;
    expected_errors += errors;
  }
  ASSERT_GT(paths.size(), 1000U);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(check_year_files(paths, false, out, err), 1);
  const std::string text = without(out.str(), fixtures);
  const auto differs = std::mismatch(text.begin(), text.end(), expected.begin(), expected.end());
  EXPECT_TRUE(text == expected) << "the report differs from byte " << differs.first - text.begin()
                                << " on";
  const std::string told = without(err.str(), fixtures);
  EXPECT_EQ(told, expected_errors);
}

// A text of the register as UTF-8: every byte as the PC draws it, runs of plain characters
// and single others alike, appended after what the text held.
TEST(Utf8OfText, EveryByteAsThePcDrawsItAloneAndAmongOthers) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string alone(1, static_cast<char>(byte));
    const std::string drawn = utf8_of_cp437(static_cast<unsigned char>(byte));
    EXPECT_EQ(utf8_of_text(alone), drawn) << byte;
    EXPECT_EQ(utf8_of_text("AB" + alone + "C" + alone), "AB" + drawn + "C" + drawn) << byte;
    std::string after = "held ";
    append_utf8_of_text(after, alone + " x");
    EXPECT_EQ(after, "held " + drawn + " x") << byte;
  }
  const struct {
    std::string text;
    std::string utf8;
  } cases[] = {
      {"", ""},
      {"MARKS & SPENCER", "MARKS & SPENCER"},
      {"\x9c"
       "250.5",
       "£250.5"},
      {std::string("\0\x1b[2J\x7f", 6), " ←[2J⌂"},
      {"\xb0\xb1\xb2", "░▒▓"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_of_text(c.text), c.utf8) << c.text;
}

}  // namespace
}  // namespace travo
