#pragma once
// What a year's register carries besides its transactions: the three portfolio names, how
// many slots are in use, the date the figures stand at and the financial year. A year file
// holds these in its first record, and the reports head their pages with them.

#include <string>

namespace travo {

struct YearHeader {
  std::string portfolio_name_r;
  std::string portfolio_name_p;
  std::string portfolio_name_rp;
  int transaction_count = 0;
  std::string as_at_date;
  std::string financial_year;
};

}  // namespace travo
