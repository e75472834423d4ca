#include "printer/printed_paper.hpp"

#include <algorithm>

#include "base/code_page_437.hpp"

namespace travo {

namespace {

constexpr unsigned char carriage_return = 0x0D;
constexpr unsigned char line_feed = 0x0A;
constexpr unsigned char form_feed = 0x0C;
constexpr unsigned char blank = ' ';

bool nothing_on(const PaperPage& page) { return page.lines.empty(); }

}  // namespace

void PrintedPaper::feed(std::string_view bytes) {
  for (const char c : bytes) feed(static_cast<unsigned char>(c));
}

void PrintedPaper::feed(unsigned char byte) {
  if (byte == carriage_return) {
    column_ = 0;
  } else if (byte == line_feed) {
    // The line the paper moves off is a line of the page, struck on or not.
    line_at_carriage();
    if (++line_ == lines_per_page) new_page(false);
  } else if (byte == form_feed) {
    new_page(true);
  } else if (byte >= blank) {
    PaperLine& line = line_at_carriage();
    const auto place = static_cast<std::size_t>(column_);
    if (line.places.size() <= place) line.places.resize(place + 1);
    line.places[place] += static_cast<char>(byte);
    ++column_;
  }
}

PaperLine& PrintedPaper::line_at_carriage() {
  std::vector<PaperLine>& lines = pages_.back().lines;
  const auto line = static_cast<std::size_t>(line_);
  if (lines.size() <= line) lines.resize(line + 1);
  return lines[line];
}

void PrintedPaper::new_page(bool by_form_feed) {
  pages_.push_back(PaperPage{{}, by_form_feed});
  line_ = 0;
}

std::vector<PaperPage> PrintedPaper::pages() const {
  std::vector<PaperPage> printed = pages_;
  if (printed.size() > 1 && nothing_on(printed.back())) printed.pop_back();
  return printed;
}

int PrintedPaper::widest_line() const {
  std::size_t widest = 0;
  for (const PaperPage& page : pages_) {
    for (const PaperLine& line : page.lines) widest = std::max(widest, line.places.size());
  }
  return static_cast<int>(widest);
}

bool PrintedPaper::empty() const { return pages_.size() == 1 && nothing_on(pages_.front()); }

std::string paper_text(const PrintedPaper& paper) {
  std::string text;
  for (const PaperPage& page : paper.pages()) {
    if (page.after_form_feed) text += '\f';
    for (const PaperLine& line : page.lines) {
      for (const std::string& strikes : line.places) {
        const auto shown = std::find_if(strikes.rbegin(), strikes.rend(),
                                        [](char c) { return c != static_cast<char>(blank); });
        text += shown == strikes.rend() ? std::string(1, ' ')
                                        : utf8_of_cp437(static_cast<unsigned char>(*shown));
      }
      text += '\n';
    }
  }
  return text;
}

}  // namespace travo
