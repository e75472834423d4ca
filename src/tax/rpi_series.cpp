#include "tax/rpi_series.hpp"

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "base/upper_case.hpp"
#include "history/tax_date.hpp"

namespace travo {

namespace {

constexpr std::array<std::string_view, 12> month_abbreviations = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::string_view without_blanks(std::string_view field) {
  while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
  while (!field.empty() && (field.back() == ' ' || field.back() == '\t' || field.back() == '\r')) {
    field.remove_suffix(1);
  }
  return field;
}

// A field without its quotes and the blanks around it and inside them.
std::string_view unquoted(std::string_view field) {
  field = without_blanks(field);
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
    field = without_blanks(field.substr(1, field.size() - 2));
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

// "1989 JUN" or "1989-06": the month of a monthly row.
std::optional<RpiMonth> month_of_label(std::string_view label) {
  if (label.size() < 7 || (label[4] != ' ' && label[4] != '-')) return std::nullopt;
  const std::optional<int> year = number_of(label.substr(0, 4));
  if (!year) return std::nullopt;
  const std::string_view rest = label.substr(5);
  if (label[4] == '-') {
    const std::optional<int> month = rest.size() == 2 ? number_of(rest) : std::nullopt;
    if (!month || *month < 1 || *month > 12) return std::nullopt;
    return RpiMonth{*year, *month};
  }
  const std::string name = upper_case(rest);
  for (std::size_t i = 0; i < month_abbreviations.size(); ++i) {
    if (name == month_abbreviations[i]) return RpiMonth{*year, static_cast<int>(i) + 1};
  }
  return std::nullopt;
}

// A spreadsheet's "CSV UTF-8" begins with a byte-order mark, which is no part of the first row.
std::string_view without_byte_order_mark(std::string_view text) {
  constexpr std::string_view mark = "\xEF\xBB\xBF";
  return text.substr(0, mark.size()) == mark ? text.substr(mark.size()) : text;
}

// The index has stood between 1 and 10000 in every base it has had; a figure outside is a
// slip of the pen or of a spreadsheet, and would make every rise it enters absurd.
enum class FigureKind { none, absurd, index };

struct Figure {
  FigureKind kind = FigureKind::none;
  Decimal value;
};

Figure figure_of(std::string_view typed) {
  try {
    const std::optional<Decimal> value = whole_decimal(typed);
    if (!value) return {};
    if (*value < Decimal::whole(1) || *value > Decimal::whole(10000))
      return {FigureKind::absurd, {}};
    return {FigureKind::index, *value};
  } catch (const Failure&) {
    // More digits than any decimal holds: no figure the index has ever had.
    return {FigureKind::absurd, {}};
  }
}

RpiMonth month_before(const RpiMonth& month) {
  return month.month == 1 ? RpiMonth{month.year - 1, 12} : RpiMonth{month.year, month.month - 1};
}

// Whether the figure is more than a tenth from the one before it: no month of the index has
// moved by anything near that much, so one that does is most likely a figure typed or pasted
// wrong, or two series of different bases put together.
bool jumps(const Decimal& figure, const Decimal& before) {
  try {
    const Decimal apart = figure > before ? figure - before : before - figure;
    return apart * Decimal::whole(10) > before;
  } catch (const Failure&) {
    // Figures of some thirty decimals, which no published index has: their move is not weighed.
    return false;
  }
}

// The monthly rows of a text, one after another, each month held once.
class SeriesReader {
 public:
  // Takes one row of the text; false once the series is refused.
  bool take(std::string_view row, int line) {
    const std::size_t comma = row.find(',');
    if (comma == std::string_view::npos) return true;
    const std::optional<RpiMonth> month = month_of_label(unquoted(row.substr(0, comma)));
    if (!month) return true;
    const std::string_view typed = unquoted(row.substr(comma + 1));
    const Figure figure = figure_of(typed);
    if (figure.kind == FigureKind::none) return true;
    if (figure.kind == FigureKind::absurd) {
      refusal_ = "line " + std::to_string(line) + " gives " + month_text(*month) + " a figure of " +
                 std::string(typed) + ", outside 1 to 10000";
      return false;
    }
    const auto [held, added] =
        held_.try_emplace(*month, Held{figure.value, std::string(typed), line});
    if (added || held->second.figure == figure.value) return true;
    refusal_ = "lines " + std::to_string(held->second.line) + " and " + std::to_string(line) +
               " both give " + month_text(*month) + ": " + held->second.typed + " and " +
               std::string(typed);
    return false;
  }

  RpiSeriesRead finish() {
    RpiSeriesRead read;
    if (!refusal_.empty()) {
      read.refusal = refusal_;
      return read;
    }
    if (held_.empty()) {
      read.refusal = R"(holds no monthly RPI figure ("1989 JUN","115.4" or 1989-06,115.4))";
      return read;
    }
    RpiSeries series;
    for (const auto& [month, held] : held_) {
      series.add(month.year, month.month, held.figure);
      const auto before = held_.find(month_before(month));
      if (before != held_.end() && jumps(held.figure, before->second.figure)) {
        read.warnings.push_back("line " + std::to_string(held.line) + " gives " +
                                month_text(month) + " a figure of " + held.typed +
                                ", more than 10% from " + before->second.typed + " of " +
                                month_text(before->first) + " before it");
      }
    }
    read.series = std::move(series);
    return read;
  }

 private:
  struct Held {
    Decimal figure;
    std::string typed;
    int line = 0;
  };
  std::map<RpiMonth, Held> held_;
  std::string refusal_;
};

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

std::string month_text(const RpiMonth& month) {
  std::string text = std::to_string(month.year);
  text.insert(0, text.size() < 4 ? 4 - text.size() : 0, '0');
  text += month.month < 10 ? "-0" : "-";
  return text += std::to_string(month.month);
}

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

std::vector<RpiMonth> months_lacking(const std::vector<Transaction>& transactions,
                                     const RpiSeries& series,
                                     std::optional<FinancialYear> financial_year) {
  std::set<RpiMonth> lacking;
  const auto need = [&](const std::optional<TaxDate>& date) {
    if (date && !series.figure_of(date->year, date->month)) {
      lacking.insert(RpiMonth{date->year, date->month});
    }
  };
  for (const Transaction& transaction : transactions) {
    const TransactionDates dates = dates_of(transaction, financial_year);
    need(dates.disposal);
    need(dates.acquisition);
  }
  return {lacking.begin(), lacking.end()};
}

void RpiSeries::add(int year, int month, const Decimal& figure) {
  figures_[year * 12 + month - 1] = figure;
}

std::optional<Decimal> RpiSeries::figure_of(int year, int month) const {
  const auto found = figures_.find(year * 12 + month - 1);
  if (found == figures_.end()) return std::nullopt;
  return found->second;
}

RpiSeriesRead read_rpi_series(std::string_view text) {
  text = without_byte_order_mark(text);
  SeriesReader reader;
  for (int line = 1; !text.empty(); ++line) {
    const std::size_t end = text.find('\n');
    if (!reader.take(text.substr(0, end), line) || end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return reader.finish();
}

}  // namespace travo
