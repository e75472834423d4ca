#pragma once
// The holdings as text (per portfolio and holding, a statement of its events with the pool
// after each, each sale's matches and its figures three ways, the holding at the date and on
// 6 April 2008, then the warnings; every line within 80 columns), as CSV (RFC 4180, CR LF,
// one row per event, one per match of a sale after it, and the holding on each date) and as
// JSON. Amounts have two decimals and a leading minus where negative; shares are whole.

#include <array>
#include <string>

#include "tax/holdings.hpp"

namespace travo {

// The portfolios' names, as stored (code page 437), by Portfolio.
using PortfolioNames = std::array<std::string, 3>;

std::string holdings_text(const Holdings& holdings, const PortfolioNames& names);
std::string holdings_csv(const Holdings& holdings);
std::string holdings_json(const Holdings& holdings, const PortfolioNames& names);

// The text's parts, for the pages of a PDF: the heading of the whole, one holding's statement
// (its heading, its events, what it held on each date), the warnings.
std::string holdings_heading(const Holdings& holdings);
std::string holding_heading(const HoldingStatement& holding, const PortfolioNames& names);
std::string events_heading();
std::string event_lines(const HoldingEvent& event);
std::string held_lines(const HoldingStatement& holding, const Holdings& holdings);
std::string holdings_warnings_text(const Holdings& holdings);

// "IMPERIAL CHEM (REFERENCE 1001)", or the firm alone for a holding known by its name (UTF-8).
std::string company_text(const HoldingStatement& holding);

// Whether a sale on that date is one taper relief applies to: from 6 April 1998 to 5 April
// 2008 (TCGA 1992 s2A, FA 2008 Sch 2).
bool in_taper_years(const TaxDate& date);

}  // namespace travo
