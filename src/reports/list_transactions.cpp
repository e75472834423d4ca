#include "reports/list_transactions.hpp"

#include "session/session.hpp"

namespace travo {

namespace {

int length_of(const std::string& text) { return static_cast<int>(text.size()); }

// All fifteen texts as they are held: number and reference left in fields of five, the rest
// one after another with fixed gaps. A long line runs on over the next row.
void write_transaction_line(Console& console, const Transaction& t) {
  console.put_text(t.event_no);
  console.put_spaces(5 - length_of(t.event_no));
  console.put_text(t.ref_no);
  console.put_spaces(5 - length_of(t.ref_no));
  console.put_text(t.firm);
  console.put_spaces(2);
  console.put_text(t.trans_date);
  console.put_spaces(2);
  console.put_text(t.shares);
  console.put_spaces(1);
  console.put_text(t.trans_rpi);
  console.put_spaces(1);
  console.put_text(t.value);
  console.put_spaces(1);
  console.put_text(t.orig_cost);
  console.put_spaces(1);
  console.put_text(t.orig_date);
  console.put_spaces(1);
  console.put_text(t.orig_rpi);
  console.put_spaces(1);
  console.put_text(t.index_allowance_text);
  console.put_spaces(1);
  console.put_text(t.indexed_cost_text);
  console.put_spaces(1);
  console.put_text(t.gain_text);
  console.put_spaces(1);
  console.put_text(t.bought_sold);
  console.put_spaces(1);
  console.put_line(t.investor);
}

}  // namespace

// The plain dump of the register, pausing after every fifth transaction; it counts
// transactions, not screen rows.
void list_transactions(Session& session) {
  Console& console = session.console;
  const YearHeader& header = session.header;
  const int count = header.transaction_count;
  console.clear_screen();
  console.put_line("THIS PROGRAM PRINTS ON SCREEN DATA ");
  console.put_line("ON INVESTMENTS BOUGHT AND SOLD ");
  console.put_line("");
  console.put_text("BOUGHT AND SOLD DATA  AT ");
  console.put_line(header.as_at_date);
  console.put_line("");
  for (int i = 1; i <= count; ++i) {
    write_transaction_line(console, session.transactions.slot(i));
    if (i % 5 == 0) console.ask_text("PRESS ENTER ", QuestionMark::no);
  }
  console.put_line("                       END");
  console.ask_text("PRESS ENTER ", QuestionMark::no);
}

}  // namespace travo
