#include "editing/delete_transaction.hpp"

#include <string>

#include "base/upper_case.hpp"
#include "numbers/numbers.hpp"
#include "register/slot_moves.hpp"
#include "session/session.hpp"
#include "yearfile/save_year_file.hpp"

namespace travo {

namespace {

// Asks until the answer is Y or N, in either case.
bool wishes_to_try_again(Console& console) {
  for (;;) {
    const std::string answer =
        upper_case(console.ask_text("DO YOU WISH TO TRY AGAIN? (Y/N) ", QuestionMark::yes));
    if (answer == "Y") return true;
    if (answer == "N") return false;
    console.put_line("");
    console.put_line("TRY AGAIN ");
  }
}

}  // namespace

void delete_transaction(Session& session) {
  Console& console = session.console;
  YearHeader& header = session.header;

  console.clear_screen();
  console.put_line("THIS PROGRAM DELETES DETAILS OF A TRANSACTION");
  console.put_line("");

  int j = 0;
  while (j == 0) {
    const single n = console.ask_number("TRANSACTION NUMBER TO BE DELETED ", QuestionMark::yes);
    header.as_at_date = upper_case(console.ask_text("AT WHAT DATE ", QuestionMark::yes));
    j = find_slot(session.transactions, header.transaction_count, n, SlotWanted::last);
    if (j == 0) {
      console.put_line("");
      // put_number's trailing blank stands before the words: two blanks after the number.
      console.put_number(n);
      console.put_line(" IS NOT ON THE LIST");
      console.put_line("");
      if (!wishes_to_try_again(console)) {
        console.ask_text("PRESS ENTER ", QuestionMark::no);
        return;
      }
    }
  }

  // No confirmation: a transaction that is found goes at once, named by its firm.
  const std::string firm = session.transactions.slot(j).firm;
  close_slot(session.transactions, header, j);
  console.put_line("");
  console.put_text("DETAILS OF TRANSACTION ");
  console.put_text(firm);
  console.put_line(" REMOVED");
  console.ask_text("PRESS ENTER ", QuestionMark::no);
  save_year_file(session);
  console.ask_text("PRESS ENTER ", QuestionMark::no);
}

}  // namespace travo
