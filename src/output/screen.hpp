#pragma once
// The model of the PC's 80 by 25 colour text screen: cells of a character byte (code page 437)
// and an attribute byte, the cursor with its pending column, the colours and the border. Every
// output operation changes this model only; a Terminal shows it.

#include <array>
#include <cstddef>

namespace travo {

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;
inline constexpr int text_window_rows = 24;  // rows 1 to 24 scroll; row 25 is left alone
inline constexpr int pending_column = 81;

struct Cell {
  unsigned char ch = ' ';
  // The PC attribute byte: colour in bits 0-3, background in bits 4-6, blink in bit 7.
  unsigned char attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

constexpr unsigned char attribute_of(int foreground, int background) {
  return static_cast<unsigned char>((foreground % 16) | ((background % 8) << 4) |
                                    (foreground >= 16 ? 0x80 : 0));
}
constexpr int colour_of(unsigned char attribute) { return attribute & 0x0F; }
constexpr int background_of(unsigned char attribute) { return (attribute >> 4) & 0x07; }
constexpr bool blinks(unsigned char attribute) { return (attribute & 0x80) != 0; }

class Screen {
 public:
  Screen();

  // A printable character at the cursor, which then moves one column right; a cursor waiting in
  // the pending column first moves to column 1 of the next row.
  void write_char(unsigned char c);
  // Column 1 of the next row; from row 24 the text window (rows 1 to 24) scrolls up one line
  // instead, and row 25 stays as it is.
  void line_end();
  // All 25 rows blank in the current colours, cursor home.
  void clear();
  void set_colours(int foreground, int background) {
    foreground_ = foreground;
    background_ = background;
  }
  void set_border(int border) { border_ = border; }

  // A cell written directly, for the line editor's redraw of an answer; no cursor movement.
  void put_cell(int row, int column, unsigned char c);
  void set_cursor(int row, int column) {
    row_ = row;
    column_ = column;
  }
  // One line of the text window scrolled away, for the line editor when the answer runs past
  // row 24.
  void scroll_up();

  // Rows 1 to 25, columns 1 to 80; anything else is a fault of the caller (std::out_of_range).
  const Cell& cell(int row, int column) const { return line(row).at(column_index(column)); }
  int row() const { return row_; }
  int column() const { return column_; }
  int border() const { return border_; }
  unsigned char current_attribute() const { return attribute_of(foreground_, background_); }

  bool insert_cursor() const { return insert_cursor_; }
  void set_insert_cursor(bool on) { insert_cursor_ = on; }

 private:
  using Line = std::array<Cell, screen_columns>;
  // The screen counts rows and columns from 1; the cells are stored from 0.
  static std::size_t row_index(int row) { return static_cast<std::size_t>(row - 1); }
  static std::size_t column_index(int column) { return static_cast<std::size_t>(column - 1); }
  Line& line(int row) { return cells_.at(row_index(row)); }
  const Line& line(int row) const { return cells_.at(row_index(row)); }
  Cell& cell_at(int row, int column) { return line(row).at(column_index(column)); }

  std::array<Line, screen_rows> cells_{};
  int row_ = 1;
  int column_ = 1;
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  bool insert_cursor_ = false;
};

}  // namespace travo
