#pragma once
// travo tax-return's formats: the person's return as text (a table a tax year, within 80
// columns, each note under its year), CSV (a row a year) and JSON, with every amount to the
// penny; and the pieces of the text that its PDF lays on the printer's pages.

#include <string>
#include <vector>

#include "tax/tax_return.hpp"

namespace travo {

// "TAX RETURN FIGURES OF R, WITH 50% OF EACH JOINT (RP) DISPOSAL" and what the figures are.
std::string tax_return_heading(const TaxReturn& tax_return);

// One year's table and its notes, beginning with a blank line.
std::string tax_return_year_text(const TaxReturnYear& year);

std::string tax_return_text(const TaxReturn& tax_return);
std::string tax_return_csv(const TaxReturn& tax_return);
std::string tax_return_json(const TaxReturn& tax_return);

// The percentage as the command line gives it and the output writes it: "50", "33.5".
std::string percent_text(const Decimal& percent);

}  // namespace travo
