// The field list of a transaction, and the move of a record's texts that goes through it.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "register/slot_moves.hpp"
#include "register/transaction_register.hpp"

namespace travo {
namespace {

// Transaction texts named by their place in the field list, after a word: "FROM 1" and on.
Transaction numbered_texts(const std::string& word) {
  Transaction t;
  int place = 0;
  for (const TransactionText text : transaction_fields) {
    t.*text = word + " " + std::to_string(++place);
  }
  return t;
}

// A text left out of the list, or listed twice, would be lost from the year file and from
// every record that moves to another slot.
TEST(TransactionFields, ListEveryTextOnceTheEventNumberFirst) {
  const Transaction t = numbered_texts("TEXT");
  const std::set<std::string> texts = {
      t.ref_no,      t.firm,
      t.trans_date,  t.shares,
      t.value,       t.orig_cost,
      t.orig_date,   t.gain_text,
      t.bought_sold, t.investor,
      t.orig_rpi,    t.indexed_cost_text,
      t.trans_rpi,   t.index_allowance_text,
      t.event_no,
  };
  EXPECT_EQ(texts.size(), 15u);
  EXPECT_EQ(texts.count(""), 0u);
  EXPECT_EQ(t.event_no, "TEXT 1");
}

TEST(MoveRecordTexts, EveryTextButTheEventNumberMoves) {
  const Transaction from = numbered_texts("FROM");
  Transaction to = numbered_texts("TO");
  move_record_texts(from, to);
  Transaction expected = from;
  expected.event_no = "TO 1";
  EXPECT_EQ(to, expected);
}

}  // namespace
}  // namespace travo
