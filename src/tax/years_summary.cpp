#include "tax/years_summary.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "base/code_page_437.hpp"
#include "base/failure.hpp"
#include "register/indexation.hpp"

namespace travo {

namespace {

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
    warnings.push_back(prefix + "its investor " + quoted_text(t.investor) +
                       " names none of R, P and RP, so it counts in all three portfolios");
  }
  if (in_both_sections) {
    warnings.push_back(prefix + "its bought or sold letter " + quoted_text(t.bought_sold) +
                       " is neither B nor S, so it counts as sold and as bought");
  }
}

void add_figure_warnings(const std::string& prefix, const Transaction& t,
                         std::vector<std::string>& warnings) {
  for (const FigureWarning& warning : figure_warnings(t)) {
    if (warning.figure.empty()) {
      warnings.push_back(prefix + "its figures cannot be worked out: " + warning.worked_out);
    } else {
      warnings.push_back(prefix + warning.figure + " stored " + quoted_text(warning.stored) +
                         ", worked out " + quoted_text(warning.worked_out));
    }
  }
}

void add_disposal_warnings(const std::string& prefix, const ProgramDisposal& program,
                           const HmrcDisposal& hmrc, std::vector<std::string>& warnings) {
  if (!program.known) {
    warnings.push_back(prefix +
                       "left out of the program's figures: a figure is too large to "
                       "work with");
  }
  if (!hmrc.known) {
    warnings.push_back(prefix + "left out of HMRC's figures: " + hmrc.why_unknown);
  }
  for (const std::string& note : hmrc.notes) {
    std::string line = prefix;
    line += "HMRC's figures: ";
    line += note;
    warnings.push_back(std::move(line));
  }
}

// The sold lines of each portfolio, each worked out once however many portfolios list it.
void add_disposal(YearSummary& year, const HistoryEvent& event, const RpiSeries* series,
                  bool with_disposals) {
  const std::string prefix = year.file + ": " + transaction_name(event.texts) + ": ";
  const ProgramDisposal program = program_disposal(event.texts);
  const HmrcDisposal hmrc = hmrc_disposal(event, program, series);
  add_disposal_warnings(prefix, program, hmrc, year.warnings);
  bool too_large = false;
  for (const Portfolio portfolio : portfolios) {
    if (!event.listed_in(portfolio, Section::sold)) continue;
    too_large = year.sums[static_cast<std::size_t>(portfolio)].add(program, hmrc) || too_large;
    if (with_disposals)
      year.disposals.push_back(DisposalSummary{portfolio, event.texts, program, hmrc});
  }
  if (too_large) {
    year.warnings.push_back(prefix + "left out of a sum that it would make too large to hold");
  }
}

// The financial year's leading digits as a number, for a year whose financial year cannot be
// read, and the file's name after it.
long long leading_number(const std::string& text) {
  long long number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9' || number > 999999999) break;
    number = number * 10 + (c - '0');
  }
  return number;
}

bool comes_before(const YearSummary& a, const YearSummary& b) {
  const long long year_a =
      a.financial_year ? a.financial_year->year : leading_number(a.header.financial_year);
  const long long year_b =
      b.financial_year ? b.financial_year->year : leading_number(b.header.financial_year);
  if (year_a != year_b) return year_a < year_b;
  return a.file < b.file;
}

std::string names_of_others(const std::vector<const YearSummary*>& files, const YearSummary* one) {
  std::string names;
  for (const YearSummary* other : files) {
    if (other == one) continue;
    names += (names.empty() ? "" : ", ") + other->file;
  }
  return names;
}

// Every file of a financial year that another file holds too: which is right cannot be told,
// so neither is summed.
std::vector<NotSummed> same_year_files(std::vector<YearSummary>& years) {
  std::map<int, std::vector<const YearSummary*>> by_year;
  for (const YearSummary& year : years) {
    if (year.financial_year) by_year[year.financial_year->year].push_back(&year);
  }
  std::vector<NotSummed> refused;
  for (const auto& [year, files] : by_year) {
    if (files.size() < 2) continue;
    for (const YearSummary* file : files) {
      refused.push_back(NotSummed{file->file, "holds the financial year " + std::to_string(year) +
                                                  ", as " + names_of_others(files, file) +
                                                  " does"});
    }
  }
  std::erase_if(years, [&by_year](const YearSummary& year) {
    return year.financial_year && by_year[year.financial_year->year].size() > 1;
  });
  return refused;
}

void add_to_totals(Summary& summary, const YearSummary& year) {
  for (std::size_t i = 0; i < summary.totals.size(); ++i) {
    try {
      PortfolioSums with = summary.totals[i];
      with += year.sums[i];
      summary.totals[i] = with;
    } catch (const Failure&) {
      PortfolioSums& total = summary.totals[i];
      total.program_unknown += year.sums[i].program.disposals + year.sums[i].program_unknown;
      total.hmrc_unknown += year.sums[i].hmrc.disposals + year.sums[i].hmrc_unknown;
      summary.warnings.push_back(year.file + ": left out of the totals of portfolio " +
                                 letter_of(portfolios[i]) +
                                 ", which it would make too large to hold");
    }
  }
}

}  // namespace

YearSummary summary_of_year(const YearOfHistory& history, const RpiSeries* series,
                            bool with_disposals) {
  YearSummary year;
  year.file = history.file;
  year.header = history.header;
  year.financial_year = history.financial_year;
  year.warnings = history.warnings;
  for (const HistoryEvent& event : history.events) {
    const std::string prefix = year.file + ": " + transaction_name(event.texts) + ": ";
    add_membership_warnings(prefix, event.texts, year.warnings);
    add_figure_warnings(prefix, event.texts, year.warnings);
    year.warnings.insert(year.warnings.end(), event.warnings.begin(), event.warnings.end());
    if (event.sold()) add_disposal(year, event, series, with_disposals);
  }
  return year;
}

void SummaryOfYears::not_summed(std::string file, std::string reason) {
  not_summed_.push_back(NotSummed{std::move(file), std::move(reason)});
}

Summary SummaryOfYears::finish() {
  Summary summary;
  std::vector<NotSummed> refused = same_year_files(years_);
  summary.not_summed = std::move(not_summed_);
  summary.not_summed.insert(summary.not_summed.end(), refused.begin(), refused.end());
  // The files' names tell apart the years of one financial year, so the order is whole and
  // the sort needs no room of its own.
  std::sort(years_.begin(), years_.end(), comes_before);
  std::vector<int> numbers;
  for (const YearSummary& year : years_) {
    add_to_totals(summary, year);
    if (year.financial_year) numbers.push_back(year.financial_year->year);
  }
  summary.missing_years = missing_years(std::move(numbers));
  summary.years = std::move(years_);
  years_.clear();
  not_summed_.clear();
  return summary;
}

std::vector<std::string> warnings_of(const Summary& summary) {
  std::vector<std::string> warnings;
  for (const YearSummary& year : summary.years) {
    warnings.insert(warnings.end(), year.warnings.begin(), year.warnings.end());
  }
  warnings.insert(warnings.end(), summary.warnings.begin(), summary.warnings.end());
  return warnings;
}

}  // namespace travo
