#pragma once
// The holdings handed to other programs: the opening position that today's calculators and
// plain-text books cannot work out themselves. cgtcalc's text rows and cgt-calc's RAW CSV take
// one portfolio's holding at a date from 6 April 2008 as one buy each, then every later
// transaction; the Beancount and Ledger journals take the whole history of every portfolio,
// each holding's lot always its pool at qualifying cost. Each is made whole, as bytes, from
// the holdings of tax/ (holdings_of); nothing here works out a figure of HMRC's.

#include <map>
#include <optional>
#include <string>

#include "history/tax_date.hpp"
#include "history/year_history.hpp"
#include "numbers/decimal.hpp"
#include "register/portfolio.hpp"
#include "tax/holdings.hpp"

namespace travo {

// FA 2008 Sch 2: the day every holding became one pool, and the earliest day cgtcalc and
// cgt-calc know the rules of.
inline constexpr TaxDate handed_over_from{2008, 4, 6};

// Why the holdings cannot be written in that format at that date for that portfolio, as one
// line; empty where they can. cgtcalc and cgt-calc take one person's pools, so they need a
// portfolio, and neither knows the rules before 6 April 2008.
std::string export_refusal(const std::string& format, const TaxDate& at,
                           const std::optional<Portfolio>& portfolio);

// The names a company goes by in the other programs' files, one set for every holding.
struct AssetNames {
  // cgtcalc's and cgt-calc's asset: the reference number, or the firm with blanks as "_";
  // printable ASCII with no blank, "#", "," or double quote.
  std::map<Holding, std::string> asset;
  // Beancount's and Ledger's commodity: the asset in upper case letters, digits and "_",
  // starting with a letter, two to 24 characters.
  std::map<Holding, std::string> commodity;
};
AssetNames asset_names_of(const Holdings& holdings);

// A total as a price of that many shares and the expenses that make it up exactly: the price
// itself where it has at most six decimals, else to four decimals with the rest in the
// expenses (a buy's price cut down, since its expenses add to its cost; a sale's rounded up,
// since its expenses come off its proceeds).
struct PriceAndExpenses {
  Decimal price;
  Decimal expenses;
};
PriceAndExpenses price_and_expenses(const Decimal& total, const Decimal& shares, bool sale);

// A figure with no more decimals than it has: "1.48", "2500", "3.3333".
std::string plain_number(const Decimal& figure);

// cgtcalc's input for one portfolio: at `holdings.at` (from 6 April 2008) each holding as one
// BUY whose price x amount + expenses is its qualifying cost, then every later transaction.
std::string cgtcalc_of(const Holdings& holdings, Portfolio portfolio);
// cgt-calc's RAW CSV of the same rows, each buy after a TRANSFER of the cash it needs.
std::string cgt_calc_of(const Holdings& holdings, Portfolio portfolio);
// A Beancount 2 journal of every portfolio's buys and sales up to `holdings.at`.
std::string beancount_of(const Holdings& holdings);
// A journal that Ledger 3 and hledger both read alike, of the same.
std::string ledger_of(const Holdings& holdings);

}  // namespace travo
