#pragma once
// travo summary --format pdf: the text's tables on the printer's pages, then a bar chart for
// each portfolio of its net gain in each year, the program's and HMRC's side by side.

#include <string>

#include "commands/summary_command.hpp"
#include "printer/paper_pdf.hpp"

namespace travo {

// The charts of the summary: one per portfolio, one pair of bars per year.
std::vector<PairedBarChart> net_gain_charts(const Summary& summary);

// Raises the printer's failure when no PDF can be made (no module, no font).
std::string summary_pdf(const Summary& summary, bool details, PaperSize size);

}  // namespace travo
