#pragma once
// Year files' transactions written as rows of a table, made into the history that the
// holdings are worked out from, for the tests of what the holdings are handed over as.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "history/tax_date.hpp"
#include "history/year_history.hpp"
#include "tax/holdings.hpp"

namespace travo::testkit {

struct Deal {
  const char* date;
  const char* bought_sold;
  const char* shares;
  const char* value;
  const char* rpi = "";
  const char* investor = "R";
  const char* ref = "123";
  const char* firm = "IMPERIAL CHEM";
  const char* orig_cost = "";
};

inline int financial_year_of_deal(const char* date) {
  const std::optional<TaxDate> d = date_of_text(date);
  if (!d) return 0;
  return *d < TaxDate{d->year, 4, 6} ? d->year - 1 : d->year;
}

// One year file a financial year, each transaction in the order given.
inline History history_of_deals(const std::vector<Deal>& deals) {
  std::map<int, std::vector<Transaction>> years;
  for (const Deal& deal : deals) {
    std::vector<Transaction>& year = years[financial_year_of_deal(deal.date)];
    Transaction t;
    t.event_no = " " + std::to_string(year.size() + 1);
    t.ref_no = deal.ref;
    t.firm = deal.firm;
    t.trans_date = deal.date;
    t.bought_sold = deal.bought_sold;
    t.investor = deal.investor;
    t.shares = deal.shares;
    t.value = deal.value;
    t.trans_rpi = deal.rpi;
    t.orig_cost = deal.orig_cost;
    year.push_back(t);
  }
  History history;
  for (const auto& [year, transactions] : years) {
    YearHeader header;
    header.financial_year = std::to_string(year);
    history.add(year_of_history(std::to_string(year) + "BS", header, transactions));
  }
  return history;
}

inline Holdings holdings_of_deals(const std::vector<Deal>& deals,
                                  std::optional<TaxDate> at = std::nullopt,
                                  std::vector<OpeningRow> opening = {}) {
  HoldingsOptions options;
  options.at = at;
  options.opening = std::move(opening);
  return holdings_of(history_of_deals(deals), options);
}

}  // namespace travo::testkit
