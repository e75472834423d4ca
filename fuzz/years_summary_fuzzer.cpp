// Any bytes as a year file read by the sub-commands' rules, then, where it is taken, read into
// the history and summed for the tax years at a glance, in every format. Whatever the texts
// hold (dates of any form and year, RPIs of any size and base, amounts too large to work
// with), the year is summed or named as not summed: no failure leaves the summary, no sum
// counts a disposal twice, and every sold line is either in a portfolio's figures or counted
// as unknown there.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "commands/summary_formats.hpp"
#include "history/year_history.hpp"
#include "support/fuzz_check.hpp"
#include "tax/years_summary.hpp"
#include "yearfile/read_year_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto read = travo::read_year_file_bytes(bytes);
  const auto* contents = std::get_if<travo::YearFileContents>(&read);
  if (contents == nullptr) return 0;
  const travo::YearOfHistory history =
      travo::year_of_history("1990BS", contents->header, contents->transactions);
  travo::History years;
  years.add(history);
  TRAVO_FUZZ_CHECK(years.in_date_order().size() == contents->transactions.size());
  travo::SummaryOfYears summing;
  summing.add(travo::summary_of_year(history, nullptr, true));
  const travo::Summary summary = summing.finish();
  TRAVO_FUZZ_CHECK(summary.years.size() == 1);
  for (const travo::Portfolio portfolio : travo::portfolios) {
    const auto i = static_cast<std::size_t>(portfolio);
    const travo::PortfolioSums& sums = summary.years[0].sums[i];
    int listed = 0;
    for (const travo::HistoryEvent& event : history.events) {
      listed += event.listed_in(portfolio, travo::Section::sold) ? 1 : 0;
    }
    TRAVO_FUZZ_CHECK(sums.program.disposals + sums.program_unknown == listed);
    TRAVO_FUZZ_CHECK(sums.hmrc.disposals + sums.hmrc_unknown == listed);
  }
  (void)travo::summary_text(summary, true);
  (void)travo::summary_csv(summary, true);
  (void)travo::summary_csv(summary, false);
  (void)travo::summary_json(summary, true);
  return 0;
}
