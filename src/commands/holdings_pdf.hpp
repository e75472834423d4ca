#pragma once
// travo holdings --format pdf: the text on the printer's pages, no event with its matches
// parted across two, the holding's name and its events' column heading at the top of each page
// its statement runs on to; then a chart for each holding of the shares it held after each
// event, in all and in the section 104 pool.

#include <string>
#include <vector>

#include "commands/holdings_formats.hpp"
#include "printer/paper_pdf.hpp"
#include "tax/holdings.hpp"

namespace travo {

// The charts of the holdings: one per holding, one pair of bars per event.
std::vector<PairedBarChart> shares_held_charts(const Holdings& holdings);

// The PDF. Raises the printer's failure when no PDF can be made (no module, no font).
std::string holdings_pdf(const Holdings& holdings, const PortfolioNames& names, PaperSize size);

}  // namespace travo
