#pragma once

namespace travo {

struct Session;

// Menu choice V: the portfolio changes report on the screen, with pauses that let it be read a few
// lines at a time. Below the financial year and the date the figures stand at, asks which portfolio
// (R, P or RP), then shows that portfolio's sold lines with their totals and net gain or loss, and
// its bought lines with their total. Until portfolio R has been given a name only the closing
// pauses come. Nothing is changed.
// A number text that cannot be read, or a total too large for a single, ends the run with the
// standard failure report.
void show_portfolio_report(Session& session);

}  // namespace travo
