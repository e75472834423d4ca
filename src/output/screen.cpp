/*
 * Keeps cells and cursor in step: write_char wraps through line_end, which at the window's foot
 * calls scroll_up.
 */
#include "output/screen.hpp"

namespace travo {

Screen::Screen() { clear(); }

void Screen::write_char(unsigned char c) {
  if (column_ >= pending_column) line_end();
  cell_at(row_, column_) = Cell{c, current_attribute()};
  ++column_;
}

void Screen::line_end() {
  if (row_ >= text_window_rows) {
    scroll_up();
    // A cursor set on row 25 also scrolls the window and lands on row 24.
    row_ = text_window_rows;
  } else {
    ++row_;
  }
  column_ = 1;
}

void Screen::scroll_up() {
  // Runs top down so that each line is copied before it is overwritten.
  for (int r = 1; r < text_window_rows; ++r) line(r) = line(r + 1);
  line(text_window_rows).fill(Cell{' ', current_attribute()});
}

void Screen::clear() {
  for (Line& each : cells_) each.fill(Cell{' ', current_attribute()});
  row_ = 1;
  column_ = 1;
}

void Screen::put_cell(int row, int column, unsigned char c) {
  cell_at(row, column) = Cell{c, current_attribute()};
}

}  // namespace travo
