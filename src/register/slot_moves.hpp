#pragma once
// Closing and opening a slot inside the run of used slots. The fourteen texts of each record
// move; the event number stays with its slot, so every record behind the point of change takes
// the number of its new slot. The working values do not move.

#include "register/transaction_register.hpp"

namespace travo {

// Removes the transaction in slot j (1 to transaction_count): those behind it move up one
// slot, the old last slot is emptied and the count drops by one.
void close_slot(TransactionRegister& transactions, SharedState& state, int j);

// Makes room behind slot j (0 to transaction_count, below 90 in use): the transactions from
// slot j + 1 on move down one slot, the new last slot gets its number and the count grows by
// one. Slot j + 1 still holds the texts of the record that moved out of it.
void open_slot_after(TransactionRegister& transactions, SharedState& state, int j);

}  // namespace travo
