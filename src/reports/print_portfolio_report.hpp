#pragma once

namespace travo {

struct Session;

// Menu choice P: the portfolio changes report on the printer. The financial year and the date the
// figures stand at head it on the paper before the screen asks which portfolio (R, P or RP); then
// come that portfolio's sold lines with their totals and net gain or loss, and its bought lines
// with their total. Until portfolio R has been given a name nothing is asked and only a blank line
// is printed. The register is not changed.
// A printer that is off line, not ready or out of paper is told, and after a key the step that
// failed is printed again. Any other printer failure abandons the report (the printer file is
// closed and a spooler handed what it has) and is raised with the origin printer, which the trap
// tells before the menu comes back. A number text that cannot be read, or a total too large for a
// single, ends the run with the standard failure report.
void print_portfolio_report(Session& session);

}  // namespace travo
