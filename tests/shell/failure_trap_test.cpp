// The failure trap: the screens of the handled codes, where the run resumes, and the standard
// failure report for the rest.

#include <gtest/gtest.h>

#include <new>

#include "reports/printer_step.hpp"
#include "shell/failure_trap.hpp"
#include "shell/start_up.hpp"
#include "testing/dialogue.hpp"

namespace travo {
namespace {

using testing::DialogueSession;

struct TrapCase {
  Failure failure;
  std::vector<std::string> rows;  // from the row below "BEFORE"
  Resume resume;
};

TEST(FailureTrap, HandledCodesShowTheirScreenAndResume) {
  const std::vector<TrapCase> cases = {
      {Failure{53},
       {"", "               INVESTMENT DATA IS NOT HELD FOR THE YEAR SELECTED", "",
        "                 PRESS ANY KEY AND RE-SELECT 'N' FROM THE MENU", ""},
       Resume::main_menu},
      {Failure{64},
       {"", "                      YOU HAVE SELECTED A BAD FILE NAME", "",
        "               PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY", "", ""},
       Resume::ask_data_dir},
      {Failure{76},
       {"", "                      YOU HAVE SELECTED A BAD FILE NAME", "",
        "             PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY", ""},
       Resume::ask_data_dir},
      // A save the disk refused keeps the register and asks for another directory.
      {Failure{61, FailureOrigin::year_file_save},
       {"", "Disk full", "", "             PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY", ""},
       Resume::ask_data_dir},
      // A year file that cannot be read whole changes nothing and goes back to the menu.
      {Failure{62, FailureOrigin::year_file_load},
       {"", "Input past end of file", "", "                 PRESS ANY KEY AND RE-SELECT 'N' FROM THE MENU", ""},
       Resume::main_menu},
      // A printer that cannot be reached abandons the report only.
      {Failure{68, FailureOrigin::printer},
       {"", "Device unavailable", "", "PRESS ANY KEY TO CONTINUE", ""},
       Resume::main_menu},
  };
  for (const TrapCase& c : cases) {
    DialogueSession d;
    d.session.trap = TrapState::armed;
    d.session.console.put_line("BEFORE");
    d.terminal.type("X");
    EXPECT_EQ(failure_trap(d.session, c.failure), c.resume) << c.failure.code;
    const Screen& s = d.screen_at_wait(0);
    EXPECT_EQ(s.row_text(1), "BEFORE");
    for (std::size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(s.row_text(static_cast<int>(i + 2)), c.rows[i]) << c.failure.code << " row " << i + 2;
    EXPECT_EQ(d.terminal.keys_left(), 0u);
    EXPECT_EQ(d.session.trap, TrapState::armed);
  }
}

TEST(FailureTrap, OtherCodesEndWithTheStandardReport) {
  for (int code : {6, 11, 57, 61, 62, 70}) {
    DialogueSession d;
    d.session.trap = TrapState::armed;
    d.session.console.put_text("PARTLY WRITTEN");
    d.terminal.type("X");
    int status = -1;
    try {
      failure_trap(d.session, Failure{code});
    } catch (const ProgramExit& exit) {
      status = exit.status;
    }
    EXPECT_EQ(status, 0) << code;
    EXPECT_EQ(d.row(1), "PARTLY WRITTEN");
    EXPECT_EQ(d.row(2), standard_text(code) + " in module TRAVO") << code;
    EXPECT_EQ(d.row(3), "");
    EXPECT_EQ(d.row(4), "Hit any key to return to system");
    EXPECT_EQ(d.terminal.keys_left(), 0u);
  }
}

// Memory running out is a failure like any the trap does not handle: its standard text, a key,
// and the end with status 0, rather than the run dying of the exception.
TEST(FailureTrap, RunningOutOfMemoryEndsWithTheStandardReport) {
  DialogueSession d;
  testing::write_bytes(d.drive_c() / "QVBASE.EXE", "");
  d.session.start_program = [](const std::string&) -> int { throw std::bad_alloc(); };
  d.terminal.type("\n" "C:\n" "B\n" "X");
  EXPECT_EQ(start_up(d.session), 0);
  // The menu's answer on row 22, then the report, scrolled up by two rows while it waits.
  const Screen& s = d.screen_at_wait(-1);
  EXPECT_EQ(s.row_text(20), std::string(37, ' ') + "? B");
  EXPECT_EQ(s.row_text(21), "");
  EXPECT_EQ(s.row_text(22), "Out of memory in module TRAVO");
  EXPECT_EQ(s.row_text(23), "");
  EXPECT_EQ(s.row_text(24), "Hit any key to return to system");
  EXPECT_EQ(d.terminal.keys_left(), 0u);
}

TEST(FailureTrap, AFailureBeforeTheTrapIsArmedIsNotHandled) {
  DialogueSession d;
  d.terminal.type("X");
  EXPECT_THROW(failure_trap(d.session, Failure{53}), ProgramExit);
  EXPECT_EQ(d.row(2), "File not found in module TRAVO");
}

TEST(FailureTrap, RedirectedRunEndsWithoutWaiting) {
  DialogueSession d;
  d.terminal.set_console(false);
  d.terminal.type("X");
  EXPECT_THROW(standard_failure_report(d.session, Failure{71}), ProgramExit);
  EXPECT_EQ(d.row(2), "Disk not ready in module TRAVO");
  EXPECT_EQ(d.row(4), "");
  EXPECT_EQ(d.terminal.keys_left(), 1u);
}

TEST(PrinterStep, RetriesAfterEachFaultUntilThePrinterWorks) {
  DialogueSession d;
  d.terminal.type("ab");
  int attempts = 0;
  printer_step(d.session, [&] {
    if (++attempts <= 2) throw Failure{25, FailureOrigin::printer};
  });
  EXPECT_EQ(attempts, 3);
  EXPECT_EQ(d.row(1), "TURN PRINTER ON, THEN PRESS ANY KEY TO CONTINUE");
  EXPECT_EQ(d.row(2), "TURN PRINTER ON, THEN PRESS ANY KEY TO CONTINUE");
  EXPECT_EQ(d.terminal.keys_left(), 0u);
}

TEST(PrinterStep, OutOfPaperSaysSoBeforeTheRetry) {
  DialogueSession d;
  d.terminal.type("a");
  int attempts = 0;
  printer_step(d.session, [&] {
    if (++attempts == 1) throw Failure{27, FailureOrigin::printer};
  });
  EXPECT_EQ(d.row(1), "Out of paper");
  EXPECT_EQ(d.row(2), "TURN PRINTER ON, THEN PRESS ANY KEY TO CONTINUE");
}

TEST(PrinterStep, UnreachablePrinterPassesToTheTrap) {
  DialogueSession d;
  EXPECT_THROW(printer_step(d.session, [] { throw Failure{68, FailureOrigin::printer}; }), Failure);
}

TEST(HandOver, MissingBaseProgramShowsTheNotHeldScreenThenTheMenu) {
  DialogueSession d;
  // Banner, title, data directory, B, a key at the message, then L at the menu drawn again.
  d.terminal.type("\n" "C:\\\n" "B\n" "X" "L\n");
  EXPECT_EQ(start_up(d.session), 0);
  const Screen& message = d.screen_at_wait(3);
  EXPECT_EQ(message.row_text(21), "               INVESTMENT DATA IS NOT HELD FOR THE YEAR SELECTED");
  EXPECT_EQ(d.screen_at_wait(4).row_text(5), std::string(36, ' ') + "MENU");
  EXPECT_EQ(d.terminal.keys_left(), 0u);
}

TEST(HandOver, StartsTheBaseProgramFoundInTheDataDirectory) {
  DialogueSession d;
  testing::write_bytes(d.drive_c() / "qvbase.exe", "#!/bin/sh\n");
  std::string started;
  d.session.start_program = [&](const std::string& path) {
    started = path;
    return ENOENT;
  };
  d.session.state.data_dir = "C:";
  d.session.trap = TrapState::armed;
  EXPECT_THROW(hand_over(d.session), Failure);
  EXPECT_EQ(started, (d.drive_c() / "qvbase.exe").string());
}

// What the host says when the base program will not start: refused access is 75, lack of
// memory ends with status 8, anything else is 53.
TEST(HandOver, AStartThatFailsRaisesItsCode) {
  struct Case {
    int error;
    int code;    // 0: the run ends instead, with this status
    int status;
  };
  for (const Case& c : {Case{ENOENT, 53, 0}, Case{ENOEXEC, 53, 0}, Case{EACCES, 75, 0},
                        Case{ENOMEM, 0, 8}}) {
    SCOPED_TRACE(c.error);
    DialogueSession d;
    testing::write_bytes(d.drive_c() / "QVBASE.EXE", "");
    d.session.state.data_dir = "C:";
    d.session.start_program = [&](const std::string&) { return c.error; };
    int code = 0;
    int status = -1;
    try {
      hand_over(d.session);
    } catch (const Failure& failure) {
      code = failure.code;
    } catch (const ProgramExit& exit) {
      status = exit.status;
    }
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(status, c.code == 0 ? c.status : -1);
  }
}

}  // namespace
}  // namespace travo
