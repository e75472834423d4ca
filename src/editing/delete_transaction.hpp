#pragma once

namespace travo {

struct Session;

// Menu choice D. Asks the number of the transaction to go and the date the figures stand at, again
// after each number not on the list for as long as the user wishes to try again (Y or N). The last
// transaction with that number is removed at once, without confirmation: those behind it move up
// one slot and take the numbers of their new slots, and the count in the year header drops by one.
// Then the register is saved; a failure of that save is raised as the save raises it, with the
// transaction already gone from the register.
void delete_transaction(Session& session);

}  // namespace travo
