#include "editing/amend_transaction.hpp"

#include <string>
#include <string_view>

#include "base/upper_case.hpp"
#include "editing/figures_failure.hpp"
#include "editing/transaction_entry.hpp"
#include "numbers/numbers.hpp"
#include "register/indexation.hpp"
#include "session/session.hpp"
#include "yearfile/save_year_file.hpp"

namespace travo {

namespace {

void show_field(Console& console, std::string_view label, const std::string& field) {
  console.put_text(label);
  console.put_line(field);
}

// An empty answer keeps the field: a field cannot be amended to empty.
void take_amendment(Console& console, std::string& field) {
  std::string answer = console.ask_text("AMEND TO ", QuestionMark::yes);
  if (!answer.empty()) field = std::move(answer);
}

void offer_field(Console& console, std::string_view label, std::string& field) {
  show_field(console, label, field);
  take_amendment(console, field);
}

// The transaction being amended, and the figures worked out from its fields so far.
struct Amendment {
  Console& console;
  Transaction& transaction;
  WorkingValues values;
};

void show_heading(Console& console, const std::string& key) {
  console.put_text("DETAILS OF TRANSACTION  ");
  console.put_text(key);
  console.put_line(" ARE AS FOLLOWS");
  console.put_line("");
}

// The refused name already stands in the record, so Enter at the next "NAME " keeps it and
// brings this message again: only a name of at most 16 characters lets the dialogue go on.
bool reference_and_name_taken(Amendment& amendment) {
  Console& console = amendment.console;
  Transaction& transaction = amendment.transaction;
  offer_field(console, "REFERENCE ", transaction.ref_no);
  offer_field(console, "NAME ", transaction.firm);
  if (transaction.firm.size() <= longest_firm) return true;
  console.put_text("LENGTH OF NAME TOO LONG BY  ");
  console.put_number(static_cast<single>(transaction.firm.size() - longest_firm));
  console.put_line(" LETTERS");
  console.put_line("");
  console.ask_text("PRESS ENTER AND RE ENTER DETAILS OF FIRM ", QuestionMark::no);
  return false;
}

// An empty RPI is shown as it stands and takes its default before the user is asked.
bool date_shares_and_rpi_taken(Amendment& amendment) {
  Console& console = amendment.console;
  Transaction& transaction = amendment.transaction;
  offer_field(console, "DATE SHARES BOUGHT/SOLD ", transaction.trans_date);
  offer_field(console, "QTY SHARES BOUGHT/SOLD ", transaction.shares);
  show_field(console, "TRANSACTION RPI ", transaction.trans_rpi);
  if (transaction.trans_rpi.empty()) transaction.trans_rpi.push_back('1');
  take_amendment(console, transaction.trans_rpi);
  return figures_worked_out(console, [&] {
    amendment.values.trans_rpi_value = store_single(text_value(transaction.trans_rpi));
  });
}

// Only the index allowance is shown; the indexed cost and the gain are kept unseen.
bool value_and_original_cost_taken(Amendment& amendment) {
  Console& console = amendment.console;
  Transaction& transaction = amendment.transaction;
  WorkingValues& values = amendment.values;
  offer_field(console, "VALUE OF TRANSACTION ", transaction.value);
  offer_field(console, "ORIGINAL COST ", transaction.orig_cost);
  offer_field(console, "DATE OF ORIGINAL COST ", transaction.orig_date);
  show_field(console, "ORIGINAL RPI ", transaction.orig_rpi);
  if (transaction.orig_rpi.empty()) transaction.orig_rpi = transaction.trans_rpi;
  take_amendment(console, transaction.orig_rpi);
  if (!figures_worked_out(console, [&] {
        values.orig_rpi_value = store_single(text_value(transaction.orig_rpi));
        values.index_allowance = index_allowance_of(values.trans_rpi_value, values.orig_rpi_value);
        values.indexed_cost = indexed_cost_of(values.index_allowance, transaction.orig_cost);
      })) {
    return false;
  }
  console.put_text("INDEX ALLOWANCE ");
  console.put_number_line(values.index_allowance);
  return true;
}

bool bought_sold_and_investor_taken(Amendment& amendment) {
  Console& console = amendment.console;
  Transaction& transaction = amendment.transaction;
  WorkingValues& values = amendment.values;
  offer_field(console, "SHARES BOUGHT(B) OR SOLD(S) ", transaction.bought_sold);
  offer_field(console, "INVESTOR R,P OR RP ", transaction.investor);
  return figures_worked_out(console,
                            [&] { values.gain = gain_of(transaction.value, values.indexed_cost); });
}

// The three figures replace the old ones together, so a gain that cannot be worked out
// leaves the record with the figures it had.
void record_figures(Amendment& amendment) {
  amendment.transaction.indexed_cost_text = number_text(amendment.values.indexed_cost);
  amendment.transaction.index_allowance_text = number_text(amendment.values.index_allowance);
  amendment.transaction.gain_text = number_text(amendment.values.gain);
}

// Every entered field of the transaction, offered in turn below a heading. False when the
// fields are to be offered again below a new heading: the name is too long, or the figures
// could not be worked out.
bool offer_fields(Session& session, Transaction& transaction, const std::string& key) {
  Amendment amendment{session.console, transaction, {}};
  show_heading(amendment.console, key);
  if (!reference_and_name_taken(amendment)) return false;
  if (!date_shares_and_rpi_taken(amendment)) return false;
  if (!value_and_original_cost_taken(amendment)) return false;
  if (!bought_sold_and_investor_taken(amendment)) return false;
  record_figures(amendment);
  return true;
}

}  // namespace

void amend_transaction(Session& session) {
  Console& console = session.console;
  YearHeader& header = session.header;

  console.clear_screen();
  console.put_line("THIS PROGRAM AMENDS THE RECORDS");
  console.put_line("");
  const single n = console.ask_number("TRANSACTION TO BE AMENDED ", QuestionMark::yes);
  const std::string key = number_text(n);
  console.put_line("");
  // The date is taken whether or not the transaction is on the list.
  header.as_at_date = upper_case(console.ask_text("AT WHAT DATE", QuestionMark::yes));

  const int j = find_slot(session.transactions, header.transaction_count, n, SlotWanted::last);
  if (j == 0) {
    console.put_line("");
    console.put_text(key);
    console.put_line(" IS NOT ON THE LIST");
    console.ask_text("PRESS ENTER ", QuestionMark::no);
    console.put_line("");
    return;
  }

  console.clear_screen();
  Transaction& transaction = session.transactions.slot(j);
  while (!offer_fields(session, transaction, key)) {
  }
  console.ask_text("PRESS ENTER ", QuestionMark::no);
  save_year_file(session);
  console.put_line("");
}

}  // namespace travo
