#include "commands/export_command.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "base/code_page_437.hpp"
#include "commands/csv_text.hpp"
#include "register/portfolio.hpp"

namespace travo {

namespace {

// A text for another program: the control bytes (a tab, a line break inside a quoted text)
// are the control characters they are, every other byte the character of code page 437 it
// stands for, so each character is one byte and back. For a terminal the control bytes are
// drawn as the screen draws them too: a firm's text must not retitle or clear the user's
// terminal.
std::string exported_text(std::string_view text, bool for_terminal = false) {
  return utf8_of_text(text, for_terminal ? ControlBytes::drawn : ControlBytes::kept);
}

struct NamedText {
  TransactionText text;
  std::string_view name;
  // Written by number_text, with a blank for a sign that is not there.
  bool with_sign_place;
};

// The fifteen texts under their plain names, in the order of transaction_fields.
constexpr std::array<NamedText, 15> named_texts = {{
    {&Transaction::event_no, "event", true},
    {&Transaction::ref_no, "reference", false},
    {&Transaction::firm, "firm", false},
    {&Transaction::trans_date, "date", false},
    {&Transaction::shares, "shares", false},
    {&Transaction::value, "value", false},
    {&Transaction::orig_cost, "original_cost", false},
    {&Transaction::orig_date, "original_date", false},
    {&Transaction::gain_text, "gain", true},
    {&Transaction::bought_sold, "bought_sold", false},
    {&Transaction::investor, "investor", false},
    {&Transaction::orig_rpi, "original_rpi", false},
    {&Transaction::indexed_cost_text, "indexed_cost", true},
    {&Transaction::trans_rpi, "rpi", false},
    {&Transaction::index_allowance_text, "index_allowance", true},
}};

constexpr bool in_field_order() {
  for (std::size_t k = 0; k < named_texts.size(); ++k) {
    if (named_texts[k].text != transaction_fields[k]) return false;
  }
  return named_texts.size() == transaction_fields.size();
}
static_assert(in_field_order(), "every text of a transaction once, in the year file's order");

// The portfolio a transaction names by its investor letter, and that portfolio's name; a
// transaction that names none of the three has neither.
std::pair<std::string, std::string> portfolio_of(const YearHeader& header,
                                                 const Transaction& transaction) {
  for (const Portfolio portfolio : portfolios) {
    if (transaction.investor == letter_of(portfolio)) {
      return {transaction.investor, portfolio_name(header, portfolio)};
    }
  }
  return {};
}

std::string exported_field(std::string_view text, bool for_terminal) {
  return csv_field(exported_text(text, for_terminal));
}

}  // namespace

std::string csv_of(const YearHeader& header, const TransactionRegister& transactions,
                   bool for_terminal) {
  std::string csv;
  std::vector<std::string> names = {"year", "as_at_date", "portfolio", "portfolio_name"};
  for (const NamedText& named : named_texts) names.emplace_back(named.name);
  append_csv_row(csv, names);
  for (int j = 1; j <= header.transaction_count; ++j) {
    const Transaction& transaction = transactions.slot(j);
    const auto [letter, name] = portfolio_of(header, transaction);
    std::vector<std::string> row = {exported_field(header.financial_year, for_terminal),
                                    exported_field(header.as_at_date, for_terminal),
                                    exported_field(letter, for_terminal),
                                    exported_field(name, for_terminal)};
    for (const NamedText& named : named_texts) {
      std::string_view text = transaction.*named.text;
      if (named.with_sign_place && text.starts_with(' ')) text.remove_prefix(1);
      row.push_back(exported_field(text, for_terminal));
    }
    append_csv_row(csv, row);
  }
  return csv;
}

std::string json_of(const YearHeader& header, const TransactionRegister& transactions) {
  nlohmann::ordered_json year;
  year["year"] = exported_text(header.financial_year);
  year["as_at_date"] = exported_text(header.as_at_date);
  year["portfolio_names"] = {{"R", exported_text(header.portfolio_name_r)},
                             {"P", exported_text(header.portfolio_name_p)},
                             {"RP", exported_text(header.portfolio_name_rp)}};
  year["transaction_count"] = header.transaction_count;
  nlohmann::ordered_json records = nlohmann::ordered_json::array();
  for (int j = 1; j <= header.transaction_count; ++j) {
    const Transaction& transaction = transactions.slot(j);
    nlohmann::ordered_json record;
    for (const NamedText& named : named_texts) {
      record[std::string(named.name)] = exported_text(transaction.*named.text);
    }
    records.push_back(std::move(record));
  }
  year["transactions"] = std::move(records);
  return year.dump(2) + "\n";
}

}  // namespace travo
