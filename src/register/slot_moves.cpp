/*
 * Shifts transaction texts between neighbouring slots and adjusts the count once the shifting is
 * done.
 */
#include "register/slot_moves.hpp"

#include "numbers/numbers.hpp"

namespace travo {

void move_record_texts(const Transaction& from, Transaction& to) {
  for (const TransactionText text : transaction_fields) {
    if (text != &Transaction::event_no) to.*text = from.*text;
  }
}

void close_slot(TransactionRegister& transactions, YearHeader& header, int j) {
  // Going upwards, each record is copied before its own slot is overwritten; when j is the last
  // slot nothing moves.
  for (int k = j; k <= header.transaction_count - 1; ++k) {
    move_record_texts(transactions.slot(k + 1), transactions.slot(k));
  }
  transactions.slot(header.transaction_count) = Transaction{};
  header.transaction_count -= 1;
}

void open_slot_after(TransactionRegister& transactions, YearHeader& header, int j) {
  // Runs downwards for the same reason: with 5 in use and j = 2, slot 5 goes to 6, 4 to 5, then 3
  // to 4.
  for (int k = header.transaction_count; k >= j + 1; --k) {
    move_record_texts(transactions.slot(k), transactions.slot(k + 1));
  }
  const int new_last = header.transaction_count + 1;
  transactions.slot(new_last).event_no = number_text(static_cast<single>(new_last));
  header.transaction_count = new_last;
}

}  // namespace travo
