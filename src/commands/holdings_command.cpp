/*
 * Turns a command's paths and options into one set of holdings and writes it in the format asked
 * for. make_holdings reads the RPI series and the opening rows first and stops if either is
 * refused, then reads the year files one at a time, where a refusal costs just that file. What is
 * left becomes one History for holdings_of, and a chosen portfolio is picked out of the result.
 * Messages go to err as they arise, while made and status carry the outcome. handed_over_refusal
 * may fill in options.at, so it has to run before make_holdings for that date to count.
 */
#include "commands/holdings_command.hpp"

#include "commands/holdings_exports.hpp"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "base/failure.hpp"
#include "base/printable_text.hpp"
#include "commands/holdings_formats.hpp"
#include "commands/rpi_series_on_host.hpp"
#include "commands/year_files_on_host.hpp"
#include "history/year_history.hpp"
#include "tax/opening_holdings.hpp"

namespace travo {

namespace {

// A hand-made file of holdings is some tens of rows; anything far larger is not one.
constexpr std::size_t max_opening_bytes = std::size_t{16} * 1024 * 1024;

// The opening rows, or nothing once why has been told on err.
std::optional<std::vector<OpeningRow>> opening_rows(const std::string& path, std::ostream& err,
                                                    std::string_view command) {
  const std::string name = printable(path);
  std::string why;
  bool too_large = false;
  const std::optional<std::string> bytes =
      bytes_of_small_file(path, max_opening_bytes, why, too_large);
  if (!bytes) {
    err << "travo " << command << ": " << name << ": "
        << (too_large ? "too large for a file of opening holdings" : "cannot be read: " + why)
        << '\n';
    return std::nullopt;
  }
  OpeningHoldingsRead read = read_opening_holdings(*bytes, name);
  if (read.refused) {
    err << "travo " << command << ": " << printable(read.refusal) << '\n';
    return std::nullopt;
  }
  // The rows are a member of a local, which a plain return would copy; the move hands them over.
  return std::move(read.rows);
}

// The year's history, or nothing once why has been told on err.
std::optional<YearOfHistory> history_of_file(const std::string& path, ReadingHolds& holds,
                                             std::ostream& err, std::string_view command) {
  const YearContentsOnHost year = read_year_contents_on_host(path, holds);
  // Notes are told before the refusal is looked at, so they appear for a refused file too.
  for (const std::string& note : year.notes) err << note << '\n';
  const std::string name = printable(path);
  const std::string reason = refusal_of(year);
  if (!reason.empty()) {
    err << "travo " << command << ": " << name << ": " << reason << '\n';
    return std::nullopt;
  }
  // A Failure is caught here, per file, so that figures which cannot be worked out in one year
  // leave the other years to be followed.
  try {
    return year_of_history(name, year.contents.header, year.contents.transactions);
  } catch (const Failure& failure) {
    err << "travo " << command << ": " << name
        << ": the figures cannot be worked out: " << failure_text(failure) << '\n';
    return std::nullopt;
  }
}

// The years, each financial year from one file only: two files of one year would count its
// shares twice, and which is right cannot be told, so neither is followed.
bool leave_out_years_held_twice(std::vector<YearOfHistory>& years, std::ostream& err,
                                std::string_view command) {
  std::map<int, std::vector<std::string>> files_of_year;
  for (const YearOfHistory& year : years) {
    // A year with no financial year cannot be compared with another, so it is neither counted here
    // nor left out below.
    if (year.financial_year) files_of_year[year.financial_year->year].push_back(year.file);
  }
  bool any = false;
  // Each file of a shared year gets its own line naming the others: with a, b and c all holding
  // 1998, the line for a ends "as b, c does".
  for (const YearOfHistory& year : years) {
    if (!year.financial_year) continue;
    const std::vector<std::string>& files = files_of_year[year.financial_year->year];
    if (files.size() < 2) continue;
    std::string others;
    for (const std::string& file : files) {
      if (file != year.file) others += (others.empty() ? "" : ", ") + file;
    }
    err << "travo " << command << ": " << year.file << ": holds the financial year "
        << year.financial_year->year << ", as " << others << " does\n";
    any = true;
  }
  // Erased only after every message is written, since the loop above still needs the years.
  std::erase_if(years, [&files_of_year](const YearOfHistory& year) {
    return year.financial_year && files_of_year[year.financial_year->year].size() > 1;
  });
  return any;
}

// The names are read from the last year in the history. With no years there is no last one, and
// back() on an empty list is undefined, so the names stay as they were default-made.
PortfolioNames names_of(const History& history) {
  PortfolioNames names;
  if (history.years().empty()) return names;
  for (const Portfolio portfolio : portfolios) {
    names[static_cast<std::size_t>(portfolio)] =
        portfolio_name(history.years().back().header, portfolio);
  }
  return names;
}

}  // namespace

std::string handed_over_refusal(HoldingsCommandOptions& options) {
  const bool from_2008 = options.format == "cgtcalc" || options.format == "cgt-calc";
  // Written back into the caller's options, so that the holdings are later worked out at the same
  // date that is checked here. For the other formats export_refusal returns before it looks at the
  // date, so the fallback below changes nothing for them.
  if (from_2008 && !options.at) options.at = handed_over_from;
  return export_refusal(options.format, options.at.value_or(handed_over_from), options.portfolio);
}

HoldingsMade make_holdings(const HoldingsCommandOptions& options, std::ostream& err) {
  HoldingsMade made;
  // Failure is the starting state: each early return below hands back made false and status 1
  // without setting them again.
  made.status = 1;
  std::optional<RpiSeries> series;
  if (options.rpi) {
    RpiSeriesRead read = read_rpi_series_on_host(*options.rpi);
    tell_rpi_series_read(err, options.command, *options.rpi, read, false);
    if (!read.series) return made;
    series = std::move(read.series);
  }
  // Holds a bare pointer into the local series, which must therefore stay alive and unmoved until
  // holdings_of has returned. The pointer is null where no series was given.
  HoldingsOptions holdings_options{series ? &*series : nullptr, {}, options.at};
  if (options.opening) {
    std::optional<std::vector<OpeningRow>> rows =
        opening_rows(*options.opening, err, options.command);
    if (!rows) return made;
    holdings_options.opening = std::move(*rows);
  }
  bool trouble = false;
  std::vector<YearOfHistory> years;
  ReadingHolds holds(std::string{options.command});
  for (const std::string& path : year_files_of(options.paths, err, trouble, options.command)) {
    std::optional<YearOfHistory> year = history_of_file(path, holds, err, options.command);
    if (year) years.push_back(std::move(*year));
    trouble = trouble || !year;
  }
  // The call stands on the left of || on purpose: the other way round, trouble already found would
  // skip it and shares held in two files would be counted twice.
  trouble = leave_out_years_held_twice(years, err, options.command) || trouble;
  History history;
  for (YearOfHistory& year : years) history.add(std::move(year));
  try {
    made.holdings = holdings_of(history, holdings_options);
  } catch (const Failure& failure) {
    err << "travo " << options.command
        << ": the holdings cannot be worked out: " << failure_text(failure) << '\n';
    return made;
  }
  // The choice is made after the working out, so holdings_of sees every portfolio whichever one is
  // asked for.
  if (options.portfolio) {
    std::erase_if(made.holdings.holdings, [&options](const HoldingStatement& s) {
      return s.portfolio != *options.portfolio;
    });
    // A holding's warnings begin with its portfolio's letter: "P: BP (1007): ...".
    std::erase_if(made.holdings.warnings, [&options](const std::string& warning) {
      return std::any_of(portfolios.begin(), portfolios.end(), [&](Portfolio p) {
        return p != *options.portfolio && warning.starts_with(std::string(letter_of(p)) + ": ");
      });
    });
  }
  made.names = names_of(history);
  for (const YearOfHistory& year : history.years()) {
    if (year.financial_year) made.years_read.push_back(year.financial_year->year);
  }
  // No year can occur twice here, since years held by two files were left out before the history
  // was made.
  std::sort(made.years_read.begin(), made.years_read.end());
  made.made = true;
  // Holdings can be made and the status still be 1: some file was refused or left out, and the
  // rest were followed.
  made.status = trouble ? 1 : 0;
  return made;
}

// JSON and text carry the warnings inside them and return before the loop that tells them on err.
// A format not named here comes out as CSV, and so do cgtcalc and cgt-calc when no portfolio is
// given.
std::string holdings_in_format(const HoldingsMade& made, const std::string& format,
                               std::ostream& err, std::optional<Portfolio> portfolio) {
  if (format == "json") return holdings_json(made.holdings, made.names);
  if (format == "text") return holdings_text(made.holdings, made.names);
  for (const std::string& warning : made.holdings.warnings) {
    err << "travo holdings: warning: " << warning << '\n';
  }
  if (format == "beancount") return beancount_of(made.holdings);
  if (format == "ledger") return ledger_of(made.holdings);
  if (portfolio && format == "cgtcalc") return cgtcalc_of(made.holdings, *portfolio);
  if (portfolio && format == "cgt-calc") return cgt_calc_of(made.holdings, *portfolio);
  return holdings_csv(made.holdings);
}

}  // namespace travo
