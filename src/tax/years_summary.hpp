#pragma once
// The tax years at a glance: for each year of the history and each portfolio, and for all the
// years together, the program's own figures of its disposals (the sold lines its report lists,
// summed exactly in decimal) beside HMRC's figures for the same disposals worked out afresh.
// A year is summed as it is read and only its sums are kept (and its disposals where they are
// to be shown), so that many years cost little more than one.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "history/year_history.hpp"
#include "tax/hmrc_indexation.hpp"
#include "tax/rpi_series.hpp"
#include "tax/tax_sums.hpp"

namespace travo {

// One sold line of a portfolio, with both opinions of it.
struct DisposalSummary {
  Portfolio portfolio = Portfolio::r;
  Transaction texts;
  ProgramDisposal program;
  HmrcDisposal hmrc;
};

struct YearSummary {
  std::string file;
  YearHeader header;
  std::optional<FinancialYear> financial_year;
  YearSums sums{};
  std::vector<DisposalSummary> disposals;  // only where they are to be shown
  // Each a whole line of UTF-8 naming its file and transaction.
  std::vector<std::string> warnings;
  // The year as the output writes it, where the writer made it as the year was read and let its
  // disposals go: what many years keep is what the output shows of them.
  std::string written;
};

// The year's sums and warnings; its disposals too, with_disposals.
YearSummary summary_of_year(const YearOfHistory& history, const RpiSeries* series,
                            bool with_disposals);

// A year file that is not in the sums, and why.
struct NotSummed {
  std::string file;
  std::string reason;
};

struct Summary {
  std::vector<YearSummary> years;  // in the order of their financial years
  YearSums totals{};
  std::vector<NotSummed> not_summed;
  std::vector<YearGap> missing_years;  // between the first year summed and the last
  std::vector<std::string> warnings;   // of the totals
};

// The years as they come, then the summary of them all.
class SummaryOfYears {
 public:
  // Room for as many years as the files that will come, so that no year is moved to make room.
  void expect(std::size_t years) { years_.reserve(years); }
  void add(YearSummary year) { years_.push_back(std::move(year)); }
  void not_summed(std::string file, std::string reason);
  // The years in their order, every file of a financial year that another file also holds
  // refused (each named with the others), the totals and the missing years.
  Summary finish();

 private:
  std::vector<YearSummary> years_;
  std::vector<NotSummed> not_summed_;
};

// The warnings of every year, then those of the totals.
std::vector<std::string> warnings_of(const Summary& summary);

}  // namespace travo
