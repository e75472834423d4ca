#include "commands/summary_command.hpp"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "base/failure.hpp"
#include "base/printable_text.hpp"
#include "base/upper_case.hpp"
#include "commands/check_command.hpp"
#include "commands/rpi_series_on_host.hpp"
#include "commands/summary_formats.hpp"
#include "commands/year_file_on_host.hpp"

namespace travo {

namespace {

bool names_a_year_file(const std::string& name) {
  const std::string upper = upper_case(name);
  const auto ends_in = [&upper](std::string_view end) {
    return upper.size() > end.size() &&
           upper.compare(upper.size() - end.size(), end.size(), end) == 0;
  };
  return ends_in("BS") || ends_in("B.S");
}

std::vector<std::string> year_files_in(const std::string& folder, std::error_code& error) {
  std::vector<std::string> files;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code ignored;
    if (entry->is_regular_file(ignored) && names_a_year_file(entry->path().filename())) {
      files.push_back(entry->path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The financial year's leading digits as a number, for the years' order.
long long leading_number(const std::string& text) {
  long long number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9' || number > 999999999) break;
    number = number * 10 + (c - '0');
  }
  return number;
}

bool comes_before(const YearSummary& a, const YearSummary& b) {
  const long long year_a = leading_number(a.header.financial_year);
  const long long year_b = leading_number(b.header.financial_year);
  if (year_a != year_b) return year_a < year_b;
  return a.file < b.file;
}

// Where the reports count the transaction more than once, said in a warning.
void add_membership_warnings(const std::string& prefix, const Transaction& t,
                             std::vector<std::string>& warnings) {
  int belongs = 0;
  bool in_both_sections = false;
  for (const Portfolio portfolio : portfolios) {
    belongs += belongs_to(t, portfolio) ? 1 : 0;
    in_both_sections = in_both_sections || (listed_in(t, portfolio, Section::sold) &&
                                            listed_in(t, portfolio, Section::bought));
  }
  if (belongs > 1) {
    warnings.push_back(prefix + "its investor \"" + utf8_of_text(t.investor) +
                       "\" names none of R, P and RP, so it counts in all three portfolios");
  }
  if (in_both_sections) {
    warnings.push_back(prefix + "its bought or sold letter \"" + utf8_of_text(t.bought_sold) +
                       "\" is neither B nor S, so it counts as sold and as bought");
  }
}

void add_figure_warnings(const std::string& prefix, const Transaction& t,
                         std::vector<std::string>& warnings) {
  for (const FigureWarning& warning : figure_warnings(t)) {
    if (warning.figure.empty()) {
      warnings.push_back(prefix + "its figures cannot be worked out: " + warning.worked_out);
    } else {
      warnings.push_back(prefix + warning.figure + " stored \"" + utf8_of_text(warning.stored) +
                         "\", worked out \"" + utf8_of_text(warning.worked_out) + "\"");
    }
  }
}

void add_hmrc_warnings(const std::string& prefix, const HmrcDisposal& hmrc,
                       std::vector<std::string>& warnings) {
  if (!hmrc.known) {
    warnings.push_back(prefix + "left out of HMRC's figures: " + utf8_of_text(hmrc.why_unknown));
  }
  for (const std::string& note : hmrc.notes) {
    warnings.push_back(prefix + "HMRC's figures: " + utf8_of_text(note));
  }
}

// The sold lines of each portfolio, each worked out once however many portfolios list it.
void add_disposals(YearSummary& year, const TransactionRegister& transactions,
                   const RpiSeries* series) {
  std::vector<std::string>& warnings = year.warnings;
  for (int j = 1; j <= year.header.transaction_count; ++j) {
    const Transaction& t = transactions.slot(j);
    const std::string prefix = printable(year.file) + ": " + transaction_name(t) + ": ";
    add_membership_warnings(prefix, t, warnings);
    add_figure_warnings(prefix, t, warnings);
    bool sold = false;
    for (const Portfolio portfolio : portfolios)
      sold = sold || listed_in(t, portfolio, Section::sold);
    if (!sold) continue;
    const ProgramDisposal program = program_disposal(t);
    const HmrcDisposal hmrc = hmrc_disposal(t, series);
    add_hmrc_warnings(prefix, hmrc, warnings);
    for (const Portfolio portfolio : portfolios) {
      if (!listed_in(t, portfolio, Section::sold)) continue;
      year.sums[static_cast<std::size_t>(portfolio)].add(program, hmrc);
      year.disposals.push_back(DisposalSummary{portfolio, t, program, hmrc});
    }
  }
}

// Reads the year and adds it; a file refused is told on err.
bool summarise_file(Summary& summary, const std::string& path, const RpiSeries* series,
                    std::ostream& err) {
  const YearOnHost year = read_year_on_host(path);
  const std::string name = printable(path);
  if (!year.unreadable.empty()) {
    err << "travo summary: " << name << ": cannot be read: " << year.unreadable << '\n';
    return false;
  }
  if (year.damage) {
    err << "travo summary: " << name << ": " << damage_text(*year.damage) << '\n';
    return false;
  }
  try {
    add_year(summary, path, year.header, year.transactions, series);
  } catch (const Failure& failure) {
    err << "travo summary: " << name
        << ": the figures cannot be worked out: " << failure_text(failure) << '\n';
    return false;
  }
  return true;
}

std::string formatted(const Summary& summary, const SummaryOptions& options, std::ostream& err) {
  if (options.format == "csv") {
    for (const std::string& warning : warnings_of(summary)) {
      err << "travo summary: warning: " << warning << '\n';
    }
    return summary_csv(summary);
  }
  if (options.format == "json") return summary_json(summary, options.details);
  return summary_text(summary, options.details);
}

}  // namespace

SummaryMade make_summary(const SummaryOptions& options, std::ostream& err) {
  std::optional<RpiSeries> series;
  if (options.rpi) {
    std::string why;
    series = read_rpi_series_on_host(*options.rpi, why);
    if (!series) {
      err << "travo summary: " << printable(*options.rpi) << ": " << why << '\n';
      return {"", 1, false, {}};
    }
  }
  bool trouble = false;
  Summary summary;
  for (const std::string& path : year_files_of(options.paths, err, trouble)) {
    if (!summarise_file(summary, path, series ? &*series : nullptr, err)) trouble = true;
  }
  std::string bytes = formatted(summary, options, err);
  return {std::move(bytes), trouble ? 1 : 0, true, std::move(summary)};
}

std::string year_file_named_by(const std::optional<std::string>& output,
                               const std::vector<std::string>& paths) {
  if (!output) return "";
  std::ostringstream ignored_err;
  bool ignored_trouble = false;
  for (const std::string& file : year_files_of(paths, ignored_err, ignored_trouble)) {
    std::error_code ignored;
    if (std::filesystem::equivalent(*output, file, ignored)) return file;
  }
  return "";
}

std::vector<std::string> year_files_of(const std::vector<std::string>& paths, std::ostream& err,
                                       bool& trouble) {
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
      files.push_back(path);
      continue;
    }
    const std::vector<std::string> in_folder = year_files_in(path, error);
    if (error || in_folder.empty()) {
      err << "travo summary: " << printable(path) << ": "
          << (error ? "cannot be read: " + error.message() : "holds no year file") << '\n';
      trouble = true;
    }
    files.insert(files.end(), in_folder.begin(), in_folder.end());
  }
  return files;
}

std::vector<std::string> warnings_of(const Summary& summary) {
  std::vector<std::string> warnings;
  for (const YearSummary& year : summary.years) {
    warnings.insert(warnings.end(), year.warnings.begin(), year.warnings.end());
  }
  return warnings;
}

void add_year(Summary& summary, const std::string& file, const YearHeader& header,
              const TransactionRegister& transactions, const RpiSeries* series) {
  YearSummary year;
  year.file = printable(file);
  year.header = header;
  add_disposals(year, transactions, series);
  // Summed aside first, so that a year whose sums overflow leaves the totals as they were.
  YearSums totals = summary.totals;
  totals += year.sums;
  summary.totals = totals;
  const auto place =
      std::upper_bound(summary.years.begin(), summary.years.end(), year, comes_before);
  summary.years.insert(place, std::move(year));
}

}  // namespace travo
