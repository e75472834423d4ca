#pragma once
// travo summary: the tax years at a glance. Many year files, each read by the load's own
// rules, and for each year and portfolio, and for all the years together, the program's own
// figures of its disposals (the sold lines its report lists, summed exactly in decimal) beside
// HMRC's figures for the same disposals worked out afresh by the statutes' rules.

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "register/transaction_register.hpp"
#include "register/year_header.hpp"
#include "reports/portfolio_report.hpp"
#include "tax/hmrc_indexation.hpp"
#include "tax/rpi_series.hpp"
#include "tax/tax_sums.hpp"

namespace travo {

// One sold line of a portfolio, with both opinions of it.
struct DisposalSummary {
  Portfolio portfolio = Portfolio::r;
  Transaction transaction;
  ProgramDisposal program;
  HmrcDisposal hmrc;
};

struct YearSummary {
  std::string file;
  YearHeader header;
  YearSums sums{};
  std::vector<DisposalSummary> disposals;
  // Each a whole line of UTF-8 naming its file and transaction.
  std::vector<std::string> warnings;
};

struct Summary {
  std::vector<YearSummary> years;
  YearSums totals{};
};

// The warnings of every year, in the years' order.
std::vector<std::string> warnings_of(const Summary& summary);

struct SummaryOptions {
  std::string format = "text";  // text, csv, json (pdf is made from the summary itself)
  bool details = false;
  std::optional<std::string> rpi;
  std::vector<std::string> paths;
};

struct SummaryMade {
  std::string bytes;
  int status = 0;  // 1 when a file or the series was refused
  bool series_read = true;
  Summary summary;
};

// The summary of every year the paths stand for, in the format asked. A file refused is told
// on err and the others are summed; CSV, which has no place for them, tells its warnings there
// too.
SummaryMade make_summary(const SummaryOptions& options, std::ostream& err);

// The year file among those the paths stand for that output names, or an empty text: the
// year files are never written.
std::string year_file_named_by(const std::optional<std::string>& output,
                               const std::vector<std::string>& paths);

// The year files the paths stand for: a file as named, a folder as every file in it whose name
// ends in BS or B.S in any case. A path that gives none is told on err and makes trouble true.
std::vector<std::string> year_files_of(const std::vector<std::string>& paths, std::ostream& err,
                                       bool& trouble);

// Adds the year, read whole, to the summary: its sums, its disposals and its warnings, in the
// years' order (by the financial year's leading digits, then by file name).
void add_year(Summary& summary, const std::string& file, const YearHeader& header,
              const TransactionRegister& transactions, const RpiSeries* series);

}  // namespace travo
