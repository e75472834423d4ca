#include "register/slot_moves.hpp"

#include "numbers/numbers.hpp"

namespace travo {

void close_slot(TransactionRegister& transactions, SharedState& state, int j) {
  for (int k = j; k <= state.transaction_count - 1; ++k) {
    move_record_texts(transactions.slot(k + 1), transactions.slot(k));
  }
  transactions.slot(state.transaction_count) = Transaction{};
  state.transaction_count -= 1;
}

void open_slot_after(TransactionRegister& transactions, SharedState& state, int j) {
  for (int k = state.transaction_count; k >= j + 1; --k) {
    move_record_texts(transactions.slot(k), transactions.slot(k + 1));
  }
  const int new_last = state.transaction_count + 1;
  transactions.slot(new_last).event_no = number_text(static_cast<single>(new_last));
  state.transaction_count = new_last;
}

}  // namespace travo
