#include "shell/start_up.hpp"

#include <new>

#include "base/upper_case.hpp"
#include "session/session.hpp"
#include "shell/failure_trap.hpp"

namespace travo {

namespace {

// Memory running out is a failure of its own code, which the trap does not handle.
constexpr int out_of_memory = 7;

void show_title_screen(Console& console) {
  console.clear_screen();
  for (int i = 0; i < 5; ++i) console.put_line("");
  console.put_spaces(21);
  console.set_colour(14, 1);
  console.put_line("BOUGHT AND SOLD PORTFOLIO ITEMS ");
  console.set_colour(7, 0);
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
      where = failure_trap(session, Failure{out_of_memory});
    }
  }
}

int start_up(Session& session) {
  try {
    try {
      session.transactions = TransactionRegister{};
      session.state = SharedState{};
      session.console.clear_screen();
      show_banner(session);
    } catch (const Failure& failure) {
      standard_failure_report(session, failure);
    } catch (const std::bad_alloc&) {
      standard_failure_report(session, Failure{out_of_memory});
    }
    session.trap = TrapState::armed;
    try {
      show_title_screen(session.console);
    } catch (const Failure& failure) {
      if (failure_trap(session, failure) == Resume::main_menu) return run_from(session, Resume::main_menu);
    }
    return run_from(session, Resume::ask_data_dir);
  } catch (const BreakRequested&) {
    try {
      end_after_report(session);
    } catch (const ProgramExit& exit) {
      return exit.status;
    }
  } catch (const ProgramExit& exit) {
    return exit.status;
  } catch (const InputExhausted&) {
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
  console.set_colour(1, 1);
  console.put_text(banner);
  console.put_line("");
  console.set_colour(7, 0, 8);
  console.put_spaces(20);
  console.set_colour(30, 1, 2);
  console.put_line(banner);
  console.set_colour(7, 0, 8);
  console.put_spaces(20);
  console.set_colour(1, 1);
  console.put_line(banner);
  console.set_colour(7, 0, 8);
  for (int i = 0; i < 10; ++i) console.put_line("");
  console.ask_text("PRESS ENTER ", QuestionMark::no);
}

void ask_data_dir(Session& session) {
  Console& console = session.console;
  SharedState& state = session.state;
  const std::string answer =
      console.ask_text("           WHICH DRIVE AND DIRECTORY ARE YOU USING ", QuestionMark::yes);
  state.data_dir = upper_case(answer);
  console.clear_screen();
  if (state.portfolio_name_p.empty()) state.portfolio_name_p = "P";
  if (state.portfolio_name_r.empty()) state.portfolio_name_r = "R";
  if (state.portfolio_name_rp.empty()) state.portfolio_name_rp = "RP";
  main_menu(session);
}

}  // namespace travo
