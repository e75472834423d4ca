#pragma once
// The portfolio changes report of one portfolio: the sold lines with their totals and the net
// gain or loss, then the bought lines with their total. It is written once, for a ReportDevice
// (the screen or the printer), which supplies its layout constants and what belongs to it
// alone: its sold column heading, the end of a sold line, its pauses and its end sequences.
//
// The report takes what it reads and nothing more: the year's header and register, the device
// it is written on, and a way to learn which portfolio it is of. So the menu's V and P and the
// command line's `travo report` run the same report, each from what it has.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "output/output_target.hpp"
#include "register/portfolio.hpp"
#include "register/transaction_register.hpp"
#include "register/year_header.hpp"

namespace travo {

class Console;

// The constants that differ between the screen and the printer, each by portfolio where the
// layout asks for it (indexed R, P, RP).
struct ReportLayout {
  int blanks_before_financial_year = 0;
  int blanks_before_to = 0;
  std::array<int, 3> title_width{};
  int orig_date_width = 0;
  std::array<int, 3> blanks_before_net_gain{};
  std::array<int, 3> blanks_before_sold_none{};
  std::array<int, 3> blanks_before_bought_none{};
};

// The items of one group of output, written on whichever target the device gives them.
using ReportItems = std::function<void(OutputTarget&)>;

class ReportDevice {
 public:
  virtual ~ReportDevice() = default;
  virtual const ReportLayout& layout() const = 0;
  // One output step of the report on the device's own target. On the printer a step is what a
  // printer fault repeats from its beginning.
  virtual void step(const ReportItems& items) = 0;
  virtual void sold_columns_heading() = 0;
  // Before each sold or bought line is written (the screen's pause).
  virtual void before_report_line() = 0;
  // A sold line: the items run up to and including gain_text; the device ends the line.
  virtual void sold_line(const ReportItems& items) = 0;
  // The walk over the register for a section has ended, before its totals.
  virtual void walk_ended(Section section, Portfolio portfolio) = 0;
  virtual void between_sections() = 0;
  virtual void end_sequence(Portfolio portfolio) = 0;
  // What the report is, once its portfolio is chosen, for a device whose documents have titles.
  virtual void title(const std::string& /*title*/) {}
};

// Which portfolio the report is of, asked once the financial year and the date stand at its
// head: the menu asks the user (ask_portfolio), the command line has its answer already.
using ChoosePortfolio = std::function<Portfolio()>;

// The whole report of the year on the device, the portfolio chosen after its first lines. Until
// portfolio R has been given a name there is no report: the portfolio is not asked and only the
// device's end sequence of R comes. Raises the failure of a number text that cannot be read or
// of a total too large for a single.
void portfolio_report(const YearHeader& header, const TransactionRegister& transactions,
                      ReportDevice& device, const ChoosePortfolio& choose_portfolio);

// The menu's question, "WHICH PORTFOLIO R,P OR RP ?", asked on the console when chosen.
ChoosePortfolio ask_portfolio(Console& console);

// The portfolio an answer picks, by its letter in any case, never by its display name: "P",
// "RP", and R for anything else.
Portfolio portfolio_of_answer(std::string_view answer);

// The report's title for a document (UTF-8): "SMITH'S INVESTMENT CHANGES (PORTFOLIO R),
// FINANCIAL YEAR 1989".
std::string report_title(const YearHeader& header, Portfolio portfolio);

// The two-decimal gain a sold line adds to the net gain, worked from its gain text alone.
single rounded_gain(const std::string& gain_text);

}  // namespace travo
