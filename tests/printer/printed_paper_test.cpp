// The paper as the printer's bytes leave it, its text and its PDF, and the folder of PDFs that
// TRAVO_PRINTER=pdf:FOLDER prints to.

#include "printer/printed_paper.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "printer/paper_pdf.hpp"
#include "printer/pdf_printer_port.hpp"
#include "printer/printer.hpp"
#include "testkit/dialogue.hpp"
#include "testkit/failures.hpp"
#include "testkit/names.hpp"
#include "testkit/sandbox.hpp"

namespace travo {
namespace {

namespace fs = std::filesystem;

// Feeds all the bytes in one call, so a test's string is the whole life of the paper, from a fresh
// sheet to the last strike.
PrintedPaper paper_of(const std::string& bytes) {
  PrintedPaper paper;
  paper.feed(bytes);
  return paper;
}

std::string lines(int count, const std::string& line) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += line;
  return bytes;
}

TEST(PrintedPaper, TextIsWhatTheCarriageLeavesOnEachLine) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  // Only CR brings the carriage back to the first column, which is why CD after a bare LF starts
  // in the third. A form feed shows in the text as \f before the new page's first line; a page
  // that merely ran full leaves no such mark.
  const Case cases[] = {
      {"the channel's CR LF", "AB\r\nCD\r\n", "AB\nCD\n"},
      {"a printer-file line: CR, then the channel's CR LF", "SOLD LINE\r\r\n", "SOLD LINE\n"},
      {"a blank line", "\r\n", "\n"},
      {"nothing printed", "", ""},
      {"a last line without its line end", "AB\r\nCD", "AB\nCD\n"},
      {"CR alone: the next text prints over the line", "ABC\rX\r\n", "XBC\n"},
      {"a blank struck over a character leaves it", "ABC\r  Z\r\n", "ABZ\n"},
      {"blanks before the text and after it are kept", "  A  \r\n", "  A  \n"},
      {"LF alone feeds the paper, the carriage stays", "AB\nCD\r\n", "AB\n  CD\n"},
      {"a form feed starts a page", "A\r\n\fB\r\n", "A\n\fB\n"},
      {"bell, tab, backspace and escape move nothing",
       "A\a\t\b\x1b"
       "B\r\n",
       "AB\n"},
      {"code page 437 as UTF-8: pound, house, box",
       "\x9c"
       "5\x7f\xc4\r\n",
       "£5⌂─\n"},
      {"the 67th line is the first of page two, with no mark", lines(66, "L\r\n") + "NEXT\r\n",
       lines(66, "L\n") + "NEXT\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(paper_text(paper_of(c.bytes)), c.text) << c.what;
}

TEST(PrintedPaper, EveryStrikeIsKeptInItsPlace) {
  const PrintedPaper paper = paper_of("AB\rX Y\r\n");
  const std::vector<PaperPage> pages = paper.pages();
  // These two are assertions because the lines below index into pages and lines; going on with an
  // empty vector would be undefined behaviour.
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].lines.size(), 1u);
  // One string for each column, holding its strikes in the order they fell: A then X gives "AX".
  // The blank struck over B is kept here, though paper_text shows only the B.
  EXPECT_EQ(pages[0].lines[0].places, (std::vector<std::string>{"AX", "B ", "Y"}));
  // The width counts columns, not strikes: five characters were struck, but the line is three
  // wide.
  EXPECT_EQ(paper.widest_line(), 3);
}

TEST(PrintedPaper, PagesBreakAtAFormFeedAndAfterThe66thLine) {
  // The two vectors run in parallel, one entry for each page. The flag tells how a page began, so
  // the first page and one reached by filling the page before it both have false.
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::size_t> lines_of_pages;
    std::vector<bool> after_form_feed;
  };
  // In "A\f\r\n\fB" the first form feed ends page one at A, the CR LF makes the one blank line of
  // page two, and the second form feed starts page three for B. A page opens only once something
  // follows, so a form feed at the very end adds none.
  const Case cases[] = {
      {"one line", "A\r\n", {1}, {false}},
      {"nothing at all is still one page", "", {0}, {false}},
      {"66 lines fill one page; the paper moved on to the next prints nothing",
       lines(66, "L\r\n"),
       {66},
       {false}},
      {"67 lines", lines(67, "L\r\n"), {66, 1}, {false, false}},
      {"a form feed after two lines", "A\r\nB\r\n\fC", {2, 1}, {false, true}},
      {"a last form feed ejects the page", "A\r\n\f", {1}, {false}},
      {"a blank page between two form feeds", "A\f\r\n\fB", {1, 1, 1}, {false, true, true}},
  };
  for (const Case& c : cases) {
    const std::vector<PaperPage> pages = paper_of(c.bytes).pages();
    std::vector<std::size_t> lines_of_pages;
    std::vector<bool> after_form_feed;
    for (const PaperPage& page : pages) {
      lines_of_pages.push_back(page.lines.size());
      after_form_feed.push_back(page.after_form_feed);
    }
    EXPECT_EQ(lines_of_pages, c.lines_of_pages) << c.what;
    EXPECT_EQ(after_form_feed, c.after_form_feed) << c.what;
  }
}

