#include <array>
#include <initializer_list>
#include <span>
#include <string_view>
#include <variant>

#include "numbers/numbers.hpp"
#include "yearfile/year_file_format.hpp"

namespace travo {

namespace {

// A field of a record: a text, written between double quotes exactly as held, or a number,
// written bare in its field form.
using RecordField = std::variant<std::string_view, single>;

// The first record of a transaction runs from its event number to its gain.
constexpr std::size_t texts_of_first_record = 9;

// Appends the record of these fields to bytes.
void append_record(std::string& bytes, std::span<const RecordField> fields) {
  bool first = true;
  for (const RecordField& field : fields) {
    if (!first) bytes += ',';
    first = false;
    if (const auto* text = std::get_if<std::string_view>(&field)) {
      // No escaping: a text is written exactly as held, between its two quotes.
      bytes += '"';
      bytes += *text;
      bytes += '"';
    } else {
      bytes += field_form(std::get<single>(field));
    }
  }
  bytes += "\r\n";
}

// Appends the two records of a transaction to bytes.
void append_transaction(std::string& bytes, const Transaction& transaction) {
  std::array<RecordField, transaction_fields.size()> texts;
  for (std::size_t k = 0; k < transaction_fields.size(); ++k) {
    texts[k] = std::string_view(transaction.*transaction_fields[k]);
  }
  const std::span<const RecordField> all(texts);
  append_record(bytes, all.first(texts_of_first_record));
  append_record(bytes, all.subspan(texts_of_first_record));
}

}  // namespace

std::string year_file_bytes(const TransactionRegister& transactions, const YearHeader& header) {
  // The whole file is built in one buffer, sized for a year of ordinary texts at once.
  std::string bytes;
  bytes.reserve(std::size_t{128} +
                std::size_t{128} * static_cast<std::size_t>(header.transaction_count));
  append_record(bytes, std::initializer_list<RecordField>{
                           header.portfolio_name_r, header.portfolio_name_p,
                           header.portfolio_name_rp, static_cast<single>(header.transaction_count),
                           header.as_at_date, header.financial_year});
  for (int i = 1; i <= header.transaction_count; ++i) {
    append_transaction(bytes, transactions.slot(i));
  }
  return bytes;
}

}  // namespace travo
