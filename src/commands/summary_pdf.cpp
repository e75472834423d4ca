#include "commands/summary_pdf.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/code_page_437.hpp"
#include "commands/paged_text.hpp"
#include "commands/summary_formats.hpp"
#include "printer/printed_paper.hpp"

namespace travo {

// One year's pages: its heading and tables, then its disposals under their columns' heading.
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

// For the charts only, where a double is exact enough for a bar; the printed amounts stay decimal.
double figure_of(const Decimal& amount) { return std::stod(amount.text(2)); }

// "TAX YEARS 1989 TO 1993 AT A GLANCE", or of the one year.
std::string summary_title(const Summary& summary) {
  if (summary.years.empty()) return "TAX YEARS AT A GLANCE";
  // The years are sorted, so front and back are the ends of the range; a year missing in between
  // is not told.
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
