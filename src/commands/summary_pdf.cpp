#include "commands/summary_pdf.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/code_page_437.hpp"
#include "commands/summary_formats.hpp"
#include "commands/year_file_on_host.hpp"
#include "printer/printed_paper.hpp"

namespace travo {

namespace {

// The text as the printer's bytes: code page 437, each line ended by CR LF, each year on a
// page of its own.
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
    const std::optional<char32_t> code_point = code_point_of_utf8(character);
    const std::optional<unsigned char> byte =
        code_point ? cp437_of_typed(*code_point) : std::nullopt;
    bytes += byte ? static_cast<char>(*byte) : '?';
  }
  return bytes;
}

// Lines wider than a screen's (a long warning) run on over the next lines, indented, so that
// the pages keep the pitch of the tables.
std::string within_80_columns(const std::string& bytes) {
  constexpr std::size_t width = 80;
  std::string wrapped;
  std::size_t column = 0;
  for (const char c : bytes) {
    if (c == '\r' || c == '\n' || c == '\f') {
      column = 0;
    } else if (column == width) {
      wrapped += "\r\n    ";
      column = 4;
    }
    if (c != '\r' && c != '\n' && c != '\f') ++column;
    wrapped += c;
  }
  return wrapped;
}

double figure_of(const Decimal& amount) { return std::stod(amount.text(2)); }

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

namespace {

// "TAX YEARS 1989 TO 1993 AT A GLANCE", or of the one year.
std::string summary_title(const Summary& summary) {
  if (summary.years.empty()) return "TAX YEARS AT A GLANCE";
  const std::string first = utf8_of_text(summary.years.front().header.financial_year);
  const std::string last = utf8_of_text(summary.years.back().header.financial_year);
  if (first == last) return "TAX YEAR " + first + " AT A GLANCE";
  return "TAX YEARS " + first + " TO " + last + " AT A GLANCE";
}

}  // namespace

std::string summary_pdf(const Summary& summary, bool details, PaperSize size) {
  std::string text;
  for (const YearSummary& year : summary.years) text += year_text(year, details) + "\f";
  text += totals_text(summary);
  const std::string warnings = warnings_text(summary);
  if (!warnings.empty()) text += "\n" + warnings;
  PrintedPaper paper;
  paper.feed(within_80_columns(printer_bytes_of(text)));
  return pdf_with_charts(paper, net_gain_charts(summary), size, summary_title(summary));
}

}  // namespace travo
