#include "commands/tax_return_command.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "base/failure.hpp"
#include "commands/tax_return_formats.hpp"

namespace travo {

namespace {

// Digits, and a point with at most `decimals` digits after it: no sign, no exponent, no
// blanks, nothing else.
bool plain_number(std::string_view text, std::size_t decimals) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
  };
  if (whole.empty() && fraction.empty()) return false;
  if (point != std::string_view::npos && fraction.empty()) return false;
  // Long enough for any sum of money, short enough that the exact decimal always holds it.
  return whole.size() <= 15 && fraction.size() <= decimals && digits(whole) && digits(fraction);
}

}  // namespace

std::optional<Portfolio> person_of_text(std::string_view text) {
  if (text == "R" || text == "r") return Portfolio::r;
  if (text == "P" || text == "p") return Portfolio::p;
  return std::nullopt;
}

std::optional<Decimal> joint_share_of_text(std::string_view text) {
  if (!plain_number(text, 6)) return std::nullopt;
  const std::optional<Decimal> share = whole_decimal(text);
  if (!share || *share > Decimal::whole(100)) return std::nullopt;
  return share;
}

std::optional<Decimal> sum_of_money_of_text(std::string_view text) {
  if (!plain_number(text, 2)) return std::nullopt;
  return whole_decimal(text);
}

TaxReturnMade make_tax_return(const TaxReturnCommandOptions& options, std::ostream& err) {
  TaxReturnMade made;
  const HoldingsMade holdings = make_holdings(options.holdings, err);
  made.status = holdings.status;
  if (!holdings.made) return made;
  // The return has no place for what the holdings could not follow; every format tells it.
  for (const std::string& warning : holdings.holdings.warnings) {
    err << "travo tax-return: warning: " << warning << '\n';
  }
  try {
    made.tax_return = tax_return_of(holdings.holdings, holdings.years_read, options.tax_return);
  } catch (const Failure& failure) {
    err << "travo tax-return: the figures cannot be worked out: " << failure_text(failure) << '\n';
    made.status = 1;
    return made;
  }
  made.made = true;
  return made;
}

std::string tax_return_in_format(const TaxReturn& tax_return, const std::string& format) {
  if (format == "json") return tax_return_json(tax_return);
  if (format == "csv") return tax_return_csv(tax_return);
  return tax_return_text(tax_return);
}

}  // namespace travo
