#pragma once
// travo report: the portfolio changes report of a year file as the printer gets it, by the
// same code as the menu's P.

#include <string>

#include "register/transaction_register.hpp"
#include "register/year_header.hpp"
#include "reports/portfolio_report.hpp"

namespace travo {

// The bytes the printer gets from P for the year when the portfolio is the one answered. Until
// portfolio R has a name that is one blank line, as on paper. With `title`, also the title the
// report gave its document (report_title; empty without a report). Raises the failure of a
// number text that cannot be read or a total too large.
std::string printed_report(const YearHeader& header, const TransactionRegister& transactions,
                           Portfolio portfolio, std::string* title = nullptr);

}  // namespace travo
