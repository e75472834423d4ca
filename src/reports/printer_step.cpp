#include "reports/printer_step.hpp"

#include "base/failure.hpp"
#include "session/session.hpp"

namespace travo {

namespace {

bool printer_may_come_back(int code) { return code == 25 || code == 24 || code == 27; }

}  // namespace

void printer_step(Session& session, const std::function<void()>& step) {
  for (;;) {
    try {
      step();
      return;
    } catch (const Failure& failure) {
      if (failure.origin != FailureOrigin::printer || !printer_may_come_back(failure.code)) throw;
      Console& console = session.console;
      if (failure.code != 25) console.put_line(failure_text(failure));
      console.put_text("TURN PRINTER ON, THEN ");
      console.put_line("PRESS ANY KEY TO CONTINUE");
      console.wait_key();
    }
  }
}

}  // namespace travo
