#include "testkit/history_of_years.hpp"

#include <map>
#include <optional>
#include <string>

#include "history/tax_date.hpp"

namespace travo::testkit {

namespace {

// The financial year of a date of four-digit year; 0 for a date that cannot be read.
int financial_year_of_date(const std::string& date) {
  const std::optional<TaxDate> d = date_of_text(date);
  if (!d) return 0;
  return financial_year_holding(*d).year;
}

}  // namespace

History history_of_years(const std::vector<Transaction>& transactions) {
  std::map<int, std::vector<Transaction>> years;
  for (const Transaction& transaction : transactions) {
    std::vector<Transaction>& year = years[financial_year_of_date(transaction.trans_date)];
    year.push_back(transaction);
    year.back().event_no = " " + std::to_string(year.size());
  }
  History history;
  for (const auto& [year, in_year] : years) {
    YearHeader header;
    header.financial_year = std::to_string(year);
    history.add(year_of_history(std::to_string(year) + "BS", header, in_year));
  }
  return history;
}

}  // namespace travo::testkit
