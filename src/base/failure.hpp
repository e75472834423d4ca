#pragma once
// A failure is a failure code raised where the host or the arithmetic reports it; the shell's
// failure_trap decides what each code does.

#include <string>

#include "base/failure_code.hpp"

namespace travo {

// Where a failure arose, so that the trap can keep the register safe for the failures of a
// save, a load or the printer instead of ending the run.
enum class FailureOrigin {
  general,
  year_file_save,
  year_file_load,
  printer,
};

struct Failure {
  FailureCode code = FailureCode{};
  FailureOrigin origin = FailureOrigin::general;
  // When not empty, shown in place of the standard text of the code.
  std::string text = {};
  // What a message off the screen (a sub-command's, on standard error) may tell of the cause
  // besides the code: where the host looked, what it said. The screen never shows it, so one
  // code keeps one screen whatever its cause.
  std::string detail = {};
  // When not empty, one line for standard error once the terminal is given back, naming what
  // the screen's message cannot: the host folder of a drive that is missing or cannot be read.
  std::string note_at_exit = {};
};

// What a failure's message says: its own text when it has one, else the standard text.
std::string failure_text(const Failure& failure);

// Ends the run with the given exit status, after the terminal has been restored by whoever
// catches it (the run loop in shell/).
struct ProgramExit {
  int status = 0;
};

// The keys have run out (end of redirected input, or the end of a test's key list): the run
// ends as leaving does, with nothing saved.
struct InputExhausted {};

}  // namespace travo

namespace travo {

// Ctrl+C or Ctrl+Break was taken while an answer was typed; "*Break*" is already on the screen.
struct BreakRequested {};

}  // namespace travo
