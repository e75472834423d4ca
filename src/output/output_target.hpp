#pragma once
// Something the output operations write to: the screen, the printer channel or the printer
// file. Each has a line width W (255 means no limit) and counts the columns used on its line.

#include <string_view>

#include "numbers/numbers.hpp"

namespace travo {

inline constexpr int unlimited_width = 255;

class OutputTarget {
 public:
  virtual ~OutputTarget() = default;
  virtual int line_width() const = 0;
  // Columns already used on the current line (the screen's pending column counts 80).
  virtual int columns_used() const = 0;
  // One printable character.
  virtual void write_char(unsigned char c) = 0;
  virtual void line_end() = 0;
};

// The output operations, on any target.
void put_text(OutputTarget& target, std::string_view text);
void put_line(OutputTarget& target, std::string_view text);
void put_number(OutputTarget& target, single x);
void put_number_line(OutputTarget& target, single x);
void put_spaces(OutputTarget& target, int n);
// An amount in the report's form (report_amount). Unlike a text, it is never moved to a new
// line for want of room on this one.
void put_report_amount(OutputTarget& target, single x);

}  // namespace travo
