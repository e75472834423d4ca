// The PDF of paper made part by part, each part's pages drawn as it comes, read back with
// pdftotext.

#include "printer/paper_pdf.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <regex>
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

}  // namespace
}  // namespace travo
