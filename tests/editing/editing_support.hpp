#pragma once
// What the editing dialogue tests share: a register filled with known transactions and ways to
// read the dialogue's screens, with the test support's names (the closing save's answers among
// them).

#include <string>
#include <vector>

#include "numbers/numbers.hpp"
#include "register/transaction_register.hpp"
#include "testkit/names.hpp"

namespace travo::testkit {

// Transaction j with every text its own, so that a text left behind by a move shows.
inline Transaction distinct_transaction(int j) {
  const std::string n = std::to_string(j);
  Transaction t;
  t.ref_no = "REF" + n;
  t.firm = "FIRM " + n;
  t.trans_date = "DATE " + n;
  t.shares = "SHARES " + n;
  t.value = "VALUE " + n;
  t.orig_cost = "COST " + n;
  t.orig_date = "ORIGINAL " + n;
  t.gain_text = " GAIN " + n;
  t.bought_sold = "B" + n;
  t.investor = "I" + n;
  t.orig_rpi = "RPI " + n;
  t.indexed_cost_text = " INDEXED " + n;
  t.trans_rpi = "TRANS RPI " + n;
  t.index_allowance_text = " ALLOWANCE " + n;
  t.event_no = number_text(static_cast<single>(j));
  return t;
}

// The year every edit here starts from: `count` figured transactions in the register of
// portfolios R, P and RP, its year file on drive C.
inline void fill_year_1989(Session& session, int count) {
  session.header.portfolio_name_r = "R";
  session.header.portfolio_name_p = "P";
  session.header.portfolio_name_rp = "RP";
  session.data_dir = "C:";
  session.header.as_at_date = "30 APRIL 1990";
  session.header.financial_year = "1989";
  fill_register(session, count, figured_transaction);
}

// Slots 1 to transaction_count as they stand.
inline std::vector<Transaction> used_slots(const Session& session) {
  std::vector<Transaction> slots;
  for (int j = 1; j <= session.header.transaction_count; ++j)
    slots.push_back(session.transactions.slot(j));
  return slots;
}

// The row the cursor stands on, up to the cursor: a prompt with its trailing blanks.
inline std::string up_to_cursor(const Screen& screen) {
  return row_bytes(screen, screen.row()).substr(0, static_cast<std::size_t>(screen.column() - 1));
}

// Rows from..to of a screen, right-trimmed, one per line.
inline std::string rows_text(const Screen& screen, int from, int to) {
  std::string text;
  for (int r = from; r <= to; ++r) text += row_text(screen, r) + "\n";
  return text;
}

}  // namespace travo::testkit

namespace travo {

using testkit::distinct_transaction;
using testkit::fill_year_1989;
using testkit::rows_text;
using testkit::up_to_cursor;
using testkit::used_slots;

}  // namespace travo
