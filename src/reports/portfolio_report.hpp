#pragma once
// The portfolio changes report of one portfolio: the sold lines with their totals and the net
// gain or loss, then the bought lines with their total. It is written once, for a ReportDevice
// (the screen or the printer), which supplies its layout constants and what belongs to it
// alone: its sold column heading, the end of a sold line, its pauses and its end sequences.

#include <array>
#include <functional>
#include <string>

#include "output/output_target.hpp"

namespace travo {

struct Session;
struct Transaction;

enum class Portfolio { r, p, rp };
enum class Section { sold, bought };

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
};

// The whole report on the device; the question of the portfolio is asked on the screen.
void portfolio_report(Session& session, ReportDevice& device);

// The two-decimal gain a sold line adds to the net gain, worked from its gain text alone.
single rounded_gain(const std::string& gain_text);

// Whether a transaction belongs to the portfolio: by exact investor text, so that a text that
// names none of the three belongs to all of them.
bool belongs_to(const Transaction& transaction, Portfolio portfolio);

}  // namespace travo
