#pragma once
// Year files' transactions written as rows of a table, made into the history that the
// holdings are worked out from, for the tests of what the holdings are handed over as.

#include <optional>
#include <string>
#include <vector>

#include "history/tax_date.hpp"
#include "history/year_history.hpp"
#include "tax/holdings.hpp"
#include "testkit/history_of_years.hpp"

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

// One year file a financial year, each transaction in the order given.
inline History history_of_deals(const std::vector<Deal>& deals) {
  std::vector<Transaction> transactions;
  for (const Deal& deal : deals) {
    Transaction t;
    t.ref_no = deal.ref;
    t.firm = deal.firm;
    t.trans_date = deal.date;
    t.bought_sold = deal.bought_sold;
    t.investor = deal.investor;
    t.shares = deal.shares;
    t.value = deal.value;
    t.trans_rpi = deal.rpi;
    t.orig_cost = deal.orig_cost;
    transactions.push_back(t);
  }
  return history_of_years(transactions);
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
