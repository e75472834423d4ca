// The failure trap: the screens of the handled codes, where the run resumes, and the standard
// failure report for the rest.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <new>
#include <optional>

#include "reports/printer_step.hpp"
#include "shell/failure_trap.hpp"
#include "shell/start_up.hpp"
#include "testkit/dialogue.hpp"
#include "testkit/names.hpp"

namespace travo {
namespace {

struct TrapCase {
  Failure failure;
  std::vector<std::string> rows;  // from the row below "BEFORE"
  Resume resume;
};

TEST(FailureTrap, HandledCodesShowTheirScreenAndResume) {
  const std::vector<TrapCase> cases = {
      {Failure{FailureCode::file_not_found},
       {"", "               INVESTMENT DATA IS NOT HELD FOR THE YEAR SELECTED", "",
        "                 PRESS ANY KEY AND RE-SELECT 'N' FROM THE MENU", ""},
       Resume::main_menu},
      {Failure{FailureCode::file_not_found, FailureOrigin::year_file_load},
       {"", "               INVESTMENT DATA IS NOT HELD FOR THE YEAR SELECTED", "",
        "                 PRESS ANY KEY AND RE-SELECT 'N' FROM THE MENU", ""},
       Resume::main_menu},
      {Failure{FailureCode::bad_file_name},
       {"", "                      YOU HAVE SELECTED A BAD FILE NAME", "",
        "               PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY", "", ""},
       Resume::ask_data_dir},
      {Failure{FailureCode::path_not_found},
       {"", "                      YOU HAVE SELECTED A BAD FILE NAME", "",
        "             PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY", ""},
       Resume::ask_data_dir},
      // A bad name or a missing directory has its own screen wherever it arose.
      {Failure{FailureCode::bad_file_name, FailureOrigin::year_file_save},
       {"", "                      YOU HAVE SELECTED A BAD FILE NAME", "",
        "               PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY", "", ""},
       Resume::ask_data_dir},
      {Failure{FailureCode::path_not_found, FailureOrigin::year_file_load},
       {"", "                      YOU HAVE SELECTED A BAD FILE NAME", "",
        "             PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY", ""},
       Resume::ask_data_dir},
      // A save the disk refused keeps the register and asks for another directory.
      {Failure{FailureCode::disk_full, FailureOrigin::year_file_save},
       {"", "Disk full", "", "             PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY", ""},
       Resume::ask_data_dir},
      // A missing file is the year's missing data only on a load; a save that meets one is a
      // refused save.
      {Failure{FailureCode::file_not_found, FailureOrigin::year_file_save},
       {"", "File not found", "", "             PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY",
        ""},
       Resume::ask_data_dir},
      // A year file that cannot be read whole changes nothing and goes back to the menu.
      {Failure{FailureCode::input_past_end_of_file, FailureOrigin::year_file_load},
       {"", "Input past end of file", "",
        "                 PRESS ANY KEY AND RE-SELECT 'N' FROM THE MENU", ""},
       Resume::main_menu},
      // A failure's own text is shown in place of the standard one.
      {Failure{FailureCode::input_past_end_of_file, FailureOrigin::year_file_load,
               "YEAR FILE HOLDS MORE THAN 90 TRANSACTIONS"},
       {"", "YEAR FILE HOLDS MORE THAN 90 TRANSACTIONS", "",
        "                 PRESS ANY KEY AND RE-SELECT 'N' FROM THE MENU", ""},
       Resume::main_menu},
      // A printer that cannot be reached abandons the report only.
      {Failure{FailureCode::device_unavailable, FailureOrigin::printer},
       {"", "Device unavailable", "", "PRESS ANY KEY TO CONTINUE", ""},
       Resume::main_menu},
      {Failure{FailureCode::file_not_found, FailureOrigin::printer},
       {"", "File not found", "", "PRESS ANY KEY TO CONTINUE", ""},
       Resume::main_menu},
  };
  for (const TrapCase& c : cases) {
    DialogueSession d;
    d.session.trap = TrapState::armed;
    d.session.console.put_line("BEFORE");
    d.terminal.type("X");
    EXPECT_EQ(failure_trap(d.session, c.failure), c.resume) << c.failure.code;
    const Screen& s = d.screen_at_wait(0);
    EXPECT_EQ(row_text(s, 1), "BEFORE");
    for (std::size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(row_text(s, static_cast<int>(i + 2)), c.rows[i])
          << c.failure.code << " row " << i + 2;
    EXPECT_EQ(d.terminal.keys_left(), 0u);
    EXPECT_EQ(d.session.trap, TrapState::armed);
  }
}

// The screen says only "Device unavailable"; the cause is kept, once however often the report
// fails, for standard error after the run. Other failures keep nothing.
TEST(FailureTrap, KeepsThePrinterFailuresCauseForTheEndOfTheRun) {
  DialogueSession d;
  d.session.trap = TrapState::armed;
  d.terminal.type("XYZ");
  const Failure unreachable{FailureCode::device_unavailable,
                            FailureOrigin::printer,
                            {},
                            "the spooler command 'lp\x1b]0' could not be started"};
  failure_trap(d.session, unreachable);
  failure_trap(d.session, unreachable);
  failure_trap(d.session,
               Failure{FailureCode::file_not_found, FailureOrigin::general, {}, "not a printer's"});
  EXPECT_EQ(row_text(d.screen_at_wait(0), 2), "Device unavailable");
  EXPECT_EQ(d.session.notes_at_exit,
            std::vector<std::string>{
                "travo: the report was not printed: the spooler command 'lp?]0' could not be "
                "started"});
}

// A drive whose folder is missing shows the screen of its load, and its folder is named once,
// for standard error after the run.
TEST(FailureTrap, KeepsTheMissingDrivesFolderForTheEndOfTheRun) {
  DialogueSession d;
  d.session.trap = TrapState::armed;
  d.terminal.type("XY");
  const Failure no_drive{FailureCode::device_unavailable,
                         FailureOrigin::year_file_load,
                         {},
                         {},
                         "drive A: is /media/floppy\x1b[2J, which does not exist"};
  EXPECT_EQ(failure_trap(d.session, no_drive), Resume::main_menu);
  EXPECT_EQ(failure_trap(d.session, no_drive), Resume::main_menu);
  EXPECT_EQ(row_text(d.screen_at_wait(0), 2), "Device unavailable");
  EXPECT_EQ(d.session.notes_at_exit,
            std::vector<std::string>{"travo: drive A: is /media/floppy?[2J, which does not exist"});
}

TEST(FailureTrap, OtherCodesEndWithTheStandardReport) {
  struct Case {
    FailureCode code;
    const char* report;
  };
  const Case cases[] = {
      {FailureCode::overflow, "Overflow in module TRAVO"},
      {FailureCode::division_by_zero, "Division by zero in module TRAVO"},
      {FailureCode::device_io_error, "Device I/O error in module TRAVO"},
      {FailureCode::disk_full, "Disk full in module TRAVO"},
      {FailureCode::input_past_end_of_file, "Input past end of file in module TRAVO"},
      {FailureCode::permission_denied, "Permission denied in module TRAVO"},
      {FailureCode{99}, "Unprintable error in module TRAVO"},
  };
  for (const Case& c : cases) {
    DialogueSession d;
    d.session.trap = TrapState::armed;
    d.session.console.put_text("PARTLY WRITTEN");
    d.terminal.type("X");
    int status = -1;
    try {
      failure_trap(d.session, Failure{c.code});
    } catch (const ProgramExit& exit) {
      status = exit.status;
    }
    EXPECT_EQ(status, 0) << c.code;
    EXPECT_EQ(d.row(1), "PARTLY WRITTEN");
    EXPECT_EQ(d.row(2), c.report) << c.code;
    EXPECT_EQ(d.row(3), "");
    EXPECT_EQ(d.row(4), "Hit any key to return to system");
    EXPECT_EQ(d.terminal.keys_left(), 0u);
  }
}

// Memory running out is a failure like any the trap does not handle: its standard text, a key,
// and the end with status 0, rather than the run dying of the exception.
TEST(FailureTrap, RunningOutOfMemoryEndsWithTheStandardReport) {
  DialogueSession d;
  testkit::write_bytes(d.drive_c() / "QVBASE.EXE", "");
  d.session.start_program = [](const std::string&) -> int { throw std::bad_alloc(); };
  d.terminal.type(
      "\n"
      "C:\n"
      "B\n"
      "X");
  EXPECT_EQ(start_up(d.session), 0);
  // The menu's answer on row 22, then the report, scrolled up by two rows while it waits.
  const Screen& s = d.screen_at_wait(-1);
  EXPECT_EQ(row_text(s, 20), std::string(37, ' ') + "? B");
  EXPECT_EQ(row_text(s, 21), "");
  EXPECT_EQ(row_text(s, 22), "Out of memory in module TRAVO");
  EXPECT_EQ(row_text(s, 23), "");
  EXPECT_EQ(row_text(s, 24), "Hit any key to return to system");
  EXPECT_EQ(d.terminal.keys_left(), 0u);
}

TEST(FailureTrap, AFailureBeforeTheTrapIsArmedIsNotHandled) {
  DialogueSession d;
  d.terminal.type("X");
  EXPECT_THROW(failure_trap(d.session, Failure{FailureCode::file_not_found}), ProgramExit);
  EXPECT_EQ(d.row(2), "File not found in module TRAVO");
}

TEST(FailureTrap, RedirectedRunEndsWithoutWaiting) {
  DialogueSession d;
  d.terminal.set_console(false);
  d.terminal.type("X");
  EXPECT_THROW(standard_failure_report(d.session, Failure{FailureCode::disk_not_ready}),
               ProgramExit);
  EXPECT_EQ(d.row(2), "Disk not ready in module TRAVO");
  EXPECT_EQ(d.row(4), "");
  EXPECT_EQ(d.terminal.keys_left(), 1u);
}

TEST(PrinterStep, RetriesAfterEachFaultUntilThePrinterWorks) {
  DialogueSession d;
  d.terminal.type("ab");
  int attempts = 0;
  printer_step(d.session, [&] {
    if (++attempts <= 2) throw Failure{FailureCode::device_fault, FailureOrigin::printer};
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
    if (++attempts == 1) throw Failure{FailureCode::out_of_paper, FailureOrigin::printer};
  });
  EXPECT_EQ(d.row(1), "Out of paper");
  EXPECT_EQ(d.row(2), "TURN PRINTER ON, THEN PRESS ANY KEY TO CONTINUE");
}

TEST(PrinterStep, UnreachablePrinterPassesToTheTrap) {
  DialogueSession d;
  const Failure unreachable{FailureCode::device_unavailable, FailureOrigin::printer};
  EXPECT_THROW(printer_step(d.session, [&] { throw unreachable; }), Failure);
}

TEST(HandOver, MissingBaseProgramShowsTheNotHeldScreenThenTheMenu) {
  DialogueSession d;
  // Banner, title, data directory, B, a key at the message, then L at the menu drawn again.
  d.terminal.type(
      "\n"
      "C:\\\n"
      "B\n"
      "X"
      "L\n");
  EXPECT_EQ(start_up(d.session), 0);
  const Screen& message = d.screen_at_wait(3);
  EXPECT_EQ(row_text(message, 21),
            "               INVESTMENT DATA IS NOT HELD FOR THE YEAR SELECTED");
  EXPECT_EQ(row_text(d.screen_at_wait(4), 5), std::string(36, ' ') + "MENU");
  EXPECT_EQ(d.terminal.keys_left(), 0u);
}

TEST(HandOver, StartsTheBaseProgramFoundInTheDataDirectory) {
  DialogueSession d;
  testkit::write_bytes(d.drive_c() / "qvbase.exe", "#!/bin/sh\n");
  std::string started;
  d.session.start_program = [&](const std::string& path) {
    started = path;
    return ENOENT;
  };
  d.session.data_dir = "C:";
  d.session.trap = TrapState::armed;
  EXPECT_THROW(hand_over(d.session), Failure);
  EXPECT_EQ(started, (d.drive_c() / "qvbase.exe").string());
}

// What the host says when the base program will not start: refused access is 75, lack of
// memory ends with status 8, anything else is 53.
TEST(HandOver, AStartThatFailsRaisesItsCode) {
  struct Case {
    int error;
    std::optional<FailureCode> code;  // none: the run ends instead, with this status
    int status;
  };
  for (const Case& c :
       {Case{ENOENT, FailureCode::file_not_found, 0}, Case{ENOEXEC, FailureCode::file_not_found, 0},
        Case{EACCES, FailureCode::path_file_access_error, 0}, Case{ENOMEM, std::nullopt, 8}}) {
    SCOPED_TRACE(c.error);
    DialogueSession d;
    testkit::write_bytes(d.drive_c() / "QVBASE.EXE", "");
    d.session.data_dir = "C:";
    d.session.start_program = [&](const std::string&) { return c.error; };
    std::optional<FailureCode> code;
    int status = -1;
    try {
      hand_over(d.session);
    } catch (const Failure& failure) {
      code = failure.code;
    } catch (const ProgramExit& exit) {
      status = exit.status;
    }
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(status, c.code ? -1 : c.status);
  }
}

// The base program gets SIGPIPE as a fresh program has it; one that does not start leaves this
// program as it was, ignoring SIGPIPE. (A base program without execute permission cannot start,
// not even for root.)
TEST(HandOver, ABaseProgramThatDoesNotStartLeavesSigpipeIgnored) {
  DialogueSession d;
  testkit::write_bytes(d.drive_c() / "QVBASE", "#!/bin/sh\n");
  std::filesystem::permissions(d.drive_c() / "QVBASE", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_write);
  d.session.data_dir = "C:";
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction kept {};
  ::sigaction(SIGPIPE, &ignore, &kept);
  std::optional<FailureCode> code;
  try {
    hand_over(d.session);
  } catch (const Failure& failure) {
    code = failure.code;
  }
  struct sigaction after {};
  ::sigaction(SIGPIPE, &kept, &after);
  EXPECT_EQ(code, FailureCode::path_file_access_error);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
}

}  // namespace
}  // namespace travo
