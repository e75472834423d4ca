// Any bytes as the RPI series a user downloaded, then, where it is taken, used for HMRC's
// figures of a year's disposal. A series is taken or refused with a reason, never with a
// failure; every figure of a series taken is one the index can have (1 to 10,000).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "history/year_history.hpp"
#include "support/fuzz_check.hpp"
#include "tax/hmrc_indexation.hpp"
#include "tax/rpi_series.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const travo::RpiSeriesRead read = travo::read_rpi_series(text);
  TRAVO_FUZZ_CHECK(read.series.has_value() == read.refusal.empty());
  if (!read.series) return 0;
  for (int year = 1980; year <= 2010; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const auto figure = read.series->figure_of(year, month);
      TRAVO_FUZZ_CHECK(!figure || (*figure >= travo::Decimal::whole(1) &&
                                   *figure <= travo::Decimal::whole(10000)));
    }
  }
  travo::Transaction sold{"1001", "FIRM",       "12 JUNE 1999", "500",    "2500",
                          "1500", "1 JAN 1985", " 671.51",      "S",      "R",
                          "94.6", " 1828.49",   "115.4",        " 1.219", " 1"};
  travo::YearHeader header;
  header.financial_year = "1999";
  const travo::YearOfHistory year = travo::year_of_history("1999BS", header, {sold});
  const travo::ProgramDisposal program = travo::program_disposal(sold);
  (void)travo::hmrc_disposal(year.events.at(0), program, &*read.series);
  (void)travo::rpi_differences(sold, *read.series, travo::FinancialYear{1999});
  return 0;
}
