#pragma once
// travo summary --format pdf: the text's tables on the printer's pages, then a bar chart for
// each portfolio of its net gain in each year, the program's and HMRC's side by side. Each
// year starts a page; a table or a disposal is never parted across pages, the disposals'
// column heading stands at the top of each page they run on to, and every line wider than a
// page runs on at a word's end.

#include <string>

#include "printer/paper_pdf.hpp"
#include "tax/years_summary.hpp"

namespace travo {

// The charts of the summary: one per portfolio, one pair of bars per year.
std::vector<PairedBarChart> net_gain_charts(const Summary& summary);

// One year's pages, made as soon as the year is summed (YearSummary::written), with the line
// that says what HMRC's row is, which the whole keeps for its first year only.
std::string year_pages(const YearSummary& year, bool details);

// The PDF, its pages drawn a year's at a time, each year's part of the summary let go as it is
// drawn. Raises the printer's failure when no PDF can be made (no module, no font).
std::string summary_pdf(Summary& summary, bool details, PaperSize size);

}  // namespace travo
