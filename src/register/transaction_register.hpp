#pragma once
// The register of one financial year: 90 slots of transactions, numbered 1 to 90.

#include <array>
#include <string>

#include "numbers/numbers.hpp"

namespace travo {

inline constexpr int max_transactions = 90;

// The fifteen texts of a transaction; transaction_fields below gives the order in which a
// year file stores them. Numbers are held as the texts that number_text gives.
struct Transaction {
  std::string ref_no;
  std::string firm;
  std::string trans_date;
  std::string shares;
  std::string value;
  std::string orig_cost;
  std::string orig_date;
  std::string gain_text;
  std::string bought_sold;
  std::string investor;
  std::string orig_rpi;
  std::string indexed_cost_text;
  std::string trans_rpi;
  std::string index_allowance_text;
  std::string event_no;

  friend bool operator==(const Transaction&, const Transaction&) = default;
};

using TransactionText = std::string Transaction::*;

// Every text of a transaction once, in the order in which a year file stores them, the event
// number first. Whatever goes through all the texts of a record goes through this list, so
// that none is left out.
inline constexpr std::array<TransactionText, 15> transaction_fields = {
    &Transaction::event_no,          &Transaction::ref_no,    &Transaction::firm,
    &Transaction::trans_date,        &Transaction::shares,    &Transaction::value,
    &Transaction::orig_cost,         &Transaction::orig_date, &Transaction::gain_text,
    &Transaction::bought_sold,       &Transaction::investor,  &Transaction::orig_rpi,
    &Transaction::indexed_cost_text, &Transaction::trans_rpi, &Transaction::index_allowance_text,
};

class TransactionRegister {
 public:
  // Slot j, 1 to 90. Any other number raises subscript_out_of_range: nothing ever reaches past the
  // table.
  Transaction& slot(int j);
  const Transaction& slot(int j) const;

 private:
  std::array<Transaction, max_transactions> slots_{};
};

enum class SlotWanted { first, last };

// The slot among 1 to transaction_count whose event number reads number_text(number), the
// first or the last of them; 0 when none does.
int find_slot(const TransactionRegister& transactions, int transaction_count, single number,
              SlotWanted wanted);

}  // namespace travo
