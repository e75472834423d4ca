#include "output/output_target.hpp"

namespace travo {

namespace {

void write_chars(OutputTarget& target, std::string_view text) {
  for (char c : text) target.write_char(static_cast<unsigned char>(c));
}

// A text that does not fit in what is left of the line starts a new one, unless the line is
// still empty; a target without a width limit never breaks.
void fit(OutputTarget& target, std::string_view text) {
  const int width = target.line_width();
  if (width == unlimited_width) return;
  const int used = target.columns_used();
  if (used > 0 && static_cast<int>(text.size()) > width - used) target.line_end();
}

}  // namespace

void put_text(OutputTarget& target, std::string_view text) {
  fit(target, text);
  write_chars(target, text);
}

void put_line(OutputTarget& target, std::string_view text) {
  put_text(target, text);
  target.line_end();
}

void put_number(OutputTarget& target, single x) { put_text(target, printed_form(x)); }

void put_number_line(OutputTarget& target, single x) {
  put_number(target, x);
  target.line_end();
}

void put_spaces(OutputTarget& target, int n) {
  if (n < 0) return;
  const int count = n % target.line_width();
  for (int i = 0; i < count; ++i) target.write_char(' ');
}

void put_report_amount(OutputTarget& target, single x) { write_chars(target, report_amount(x)); }

}  // namespace travo
