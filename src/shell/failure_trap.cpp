#include "shell/failure_trap.hpp"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "base/printable_text.hpp"
#include "session/session.hpp"

namespace travo {

namespace {

// One line of a trap screen: a text as written, or (when empty) the failure's own message.
using TrapLine = std::optional<std::string_view>;
constexpr TrapLine failure_message = std::nullopt;

// A failure the trap handles: the screen it shows and where the run resumes. The screen is for
// the failures of its code (any code when none is given) from one of its origins (any origin
// when none are given).
struct TrapScreen {
  std::optional<FailureCode> code;
  std::initializer_list<FailureOrigin> origins;
  std::initializer_list<TrapLine> lines;
  Resume resume;
};

constexpr std::optional<FailureCode> any_code = std::nullopt;
constexpr std::initializer_list<FailureOrigin> any_origin = {};

bool is_for(const TrapScreen& screen, const Failure& failure) {
  if (screen.code && *screen.code != failure.code) return false;
  return screen.origins.size() == 0 || std::find(screen.origins.begin(), screen.origins.end(),
                                                 failure.origin) != screen.origins.end();
}

// The handled failures, in the order the trap looks at them: the codes it knows first, then
// what is left of a save, a load or the printer. A constant table: the trap asks for no memory,
// not even when memory has run out.
const TrapScreen trap_screens[] = {
    {FailureCode::file_not_found,
     {FailureOrigin::year_file_load, FailureOrigin::general},
     {"", "               INVESTMENT DATA IS NOT HELD FOR THE YEAR SELECTED", "",
      "                 PRESS ANY KEY AND RE-SELECT 'N' FROM THE MENU"},
     Resume::main_menu},
    {FailureCode::bad_file_name,
     any_origin,
     {"", "                      YOU HAVE SELECTED A BAD FILE NAME", "",
      "               PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY", ""},
     Resume::ask_data_dir},
    {FailureCode::path_not_found,
     any_origin,
     {"", "                      YOU HAVE SELECTED A BAD FILE NAME", "",
      "             PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY"},
     Resume::ask_data_dir},
    // A year file changed since it was loaded that the user would not replace: the question
    // told why, and the register can go to another drive and directory.
    {FailureCode::file_already_exists,
     {FailureOrigin::year_file_save},
     {"", "             PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY"},
     Resume::ask_data_dir},
    // A save that the disk refused keeps the register: the user is sent to give another drive
    // and directory instead of losing the run.
    {any_code,
     {FailureOrigin::year_file_save},
     {"", failure_message, "", "             PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY"},
     Resume::ask_data_dir},
    // A year file that cannot be read whole changes nothing; back to the menu.
    {any_code,
     {FailureOrigin::year_file_load},
     {"", failure_message, "", "                 PRESS ANY KEY AND RE-SELECT 'N' FROM THE MENU"},
     Resume::main_menu},
    // A printer that cannot be reached abandons the report, not the run. Faults that a retry
    // could mend were retried inside the printer step until the user gave up with Esc;
    // whatever reaches the trap is final.
    {any_code,
     {FailureOrigin::printer},
     {"", failure_message, "", "PRESS ANY KEY TO CONTINUE"},
     Resume::main_menu},
};

Resume show(Console& console, const TrapScreen& screen, const Failure& failure) {
  for (const TrapLine& line : screen.lines) {
    if (line) {
      console.put_line(*line);
    } else {
      console.put_line(failure_text(failure));
    }
  }
  console.wait_key();
  return screen.resume;
}

// A printer failure's cause (where the PDF module was looked for, the spooler that is not
// installed) and the folder of a drive that cannot be used are kept for standard error, once,
// to be read after the run.
void keep_cause(Session& session, const Failure& failure) {
  std::string note;
  if (!failure.note_at_exit.empty()) {
    note = "travo: " + printable(failure.note_at_exit);
  } else if (failure.origin == FailureOrigin::printer && !failure.detail.empty()) {
    note = "travo: the report was not printed: " + printable(failure.detail);
  } else {
    return;
  }
  auto& notes = session.notes_at_exit;
  if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(note);
}

Resume handle(Session& session, const Failure& failure) {
  keep_cause(session, failure);
  for (const TrapScreen& screen : trap_screens) {
    if (is_for(screen, failure)) return show(session.console, screen, failure);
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

void tell_notes(const std::vector<std::string>& notes) {
  for (const std::string& note : notes) std::fprintf(stderr, "%s\n", note.c_str());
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
