#pragma once
// One printer output step as a unit that can be run again: a printer that is off line, not
// ready or out of paper gets its message and a key, and the step starts again from its
// beginning, as often as it fails, until the user gives up with Esc. The step's bytes go to the
// printer's port in one piece at its end (Printer::in_one_write).

#include <functional>

namespace travo {

struct Session;

// Runs step; a printer failure of `FailureCode::device_timeout` (24), `FailureCode::device_fault`
// (25) or `FailureCode::out_of_paper` (27) is told (a device fault without its text), followed
// by "TURN PRINTER ON, THEN PRESS ANY KEY TO CONTINUE" and a key, and the step runs again;
// after Esc the failure passes to the caller, as any other failure does.
void printer_step(Session& session, const std::function<void()>& step);

}  // namespace travo
