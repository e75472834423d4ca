// The PDF of paper made part by part, each part's pages drawn as it comes, and the charts after
// the paper: their labels under the bars and their scale of pounds, read back with pdftotext.

#include "printer/paper_pdf.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "printer/printed_paper.hpp"
#include "testkit/missing_tool.hpp"
#include "testkit/names.hpp"
#include "testkit/sandbox.hpp"

namespace travo {
namespace {

// The same document, but for the moment it was made.
std::string undated(std::string pdf) {
  for (const char* key : {"/CreationDate", "/ModDate"}) {
    const std::size_t date = pdf.find(key);
    if (date != std::string::npos) pdf.erase(date, pdf.find('\n', date) - date);
  }
  return pdf;
}

std::size_t pages_in(const std::string& pdf) {
  const std::regex page("/Type /Page\\b[^s]");
  return static_cast<std::size_t>(
      std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// Hands out the parts in turn, checking that each paper it is given is empty.
NextPaper parts_of(const std::vector<std::string>& parts) {
  auto next = std::make_shared<std::size_t>(0);
  return [parts, next](PrintedPaper& paper) {
    EXPECT_TRUE(paper.empty()) << "part " << *next << " was handed a paper already printed on";
    if (*next == parts.size()) return false;
    paper.feed(parts[(*next)++]);
    return true;
  };
}

PrintedPaper whole_of(const std::vector<std::string>& parts) {
  PrintedPaper paper;
  for (const std::string& part : parts) paper.feed(part);
  return paper;
}

// `count` lines of the part's own text, each ended as the channel ends it.
std::string part_lines(const std::string& name, int count, std::size_t width = 40) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) {
    std::string line = name + "-LINE-" + std::to_string(n) + " ";
    line.resize(std::max(width, line.size()), '=');
    bytes += line + "\r\n";
  }
  return bytes;
}

TEST(PdfOfParts, TheSameDocumentAsThePaperMadeWhole) {
  struct Case {
    const char* what;
    std::vector<std::string> parts;
  };
  const std::string wide(119, '9');
  const Case cases[] = {
      {"three years, a page each ended by a form feed",
       {part_lines("A", 5) + "\f", part_lines("B", 12) + "\f", part_lines("C", 1) + "\f"}},
      {"a year over two pages", {part_lines("A", 70) + "\f", part_lines("B", 3) + "\f"}},
      {"a part that fills its page to the foot, without a form feed",
       {part_lines("A", 66), part_lines("B", 2)}},
      {"a form feed alone between two parts is a blank page",
       {part_lines("A", 2) + "\f", "\f", part_lines("B", 2)}},
      {"a part left empty has no page", {part_lines("A", 2) + "\f", "", part_lines("B", 2)}},
      {"lines of 119 places set the pitch", {wide + "\r\n\f", part_lines("B", 3, 119) + "\f"}},
      {"characters struck over one another", {"AB\rX_\r\n\f", "\x9c 12.50\r\n"}},
      {"no parts at all: one blank page, as empty paper", {}},
  };
  for (const Case& c : cases) {
    const PrintedPaper whole = whole_of(c.parts);
    const std::string made_whole = pdf_of(whole, PaperSize::a4, "T");
    const std::string by_parts =
        pdf_of_parts(parts_of(c.parts), whole.widest_line(), {}, PaperSize::a4, "T");
    EXPECT_EQ(pages_in(by_parts), whole.pages().size()) << c.what;
    EXPECT_TRUE(undated(by_parts) == undated(made_whole)) << c.what;
  }
}

// What a command writes on its standard output; none when it cannot be run or fails.
std::optional<std::string> output_of(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  return ::pclose(pipe) == 0 ? std::optional<std::string>(output) : std::nullopt;
}

bool have_pdftotext() { return std::system("command -v pdftotext > /dev/null 2>&1") == 0; }

// The PDF's text as pdftotext gives it, with its options; a failure of the test when it cannot.
std::string pdf_text(const std::string& pdf, const std::string& options = {}) {
  const testkit::TempDir dir;
  const std::string file = (dir.path() / "read-back.pdf").string();
  write_bytes(file, pdf);
  const std::optional<std::string> text = output_of("pdftotext " + options + " " + file + " -");
  EXPECT_TRUE(text.has_value()) << "pdftotext could not read the PDF";
  return text.value_or("");
}

std::vector<std::string> split_pages(const std::string& text) {
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t end = text.find('\f'); end != std::string::npos; end = text.find('\f', start)) {
    pages.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pages;
}

TEST(PdfOfParts, EachPartReadsBackOnItsOwnPagesInTurn) {
  if (!have_pdftotext()) TRAVO_SKIP_FOR_MISSING("pdftotext (poppler-utils)");
  const std::vector<std::string> parts = {part_lines("FIRST", 3) + "\f",
                                          part_lines("SECOND", 70) + "\f",
                                          part_lines("THIRD", 1) + "\f"};
  const std::vector<std::string> pages =
      split_pages(pdf_text(pdf_of_parts(parts_of(parts), 80, {}, PaperSize::letter), "-layout"));
  ASSERT_EQ(pages.size(), 4u);
  const std::vector<std::pair<std::size_t, std::string>> on_page = {
      {0, "FIRST-LINE-1 "},   {0, "FIRST-LINE-3 "},   {1, "SECOND-LINE-1 "}, {1, "SECOND-LINE-66 "},
      {2, "SECOND-LINE-67 "}, {2, "SECOND-LINE-70 "}, {3, "THIRD-LINE-1 "},
  };
  for (const auto& [page, text] : on_page) {
    EXPECT_NE(pages[page].find(text), std::string::npos) << text << " is not on page " << page + 1;
    for (std::size_t other = 0; other < pages.size(); ++other) {
      if (other == page) continue;
      EXPECT_EQ(pages[other].find(text), std::string::npos) << text << " is on page " << other + 1;
    }
  }
}

TEST(PdfOfParts, APartThatCannotBeMadeAbandonsTheDocumentAndTheNextIsMade) {
  int made = 0;
  const NextPaper failing = [&made](PrintedPaper& paper) {
    if (made == 2) throw std::runtime_error("the third year cannot be read");
    paper.feed(part_lines("YEAR", 3) + "\f");
    ++made;
    return true;
  };
  EXPECT_THROW(pdf_of_parts(failing, 80, {}, PaperSize::a4), std::runtime_error);
  EXPECT_EQ(pages_in(pdf_of_parts(parts_of({"A\r\n\f", "B\r\n"}), 80, {}, PaperSize::a4)), 2u);
}

// A word pdftotext found, with its box in points from the page's top left.
struct Word {
  std::string text;
  double left = 0;
  double top = 0;
  double right = 0;
};

std::vector<Word> words_of(const std::string& pdf) {
  const std::string boxes = pdf_text(pdf, "-bbox");
  const std::regex word(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)"
      "</word>");
  std::vector<Word> words;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    words.push_back(
        Word{m[4].str(), std::stod(m[1].str()), std::stod(m[2].str()), std::stod(m[3].str())});
  }
  return words;
}

