#pragma once
// travo tax-return --format pdf: the text on the printer's pages, no tax year's table parted
// across two, then a chart of each year's gains less losses beside its chargeable gains.

#include <string>

#include "printer/paper_pdf.hpp"
#include "tax/tax_return.hpp"

namespace travo {

// The chart: one pair of bars a tax year.
PairedBarChart chargeable_gains_chart(const TaxReturn& tax_return);

// The PDF. Raises the printer's failure when no PDF can be made (no module, no font).
std::string tax_return_pdf(const TaxReturn& tax_return, PaperSize size);

}  // namespace travo
