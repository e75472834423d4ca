#include "editing/insert_transaction.hpp"

#include <string>

#include "editing/amend_transaction.hpp"
#include "numbers/numbers.hpp"
#include "register/slot_moves.hpp"
#include "session/session.hpp"

namespace travo {

void insert_transaction(Session& session) {
  Console& console = session.console;
  YearHeader& header = session.header;

  console.clear_screen();
  console.put_spaces(15);
  console.set_colour(colour::yellow, colour::blue);
  console.put_line(" THIS PROGRAM INSERTS HOLDING IN TRANSACTION NUMERICAL ORDER ");
  console.set_colour(colour::white, colour::black);
  console.put_line("");

  // A full register has no slot to open; it is turned away before anything is asked.
  if (header.transaction_count >= max_transactions) {
    console.put_line("");
    console.put_line("THE REGISTER HOLDS 90 TRANSACTIONS: NO MORE CAN BE INSERTED");
    console.ask_text("PRESS ENTER ", QuestionMark::no);
    return;
  }

  const single n =
      console.ask_number("TRANSACTION NUMBER OF DETAILS TO BE INSERTED ", QuestionMark::yes);
  // The new transaction goes behind the one numbered one less, which must be on the list.
  const single predecessor = store_single(static_cast<extended>(n) - 1);
  console.put_line("");

  const int j =
      find_slot(session.transactions, header.transaction_count, predecessor, SlotWanted::first);
  if (j == 0) {
    // The key is formed only while the register is searched: an empty register shows none.
    console.put_text(header.transaction_count > 0 ? number_text(predecessor) : std::string());
    console.put_line(" IS ALREADY ON THE LIST OR IS OUTSIDE THE RANGE OF MEMBERSHIP NUMBERS");
    console.put_line("");
    console.ask_text("PRESS ENTER", QuestionMark::no);
    console.put_line("");
    return;
  }

  open_slot_after(session.transactions, header, j);
  Transaction opened;
  opened.ref_no = console.ask_text("COMPANY REFERENCE NUMBER ", QuestionMark::no);
  move_record_texts(opened, session.transactions.slot(j + 1));
  // The user fills in the rest by typing the new transaction's number to the amend dialogue,
  // which then saves the register.
  amend_transaction(session);
  console.put_line("");
}

}  // namespace travo
