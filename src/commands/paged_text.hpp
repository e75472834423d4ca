#pragma once
// A command's text on the printer's pages, for its PDF: each line within a screen's width (a
// longer one runs on at a word's end), blocks never parted across a page, and the text as the
// printer's bytes (code page 437, CR LF).

#include <cstddef>
#include <string>
#include <string_view>

namespace travo {

// The pages' lines: a screen's width, and as many lines as a page of the printer's paper holds.
constexpr std::size_t page_width = 80;
constexpr int page_lines = 66;

// The text as the printer's bytes: code page 437, each line ended by CR LF.
std::string printer_bytes_of(std::string_view utf8);

// Each line of the text wider than a page run on over the next lines, indented, parted where a
// blank stands (a word longer than a line is parted where the line ends).
std::string wrapped(std::string_view text);

int lines_in(std::string_view text);

// The text up to the end of its first page: its first form feed or its page's last line.
std::string_view first_page_of(std::string_view text);

// The pages of a part, made of blocks that are never parted across a page: a block that does
// not fit on what is left of a page starts the next, under the heading that the part's
// columns have there.
class Pages {
 public:
  void add(const std::string& block);
  // The heading that the blocks from here on go under, repeated on each page they start.
  void set_heading(const std::string& heading) { heading_ = heading; }
  std::string& text() { return text_; }
  // The page ended where it stands: a form feed, unless the page is full, when the paper has
  // moved on to the next by itself.
  void end_page();

 private:
  void add_lines(const std::string& lines);

  std::string text_;
  std::string heading_;
  int used_ = 0;
};

}  // namespace travo
