// Looking a transaction up by its number, as amend, delete and insert do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numbers/numbers.hpp"
#include "register/transaction_register.hpp"
#include "register/year_header.hpp"

namespace travo {
namespace {

// A register whose slots carry the given event numbers, in slot order.
TransactionRegister register_numbered(const std::vector<std::string>& event_numbers) {
  TransactionRegister transactions;
  int j = 0;
  for (const std::string& event_no : event_numbers) {
    // Slots count from 1, so the increment comes before the access. That leaves 0 free as the
    // answer of find_slot for a number it does not find.
    Transaction& transaction = transactions.slot(++j);
    transaction.event_no = event_no;
    transaction.ref_no = "REF" + std::to_string(j);
  }
  return transactions;
}

// One lookup and the slot it must give, counted from 1, with 0 for not found.
struct LookupCase {
  single number;
  SlotWanted wanted;
  int slot;
};

TEST(FindSlot, ANumberIsFoundByTheTextOfItsEventNumber) {
  // The texts carry the leading blank that number_text puts before a number that is not negative,
  // so 3 has to meet " 3".
  const TransactionRegister transactions = register_numbered({" 1", " 2", " 3", " 4", " 5"});
  const LookupCase cases[] = {
      {3.0f, SlotWanted::last, 3},  {3.0f, SlotWanted::first, 3}, {1.0f, SlotWanted::last, 1},
      {5.0f, SlotWanted::first, 5}, {2.5f, SlotWanted::last, 0},  {2.5f, SlotWanted::first, 0},
      {0.0f, SlotWanted::last, 0},  {6.0f, SlotWanted::last, 0},  {-3.0f, SlotWanted::first, 0},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(find_slot(transactions, 5, c.number, c.wanted), c.slot);
  }
}

TEST(FindSlot, AnEmptyRegisterFindsNothing) {
  // Both slots are filled, yet the count passed below is 0. The count alone makes the register
  // empty, so even 1 and 2 give 0.
  const TransactionRegister transactions = register_numbered({" 1", " 2"});
  for (const single number : {1.0f, 2.0f, 0.0f}) {
    EXPECT_EQ(find_slot(transactions, 0, number, SlotWanted::last), 0) << number;
    EXPECT_EQ(find_slot(transactions, 0, number, SlotWanted::first), 0) << number;
  }
}

TEST(FindSlot, SlotsBeyondTheCountAreNotSearched) {
  const TransactionRegister transactions = register_numbered({" 1", " 2", " 3", " 4"});
  EXPECT_EQ(find_slot(transactions, 3, 3.0f, SlotWanted::last), 3);
  // Slot 4 does hold " 4", but a count of 3 ends the search before it.
  EXPECT_EQ(find_slot(transactions, 3, 4.0f, SlotWanted::last), 0);
}

TEST(FindSlot, TwoEqualNumbersGiveTheLaterToAmendAndDeleteAndTheEarlierToInsert) {
  // A year file from elsewhere may number two records alike.
  const TransactionRegister transactions = register_numbered({" 1", " 2", " 2", " 3", " 2"});
  EXPECT_EQ(find_slot(transactions, 5, 2.0f, SlotWanted::last), 5);
  EXPECT_EQ(find_slot(transactions, 5, 2.0f, SlotWanted::first), 2);
  // With a count of 4 the " 2" in slot 5 is out of reach, so the last match moves back to slot 3.
  EXPECT_EQ(find_slot(transactions, 4, 2.0f, SlotWanted::last), 3);
}

TEST(FindSlot, AFullRegisterNumbersItsLastSlotNinety) {
  std::vector<std::string> numbers;
  // Fills every slot with its own number. The literal 90 and 91 below rest on max_transactions
  // being 90 and have to change with it.
  for (int j = 1; j <= max_transactions; ++j)
    numbers.push_back(number_text(static_cast<single>(j)));
  const TransactionRegister transactions = register_numbered(numbers);
  EXPECT_EQ(find_slot(transactions, 90, 90.0f, SlotWanted::last), 90);
  EXPECT_EQ(find_slot(transactions, 90, 91.0f, SlotWanted::last), 0);
}

}  // namespace
}  // namespace travo
