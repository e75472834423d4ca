#include "reports/print_portfolio_report.hpp"

#include "base/failure.hpp"
#include "reports/portfolio_report.hpp"
#include "reports/printer_report_device.hpp"
#include "reports/printer_step.hpp"
#include "session/session.hpp"

namespace travo {

void print_portfolio_report(Session& session) {
  Printer& printer = session.printer;
  PrinterReportDevice device(
      printer, [&session](const std::function<void()>& step) { printer_step(session, step); });
  try {
    portfolio_report(session.header, session.transactions, device, ask_portfolio(session.console));
  } catch (...) {
    // An abandoned report leaves no printer file open and hands a spooler what it has, so the
    // next report starts afresh.
    try {
      printer.end_of_report();
    } catch (const Failure&) {
    }
    throw;
  }
  printer.end_of_report();
}

}  // namespace travo
