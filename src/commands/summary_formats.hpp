#pragma once
// The tax years at a glance as text (a table per year, then the totals, within 80 columns),
// as CSV (RFC 4180, CR LF, a row per year and portfolio, then the rows of all the years) and
// as JSON. Every amount has two decimals and a leading minus where it is negative.

#include <string>

#include "commands/summary_command.hpp"

namespace travo {

std::string summary_text(const Summary& summary, bool details);
std::string summary_csv(const Summary& summary);
std::string summary_json(const Summary& summary, bool details);

// The text's lines of one year or of the totals, for the pages of a PDF too.
std::string year_text(const YearSummary& year, bool details);
std::string totals_text(const Summary& summary);
std::string warnings_text(const Summary& summary);

}  // namespace travo
