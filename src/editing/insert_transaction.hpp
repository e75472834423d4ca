#pragma once

namespace travo {

struct Session;

// Menu choice I. Asks the number the new transaction is to have; it goes behind the first
// transaction numbered one less, which must be on the list. The transactions from there on move
// down one slot and take the numbers of their new slots, and the count in the year header grows by
// one; the new slot is emptied but for the company reference number asked next. The amend dialogue
// follows, to which the user gives the new number to fill in the rest, and which saves the
// register.
// A full register is turned away before anything is asked, and a number with no predecessor on the
// list is told; neither changes anything. The failures are those of amend.
void insert_transaction(Session& session);

}  // namespace travo
