#pragma once
// travo check FILE...: whether each year file is sound, and whether its stored figures agree
// with what the program's arithmetic gives for its texts.

#include <ostream>
#include <string>
#include <vector>

#include "register/indexation.hpp"
#include "register/transaction_register.hpp"
#include "tax/rpi_series.hpp"

namespace travo {

// One line per file on `out` (its year, as-at date and number of transactions, or its damage
// with the line), then a warning line for each stored figure that differs and, given a
// series, for each RPI text more than 0.05 from the series' figure for its date's month and,
// once for the file, the months of its dates that the series lacks (dates read near the
// file's financial year, as the history reads them). A file that cannot be read is told on `err`. 0
// when every file is sound; 1 when one is damaged or unreadable, or when strict and there is any
// warning. A file's name is written as a terminal shows it (printable_on_terminal) on each stream
// that is a terminal.
struct StreamsOnTerminal {
  bool out = false;
  bool err = false;
};
int check_year_files(const std::vector<std::string>& paths, bool strict, std::ostream& out,
                     std::ostream& err, StreamsOnTerminal terminals = {},
                     const RpiSeries* series = nullptr);

}  // namespace travo
