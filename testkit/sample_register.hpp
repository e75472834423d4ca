#pragma once
// The sample transactions the tests and benchmarks fill registers with, and the filler itself.

#include "register/transaction_register.hpp"
#include "session/session.hpp"

namespace travo::testkit {

// Transaction j as add leaves it, its figures worked out from its texts: sold from portfolio
// R, 100 shares bought for 100 and sold for 200, the RPI 130 against 100; every text upper
// case, the event number j.
Transaction figured_transaction(int j);

// Transaction j as typed, with what save must change and what it must keep: lower case where
// save upper-cases and where it does not, blanks, commas, empty RPI texts and a pound sign
// among the texts, the three portfolios and both kinds in turn.
Transaction lower_case_transaction(int j);

// Transaction j of a year spread over the three portfolios: figured_transaction(j), of
// portfolio R, P and RP in turn (j modulo 3 is 0, 1, 2), sold when j is odd and bought when it
// is even; 90 of them are 15 sold and 15 bought in each portfolio.
Transaction portfolio_transaction(int j);

// Slots 1 to count hold transaction(1) .. transaction(count), and the register counts them;
// the slots after them and the rest of the year header stay as they are.
void fill_register(Session& session, int count, Transaction (*transaction)(int));

}  // namespace travo::testkit
