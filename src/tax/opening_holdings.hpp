#pragma once
// The holdings at a date before the first year read, as the user writes them for
// `travo holdings --opening FILE`: a CSV row for each, `date,portfolio,company,shares,cost`
// and an indexed cost where the holding was indexed (`1984-03-31,R,1001,1000,2500.00`). Each
// enters the pools as an acquisition on its date. The file is taken whole or refused: a row
// that cannot be read would leave a pool short, and every figure after it wrong.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/tax_date.hpp"
#include "tax/holdings.hpp"

namespace travo {

// The rows of the text, or why it is refused, naming the file and the line.
struct OpeningHoldingsRead {
  std::vector<OpeningRow> rows;
  bool refused = false;
  std::string refusal;  // "opening.csv: line 3: the shares "10.5" are not a whole number"
};

// Every row of the text in its order. A UTF-8 byte-order mark before the first row, blank
// lines and a first row that names the columns are passed over; a field may be quoted as
// RFC 4180 quotes it (within its line); lines may end in LF or CR LF. A row is its date
// (YYYY-MM-DD, a day its month has), its portfolio (R, P or RP, in any case), its company (a
// reference number or a firm's name, held in code page 437 as the register holds names), its
// shares (a whole number above nought) and its cost and indexed cost (pounds, and pence after
// a point: no sign, no more than two decimals; the indexed cost no less than the cost). `file`
// is the name each row and the refusal give it.
OpeningHoldingsRead read_opening_holdings(std::string_view text, const std::string& file);

}  // namespace travo
