#include "reports/printer_step.hpp"

#include "base/failure.hpp"
#include "session/session.hpp"

namespace travo {

namespace {

bool printer_may_come_back(FailureCode code) {
  return code == FailureCode::device_fault || code == FailureCode::device_timeout ||
         code == FailureCode::out_of_paper;
}

}  // namespace

void printer_step(Session& session, const std::function<void()>& step) {
  for (;;) {
    try {
      // The step's bytes reach the printer in one write, its failure still raised here.
      session.printer.in_one_write(step);
      return;
    } catch (const Failure& failure) {
      if (failure.origin != FailureOrigin::printer || !printer_may_come_back(failure.code)) throw;
      Console& console = session.console;
      if (failure.code != FailureCode::device_fault) console.put_line(failure_text(failure));
      console.put_text("TURN PRINTER ON, THEN ");
      console.put_line("PRESS ANY KEY TO CONTINUE");
      // Esc is the way out for a printer that will not come back: the report is abandoned
      // as for a printer that cannot be reached.
      if (console.wait_key() == Key::character(keys::escape)) throw;
    }
  }
}

}  // namespace travo
