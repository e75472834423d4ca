#pragma once
// What the editing dialogue tests share: a register filled with known transactions, the
// answers the closing save asks for, and the year file as it must then stand on drive C.

#include <string>
#include <vector>

#include "numbers/numbers.hpp"
#include "register/transaction_register.hpp"
#include "testing/dialogue.hpp"

namespace travo::testing {

// The save dialogue at the end of every edit: the financial year, then its "PRESS ENTER ".
inline const std::string save_answers = "1989\n\n";

// Transaction j of a register made by fill_register: 130 against 100, cost 100, value 200.
inline Transaction sample_transaction(int j) {
  const std::string n = std::to_string(j);
  Transaction t;
  t.ref_no = "REF" + n;
  t.firm = "FIRM " + n;
  t.trans_date = "1 MAY 1989";
  t.shares = "100";
  t.value = "200";
  t.orig_cost = "100";
  t.orig_date = "1 JAN 1985";
  t.gain_text = " 70.1";
  t.bought_sold = "S";
  t.investor = "R";
  t.orig_rpi = "100";
  t.indexed_cost_text = " 129.9";
  t.trans_rpi = "130";
  t.index_allowance_text = " 1.299";
  t.event_no = number_text(static_cast<single>(j));
  return t;
}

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

// A session whose register holds `count` sample transactions, its year files on drive C.
inline void fill_register(Session& session, int count) {
  session.state.portfolio_name_r = "R";
  session.state.portfolio_name_p = "P";
  session.state.portfolio_name_rp = "RP";
  session.state.data_dir = "C:";
  session.state.as_at_date = "30 APRIL 1990";
  session.state.financial_year = "1989";
  for (int j = 1; j <= count; ++j) session.transactions.slot(j) = sample_transaction(j);
  session.state.transaction_count = count;
}

inline std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The year file of a register: the header, then lines A and B of each transaction.
inline std::string year_file_of(const std::vector<Transaction>& transactions,
                                const std::string& as_at_date, const std::string& year) {
  std::string file = "\"R\",\"P\",\"RP\"," + std::to_string(transactions.size()) + "," +
                     quoted(as_at_date) + "," + quoted(year) + "\r\n";
  for (const Transaction& t : transactions) {
    file += quoted(t.event_no) + "," + quoted(t.ref_no) + "," + quoted(t.firm) + "," +
            quoted(t.trans_date) + "," + quoted(t.shares) + "," + quoted(t.value) + "," +
            quoted(t.orig_cost) + "," + quoted(t.orig_date) + "," + quoted(t.gain_text) + "\r\n";
    file += quoted(t.bought_sold) + "," + quoted(t.investor) + "," + quoted(t.orig_rpi) + "," +
            quoted(t.indexed_cost_text) + "," + quoted(t.trans_rpi) + "," +
            quoted(t.index_allowance_text) + "\r\n";
  }
  return file;
}

// Slots 1 to transaction_count as they stand.
inline std::vector<Transaction> used_slots(const Session& session) {
  std::vector<Transaction> slots;
  for (int j = 1; j <= session.state.transaction_count; ++j)
    slots.push_back(session.transactions.slot(j));
  return slots;
}

// The row the cursor stands on, up to the cursor: a prompt with its trailing blanks.
inline std::string up_to_cursor(const Screen& screen) {
  return screen.row_bytes(screen.row()).substr(0, static_cast<std::size_t>(screen.column() - 1));
}

// Rows from..to of a screen, right-trimmed, one per line.
inline std::string rows_text(const Screen& screen, int from, int to) {
  std::string text;
  for (int r = from; r <= to; ++r) text += screen.row_text(r) + "\n";
  return text;
}

}  // namespace travo::testing
