#include "commands/summary_pdf.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/code_page_437.hpp"
#include "commands/summary_formats.hpp"
#include "printer/printed_paper.hpp"

namespace travo {

namespace {

// The pages' lines: a screen's width, and as many lines as a page of the printer's paper holds.
constexpr std::size_t page_width = 80;
constexpr int page_lines = 66;

// The text as the printer's bytes: code page 437, each line ended by CR LF.
std::string printer_bytes_of(std::string_view utf8) {
  std::string bytes;
  while (!utf8.empty()) {
    const int length = std::max(1, utf8_length_of_lead(static_cast<unsigned char>(utf8.front())));
    const std::string_view character = utf8.substr(0, static_cast<std::size_t>(length));
    utf8.remove_prefix(character.size());
    if (character == "\n") {
      bytes += "\r\n";
      continue;
    }
    if (character == "\f") {
      bytes += '\f';
      continue;
    }
    const std::optional<char32_t> code_point = code_point_of_utf8(character);
    const std::optional<unsigned char> byte =
        code_point ? cp437_of_typed(*code_point) : std::nullopt;
    bytes += byte ? static_cast<char>(*byte) : '?';
  }
  return bytes;
}

std::size_t characters_in(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// The first characters of the text, as many as `count`, in bytes.
std::size_t bytes_of_characters(std::string_view utf8, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < utf8.size(); ++at) {
    if ((static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80 && seen++ == count) break;
  }
  return at;
}

// A line wider than a page runs on over the next lines, indented, parted where a blank stands
// (a word longer than a line is parted where the line ends).
std::string wrapped_line(std::string_view line) {
  std::string wrapped;
  std::string_view indent;
  while (characters_in(indent) + characters_in(line) > page_width) {
    const std::size_t room = page_width - indent.size();
    const std::size_t end = bytes_of_characters(line, room);
    std::size_t cut = line.substr(0, end + 1).rfind(' ');
    if (cut == std::string_view::npos || cut == 0) cut = end;
    wrapped.append(indent).append(line.substr(0, cut)).append("\n");
    line.remove_prefix(cut);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    indent = "    ";
  }
  return wrapped.append(indent).append(line).append("\n");
}

std::string wrapped(std::string_view text) {
  std::string lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines += wrapped_line(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

int lines_in(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The pages of a part, made of blocks that are never parted across a page: a block that does
// not fit on what is left of a page starts the next, under the heading that the part's
// columns have there.
class Pages {
 public:
  void add(const std::string& block) {
    const std::string lines = wrapped(block);
    const int count = lines_in(lines);
    if (used_ > 0 && used_ + count > page_lines) {
      end_page();
      if (!heading_.empty()) add_lines(heading_);
    }
    add_lines(lines);
  }
  // The heading that the blocks from here on go under, repeated on each page they start.
  void set_heading(const std::string& heading) { heading_ = heading; }
  std::string& text() { return text_; }
  // The page ended where it stands: a form feed, unless the page is full, when the paper has
  // moved on to the next by itself.
  void end_page() {
    if (used_ > 0 && used_ < page_lines) text_ += '\f';
    used_ = 0;
  }

 private:
  void add_lines(const std::string& lines) {
    text_ += lines;
    used_ += lines_in(lines);
  }

  std::string text_;
  std::string heading_;
  int used_ = 0;
};

// One year's pages: its heading and tables, then its disposals under their columns' heading.
}  // namespace

std::string year_pages(const YearSummary& year, bool details) {
  Pages pages;
  const std::string tables = year_tables(year);
  const std::size_t first_table = tables.find("\n\n");
  pages.add(year_heading(year) + what_hmrc_is() + tables.substr(0, first_table + 1));
  for (std::size_t at = first_table; at != std::string::npos;) {
    const std::size_t next = tables.find("\n\n", at + 1);
    pages.add(tables.substr(at + 1, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  if (details && !year.disposals.empty()) {
    const std::string heading = disposals_heading();
    pages.add("\nDISPOSALS\n" + heading + disposal_lines(year.disposals.front()));
    pages.set_heading(heading);
    for (std::size_t i = 1; i < year.disposals.size(); ++i)
      pages.add(disposal_lines(year.disposals[i]));
  }
  return pages.text();
}

namespace {

std::string totals_pages(const Summary& summary) {
  Pages pages;
  const std::string totals = totals_text(summary);
  for (std::size_t at = 0; at < totals.size();) {
    const std::size_t next = totals.find("\n\n", at);
    const std::size_t end = next == std::string::npos ? totals.size() : next + 1;
    pages.add(totals.substr(at, end - at));
    at = end;
  }
  const std::vector<std::string> warnings = warnings_of(summary);
  if (!warnings.empty()) pages.add("\nWARNINGS\n");
  for (const std::string& warning : warnings) pages.add(warning + "\n");
  return pages.text();
}

// The text up to the end of its first page: its first form feed or its page's last line.
std::string_view first_page_of(std::string_view text) {
  int lines = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\f' || (text[at] == '\n' && ++lines == page_lines)) {
      return text.substr(0, at + 1);
    }
  }
  return text;
}

// More room than the PDF of the summary is likely to take: a page's PDF is some 1.5 KB, and a
// page holds a year, or some 30 disposals or warnings.
std::size_t room_for_pdf(const Summary& summary, bool details) {
  constexpr std::size_t per_page = 4096;
  std::size_t pages = 8;
  for (const YearSummary& year : summary.years) {
    pages += 1 + year.warnings.size() / 30;
    if (details)
      pages +=
          static_cast<std::size_t>(std::count(year.written.begin(), year.written.end(), '\n')) / 60;
  }
  return pages * per_page;
}

double figure_of(const Decimal& amount) { return std::stod(amount.text(2)); }

// "TAX YEARS 1989 TO 1993 AT A GLANCE", or of the one year.
std::string summary_title(const Summary& summary) {
  if (summary.years.empty()) return "TAX YEARS AT A GLANCE";
  const std::string first = utf8_of_text(summary.years.front().header.financial_year);
  const std::string last = utf8_of_text(summary.years.back().header.financial_year);
  if (first == last) return "TAX YEAR " + first + " AT A GLANCE";
  return "TAX YEARS " + first + " TO " + last + " AT A GLANCE";
}

}  // namespace

std::vector<PairedBarChart> net_gain_charts(const Summary& summary) {
  std::vector<PairedBarChart> charts;
  for (const Portfolio portfolio : portfolios) {
    const auto i = static_cast<std::size_t>(portfolio);
    PairedBarChart chart;
    const std::string name =
        summary.years.empty()
            ? std::string()
            : utf8_of_text(portfolio_name(summary.years.back().header, portfolio));
    chart.title = std::string(letter_of(portfolio)) + "  " + name + ": NET GAIN OR LOSS PER YEAR";
    chart.series_names = {"PROGRAM", "HMRC"};
    for (const YearSummary& year : summary.years) {
      chart.labels.push_back(utf8_of_text(year.header.financial_year));
      chart.values.push_back(
          {figure_of(year.sums[i].program.net()), figure_of(year.sums[i].hmrc.net())});
    }
    charts.push_back(chart);
  }
  return charts;
}

std::string summary_pdf(Summary& summary, bool details, PaperSize size) {
  // The charts and the title first, while every year's sums are there; then the pages, a
  // year's at a time, each year's text let go as soon as its pages are drawn.
  const std::vector<PairedBarChart> charts = net_gain_charts(summary);
  const std::string title = summary_title(summary);
  std::size_t next = 0;
  std::string totals;
  std::string_view totals_left;
  bool totals_made = false;
  const NextPaper next_part = [&](PrintedPaper& paper) {
    if (next < summary.years.size()) {
      YearSummary& year = summary.years[next];
      std::string part = year.written.empty() ? year_pages(year, details) : std::move(year.written);
      std::string().swap(year.written);
      // Taking a line out of a page never makes it run on to the next.
      if (next > 0) without_what_hmrc_is(part);
      ++next;
      paper.feed(printer_bytes_of(part));
      return true;
    }
    if (!totals_made) {
      totals = totals_pages(summary);
      totals_left = totals;
      totals_made = true;
    }
    // The totals and the warnings, however many, a page at a time.
    if (totals_left.empty()) return false;
    const std::string_view page = first_page_of(totals_left);
    totals_left.remove_prefix(page.size());
    paper.feed(printer_bytes_of(page));
    return true;
  };
  return pdf_of_parts(next_part, static_cast<int>(page_width), charts, size, title,
                      room_for_pdf(summary, details));
}

}  // namespace travo
