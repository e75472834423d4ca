#pragma once
// Transactions of many years as the history reads them: each put in a year file of the
// financial year its date falls in ("1989BS" for 6 April 1989 to 5 April 1990), in the order
// given, numbered within its year. For the tests of what reads the years together.

#include <vector>

#include "history/year_history.hpp"
#include "register/transaction_register.hpp"

namespace travo::testkit {

History history_of_years(const std::vector<Transaction>& transactions);

}  // namespace travo::testkit
