#pragma once
// Registers for the report tests, built directly, and ways to read what a report left on the
// screen at its pauses and on the printer.

#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "numbers/numbers.hpp"
#include "register/transaction_register.hpp"
#include "session/session.hpp"
#include "testkit/names.hpp"

namespace travo::testkit {

// A transaction with the named texts and every other text empty:
// transaction({{field::investor, "P"}, {field::bought_sold, "S"}}).
namespace field {
using Text = std::string Transaction::*;
inline constexpr Text ref_no = &Transaction::ref_no;
inline constexpr Text firm = &Transaction::firm;
inline constexpr Text trans_date = &Transaction::trans_date;
inline constexpr Text shares = &Transaction::shares;
inline constexpr Text value = &Transaction::value;
inline constexpr Text orig_cost = &Transaction::orig_cost;
inline constexpr Text orig_date = &Transaction::orig_date;
inline constexpr Text gain_text = &Transaction::gain_text;
inline constexpr Text bought_sold = &Transaction::bought_sold;
inline constexpr Text investor = &Transaction::investor;
inline constexpr Text orig_rpi = &Transaction::orig_rpi;
inline constexpr Text indexed_cost_text = &Transaction::indexed_cost_text;
inline constexpr Text trans_rpi = &Transaction::trans_rpi;
inline constexpr Text index_allowance_text = &Transaction::index_allowance_text;
inline constexpr Text event_no = &Transaction::event_no;
}  // namespace field

inline Transaction transaction(std::initializer_list<std::pair<field::Text, std::string>> texts) {
  Transaction t;
  for (const auto& [text, content] : texts) t.*text = content;
  return t;
}

// Puts the transactions in slots 1 onward; an empty event number gets the slot's.
inline void hold(Session& session, std::vector<Transaction> transactions) {
  int slot = 0;
  for (Transaction& t : transactions) {
    ++slot;
    if (t.event_no.empty()) t.event_no = number_text(static_cast<single>(slot));
    session.transactions.slot(slot) = t;
  }
  session.header.transaction_count = slot;
}

inline void name_portfolios(Session& session, std::string r, std::string p, std::string rp) {
  session.header.portfolio_name_r = std::move(r);
  session.header.portfolio_name_p = std::move(p);
  session.header.portfolio_name_rp = std::move(rp);
  session.header.financial_year = "1989/90";
  session.header.as_at_date = "5 APRIL 1990";
}

// Two sold lines and one bought line of portfolio P (the totals come to 150.50, 120.00 and a
// net gain of 30.50), and a sold line of R that the report of P leaves out.
inline std::vector<Transaction> two_sold_lines_of_p() {
  return {
      Transaction{"101", "ACME MINING", "12/06/89", "1000", "100", "80", "01/01/85", " 20", "S",
                  "P", "94.6", " 97.52", "115.4", " .219", ""},
      Transaction{"102", "BRITISH GAS", "03/09/89", "500", "50.5", "40", "15/04/86", " 10.5", "S",
                  "P", "97.7", " 47.72", "116.6", " .193", ""},
      Transaction{"103", "UNILEVER", "20/10/89", "200", "1234.5", "", "", "", "B", "P", "", "",
                  "117.5", "", ""},
      Transaction{"104", "GLAXO", "01/02/90", "300", "999", "500", "01/01/88", " 421", "S", "R",
                  "103.3", " 578", "119.5", " .156", ""},
  };
}

inline std::string last_word(const std::string& row) {
  std::istringstream words(row);
  std::string word;
  std::string last;
  while (words >> word) last = word;
  return last;
}

// For each wait for a key: the prompt on the cursor's row, and the last word of the nearest
// row above it that is not empty (what the pause follows).
inline std::vector<std::string> pauses(const DialogueSession& dialogue) {
  std::vector<std::string> seen;
  for (const Screen& screen : dialogue.terminal.screens()) {
    std::string above;
    for (int r = screen.row() - 1; r >= 1 && above.empty(); --r) above = row_text(screen, r);
    seen.push_back(row_text(screen, screen.row()) + " after " + last_word(above));
  }
  return seen;
}

// The printer's bytes split at each CR LF, the CR of a printer-file line kept.
inline std::vector<std::string> printed_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

}  // namespace travo::testkit

namespace travo {

namespace field = testkit::field;
using testkit::hold;
using testkit::name_portfolios;
using testkit::pauses;
using testkit::printed_lines;
using testkit::transaction;
using testkit::two_sold_lines_of_p;

}  // namespace travo
