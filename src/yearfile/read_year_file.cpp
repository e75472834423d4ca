#include "yearfile/read_year_file.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "yearfile/year_file_format.hpp"

namespace travo {

namespace {

constexpr std::size_t header_fields = 6;
// Where the first of a transaction's two records ends: after its gain, the ninth text.
constexpr std::size_t texts_of_first_record = 9;

// A fault found on the way, carried out to where it becomes the result.
struct Refusal {
  YearFileDamage damage;
};

[[noreturn]] void refuse(std::string text, int line) {
  throw Refusal{YearFileDamage{
      Failure{FailureCode::input_past_end_of_file, FailureOrigin::general, std::move(text)}, line}};
}

// The register holds 90 transactions, so a file that counts more cannot be taken, and a count
// that is not a plain whole number from 0 to 90 is no count at all.
int record_count_of(std::string_view text, int line) {
  const bool negative = !text.empty() && text.front() == '-';
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  const bool plain =
      !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
  // Without its leading zeros: nothing at all is left of a count of 0.
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  if (!plain || (negative && !digits.empty())) {
    refuse("YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS", line);
  }
  int count = 0;
  for (char c : digits.substr(0, 3)) count = count * 10 + (c - '0');
  if (digits.size() > 3 || count > max_transactions) {
    refuse("YEAR FILE HOLDS MORE THAN 90 TRANSACTIONS", line);
  }
  return count;
}

class RecordReader {
 public:
  explicit RecordReader(std::string_view bytes) : reader_(bytes) {}

  // The fields of one record into the given texts, the field at number_at (if any) read as a
  // number and handed to on_number before the rest of the record is read.
  template <typename OnNumber>
  void read_record(std::span<std::string* const> texts, std::size_t number_at, OnNumber on_number) {
    start_ = reader_.position();
    for (std::size_t k = 0; k < texts.size(); ++k) {
      const bool last = k + 1 == texts.size();
      const FieldEnding field =
          next_field(k == number_at ? FieldKind::number : FieldKind::text, *texts[k]);
      if (field.too_long) damaged();
      if (k == number_at) on_number(*texts[k], line());
      switch (field.end) {
        case FieldEnd::comma:
          if (last) damaged();  // a stray field after the last
          break;
        case FieldEnd::line_end:
          if (!last) damaged();  // a field missing
          break;
        case FieldEnd::data_end:
          if (!last) cut_short();
          break;
        case FieldEnd::open_quote: cut_short();
        case FieldEnd::other:
          // The field runs on after its closing quote: most often a quote left open before.
          damaged();
      }
    }
  }

  // After the last record: blank lines at most.
  void expect_end() {
    if (!reader_.only_blank_lines_left()) damaged_at(reader_.position());
  }

 private:
  int line() const { return reader_.line_at(start_); }

  FieldEnding next_field(FieldKind kind, std::string& text) {
    try {
      return reader_.next_field(kind, text);
    } catch (const Failure&) {
      cut_short();
    }
  }

  [[noreturn]] void damaged() { damaged_at(start_); }
  [[noreturn]] void damaged_at(std::size_t offset) {
    refuse("YEAR FILE IS DAMAGED IN LINE " + std::to_string(reader_.line_at(offset)),
           reader_.line_at(offset));
  }
  [[noreturn]] void cut_short() {
    throw Refusal{YearFileDamage{Failure{FailureCode::input_past_end_of_file}, line()}};
  }

  YearFileReader reader_;
  std::size_t start_ = 0;
};

}  // namespace

YearFileDamage year_file_too_large() {
  return YearFileDamage{Failure{FailureCode::input_past_end_of_file, FailureOrigin::general,
                                "YEAR FILE IS TOO LARGE"},
                        0};
}

std::variant<YearFileContents, YearFileDamage> read_year_file_bytes(std::string_view bytes) {
  if (bytes.size() > max_year_file_bytes) return year_file_too_large();
  try {
    RecordReader records(bytes);
    YearFileContents contents;
    YearHeader& header = contents.header;
    std::string count_text;
    int count = 0;
    const std::array<std::string*, header_fields> header_texts = {
        &header.portfolio_name_r, &header.portfolio_name_p, &header.portfolio_name_rp, &count_text,
        &header.as_at_date,       &header.financial_year};
    records.read_record(header_texts, 3, [&](const std::string& text, int line) {
      count = record_count_of(text, line);
    });
    header.transaction_count = count;
    contents.transactions.resize(static_cast<std::size_t>(count));
    for (Transaction& t : contents.transactions) {
      std::array<std::string*, transaction_fields.size()> texts{};
      for (std::size_t k = 0; k < transaction_fields.size(); ++k)
        texts[k] = &(t.*transaction_fields[k]);
      const std::span<std::string* const> all(texts);
      constexpr std::size_t no_number = transaction_fields.size();
      const auto none = [](const std::string&, int) {};
      records.read_record(all.first(texts_of_first_record), no_number, none);
      records.read_record(all.subspan(texts_of_first_record), no_number, none);
    }
    records.expect_end();
    return contents;
  } catch (const Refusal& refusal) {
    return refusal.damage;
  }
}

}  // namespace travo
