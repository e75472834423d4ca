#pragma once
// Registers, expected file bytes and a run of the menu with the failure trap, for the dialogue
// tests of save and load.

#include <string>
#include <vector>

#include "base/failure.hpp"
#include "base/upper_case.hpp"
#include "shell/failure_trap.hpp"
#include "shell/start_up.hpp"
#include "testing/dialogue.hpp"

namespace travo::testing {

// Transaction j of a year's register, lower case where save upper-cases and where it does not,
// with blanks, commas, empty RPI texts and a pound sign among the texts.
inline Transaction sample_transaction(int j) {
  const std::string n = std::to_string(j);
  Transaction t;
  t.event_no = " " + n;
  t.ref_no = "ref" + n;
  t.firm = j % 3 == 0 ? "smith, jones" : "acme " + n;
  t.trans_date = "12 may 1989";
  t.shares = "100 ord";
  t.value = j % 7 == 0 ? "\x9C" "250.5" : "250.5";
  t.orig_cost = "200";
  t.orig_date = "1 jan 1985";
  t.gain_text = j % 2 == 0 ? "-12.5" : " 50";
  t.bought_sold = j % 2 == 0 ? "b" : "s";
  t.investor = j % 3 == 0 ? "rp" : (j % 3 == 1 ? "r" : "p");
  t.orig_rpi = j % 4 == 0 ? "" : "94.6";
  t.indexed_cost_text = " 243.8";
  t.trans_rpi = j % 5 == 0 ? "" : "115.4";
  t.index_allowance_text = " .219";
  return t;
}

// The same transaction as save leaves it: five fields upper case.
inline Transaction saved_form(Transaction t) {
  t.firm = upper_case(t.firm);
  t.trans_date = upper_case(t.trans_date);
  t.orig_date = upper_case(t.orig_date);
  t.bought_sold = upper_case(t.bought_sold);
  t.investor = upper_case(t.investor);
  return t;
}

inline void fill_register(Session& session, int count) {
  for (int j = 1; j <= count; ++j) session.transactions.slot(j) = sample_transaction(j);
  session.state.transaction_count = count;
}

inline std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The two records of a transaction, written out by hand.
inline std::string transaction_lines(const Transaction& t) {
  return quoted(t.event_no) + "," + quoted(t.ref_no) + "," + quoted(t.firm) + "," +
         quoted(t.trans_date) + "," + quoted(t.shares) + "," + quoted(t.value) + "," +
         quoted(t.orig_cost) + "," + quoted(t.orig_date) + "," + quoted(t.gain_text) + "\r\n" +
         quoted(t.bought_sold) + "," + quoted(t.investor) + "," + quoted(t.orig_rpi) + "," +
         quoted(t.indexed_cost_text) + "," + quoted(t.trans_rpi) + "," +
         quoted(t.index_allowance_text) + "\r\n";
}

inline std::vector<std::string> first_rows(const Screen& screen, int n) {
  std::vector<std::string> rows;
  for (int r = 1; r <= n; ++r) rows.push_back(screen.row_text(r));
  return rows;
}

// The menu loop as the shell runs it once the trap is armed: every handled failure resumes at
// the data-directory prompt or the menu, until the keys run out.
inline void run_menu(DialogueSession& d) {
  Session& session = d.session;
  session.trap = TrapState::armed;
  Resume where = Resume::main_menu;
  try {
    for (;;) {
      try {
        if (where == Resume::ask_data_dir) {
          ask_data_dir(session);
        } else {
          main_menu(session);
        }
        return;
      } catch (const Failure& failure) {
        where = failure_trap(session, failure);
      }
    }
  } catch (const InputExhausted&) {
  }
}

// The screen at the first input operation whose screen shows the text in some row.
inline const Screen& first_screen_showing(const DialogueSession& d, const std::string& text) {
  for (const Screen& screen : d.terminal.screens()) {
    for (int r = 1; r <= screen_rows; ++r) {
      if (screen.row_text(r).find(text) != std::string::npos) return screen;
    }
  }
  throw std::runtime_error("no screen shows " + text);
}

}  // namespace travo::testing
