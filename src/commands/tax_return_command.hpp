#pragma once
// travo tax-return: each tax year's figures for one person's capital gains pages, from the
// pooled gains of the holdings. This reads the year files, the series and the opening
// holdings as travo holdings reads them (make_holdings), hands the holdings to tax/
// (tax_return_of) and writes what comes back.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "commands/holdings_command.hpp"
#include "tax/tax_return.hpp"

namespace travo {

// The holdings' options as the tax return reads them: its messages are the tax return's.
inline HoldingsCommandOptions tax_return_holdings_options() {
  HoldingsCommandOptions options;
  options.command = "tax-return";
  return options;
}

struct TaxReturnCommandOptions {
  HoldingsCommandOptions holdings = tax_return_holdings_options();
  TaxReturnOptions tax_return;
};

struct TaxReturnMade {
  bool made = false;  // false when nothing is to be written
  int status = 0;     // 1 when a file was refused or nothing was made
  TaxReturn tax_return;
};

// The person's return from every year the paths stand for. What the holdings refuse or warn
// of is told on err.
TaxReturnMade make_tax_return(const TaxReturnCommandOptions& options, std::ostream& err);

// The return as text, CSV or JSON.
std::string tax_return_in_format(const TaxReturn& tax_return, const std::string& format);

// The command line's values, or nothing where a text is none: "R" or "P" in any case; a
// percentage from 0 to 100 ("50", "33.5"); a sum of money of nought or more with at most two
// decimals ("1500", "1500.00").
std::optional<Portfolio> person_of_text(std::string_view text);
std::optional<Decimal> joint_share_of_text(std::string_view text);
std::optional<Decimal> sum_of_money_of_text(std::string_view text);

}  // namespace travo
