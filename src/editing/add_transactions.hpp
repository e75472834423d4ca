#pragma once

namespace travo {

struct Session;

// Menu choice A. Asks the financial year, how many transactions and the date the figures stand at,
// the year and the date kept in the year header; then one screen per transaction, in the slots
// behind the last one in use, with its index allowance, indexed cost and capital gain worked out as
// the answers come. The batch counts in the header only once all of it has been entered; then the
// register is saved.
// A count below one adds nothing and asks no date; a batch that would take the register past 90 is
// refused before any of it is asked for. A firm name longer than 16 letters, or figures that cannot
// be worked out (a division by zero, an overflow, a number out of its type), are told on the screen
// and the same transaction is asked again. A failure of the closing save is raised as the save
// raises it, with the new transactions already in the register.
void add_transactions(Session& session);

}  // namespace travo
