/*
 * Runs the interactive program from the banner to the exit status. start_up empties the session,
 * shows the banner, arms the failure trap and passes control to run_from, which keeps returning to
 * the data directory prompt or the menu as the trap directs. The trap must be armed only after the
 * banner: until then a failure ends the run with the standard report. The ways of ending by
 * exception are turned into a status in start_up.
 */
#include "shell/start_up.hpp"

#include <new>

#include "base/upper_case.hpp"
#include "output/colours.hpp"
#include "session/session.hpp"
#include "shell/failure_trap.hpp"

namespace travo {

namespace {

void show_title_screen(Console& console) {
  console.clear_screen();
  for (int i = 0; i < 5; ++i) console.put_line("");
  console.put_spaces(21);
  console.set_colour(colour::yellow, colour::blue);
  console.put_line("BOUGHT AND SOLD PORTFOLIO ITEMS ");
  console.set_colour(colour::white, colour::black);
  console.put_line("");
  console.put_line("THERE ARE THREE SECTIONS 'R' 'P' AND 'RP' TO THE PORTFOLIO INITIALLY ENTER");
  console.put_line("");
  console.put_line("NAMES, LATER AMEND IF NECESSARY. IT YOU DO NOT WISH TO AMEND PRESS RETURN.");
  console.put_line("");
  console.put_line("SAVE BEFORE YOU LEAVE 'TRAVO' IF CHANGES HAVE BEEN MADE.");
  console.put_line("");
  console.put_line("");
}

}  // namespace

// Both branches end in main_menu, as ask_data_dir calls it last, so a normal return means the user
// chose L. On a failure the loop goes round with the trap's answer: a refused save gives
// ask_data_dir, and the register is still in the session. A ProgramExit from the trap passes
// through to start_up.
int run_from(Session& session, Resume where) {
  for (;;) {
    try {
      if (where == Resume::ask_data_dir) {
        ask_data_dir(session);
      } else {
        main_menu(session);
      }
      return 0;
    } catch (const Failure& failure) {
      where = failure_trap(session, failure);
    } catch (const std::bad_alloc&) {
      // Memory running out is a failure of its own code, which the trap does not handle.
      where = failure_trap(session, Failure{FailureCode::out_of_memory});
    }
  }
}

int start_up(Session& session) {
  try {
    try {
      session.transactions = TransactionRegister{};
      session.header = YearHeader{};
      session.data_dir.clear();
      session.console.clear_screen();
      show_banner(session);
    } catch (const Failure& failure) {
      // Throws ProgramExit, which the outer try catches; the inner try exists so that this throw
      // has handlers around it.
      standard_failure_report(session, failure);
    } catch (const std::bad_alloc&) {
      standard_failure_report(session, Failure{FailureCode::out_of_memory});
    }
    session.trap = TrapState::armed;
    try {
      show_title_screen(session.console);
    } catch (const Failure& failure) {
      // Only a resume at the menu needs its own call; for ask_data_dir control falls through to
      // the same prompt that follows an undisturbed title.
      if (failure_trap(session, failure) == Resume::main_menu)
        return run_from(session, Resume::main_menu);
    }
    return run_from(session, Resume::ask_data_dir);
  } catch (const BreakRequested&) {
    // A handler's own exceptions are not seen by the handlers beside it, so the ProgramExit thrown
    // here needs this try of its own.
    try {
      end_after_report(session);
    } catch (const ProgramExit& exit) {
      return exit.status;
    }
  } catch (const ProgramExit& exit) {
    return exit.status;
  } catch (const InputExhausted&) {
    // Input that has come to its end is an ordinary end of the run, with no report.
    return 0;
  }
  return 0;
}

void show_banner(Session& session) {
  Console& console = session.console;
  const char* banner = " T H I S  I S  A  T A V E N  P R O G R A M ";
  console.clear_screen();
  for (int i = 0; i < 10; ++i) console.put_line("");
  console.put_spaces(20);
  // Blue on blue hides the letters: the first and third copies of the banner are solid bars above
  // and below the readable one.
  console.set_colour(colour::blue, colour::blue);
  console.put_text(banner);
  console.put_line("");
  console.set_colour(colour::white, colour::black, colour::grey);
  console.put_spaces(20);
  console.set_colour(colour::blinking(colour::yellow), colour::blue, colour::green);
  console.put_line(banner);
  console.set_colour(colour::white, colour::black, colour::grey);
  console.put_spaces(20);
  console.set_colour(colour::blue, colour::blue);
  console.put_line(banner);
  console.set_colour(colour::white, colour::black, colour::grey);
  for (int i = 0; i < 10; ++i) console.put_line("");
  // The answer is dropped; the question only holds the banner until Enter.
  console.ask_text("PRESS ENTER ", QuestionMark::no);
}

void ask_data_dir(Session& session) {
  Console& console = session.console;
  YearHeader& header = session.header;
  const std::string answer =
      console.ask_text("           WHICH DRIVE AND DIRECTORY ARE YOU USING ", QuestionMark::yes);
  session.data_dir = upper_case(answer);
  console.clear_screen();
  // Only empty names are filled in, so names already in the header survive when a failure brings
  // the run back to this prompt.
  if (header.portfolio_name_p.empty()) header.portfolio_name_p = "P";
  if (header.portfolio_name_r.empty()) header.portfolio_name_r = "R";
  if (header.portfolio_name_rp.empty()) header.portfolio_name_rp = "RP";
  main_menu(session);
}

}  // namespace travo
