#include "register/portfolio.hpp"

#include <string_view>

namespace travo {

const char* letter_of(Portfolio portfolio) {
  switch (portfolio) {
    case Portfolio::p: return "P";
    case Portfolio::rp: return "RP";
    case Portfolio::r: break;
  }
  return "R";
}

const std::string& portfolio_name(const YearHeader& header, Portfolio portfolio) {
  switch (portfolio) {
    case Portfolio::p: return header.portfolio_name_p;
    case Portfolio::rp: return header.portfolio_name_rp;
    case Portfolio::r: break;
  }
  return header.portfolio_name_r;
}

bool belongs_to(const Transaction& transaction, Portfolio portfolio) {
  const std::string& investor = transaction.investor;
  switch (portfolio) {
    case Portfolio::r: return investor != "P" && investor != "RP";
    case Portfolio::p: return investor != "R" && investor != "RP";
    case Portfolio::rp: return investor != "R" && investor != "P";
  }
  return false;
}

bool listed_in(const Transaction& transaction, Portfolio portfolio, Section section) {
  // The letter of the lines that belong to the other section: every other line of the
  // portfolio, whatever its letter, is listed here.
  const std::string_view other_section_letter = section == Section::sold ? "B" : "S";
  return belongs_to(transaction, portfolio) && transaction.bought_sold != other_section_letter;
}

}  // namespace travo
