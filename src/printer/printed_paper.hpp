#pragma once
// The printer's bytes as the paper shows them. CR returns the carriage to the left edge, LF
// feeds the paper one line on (the carriage stays where it is), a form feed or a line feed
// from the last line of a page starts a new page; every other byte from the blank up is a
// character struck where the carriage stands, which then moves one place on, so a character
// struck where another stands prints over it. The other control bytes move nothing, as the
// printer's column does not count them.
//
// Both the PDF of a report and its plain text are made from this one picture of the paper.

#include <string>
#include <string_view>
#include <vector>

namespace travo {

// Continuous paper of eleven inches at six lines an inch.
inline constexpr int lines_per_page = 66;

struct PaperLine {
  // For each place of the line from the left edge, every byte struck there in order; a place
  // the carriage passed over without striking holds nothing.
  std::vector<std::string> places;
};

struct PaperPage {
  // Every line the carriage struck on or fed past, from the top of the page.
  std::vector<PaperLine> lines;
  // The page was begun by a form feed, not by running off the foot of the one before.
  bool after_form_feed = false;
};

class PrintedPaper {
 public:
  void feed(std::string_view bytes);
  void feed(unsigned char byte);

  // The pages printed: always at least one; a last page the paper was only moved onto, with
  // nothing struck or fed past on it, is not printed.
  std::vector<PaperPage> pages() const;
  // The places of the longest line on any page.
  int widest_line() const;
  // Nothing has been printed and the paper has not moved: there is no page to print, though
  // pages() gives the one blank page the paper stands at.
  bool empty() const;

 private:
  PaperLine& line_at_carriage();
  void new_page(bool by_form_feed);

  std::vector<PaperPage> pages_{1};
  int line_ = 0;
  int column_ = 0;
};

// The paper as plain UTF-8 text: each line as the carriage left it, one LF after every line,
// a form feed before a page that one began. Where several characters were struck on one place
// the last that is not a blank stands for them.
std::string paper_text(const PrintedPaper& paper);

}  // namespace travo
