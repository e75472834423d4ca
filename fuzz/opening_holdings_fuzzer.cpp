// Any bytes as a file of opening holdings, then, where it is taken, its rows followed through a
// year that sells from them. A file is taken whole or refused with the line it names, never
// with a failure (only figures beyond the decimal's digits may fail, as overflow, when
// followed); every row taken is a date, a whole number of shares above nought and sums no
// less than nought, the indexed cost no less than the cost.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/failure.hpp"
#include "support/fuzz_check.hpp"
#include "tax/holdings.hpp"
#include "tax/opening_holdings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const travo::OpeningHoldingsRead read = travo::read_opening_holdings(text, "opening.csv");
  TRAVO_FUZZ_CHECK(read.refused == !read.refusal.empty());
  TRAVO_FUZZ_CHECK(!read.refused || read.rows.empty());
  TRAVO_FUZZ_CHECK(!read.refused || read.refusal.rfind("opening.csv: line ", 0) == 0);
  int line = 0;
  for (const travo::OpeningRow& row : read.rows) {
    TRAVO_FUZZ_CHECK(row.line > line);
    line = row.line;
    TRAVO_FUZZ_CHECK(row.shares.positive() && row.shares.scale() == 0);
    TRAVO_FUZZ_CHECK(!row.cost.negative());
    TRAVO_FUZZ_CHECK(!row.indexed_cost || *row.indexed_cost >= row.cost);
    TRAVO_FUZZ_CHECK(travo::date_of_iso_text(travo::iso_text_of_date(row.date)) == row.date);
  }
  if (read.refused) return 0;
  travo::Transaction sold{"1001", "FIRM",       "12 JUNE 1999", "500",    "2500",
                          "1500", "1 JAN 1985", " 671.51",      "S",      "R",
                          "94.6", " 1828.49",   "115.4",        " 1.219", " 1"};
  travo::YearHeader header;
  header.financial_year = "1999";
  travo::History history;
  history.add(travo::year_of_history("1999BS", header, {sold}));
  travo::HoldingsOptions options;
  options.opening = read.rows;
  try {
    (void)travo::holdings_of(history, options);
  } catch (const travo::Failure& failure) {
    // Figures of many digits may be beyond the decimal's; the command tells it and writes
    // nothing.
    TRAVO_FUZZ_CHECK(failure.code == travo::FailureCode::overflow);
  }
  return 0;
}
