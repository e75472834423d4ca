#pragma once
// Year-file bytes built by hand from the texts, for the tests to compare with what save wrote
// or to give load: every text in double quotes, the count bare, each record ended by CR LF.

#include <string>
#include <vector>

#include "register/transaction_register.hpp"

namespace travo::testkit {

// Records A and B of a transaction.
std::string transaction_lines(const Transaction& t);

// A whole year file of portfolios named R, P and RP: the header record, then records A and B
// of each transaction.
std::string year_file_of(const std::vector<Transaction>& transactions,
                         const std::string& as_at_date, const std::string& year);

}  // namespace travo::testkit
