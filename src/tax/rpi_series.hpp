#pragma once
// The official Retail Prices Index, all items (January 1987 = 100), month by month, as the
// user downloads it: the Office for National Statistics' time-series CSV of series CHAW, whose
// monthly rows read "1989 JUN","115.4" among rows of years, quarters and notes, or a plain CSV
// of 1989-06,115.4 rows. A series is refused where it cannot be the index: a month given two
// figures, a figure no RPI has ever been; a month far from the month before it is only doubted.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/tax_date.hpp"
#include "numbers/decimal.hpp"
#include "register/transaction_register.hpp"

namespace travo {

class RpiSeries {
 public:
  void add(int year, int month, const Decimal& figure);
  // The figure of that month; nullopt when the series does not hold it.
  std::optional<Decimal> figure_of(int year, int month) const;
  std::size_t months() const { return figures_.size(); }

 private:
  std::map<int, Decimal> figures_;  // by year * 12 + month - 1
};

// The series a text holds, or why it is refused, with what in it is doubtful.
struct RpiSeriesRead {
  std::optional<RpiSeries> series;    // nullopt when refused
  std::string refusal;                // why, naming the line or lines
  std::vector<std::string> warnings;  // each a whole sentence, in the months' order
};

// Every monthly row of the text (a UTF-8 byte-order mark before the first passed over); every
// other row, and a monthly row whose figure is no number, is passed over. Refused: a month given
// twice with two figures, a figure outside 1 to 10000, and a text of no monthly row. A month
// given twice with one figure is held once. A warning for each month more than 10% from the
// calendar month before it, where the series holds that.
RpiSeriesRead read_rpi_series(std::string_view text);

// A calendar month of the series.
struct RpiMonth {
  int year = 0;
  int month = 0;  // 1 to 12

  // clang-tidy 14 takes the 0 the defaulted comparison is made of for a null pointer.
  friend auto operator<=>(const RpiMonth&,
                          const RpiMonth&) = default;  // NOLINT(modernize-use-nullptr)
};

// "1989-06"
std::string month_text(const RpiMonth& month);

// An RPI text of a transaction that differs from the series' figure for its date's month.
struct RpiDifference {
  std::string figure;  // "RPI" or "original RPI"
  std::string typed;
  std::string date;
  Decimal official;
};

// The transaction's RPI and original RPI against the series, each by its date's month, where
// they differ by more than 0.05. The dates are read as the history reads them, a year of two
// digits placed by the file's financial year (the original date's no later than the
// disposal). A date that cannot be read, a month the series does not hold and an RPI text that
// is no number are not checked.
std::vector<RpiDifference> rpi_differences(const Transaction& transaction, const RpiSeries& series,
                                           std::optional<FinancialYear> financial_year);

// The months of the transactions' dates and original dates, read as rpi_differences reads
// them, that the series does not hold: in order, each once.
std::vector<RpiMonth> months_lacking(const std::vector<Transaction>& transactions,
                                     const RpiSeries& series,
                                     std::optional<FinancialYear> financial_year);

}  // namespace travo
