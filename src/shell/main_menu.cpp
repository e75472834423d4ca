/*
 * Draws the menu, reads one answer and runs the matching operation on the shared Session, over and
 * over until the user leaves with L. Each operation is a plain call that comes back to the loop
 * when done. Failures are not caught here: they leave main_menu for run_from, whose trap decides
 * whether the menu or the data directory prompt comes next.
 */
#include "base/upper_case.hpp"
#include "editing/add_transactions.hpp"
#include "editing/amend_transaction.hpp"
#include "editing/delete_transaction.hpp"
#include "editing/insert_transaction.hpp"
#include "output/colours.hpp"
#include "reports/list_transactions.hpp"
#include "reports/print_portfolio_report.hpp"
#include "reports/show_portfolio_report.hpp"
#include "session/session.hpp"
#include "shell/start_up.hpp"
#include "yearfile/load_year_file.hpp"
#include "yearfile/save_year_file.hpp"

namespace travo {

namespace {

void show_menu(Console& console) {
  console.clear_screen();
  console.put_line("");
  console.put_line("");
  // The margin is written before the colours change, so the blue background begins at the title
  // itself; white on black is set again before the remaining lines.
  console.put_spaces(27);
  console.set_colour(colour::yellow, colour::blue);
  console.put_line("ITEMS BOUGHT AND SOLD ");
  console.set_colour(colour::white, colour::black);
  console.put_line("");
  console.put_spaces(36);
  console.put_line("MENU");
  console.put_line("");
  console.put_line("                        CHOOSE ONE OF THE ITEMS BELOW");
  console.put_line("");
  console.put_line("");
  console.put_line("       TO LOAD B & S DATA...........N   TO SAVE DATA ON DISK.........S");
  console.put_line("");
  console.put_line("       TO ADD B & S DATA............A   TO PRINT B & S DETAILS.......P");
  console.put_line("");
  console.put_line("       TO AMEND THE RECORDS.........C   TO READ B & S DETAILS........V");
  console.put_line("");
  console.put_line("       TO DELETE AN ITEM............D   TO INSERT TRANSACTION........I");
  console.put_line("");
  console.put_line("       TO READ THE B & S LIST.......R   TO RETURN TO QV BASE.........B");
  console.put_line("");
  console.put_line("               TO LEAVE PROGRAM........................L");
  // With this one 21 lines have been written, which leaves room for the question below them on the
  // 25 rows.
  console.put_line("");
}

}  // namespace

void main_menu(Session& session) {
  Console& console = session.console;
  for (;;) {
    show_menu(console);
    // Upper case makes "n" as good as "N". The whole answer is compared, so "NA" matches nothing
    // and the menu is simply drawn again.
    const std::string choice =
        upper_case(console.ask_text("                                     ", QuestionMark::yes));
    // Every test is made, in this order, against the same answer, so at most one matches.
    if (choice == "N") load_year_file(session);
    if (choice == "A") add_transactions(session);
    if (choice == "C") amend_transaction(session);
    if (choice == "D") delete_transaction(session);
    if (choice == "R") list_transactions(session);
    if (choice == "S") save_year_file(session);
    if (choice == "P") print_portfolio_report(session);
    if (choice == "V") show_portfolio_report(session);
    if (choice == "I") insert_transaction(session);
    // This call does not come back to the loop: either the base program takes over the process or
    // an exception leaves main_menu.
    if (choice == "B") hand_over(session);
    if (choice == "L") {
      console.clear_screen();
      // No further question follows, so the cleared screen is handed to the terminal here.
      console.terminal().present(console.screen());
      return;
    }
  }
}

}  // namespace travo
