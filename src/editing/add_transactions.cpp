#include "editing/add_transactions.hpp"

#include <string>

#include "base/upper_case.hpp"
#include "editing/figures_failure.hpp"
#include "editing/transaction_entry.hpp"
#include "numbers/numbers.hpp"
#include "register/indexation.hpp"
#include "session/session.hpp"
#include "yearfile/save_year_file.hpp"

namespace travo {

namespace {

// The answer to "HOW MANY TRANSACTIONS " as a count: the nearest whole number, halves to even.
// A count below 1 adds nothing (a negative one would take transactions off the register at
// the end of the batch), and one too large to count is as much too many as any above 90.
int batch_size_of(single answer) {
  if (answer <= 0) return 0;
  const int count = whole_number(answer < 32767.0F ? answer : 32767.0F);
  return count < 1 ? 0 : count;
}

// The register has 90 slots; a batch that would need more is turned away before any of it is
// asked for.
void refuse_batch(Console& console, int room) {
  console.put_line("");
  console.put_text("THE REGISTER HOLDS 90 TRANSACTIONS: ONLY");
  console.put_number(static_cast<single>(room));
  console.put_line("MORE CAN BE ADDED");
  console.ask_text("PRESS ENTER ", QuestionMark::no);
}

// The transaction being entered on its screen, and the figures worked out from its answers so
// far.
struct Entry {
  Console& console;
  Transaction& transaction;
  WorkingValues values;
};

void show_heading(Entry& entry, int i) {
  entry.console.clear_screen();
  entry.console.put_text("THIS IS TRANSACTION  ");
  entry.console.put_number_line(static_cast<single>(i));
  entry.values.event_no_value = static_cast<single>(i);
  entry.transaction.event_no = number_text(entry.values.event_no_value);
}

// False when the name is too long: the user is told by how many letters.
bool reference_and_firm_taken(Entry& entry) {
  Console& console = entry.console;
  Transaction& transaction = entry.transaction;
  transaction.ref_no = console.ask_text("COMPANY REFERENCE NUMBER ", QuestionMark::yes);
  transaction.firm = console.ask_text("NAME OF FIRM ", QuestionMark::yes);
  if (transaction.firm.size() <= longest_firm) return true;
  console.put_text("LENGTH OF NAME TOO LONG BY ");
  console.put_number(static_cast<single>(transaction.firm.size() - longest_firm));
  console.put_line(" LETTERS");
  // Despite its words, a line read ended by Enter.
  console.ask_text("PRESS ANY KEY AND RE-ENTER DETAILS OF FIRM ", QuestionMark::no);
  console.ask_text("PRESS ENTER ", QuestionMark::no);
  return false;
}

// The quantity is asked before the date, although the record holds the date first.
bool shares_date_and_rpi_taken(Entry& entry) {
  Console& console = entry.console;
  Transaction& transaction = entry.transaction;
  transaction.shares = console.ask_text("QTY SHARES BOUGHT/SOLD ", QuestionMark::yes);
  transaction.trans_date = console.ask_text("DATE OF TRANSACTION ", QuestionMark::yes);
  transaction.trans_rpi = console.ask_text("TRANSACTION RPI", QuestionMark::yes);
  if (transaction.trans_rpi.empty()) transaction.trans_rpi.push_back('1');
  return figures_worked_out(console, [&] {
    entry.values.trans_rpi_value = store_single(text_value(transaction.trans_rpi));
  });
}

bool value_and_original_cost_taken(Entry& entry) {
  Console& console = entry.console;
  Transaction& transaction = entry.transaction;
  WorkingValues& values = entry.values;
  transaction.value = console.ask_text("VALUE OF TRANSACTION", QuestionMark::yes);
  transaction.orig_cost = console.ask_text("ORIGINAL COST", QuestionMark::yes);
  transaction.orig_date = console.ask_text("DATE OF ORIGINAL COST", QuestionMark::yes);
  transaction.orig_rpi = console.ask_text("ORIGINAL RPI ", QuestionMark::yes);
  if (transaction.orig_rpi.empty()) transaction.orig_rpi = transaction.trans_rpi;
  if (!figures_worked_out(console, [&] {
        values.orig_rpi_value = store_single(text_value(transaction.orig_rpi));
        values.index_allowance = index_allowance_of(values.trans_rpi_value, values.orig_rpi_value);
      })) {
    return false;
  }
  console.put_text("INDEX ALLOWANCE = ");
  console.put_number_line(values.index_allowance);
  return true;
}

bool bought_or_sold_taken(Entry& entry) {
  Console& console = entry.console;
  WorkingValues& values = entry.values;
  entry.transaction.bought_sold =
      console.ask_text("SHARES BOUGHT(B) OR SOLD(S) ", QuestionMark::yes);
  if (!figures_worked_out(console, [&] {
        values.indexed_cost = indexed_cost_of(values.index_allowance, entry.transaction.orig_cost);
      })) {
    return false;
  }
  console.put_text("INDEXED COST ");
  console.put_number_line(values.indexed_cost);
  return true;
}

bool investor_taken(Entry& entry) {
  Console& console = entry.console;
  WorkingValues& values = entry.values;
  entry.transaction.investor = console.ask_text("INVESTOR R,P OR RP ", QuestionMark::yes);
  if (!figures_worked_out(
          console, [&] { values.gain = gain_of(entry.transaction.value, values.indexed_cost); })) {
    return false;
  }
  console.put_text("CAPITAL GAIN = ");
  console.put_number_line(values.gain);
  return true;
}

// The record takes its three figures together, once all of them have been worked out.
void record_figures(Entry& entry) {
  entry.transaction.index_allowance_text = number_text(entry.values.index_allowance);
  entry.transaction.indexed_cost_text = number_text(entry.values.indexed_cost);
  entry.transaction.gain_text = number_text(entry.values.gain);
}

// One transaction screen for slot i. False when the transaction is to be asked again from its
// heading: the name was too long, or its figures could not be worked out.
bool enter_transaction(Session& session, int i) {
  Entry entry{session.console, session.transactions.slot(i), {}};
  show_heading(entry, i);
  if (!reference_and_firm_taken(entry)) return false;
  if (!shares_date_and_rpi_taken(entry)) return false;
  if (!value_and_original_cost_taken(entry)) return false;
  if (!bought_or_sold_taken(entry)) return false;
  if (!investor_taken(entry)) return false;
  record_figures(entry);
  entry.console.ask_text("PRESS ENTER ", QuestionMark::no);
  return true;
}

}  // namespace

void add_transactions(Session& session) {
  Console& console = session.console;
  YearHeader& header = session.header;

  console.clear_screen();
  console.put_line("THIS PROGRAM ACCEPTS DATA ON SHARES BOUGHT OR SOLD ");
  console.put_line("");
  header.financial_year = console.ask_text("WHICH FINANCIAL YEAR ", QuestionMark::yes);
  console.put_line("");
  const int batch = batch_size_of(console.ask_number("HOW MANY TRANSACTIONS ", QuestionMark::yes));
  if (batch == 0) {
    console.put_line("");
    return;
  }
  const int room = max_transactions - header.transaction_count;
  if (batch > room) {
    refuse_batch(console, room);
    return;
  }
  console.put_line("");
  header.as_at_date = upper_case(console.ask_text("AT WHAT DATE ", QuestionMark::yes));

  // The new transactions go behind the last one in use; they count only once the whole batch
  // has been entered.
  const int last = header.transaction_count + batch;
  for (int i = header.transaction_count + 1; i <= last; ++i) {
    while (!enter_transaction(session, i)) {
    }
  }
  header.transaction_count += batch;

  console.clear_screen();
  console.put_line("");
  console.put_line("THAT WAS THE LAST ONE.");
  console.ask_text("PRESS ENTER ", QuestionMark::no);
  save_year_file(session);
  console.put_line("");
}

}  // namespace travo
