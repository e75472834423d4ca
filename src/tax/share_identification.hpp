#pragma once
// One holding's shares through time: its acquisitions and disposals in date order, each sale
// identified with what was acquired by the rules of the sale's date, and the pools kept as
// those rules keep them. The holdings (holdings.hpp) make one of these for each company in
// each portfolio and read its figures into the holding's statement.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "history/tax_date.hpp"
#include "numbers/decimal.hpp"
#include "tax/holdings.hpp"
#include "tax/rpi_series.hpp"

namespace travo {

struct PoolAcquisition {
  TaxDate date;
  Decimal shares;
  Decimal cost;
  std::optional<Decimal> indexed_cost;  // an opening holding's, as at its date
  std::optional<Decimal> rpi;           // of its month, on the January 1987 base
  bool opening = false;
  std::size_t event = 0;  // its place among the statement's events
};

struct PoolDisposal {
  TaxDate date;
  Decimal shares;
  Decimal proceeds;
  std::optional<Decimal> rpi;  // of its month, on the January 1987 base
  // For the part of a sale beyond what was held: its typed original cost, HMRC's indexation
  // of that cost for the whole sale, and its typed original date.
  std::optional<Decimal> typed_cost;
  std::optional<Decimal> typed_indexation;
  std::optional<TaxDate> typed_acquired;
  std::size_t event = 0;
};

struct IdentificationContext {
  const RpiSeries* series = nullptr;
  TaxDate at;
  std::optional<TaxDate> last_transaction;
  std::string name;  // "R: IMPERIAL CHEM (123)", how the warnings name the holding
};

// Identifies every sale of the holding and fills its statement's events (their matches, their
// sums and the pools after each), its holding at `context.at` and on 6 April 2008. The
// statement's events are in date order, and each acquisition and disposal names its event.
// Each warning is a whole line of UTF-8.
void identify_shares(HoldingStatement& statement, const std::vector<PoolAcquisition>& acquisitions,
                     const std::vector<PoolDisposal>& disposals,
                     const IdentificationContext& context, std::vector<std::string>& warnings);

}  // namespace travo