// Counts the page objects by their dictionary entry. The word boundary keeps out /Type /Pages, the
// node of the page tree. This works only while the PDF writes those dictionaries uncompressed.
std::size_t pages_in(const std::string& pdf) {
  const std::regex page("/Type /Page\\b[^s]");
  return static_cast<std::size_t>(
      std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

TEST(PaperPdf, OnePdfPageForEachPageOfPaperOnTheSheetTravoPaperNames) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> settings;
    std::string bytes;
    std::size_t pages;
    std::string media_box;
  };
  // The boxes are in points, 72 to the inch: letter is 8.5 by 11 inches, so 612 by 792, and A4 is
  // 210 by 297 mm, so 595.276 by 841.89. They are searched for as text, so the blanks inside the
  // brackets must match too.
  const Case cases[] = {
      {"A4 by default", {}, "A\r\n", 1, "/MediaBox [ 0 0 595.276 841.89 ]"},
      {"letter", {{"TRAVO_PAPER", "letter"}}, "A\r\n", 1, "/MediaBox [ 0 0 612 792 ]"},
      {"Letter in any case", {{"TRAVO_PAPER", "LETTER"}}, "A\r\n", 1, "/MediaBox [ 0 0 612 792 ]"},
      {"any other name is A4",
       {{"TRAVO_PAPER", "legal"}},
       "A\r\n",
       1,
       "/MediaBox [ 0 0 595.276 841.89 ]"},
      {"67 lines on two pages", {}, lines(67, "L\r\n"), 2, "/MediaBox [ 0 0 595.276 841.89 ]"},
      {"a form feed", {}, "A\r\n\fB\r\n\fC\r\n", 3, "/MediaBox [ 0 0 595.276 841.89 ]"},
  };
  for (const Case& c : cases) {
    const std::string pdf =
        pdf_of(paper_of(c.bytes), paper_size_of(testkit::settings_of(c.settings)));
    EXPECT_TRUE(pdf.starts_with("%PDF-")) << c.what;
    EXPECT_EQ(pages_in(pdf), c.pages) << c.what;
    EXPECT_NE(pdf.find(c.media_box), std::string::npos) << c.what;
  }
}

TEST(PaperPdf, TheFontIsMonospacedAndEmbedded) {
  // Without a font there is nothing to check, so the test stops here and fails rather than being
  // skipped.
  ASSERT_TRUE(pdf_font_found()) << "no monospaced font with all of code page 437";
  const std::string pdf = pdf_of(paper_of("\x9c 12.50\r\n"), PaperSize::a4);
  // /FontFile2 is the key under which a PDF carries an embedded TrueType font; /ToUnicode maps the
  // drawn codes back to characters.
  EXPECT_NE(pdf.find("/FontFile2"), std::string::npos) << "the font is not embedded";
  EXPECT_NE(pdf.find("/ToUnicode"), std::string::npos) << "the text cannot be copied out";
  // Every glyph of a fixed-pitch font has the one width.
  const std::smatch widths = [&] {
    // The match holds iterators into pdf, not copies of the text, so pdf must outlive widths and
    // stay unchanged until the last use of widths[1].
    std::smatch match;
    std::regex_search(pdf, match, std::regex("/Widths \\[([ 0-9]*)\\]"));
    return match;
  }();
  ASSERT_FALSE(widths.empty());
  std::set<std::string> drawn;
  std::istringstream each(widths[1].str());
  for (std::string width; each >> width;) {
    // Zero widths are left out, so that codes without a width do not count as a second one. If
    // nothing but zeros were listed, the set would be empty and the check for exactly one width
    // would still fail.
    if (width != "0") drawn.insert(width);
  }
  EXPECT_EQ(drawn.size(), 1u) << widths[1].str();
}

// The folder of PDFs.

class PdfFolder : public testing::Test {
 protected:
  std::vector<fs::path> pdfs() const { return pdfs(dir.path()); }
  // Lists whatever lies directly in the folder, PDF or not, so a stray file upsets the counts in
  // the tests. A directory iterator promises no order, hence the sort.
  static std::vector<fs::path> pdfs(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
  }
  // A report as print_portfolio_report sends one: lines on the channel, a sold line through
  // the printer file (which closes the connection), the end of the report.
  static void print_report(Printer& printer, const std::string& title) {
    put_line(printer.channel(), title);
    printer.set_printer_width(255);
    printer.open_printer_file();
    put_line(printer.file(), "SOLD LINE");
    // The line sent to the channel after this still belongs to the same report: the tests expect
    // one PDF for each call, not one for each connection.
    printer.close_all_files();
    put_line(printer.channel(), "");
    // This call parts one report from the next; it is what gives FIRST and SECOND a PDF each.
    printer.end_of_report();
  }
  Printer printer_for(const std::string& setting) {
    return Printer(testkit::settings_of({{"TRAVO_PRINTER", setting}}));
  }
  TempDir dir;
};

