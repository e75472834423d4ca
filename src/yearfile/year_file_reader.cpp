#include "base/failure.hpp"
#include "yearfile/year_file_format.hpp"

namespace travo {

namespace {

constexpr char end_of_file_mark = '\x1A';

}  // namespace

YearFileReader::YearFileReader(std::string_view bytes)
    : data_(bytes.substr(0, bytes.find(end_of_file_mark))) {}

void YearFileReader::skip_blanks() {
  while (!at_end() && next() == ' ') ++at_;
}

void YearFileReader::finish_field() {
  skip_blanks();
  if (at_end()) return;
  if (next() == ',') {
    ++at_;
  } else if (next() == '\r') {
    ++at_;
    if (!at_end() && next() == '\n') ++at_;
  }
}

std::string YearFileReader::read_field(FieldKind kind) {
  skip_blanks();
  field_start_ = at_;
  if (at_end()) throw Failure{FailureCode::input_past_end_of_file};
  if (kind == FieldKind::number) return read_number_text();
  if (next() == '"') return read_quoted_text();
  return read_unquoted_text();
}

void YearFileReader::read_transaction(Transaction& transaction) {
  for (const TransactionText text : transaction_fields) {
    transaction.*text = read_field(FieldKind::text);
  }
}

// A line ends at CR LF, or at a CR or an LF alone, as an editor shows the file.
int YearFileReader::line() const {
  int number = 1;
  for (std::size_t i = 0; i < field_start_; ++i) {
    if (data_[i] == '\n' || (data_[i] == '\r' && (i + 1 >= data_.size() || data_[i + 1] != '\n')))
      ++number;
  }
  return number;
}

std::string YearFileReader::read_quoted_text() {
  ++at_;
  std::string text;
  // Commas and line ends inside the quotes belong to the text.
  while (!at_end() && next() != '"') {
    if (next() != '\0') text += next();
    ++at_;
  }
  if (!at_end()) ++at_;
  finish_field();
  return text;
}

// A field without quotes comes only from another source; it is read as the PC reads one.
std::string YearFileReader::read_unquoted_text() {
  std::string text;
  char previous = '\0';
  while (!at_end()) {
    const char c = next();
    ++at_;
    if (c == ',') break;
    if (c == '\r' && previous != '\n') {
      if (!at_end() && next() == '\n') ++at_;
      break;
    }
    previous = c;
    if (c != '\n' && c != '\r' && c != '\0') text += c;
  }
  std::size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  std::size_t end = text.size();
  while (end > start && text[end - 1] == ' ') --end;
  return text.substr(start, end - start);
}

std::string YearFileReader::read_number_text() {
  std::string text;
  while (!at_end() && next() != ',' && next() != ' ' && next() != '\r') {
    text += next();
    ++at_;
  }
  finish_field();
  return text;
}

}  // namespace travo
