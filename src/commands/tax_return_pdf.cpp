#include "commands/tax_return_pdf.hpp"

#include "commands/paged_text.hpp"
#include "commands/tax_return_formats.hpp"
#include "printer/printed_paper.hpp"

namespace travo {

namespace {

// A figure for the chart's bars only: the sums themselves stay exact.
double figure_of(const Decimal& pounds) { return std::stod(pounds.text(2)); }

std::string tax_return_pages(const TaxReturn& tax_return) {
  Pages pages;
  pages.add(tax_return_heading(tax_return));
  if (tax_return.years.empty()) pages.add("\nNO TAX YEAR WAS READ\n");
  for (const TaxReturnYear& year : tax_return.years) pages.add(tax_return_year_text(year));
  return pages.text();
}

}  // namespace

PairedBarChart chargeable_gains_chart(const TaxReturn& tax_return) {
  PairedBarChart chart;
  chart.title = std::string(letter_of(tax_return.person)) + ": CHARGEABLE GAINS PER TAX YEAR";
  chart.series_names = {"NET GAINS", "CHARGEABLE"};
  for (const TaxReturnYear& year : tax_return.years) {
    const YearComputation& c = year.computation;
    chart.labels.push_back(tax_year_text(year.year));
    chart.values.push_back(
        {figure_of(c.gains - c.losses), figure_of(c.chargeable.value_or(Decimal{}))});
  }
  return chart;
}

std::string tax_return_pdf(const TaxReturn& tax_return, PaperSize size) {
  PrintedPaper paper;
  paper.feed(printer_bytes_of(tax_return_pages(tax_return)));
  return pdf_with_charts(paper, {chargeable_gains_chart(tax_return)}, size,
                         "TAX RETURN FIGURES OF " + std::string(letter_of(tax_return.person)));
}

}  // namespace travo
