// travo: the register of shares bought and sold in one financial year.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.hpp"
#include "base/printable_text.hpp"
#include "commands/command_line.hpp"
#include "session/session.hpp"
#include "shell/failure_trap.hpp"
#include "shell/start_up.hpp"
#include "terminal/host_terminal.hpp"

namespace {

// Adjacent literals join into one string, so each piece carries its own line break: fputs adds
// none. Being fputs and not fprintf, it would also print a percent sign in the text as it stands.
void print_usage(std::FILE* out) {
  std::fputs(
      "Usage: travo [-h | --help | --version]\n"
      "       travo check [--strict] [--rpi SERIES] FILE...\n"
      "       travo export [--format csv|json] [--output FILE] FILE\n"
      "       travo report [--portfolio R|P|RP] [--format text|pdf] [--output FILE]\n"
      "                    FILE\n"
      "       travo summary [--format text|csv|json|pdf] [--output FILE] [--details]\n"
      "                     [--rpi SERIES] PATH...\n"
      "       travo holdings [--format text|csv|json|pdf] [--output FILE] [--at DATE]\n"
      "                      [--rpi SERIES] [--opening FILE] PATH...\n"
      "       travo tax-return --person R|P [--joint-share PERCENT]\n"
      "                        [--losses-brought-forward AMOUNT] [--couple]\n"
      "                        [--format text|csv|json|pdf] [--output FILE]\n"
      "                        [--rpi SERIES] [--opening FILE] PATH...\n"
      "Keeps the register of shares bought and sold during one financial year for the\n"
      "portfolios R, P and RP, works out index allowances, indexed costs and capital\n"
      "gains, saves and loads one year file per financial year, and shows and prints\n"
      "the portfolio changes report. It runs in an 80x25 text screen of its own; see\n"
      "travo(1).\n"
      "\n"
      "Options:\n"
      "  -h, --help                      show this help and exit\n"
      "  --version                       show the version and exit\n"
      "\n"
      "Sub-commands, on year files by their paths, which they only read (--help each):\n"
      "  check                           whether each year file is sound, and every\n"
      "                                  stored figure the arithmetic does not give\n"
      "  export                          the year as CSV or JSON\n"
      "  report                          the portfolio changes report as P prints it,\n"
      "                                  as text or as a PDF\n"
      "  summary                         the tax years at a glance: each year's sales,\n"
      "                                  the program's figures beside HMRC's indexation\n"
      "  holdings                        each company held in each portfolio across the\n"
      "                                  years, each sale matched and pooled by HMRC's\n"
      "                                  rules of its day\n"
      "  tax-return                      each tax year's figures for one person's\n"
      "                                  capital gains pages, after losses, taper and\n"
      "                                  the annual exempt amount\n"
      "\n"
      "Settings (environment):\n"
      "  TRAVO_DRIVE_A .. TRAVO_DRIVE_Z  host directory that stands for that drive\n"
      "                                  (default: the working directory)\n"
      "  TRAVO_PRINTER                   where printed output goes: a device such as\n"
      "                                  /dev/usb/lp0, |lp -d NAME for a spooler,\n"
      "                                  pdf:FOLDER for a PDF of each report, or a\n"
      "                                  file (default: LPT1.PRN in the working\n"
      "                                  directory)\n"
      "  TRAVO_PAPER                     letter for PDFs on US Letter (default: A4)\n"
      "\n"
      "Exit status: 0 at every end of the program, 8 when the base program cannot be\n"
      "started for lack of memory, 2 for a wrong command line, 3 when the terminal\n"
      "cannot show the screen (TERM=dumb and the like); a sub-command 0 when done,\n"
      "1 for a damaged or unreadable year file (check: or a warning with --strict).\n",
      out);
}

}  // namespace

// Any argument settles the run before a terminal or session exists; only a bare travo goes on to
// the full-screen program. The value returned is the exit status the usage text lists.
int main(int argc, char** argv) {
  // A printer or a standard output whose reader has gone is a failed write, not the end of
  // the program by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  // Every path through this block returns, so the code below it can take argc as at most 1.
  if (argc > 1) {
    // Looked at before the argument count, and by the first argument alone: a sub-command takes
    // further arguments of its own, which the checks below would turn away as too many.
    if (travo::names_a_command(argv[1])) return travo::run_command(argc, argv);
    // The count must be exactly 2: travo --help x falls through to the complaint about 'x' and
    // ends with status 2, without showing the help.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
      print_usage(stdout);
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::printf("travo %s\n", TRAVO_VERSION);
      return 0;
    }
    // With travo foo bar, argc is 3 and the message names 'bar', the first argument past the one
    // allowed, even though 'foo' is unknown too.
    if (argc > 2) {
      // The temporary string from printable lives until the whole call ends, so its c_str() stays
      // valid while fprintf reads it.
      std::fprintf(stderr, "travo: too many arguments, from '%s' on (see travo --help)\n",
                   travo::printable(argv[2]).c_str());
    } else {
      std::fprintf(stderr, "travo: unknown argument '%s' (see travo --help)\n",
                   travo::printable(argv[1]).c_str());
    }
    return 2;
  }
  const travo::Settings settings = travo::Settings::from_environment();
  // Declared out here because the session is built on a reference to the terminal, and the restore
  // after the session's block still needs it.
  std::unique_ptr<travo::Terminal> terminal;
  try {
    // Only ProgramExit is caught, and its status becomes the exit status. No session exists yet,
    // so there are no notes to tell.
    terminal = travo::make_host_terminal(settings);
  } catch (const travo::ProgramExit& refused) {
    // The terminal cannot show the screen; standard error says why.
    return refused.status;
  }
  // Status and notes outlive the session, whose block ends before the terminal is given back.
  int status = 0;
  std::vector<std::string> notes;
  {
    travo::Session session(*terminal, settings);
    status = travo::start_up(session);
    // Runs after start_up, when no more saves can come, and before the move below, since it adds
    // its lines to the session's own notes.
    travo::keep_unguarded_folders(session);
    // Moved out because the session, and its list with it, is destroyed at the closing brace.
    notes = std::move(session.notes_at_exit);
  }
  terminal->restore();
  // Comes after restore, so the lines are not written over the program's screen. Notes already
  // told by hand_over are not repeated, as it clears the list once it has written them.
  travo::tell_notes(notes);
  return status;
}
