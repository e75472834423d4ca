#include <algorithm>
#include <string_view>

#include "base/failure.hpp"
#include "yearfile/year_file_format.hpp"

namespace travo {

namespace {

constexpr char end_of_file_mark = '\x1A';

// Adds a character to a field's text unless the text is full; past that the field is only
// marked too long, so that no field ever holds more than a text can.
void keep(std::string& text, FieldEnding& field, char c) {
  if (text.size() < max_text_length) {
    text += c;
  } else {
    field.too_long = true;
  }
}

// Adds a run of characters to a field's text, as far as the text has room; a run that does
// not fit marks the field too long.
void keep_run(std::string& text, FieldEnding& field, std::string_view run) {
  const std::size_t room = max_text_length - std::min(text.size(), max_text_length);
  if (run.size() > room) field.too_long = true;
  text.append(run.substr(0, std::min(run.size(), room)));
}

}  // namespace

YearFileReader::YearFileReader(std::string_view bytes)
    : data_(bytes.substr(0, bytes.find(end_of_file_mark))) {}

void YearFileReader::skip_blanks() {
  while (!at_end() && next() == ' ') ++at_;
}

FieldEnd YearFileReader::finish_field() {
  skip_blanks();
  if (at_end()) return FieldEnd::data_end;
  if (next() == ',') {
    ++at_;
    return FieldEnd::comma;
  }
  if (next() == '\r') {
    ++at_;
    if (!at_end() && next() == '\n') ++at_;
    return FieldEnd::line_end;
  }
  if (next() == '\n') {
    ++at_;
    return FieldEnd::line_end;
  }
  return FieldEnd::other;
}

Field YearFileReader::next_field(FieldKind kind) {
  Field field;
  const FieldEnding ending = next_field(kind, field.text);
  field.end = ending.end;
  field.too_long = ending.too_long;
  return field;
}

FieldEnding YearFileReader::next_field(FieldKind kind, std::string& text) {
  skip_blanks();
  if (at_end()) throw Failure{FailureCode::input_past_end_of_file};
  text.clear();
  if (kind == FieldKind::number) return read_number_text(text);
  if (next() == '"') return read_quoted_text(text);
  return read_unquoted_text(text);
}

FieldEnding YearFileReader::read_quoted_text(std::string& text) {
  ++at_;
  FieldEnding field;
  // Commas and line ends inside the quotes belong to the text, a NUL does not; the text is
  // taken a run between NULs at a time.
  // The NULs are looked for inside the text only: a search to the end of the data for each
  // field would make a file's reading grow with the square of its length.
  const std::size_t end = std::min(data_.find('"', at_), data_.size());
  const std::string_view quoted = data_.substr(at_, end - at_);
  for (std::size_t from = 0; from < quoted.size();) {
    const std::size_t run_end = std::min(quoted.find('\0', from), quoted.size());
    keep_run(text, field, quoted.substr(from, run_end - from));
    from = run_end + 1;
  }
  at_ = end;
  if (at_end()) {
    field.end = FieldEnd::open_quote;
    return field;
  }
  ++at_;
  field.end = finish_field();
  return field;
}

// A field without quotes comes only from another source; it is read as the PC reads one:
// blanks and tabs before it and blanks after it are not part of it, and an LF inside it is
// passed over, so that a CR straight after an LF does not end it either.
FieldEnding YearFileReader::read_unquoted_text(std::string& text) {
  FieldEnding field;
  field.end = FieldEnd::data_end;
  // Blanks inside the text are held back until a character other than a blank follows them.
  std::size_t blanks = 0;
  char previous = '\0';
  while (!at_end()) {
    const char c = next();
    ++at_;
    if (c == ',') {
      field.end = FieldEnd::comma;
      break;
    }
    if (c == '\r' && previous != '\n') {
      if (!at_end() && next() == '\n') ++at_;
      field.end = FieldEnd::line_end;
      break;
    }
    previous = c;
    if (c == '\n' || c == '\r' || c == '\0') continue;
    if (text.empty() && blanks == 0 && (c == ' ' || c == '\t')) continue;
    if (c == ' ') {
      ++blanks;
      continue;
    }
    for (; blanks > 0; --blanks) keep(text, field, ' ');
    keep(text, field, c);
  }
  return field;
}

FieldEnding YearFileReader::read_number_text(std::string& text) {
  FieldEnding field;
  while (!at_end() && next() != ',' && next() != ' ' && next() != '\r' && next() != '\n') {
    keep(text, field, next());
    ++at_;
  }
  field.end = finish_field();
  return field;
}

int YearFileReader::line_at(std::size_t offset) const {
  int line = 1;
  for (std::size_t i = 0; i < offset && i < data_.size(); ++i) {
    if (data_[i] == '\n' || (data_[i] == '\r' && (i + 1 >= data_.size() || data_[i + 1] != '\n'))) {
      ++line;
    }
  }
  return line;
}

bool YearFileReader::only_blank_lines_left() {
  while (!at_end() && (next() == ' ' || next() == '\r' || next() == '\n' || next() == '\0')) ++at_;
  return at_end();
}

}  // namespace travo
