#pragma once
// The three portfolios of a register, R, P and RP, and which of a year's transactions each
// holds: by the investor's exact letter, so that a letter that names none of the three puts a
// transaction in all of them, and by the bought or sold letter, so that one that is neither
// lists it in both sections. The reports, the summary and the history all take them from here.

#include <array>
#include <string>

#include "register/transaction_register.hpp"
#include "register/year_header.hpp"

namespace travo {

enum class Portfolio { r, p, rp };
inline constexpr std::array<Portfolio, 3> portfolios = {Portfolio::r, Portfolio::p, Portfolio::rp};

// "R", "P", "RP".
const char* letter_of(Portfolio portfolio);

// The portfolio's name as the year's header holds it.
const std::string& portfolio_name(const YearHeader& header, Portfolio portfolio);

enum class Section { sold, bought };

// Whether a transaction belongs to the portfolio: by exact investor text, so that a text that
// names none of the three belongs to all of them.
bool belongs_to(const Transaction& transaction, Portfolio portfolio);

// Whether the report of the portfolio lists the transaction in the section: it belongs to the
// portfolio and its letter is not the other section's ("B" for the sold, "S" for the bought),
// so that a letter that is neither lists it in both.
bool listed_in(const Transaction& transaction, Portfolio portfolio, Section section);

}  // namespace travo
