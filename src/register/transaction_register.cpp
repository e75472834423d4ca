/*
 * Gives bounds-checked access to the slots and finds a transaction by comparing event numbers as
 * text.
 */
#include "register/transaction_register.hpp"

#include "base/failure.hpp"

namespace travo {

Transaction& TransactionRegister::slot(int j) {
  if (j < 1 || j > max_transactions) throw Failure{FailureCode::subscript_out_of_range};
  return slots_[static_cast<std::size_t>(j - 1)];
}

const Transaction& TransactionRegister::slot(int j) const {
  if (j < 1 || j > max_transactions) throw Failure{FailureCode::subscript_out_of_range};
  return slots_[static_cast<std::size_t>(j - 1)];
}

int find_slot(const TransactionRegister& transactions, int transaction_count, single number,
              SlotWanted wanted) {
  const std::string key = number_text(number);
  int found = 0;
  // The second bound keeps a count above 90 from making slot() throw.
  for (int j = 1; j <= transaction_count && j <= max_transactions; ++j) {
    // When the last match is wanted the walk goes on, and a later match replaces the earlier one.
    if (transactions.slot(j).event_no == key) {
      found = j;
      if (wanted == SlotWanted::first) break;
    }
  }
  return found;
}

}  // namespace travo
