#pragma once

namespace travo {

struct Session;

// Menu choice C, and the second half of insert. Asks the number of the transaction and the date the
// figures stand at (kept whether or not the number is on the list), then offers each entered field
// of the last transaction with that number, Enter keeping a field as it stands. The index
// allowance, indexed cost and gain are worked out again and replace the old ones together; then the
// register is saved.
// A number not on the list is told, and after Enter the dialogue ends. A firm name longer than 16
// letters, or figures that cannot be worked out, are told on the screen and the fields offered
// again, with what was already amended kept. A failure of the closing save is raised as the save
// raises it, with the amended transaction already in the register.
void amend_transaction(Session& session);

}  // namespace travo
