// Any bytes as one or more year files (parted by a line of "\f"), each read by the
// sub-commands' rules, then the years as one history, every holding followed through them and
// identified by HMRC's rules. Whatever the texts hold, no failure leaves the holdings, and
// nothing is lost or made: every sale is identified share for share and penny for penny of its
// proceeds, and what each holding still holds is what it acquired less what its sales were
// identified with, at what it cost.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "history/year_history.hpp"
#include "support/fuzz_check.hpp"
#include "tax/holdings.hpp"
#include "yearfile/read_year_file.hpp"

namespace {

void check_statement(const travo::HoldingStatement& statement) {
  travo::Decimal acquired;
  travo::Decimal acquired_cost;
  for (const travo::HoldingEvent& event : statement.events) {
    if (event.kind != travo::HoldingEventKind::sale) {
      acquired += event.shares;
      acquired_cost += event.amount;
      continue;
    }
    travo::Decimal shares;
    travo::Decimal proceeds;
    travo::Decimal cost;
    for (const travo::ShareMatch& match : event.matches) {
      TRAVO_FUZZ_CHECK(match.shares.positive());
      TRAVO_FUZZ_CHECK(match.gain == match.proceeds - match.cost - match.indexation);
      shares += match.shares;
      proceeds += match.proceeds;
      cost += match.cost;
      if (match.rule == travo::MatchRule::unmatched) continue;
      acquired = acquired - match.shares;
      acquired_cost = acquired_cost - match.cost;
    }
    TRAVO_FUZZ_CHECK(shares == event.shares);
    TRAVO_FUZZ_CHECK(proceeds == event.amount);
    TRAVO_FUZZ_CHECK(cost == event.cost);
    TRAVO_FUZZ_CHECK(!event.pool_after.shares.negative() && !event.held_after.shares.negative());
  }
  TRAVO_FUZZ_CHECK(statement.at.shares == acquired);
  TRAVO_FUZZ_CHECK(statement.at.cost == acquired_cost);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  travo::History history;
  for (int year = 0; year < 4 && !bytes.empty(); ++year) {
    const std::size_t end = bytes.find("\n\f\n");
    const std::string_view file = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 3);
    const auto read = travo::read_year_file_bytes(file);
    const auto* contents = std::get_if<travo::YearFileContents>(&read);
    if (contents == nullptr) continue;
    history.add(travo::year_of_history(std::to_string(1990 + year) + "BS", contents->header,
                                       contents->transactions));
  }
  const travo::Holdings holdings = travo::holdings_of(history, {});
  for (const travo::HoldingStatement& statement : holdings.holdings) check_statement(statement);
  return 0;
}
