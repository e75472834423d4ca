#include <array>
#include <span>

#include "numbers/numbers.hpp"
#include "yearfile/year_file_format.hpp"

namespace travo {

namespace {

// The first record of a transaction runs from its event number to its gain.
constexpr std::size_t texts_of_first_record = 9;

std::string bytes_of(std::span<const RecordField> fields) {
  std::string bytes;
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
  return bytes;
}

}  // namespace

std::string record_bytes(std::initializer_list<RecordField> fields) {
  return bytes_of(std::span<const RecordField>(fields.begin(), fields.size()));
}

std::string transaction_bytes(const Transaction& transaction) {
  std::array<RecordField, transaction_fields.size()> texts;
  for (std::size_t k = 0; k < transaction_fields.size(); ++k) {
    texts[k] = std::string_view(transaction.*transaction_fields[k]);
  }
  const std::span<const RecordField> all(texts);
  return bytes_of(all.first(texts_of_first_record)) +
         bytes_of(all.subspan(texts_of_first_record));
}

std::string year_file_bytes(const TransactionRegister& transactions, const YearHeader& header) {
  std::string bytes = record_bytes({header.portfolio_name_r, header.portfolio_name_p,
                                    header.portfolio_name_rp,
                                    static_cast<single>(header.transaction_count),
                                    header.as_at_date, header.financial_year});
  for (int i = 1; i <= header.transaction_count; ++i) {
    bytes += transaction_bytes(transactions.slot(i));
  }
  return bytes;
}

}  // namespace travo