// A chart of `groups` years from 1986, alone in its document.
std::string pdf_of_chart(std::size_t groups, double lowest, double highest) {
  PairedBarChart chart;
  chart.title = "R  SMITH: NET GAIN OR LOSS PER YEAR";
  chart.series_names = {"PROGRAM", "HMRC"};
  for (std::size_t g = 0; g < groups; ++g) {
    chart.labels.push_back(std::to_string(1986 + g));
    const double figure = g % 2 == 0 ? highest : lowest;
    chart.values.push_back({figure, figure / 2});
  }
  return pdf_of_parts(parts_of({}), 80, {chart}, PaperSize::a4);
}

bool all_digits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TEST(PdfCharts, TheLabelsUnderTheBarsNeverRunTogether) {
  if (!have_pdftotext()) TRAVO_SKIP_FOR_MISSING("pdftotext (poppler-utils)");
  struct Case {
    std::size_t groups;
    std::size_t step;  // 0: whatever step of 1, 2, 5, 10... keeps them apart
  };
  const std::set<std::size_t> steps = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
  const Case cases[] = {{1, 1}, {5, 1}, {12, 1}, {24, 2}, {60, 0}, {365, 0}, {10000, 0}};
  for (const Case& c : cases) {
    std::vector<Word> labels;
    for (const Word& word : words_of(pdf_of_chart(c.groups, -311.25, 1394))) {
      if (all_digits(word.text)) labels.push_back(word);
    }
    ASSERT_FALSE(labels.empty()) << c.groups << " groups";
    const std::size_t step = labels.size() > 1 ? std::stoul(labels[1].text) - 1986 : c.groups;
    if (c.step != 0) {
      EXPECT_EQ(step, c.step) << c.groups << " groups";
    }
    EXPECT_TRUE(step >= c.groups || steps.count(step) == 1) << c.groups << " groups: " << step;
    EXPECT_EQ(labels.size(), (c.groups + step - 1) / step) << c.groups << " groups";
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(labels[i].text, std::to_string(1986 + i * step)) << c.groups << " groups";
      if (i > 0) {
        EXPECT_GE(labels[i].left - labels[i - 1].right, 3.0)
            << c.groups << " groups: " << labels[i - 1].text << " and " << labels[i].text;
      }
    }
  }
}

TEST(PdfCharts, TheValueAxisIsRoundSumsOfPoundsEvenlySpaced) {
  if (!have_pdftotext()) TRAVO_SKIP_FOR_MISSING("pdftotext (poppler-utils)");
  struct Case {
    double lowest;
    double highest;
    std::vector<std::string> ticks;  // from the top of the axis down
  };
  const Case cases[] = {
      {-311.25, 1394, {"£1,500", "£1,000", "£500", "£0", "-£500"}},
      {0, 671.51, {"£700", "£600", "£500", "£400", "£300", "£200", "£100", "£0"}},
      {-49.25, -3, {"£0", "-£10", "-£20", "-£30", "-£40", "-£50"}},
      {0, 0.3, {"£0.30", "£0.25", "£0.20", "£0.15", "£0.10", "£0.05", "£0.00"}},
      {-25000, 120000, {"£150,000", "£100,000", "£50,000", "£0", "-£50,000"}},
  };
  for (const Case& c : cases) {
    std::vector<Word> ticks;
    for (const Word& word : words_of(pdf_of_chart(3, c.lowest, c.highest))) {
      if (word.text.find("£") != std::string::npos) ticks.push_back(word);
    }
    std::vector<std::string> texts;
    for (const Word& tick : ticks) texts.push_back(tick.text);
    EXPECT_EQ(texts, c.ticks) << c.lowest << " to " << c.highest;
    for (std::size_t i = 2; i < ticks.size(); ++i) {
      EXPECT_NEAR(ticks[i].top - ticks[i - 1].top, ticks[1].top - ticks[0].top, 0.5)
          << c.lowest << " to " << c.highest << ": " << ticks[i].text;
    }
    // Right-aligned against the axis.
    for (const Word& tick : ticks) EXPECT_NEAR(tick.right, ticks[0].right, 0.5) << tick.text;
  }
}

}  // namespace
}  // namespace travo
