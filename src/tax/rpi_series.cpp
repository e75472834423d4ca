#include "tax/rpi_series.hpp"

#include <array>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "base/upper_case.hpp"
#include "history/tax_date.hpp"

namespace travo {

namespace {

constexpr std::array<std::string_view, 12> month_abbreviations = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::string_view unquoted(std::string_view field) {
  while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
  while (!field.empty() && (field.back() == ' ' || field.back() == '\t' || field.back() == '\r')) {
    field.remove_suffix(1);
  }
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
    field = field.substr(1, field.size() - 2);
  }
  return field;
}

std::optional<int> number_of(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  int number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

struct Month {
  int year;
  int month;
};

// "1989 JUN" or "1989-06": the month of a monthly row.
std::optional<Month> month_of_label(std::string_view label) {
  if (label.size() < 7 || (label[4] != ' ' && label[4] != '-')) return std::nullopt;
  const std::optional<int> year = number_of(label.substr(0, 4));
  if (!year) return std::nullopt;
  const std::string_view rest = label.substr(5);
  if (label[4] == '-') {
    const std::optional<int> month = rest.size() == 2 ? number_of(rest) : std::nullopt;
    if (!month || *month < 1 || *month > 12) return std::nullopt;
    return Month{*year, *month};
  }
  const std::string name = upper_case(rest);
  for (std::size_t i = 0; i < month_abbreviations.size(); ++i) {
    if (name == month_abbreviations[i]) return Month{*year, static_cast<int>(i) + 1};
  }
  return std::nullopt;
}

void read_row(std::string_view row, RpiSeries& series) {
  const std::size_t comma = row.find(',');
  if (comma == std::string_view::npos) return;
  const std::optional<Month> month = month_of_label(unquoted(row.substr(0, comma)));
  if (!month) return;
  try {
    const std::optional<Decimal> figure = whole_decimal(unquoted(row.substr(comma + 1)));
    if (figure && figure->positive()) series.add(month->year, month->month, *figure);
  } catch (const Failure&) {
    // A figure of more digits than any index has is no figure of the series.
  }
}

// The dates of a transaction as the history reads them: near the file's financial year, the
// original date no later than the disposal.
struct TransactionDates {
  std::optional<TaxDate> disposal;
  std::optional<TaxDate> acquisition;
};

TransactionDates dates_of(const Transaction& transaction,
                          std::optional<FinancialYear> financial_year) {
  const std::optional<TaxDate> disposal = date_of_text(transaction.trans_date, financial_year);
  return {disposal, acquisition_date_of_text(transaction.orig_date, financial_year, disposal)};
}

// Whether the typed figure is more than 0.05 from the series' figure; nullopt when it is no
// number. One of more digits than a decimal holds is further from any index than that.
std::optional<bool> differs(const std::string& typed, const Decimal& official) {
  try {
    const std::optional<Decimal> value = whole_decimal(typed);
    if (!value) return std::nullopt;
    const Decimal tolerance(5, 2);
    const Decimal apart = *value - official;
    return apart > tolerance || -apart > tolerance;
  } catch (const Failure&) {
    return true;
  }
}

void compare_figure(const char* figure, const std::string& typed, const std::string& date_text,
                    const std::optional<TaxDate>& date, const RpiSeries& series,
                    std::vector<RpiDifference>& differences) {
  if (!date) return;
  const std::optional<Decimal> official = series.figure_of(date->year, date->month);
  if (!official) return;
  if (differs(typed, *official).value_or(false)) {
    differences.push_back(RpiDifference{figure, typed, date_text, *official});
  }
}

}  // namespace

std::vector<RpiDifference> rpi_differences(const Transaction& transaction, const RpiSeries& series,
                                           std::optional<FinancialYear> financial_year) {
  const TransactionDates dates = dates_of(transaction, financial_year);
  std::vector<RpiDifference> differences;
  compare_figure("RPI", transaction.trans_rpi, transaction.trans_date, dates.disposal, series,
                 differences);
  compare_figure("original RPI", transaction.orig_rpi, transaction.orig_date, dates.acquisition,
                 series, differences);
  return differences;
}

void RpiSeries::add(int year, int month, const Decimal& figure) {
  figures_[year * 12 + month - 1] = figure;
}

std::optional<Decimal> RpiSeries::figure_of(int year, int month) const {
  const auto found = figures_.find(year * 12 + month - 1);
  if (found == figures_.end()) return std::nullopt;
  return found->second;
}

RpiSeries rpi_series_of(std::string_view text) {
  RpiSeries series;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    read_row(text.substr(0, end), series);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return series;
}

}  // namespace travo