TEST_F(PdfFolder, EachReportIsAPdfOfItsOwnNamedByDateAndTime) {
  Printer printer = printer_for("pdf:" + dir.path().string());
  print_report(printer, "FIRST");
  print_report(printer, "SECOND");
  const std::vector<fs::path> found = pdfs();
  ASSERT_EQ(found.size(), 2u);
  // Two reports can fall within the same second, so the pattern allows a hyphen and a number after
  // the six digits of the time.
  const std::regex name("travo-\\d{4}-\\d\\d-\\d\\d-\\d{6}(-\\d+)?\\.pdf");
  for (const fs::path& pdf : found) {
    EXPECT_TRUE(std::regex_match(pdf.filename().string(), name)) << pdf;
    EXPECT_TRUE(read_bytes(pdf).starts_with("%PDF-")) << pdf;
    EXPECT_EQ(pages_in(read_bytes(pdf)), 1u) << pdf;
  }
}

TEST_F(PdfFolder, AReportThatNeverEndedIsWrittenWhenThePrinterGoes) {
  {
    // The inner block ends the printer's life before the folder is read. The report gets no
    // end_of_report, so only the printer's destruction can have written the PDF.
    Printer printer = printer_for("pdf:" + dir.path().string());
    put_line(printer.channel(), "HALF A REPORT");
  }
  ASSERT_EQ(pdfs().size(), 1u);
  EXPECT_TRUE(read_bytes(pdfs()[0]).starts_with("%PDF-"));
}

TEST_F(PdfFolder, ANameTakenIsNeverWrittenOver) {
  // Every name this minute and the next could take, already there.
  Printer printer = printer_for("pdf:" + dir.path().string());
  const std::time_t now = std::time(nullptr);
  // Takes the names of this second and the two after it, so the report still meets a taken name if
  // the clock ticks on before it is printed.
  for (std::time_t t = now; t < now + 3; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char stem[40];
    // The pattern has to stay the same as the printer's own naming, in local time; otherwise no
    // name would clash and the test would pass without proving anything.
    std::strftime(stem, sizeof stem, "travo-%Y-%m-%d-%H%M%S", &local);
    write_bytes(dir.path() / (std::string(stem) + ".pdf"), "someone else's");
  }
  print_report(printer, "REPORT");
  int others = 0;
  int reports = 0;
  for (const fs::path& pdf : pdfs()) {
    const std::string bytes = read_bytes(pdf);
    // The whole content is compared, so a file that was replaced or added to no longer counts and
    // others falls below three.
    if (bytes == "someone else's") ++others;
    if (bytes.starts_with("%PDF-")) ++reports;
  }
  EXPECT_EQ(others, 3);
  EXPECT_EQ(reports, 1);
}

TEST_F(PdfFolder, AMissingFolderIsMadeWithItsParentsForTheUserAlone) {
  const fs::path folder = dir.path() / "accounts" / "printed";
  Printer printer = printer_for("pdf:" + folder.string());
  print_report(printer, "REPORT");
  ASSERT_EQ(pdfs(folder).size(), 1u);
  for (const fs::path& made : {dir.path() / "accounts", folder}) {
    // The mask drops the set-id and sticky bits, which a new folder may take over from its parent,
    // and leaves the nine permission bits to equal 0700.
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  }
}

// A folder that cannot take a PDF is an unreachable printer, whose cause names the folder.
TEST_F(PdfFolder, AFolderThatCannotTakeAPdfIsDeviceUnavailableAndNamed) {
  write_bytes(dir.path() / "A-FILE", "");
  struct Case {
    std::string folder;
    std::string detail;
  };
  const std::string file = (dir.path() / "A-FILE").string();
  // The two cases fail at different steps. A-FILE exists, so the trouble comes when a PDF is made
  // in it; A-FILE/SUB does not, and making the folder already fails.
  const Case cases[] = {
      {file, "no PDF can be made in the folder " + file + ": Not a directory"},
      {file + "/SUB", "the folder " + file + "/SUB for the PDFs cannot be made: Not a directory"},
  };
  for (const Case& c : cases) {
    Printer printer = printer_for("pdf:" + c.folder);
    try {
      // The failure must come with the first line sent to the channel, not only when the report
      // ends.
      put_line(printer.channel(), "X");
      ADD_FAILURE() << c.folder << " took a PDF";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, FailureCode::device_unavailable) << c.folder;
      EXPECT_EQ(failure.detail, c.detail);
    }
    // After the failed line, ending the report must raise nothing, so the user is not told of the
    // same trouble twice.
    EXPECT_EQ(failure_raised([&] { printer.end_of_report(); }, FailureOrigin::printer),
              std::nullopt);
  }
}

}  // namespace
}  // namespace travo
