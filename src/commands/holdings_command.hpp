#pragma once
// travo holdings: each company held in each portfolio across the years, its shares identified
// and pooled by HMRC's rules of the time of each sale. This reads the year files as summary
// reads them, the series and the opening holdings, makes the years one history and hands it
// to tax/ (holdings_of); the formats write what comes back.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commands/holdings_formats.hpp"
#include "tax/holdings.hpp"

namespace travo {

struct HoldingsCommandOptions {
  // text, csv, json or pdf; or handed to another program: cgtcalc, cgt-calc, beancount, ledger
  std::string format = "text";
  std::optional<TaxDate> at;
  std::optional<std::string> rpi;
  std::optional<std::string> opening;
  std::vector<std::string> paths;
  std::string command = "holdings";    // the sub-command whose messages these are
  std::optional<Portfolio> portfolio;  // that portfolio's holdings alone
};

struct HoldingsMade {
  // False when nothing is to be written: the series or the opening file refused, or figures
  // too large to work with.
  bool made = false;
  int status = 0;  // 1 when a file was refused or nothing was made
  Holdings holdings;
  PortfolioNames names;         // those of the latest year
  std::vector<int> years_read;  // the financial years of the files followed, in order
};

// The holdings of every year the paths stand for. A year file refused, and every file of a
// financial year that another file also holds (which of them is right cannot be told, and both
// would count their shares twice), is told on err and left out; the others are followed.
HoldingsMade make_holdings(const HoldingsCommandOptions& options, std::ostream& err);

// The holdings as text, CSV or JSON, or in another program's format (cgtcalc and cgt-calc of
// `portfolio`, which they need); those without a place for the warnings tell them on err.
std::string holdings_in_format(const HoldingsMade& made, const std::string& format,
                               std::ostream& err,
                               std::optional<Portfolio> portfolio = std::nullopt);

// Why the command line cannot be followed for another program's format, as one line; empty
// where it can. cgtcalc and cgt-calc start at 6 April 2008 where no --at is given.
std::string handed_over_refusal(HoldingsCommandOptions& options);

}  // namespace travo
