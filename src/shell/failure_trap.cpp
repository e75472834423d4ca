#include "shell/failure_trap.hpp"

#include "session/session.hpp"

namespace travo {

namespace {

Resume not_held_for_year(Console& console) {
  console.put_line("");
  console.put_line("               INVESTMENT DATA IS NOT HELD FOR THE YEAR SELECTED");
  console.put_line("");
  console.put_line("                 PRESS ANY KEY AND RE-SELECT 'N' FROM THE MENU");
  console.wait_key();
  return Resume::main_menu;
}

Resume bad_file_name(Console& console) {
  console.put_line("");
  console.put_line("                      YOU HAVE SELECTED A BAD FILE NAME");
  console.put_line("");
  console.put_line("               PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY");
  console.put_line("");
  console.wait_key();
  return Resume::ask_data_dir;
}

Resume path_not_found(Console& console) {
  console.put_line("");
  console.put_line("                      YOU HAVE SELECTED A BAD FILE NAME");
  console.put_line("");
  console.put_line("             PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY");
  console.wait_key();
  return Resume::ask_data_dir;
}

// A save that the disk refused keeps the register: the user is sent to give another drive and
// directory instead of losing the run.
Resume save_refused(Console& console, const Failure& failure) {
  console.put_line("");
  console.put_line(failure_text(failure));
  console.put_line("");
  console.put_line("             PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY");
  console.wait_key();
  return Resume::ask_data_dir;
}

// A year file that cannot be read whole changes nothing; back to the menu.
Resume load_refused(Console& console, const Failure& failure) {
  console.put_line("");
  console.put_line(failure_text(failure));
  console.put_line("");
  console.put_line("                 PRESS ANY KEY AND RE-SELECT 'N' FROM THE MENU");
  console.wait_key();
  return Resume::main_menu;
}

// A printer that cannot be reached abandons the report, not the run.
Resume printer_unusable(Console& console, const Failure& failure) {
  console.put_line("");
  console.put_line(failure_text(failure));
  console.put_line("");
  console.put_line("PRESS ANY KEY TO CONTINUE");
  console.wait_key();
  return Resume::main_menu;
}

Resume handle(Session& session, const Failure& failure) {
  Console& console = session.console;
  switch (failure.code) {
    case 53:
      if (failure.origin == FailureOrigin::year_file_load || failure.origin == FailureOrigin::general)
        return not_held_for_year(console);
      break;
    case 64:
      return bad_file_name(console);
    case 76:
      return path_not_found(console);
    default:
      break;
  }
  switch (failure.origin) {
    case FailureOrigin::year_file_save:
      return save_refused(console, failure);
    case FailureOrigin::year_file_load:
      return load_refused(console, failure);
    case FailureOrigin::printer:
      // Faults that a retry could mend are retried inside the printer step; whatever reaches
      // the trap abandons the report.
      return printer_unusable(console, failure);
    case FailureOrigin::general:
      break;
  }
  standard_failure_report(session, failure);
}

}  // namespace

Resume failure_trap(Session& session, const Failure& failure) {
  if (session.trap != TrapState::armed) standard_failure_report(session, failure);
  session.trap = TrapState::handling;
  Resume resume = Resume::main_menu;
  try {
    resume = handle(session, failure);
  } catch (const Failure& second) {
    standard_failure_report(session, second);
  }
  session.trap = TrapState::armed;
  return resume;
}

void standard_failure_report(Session& session, const Failure& failure) {
  Console& console = session.console;
  console.line_end();
  console.put_text(failure_text(failure));
  // Where the failure arose: the module alone; line and address mean nothing on this host.
  console.put_text(" in module TRAVO   ");
  console.line_end();
  end_after_report(session);
}

void end_after_report(Session& session) {
  Console& console = session.console;
  Terminal& terminal = console.terminal();
  if (terminal.is_console()) {
    console.line_end();
    console.put_text("Hit any key to return to system");
    terminal.present(console.screen());
    terminal.pause_briefly();
    terminal.discard_waiting_keys();
    terminal.input_started(console.screen());
    try {
      console.next_key();
    } catch (const InputExhausted&) {
    }
    console.line_end();
    terminal.present(console.screen());
  }
  try {
    session.printer.close_all_files();
  } catch (const Failure&) {
  }
  throw ProgramExit{0};
}

}  // namespace travo
