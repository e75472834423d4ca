#pragma once
// The register's slot moves of delete and insert: delete closes the slot of the transaction
// it removes, insert opens one for the transaction it puts in. The used slots stay one run
// from slot 1. The fourteen texts of each record move; the event number stays with its slot,
// so every record behind the point of change takes the number of its new slot.

#include "register/transaction_register.hpp"
#include "register/year_header.hpp"

namespace travo {

// Copies the fourteen texts that move with a record from one slot to another: all but the
// event number, which stays with its slot.
void move_record_texts(const Transaction& from, Transaction& to);

// Delete: removes the transaction in slot j (1 to transaction_count): those behind it move up
// one slot, the old last slot is emptied and the count drops by one.
void close_slot(TransactionRegister& transactions, YearHeader& header, int j);

// Insert: makes room behind slot j (0 to transaction_count, below 90 in use): the
// transactions from slot j + 1 on move down one slot, the new last slot gets its number and
// the count grows by one. Slot j + 1 still holds the texts of the record that moved out of
// it, for insert to replace.
void open_slot_after(TransactionRegister& transactions, YearHeader& header, int j);

}  // namespace travo
