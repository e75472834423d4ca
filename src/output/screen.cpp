#include "output/screen.hpp"

namespace travo {

Screen::Screen() { clear(); }

void Screen::write_char(unsigned char c) {
  if (column_ >= pending_column) line_end();
  cells_[row_ - 1][column_ - 1] = Cell{c, current_attribute()};
  ++column_;
  ++generation_;
}

void Screen::line_end() {
  if (row_ >= text_window_rows) {
    scroll_up();
    row_ = text_window_rows;
  } else {
    ++row_;
  }
  column_ = 1;
  ++generation_;
}

void Screen::scroll_up() {
  for (int r = 0; r + 1 < text_window_rows; ++r) cells_[r] = cells_[r + 1];
  cells_[text_window_rows - 1].fill(Cell{' ', current_attribute()});
  ++generation_;
}

void Screen::clear() {
  for (auto& line : cells_) line.fill(Cell{' ', current_attribute()});
  row_ = 1;
  column_ = 1;
  ++generation_;
}

void Screen::put_cell(int row, int column, unsigned char c) {
  cells_[row - 1][column - 1] = Cell{c, current_attribute()};
  ++generation_;
}

std::string Screen::row_bytes(int row) const {
  std::string out;
  out.reserve(screen_columns);
  for (const Cell& c : cells_[row - 1]) out.push_back(static_cast<char>(c.ch));
  return out;
}

std::string Screen::row_text(int row) const {
  std::string out = row_bytes(row);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace travo
