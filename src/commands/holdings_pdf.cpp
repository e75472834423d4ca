/*
 * Turns the holdings into a PDF of text pages following the statements' order, with one chart of
 * shares for each holding. The statements are gathered into one paged text, turned into printer
 * bytes and fed to a paper, which is then rendered together with the charts. The text and the
 * charts are built separately from the same holdings and share no state.
 */
#include "commands/holdings_pdf.hpp"

#include "base/code_page_437.hpp"
#include "commands/paged_text.hpp"
#include "printer/printed_paper.hpp"
#include "tax/opening_holdings.hpp"

namespace travo {

namespace {

// Goes through the text with no decimals, so 1200 shares become "1200" and then 1200.0; exact
// enough for a bar, not for reckoning.
double figure_of(const Decimal& shares) { return std::stod(shares.text(0)); }

std::string holdings_pages(const Holdings& holdings, const PortfolioNames& names) {
  Pages pages;
  std::string first = holdings_heading(holdings);
  if (holdings.holdings.empty()) first += "\nNO HOLDING WAS BOUGHT OR SOLD IN THE YEARS READ\n";
  pages.add(first);
  for (const HoldingStatement& holding : holdings.holdings) {
    const std::string heading = holding_heading(holding, names) + events_heading();
    // Cleared first because the block below carries the heading itself; the last holding's must
    // not stand over it.
    pages.set_heading("");
    std::string block = "\n" + heading;
    // The first event goes in with the heading, so the loop below starts at 1; a holding without
    // events has its heading alone.
    if (!holding.events.empty()) block += event_lines(holding.events.front());
    pages.add(block);
    pages.set_heading(heading);
    for (std::size_t i = 1; i < holding.events.size(); ++i) {
      pages.add(event_lines(holding.events[i]));
    }
    pages.add(held_lines(holding, holdings));
  }
  pages.set_heading("");
  if (!holdings.warnings.empty()) pages.add("\nWARNINGS\n");
  for (const std::string& warning : holdings.warnings) pages.add(warning + "\n");
  return pages.text();
}

}  // namespace

std::vector<PairedBarChart> shares_held_charts(const Holdings& holdings) {
  std::vector<PairedBarChart> charts;
  for (const HoldingStatement& holding : holdings.holdings) {
    PairedBarChart chart;
    // Short enough to stand clear of the legend: the firm and its reference, no portfolio name.
    const Holding& held = holding.holding;
    chart.title = std::string(letter_of(holding.portfolio)) + "  " +
                  utf8_of_text(holding.firm.empty() ? held.key : holding.firm) +
                  (held.by_reference ? " (" + utf8_of_text(held.key) + ")" : "") + ": SHARES HELD";
    chart.series_names = {"HELD", "IN THE POOL"};
    chart.figures = ChartFigures::shares;
    for (const HoldingEvent& event : holding.events) {
      chart.labels.push_back(iso_text_of_date(event.date));
      // One pair for each label, in the same order. The two differ before 6 April 2008 where
      // shares stand outside the pool.
      chart.values.push_back(
          {figure_of(event.held_after.shares), figure_of(event.pool_after.shares)});
    }
    charts.push_back(std::move(chart));
  }
  return charts;
}

std::string holdings_pdf(const Holdings& holdings, const PortfolioNames& names, PaperSize size) {
  PrintedPaper paper;
  paper.feed(printer_bytes_of(holdings_pages(holdings, names)));
  return pdf_with_charts(paper, shares_held_charts(holdings), size,
                         "HOLDINGS ON " + iso_text_of_date(holdings.at));
}

}  // namespace travo
