#include "terminal/screen_painter.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "terminfo/capabilities.hpp"

namespace travo {

// Four cells at a time.
int ScreenPainter::next_difference(const Cell* wanted, const Cell* shown, int column) {
  static_assert(sizeof(Cell) == 2);
  while (column + 4 <= screen_columns) {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, wanted + column, sizeof a);
    std::memcpy(&b, shown + column, sizeof b);
    if (a != b) break;
    column += 4;
  }
  while (column < screen_columns && wanted[column] == shown[column]) ++column;
  return column;
}

ScreenPainter::ScreenPainter(PaintingCapabilities capabilities, const Codeset& characters)
    : capabilities_(std::move(capabilities)) {
  const PaintingCapabilities& c = capabilities_;
  colours_ = c.colours >= 0 && c.colour_pairs >= 0 &&
             ((!c.foreground.empty() && !c.background.empty()) ||
              (!c.old_foreground.empty() && !c.old_background.empty()));
  sixteen_colours_ = colours_ && c.colours >= 16;
  prepare_glyphs(characters);
  for (int count = 1; count <= longest_shift; ++count) {
    shifts_[shift_index(count)] = shifting_sequence(count);
    shifts_[shift_index(-count)] = shifting_sequence(-count);
  }
  shortest_move_ = longest_rewrite;
  for (const std::string& move :
       {c.cursor_right, parameterised(c.cursor_right_n, 1), parameterised(c.column_address, 0),
        parameterised(c.cursor_address, 0, 0)}) {
    if (!move.empty()) shortest_move_ = std::min(shortest_move_, move.size());
  }
  for (int count = 1; count < screen_rows; ++count) {
    const auto at = static_cast<std::size_t>(count);
    scrolls_up_[at] = repeated_or_counted(c.scroll_forward, c.scroll_forward_n, count);
    scrolls_down_[at] = repeated_or_counted(c.scroll_reverse, c.scroll_reverse_n, count);
    lines_deleted_[at] = repeated_or_counted(c.delete_line, c.delete_lines, count);
    lines_inserted_[at] = repeated_or_counted(c.insert_line, c.insert_lines, count);
  }
  set_size(screen_rows, screen_columns);
}

void ScreenPainter::set_size(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  addresses_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), {});
  regions_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(rows), {});
  column_addresses_.assign(static_cast<std::size_t>(columns), {});
  row_addresses_.assign(static_cast<std::size_t>(rows), {});
  lefts_.assign(static_cast<std::size_t>(columns) + 1, {});
  rights_.assign(static_cast<std::size_t>(columns) + 1, {});
  forget(false);
}

void ScreenPainter::forget(bool cursor_too) {
  known_ = false;
  region_bottom_ = region_unknown;
  border_ = -1;
  look_ = -1;
  line_drawing_ = LineDrawing::unknown;
  cursor_row_ = -1;
  cursor_column_ = -1;
  if (cursor_too) {
    cursor_state_ = CursorState::unknown;
    cursor_visibility_ = -1;
  }
}

const std::string& ScreenPainter::cursor_address(int row, int column) {
  std::string& address =
      addresses_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                 static_cast<std::size_t>(column)];
  if (address.empty()) address = parameterised(capabilities_.cursor_address, row, column);
  return address;
}

const std::string& ScreenPainter::scroll_region(int top, int bottom) {
  std::string& region = regions_[static_cast<std::size_t>(top) * static_cast<std::size_t>(rows_) +
                                 static_cast<std::size_t>(bottom)];
  if (region.empty()) region = parameterised(capabilities_.scroll_region, top, bottom);
  return region;
}

// A cell erased in light grey on black shows it where the terminal erases in the background
// colour it is given, or has no colours at all; else it shows the terminal's own colours.
bool ScreenPainter::erases_to_grey() const { return capabilities_.erases_in_colour || !colours_; }

void ScreenPainter::clear_all(std::string& out) {
  look_ = -1;
  use_look(0x07, out);
  use_line_drawing(false, out);
  known_ = true;
  border_ = -1;
  border_row_right_.assign(static_cast<std::size_t>(rows_), false);
  for (Row& row : on_terminal_) row.fill(Cell{});
  if (capabilities_.clear_screen.empty()) {
    // Without a clear, every cell is painted: nothing the terminal shows is counted on.
    exact_.fill(false);
    return;
  }
  out += capabilities_.clear_screen;
  cursor_row_ = 0;
  cursor_column_ = 0;
  exact_.fill(erases_to_grey());
}

// Text in its own background's colour is hidden on the PC (a shadow, a line kept from view);
// a terminal without colours would show it, bold or in reverse video like any other, so there
// it is a blank in that background.
const Screen& ScreenPainter::as_shown(const Screen& screen) {
  if (colours_) return screen;
  without_hidden_text_ = screen;
  for (int row = 1; row <= screen_rows; ++row) {
    for (int column = 1; column <= screen_columns; ++column) {
      const unsigned char attribute = screen.cell(row, column).attribute;
      if (colour_of(attribute) != background_of(attribute)) continue;
      without_hidden_text_.set_colours(colour_of(attribute) + (blinks(attribute) ? 16 : 0),
                                       background_of(attribute));
      without_hidden_text_.put_cell(row, column, ' ');
    }
  }
  return without_hidden_text_;
}

void ScreenPainter::paint(const Screen& screen, std::string& out) {
  paint_shown(as_shown(screen), out);
}

void ScreenPainter::paint_shown(const Screen& screen, std::string& out) {
  // The cursor is shown or hidden first, as curses does; its shape follows its move.
  const std::string* shape = show_cursor(screen, out);
  if (!known_) clear_all(out);
  wanted_cursor_row_ = std::clamp(screen.row(), 1, screen_rows) - 1;
  wanted_cursor_column_ = std::clamp(screen.column(), 1, screen_columns) - 1;
  // A row's cells lie side by side.
  const auto differs = [&](int row) {
    return !exact_[static_cast<std::size_t>(row)] ||
           std::memcmp(&screen.cell(row + 1, 1), on_terminal_[static_cast<std::size_t>(row)].data(),
                       sizeof(Row)) != 0;
  };
  std::array<bool, screen_rows> changed{};
  int rows_changed = 0;
  for (int row = 0; row < screen_rows; ++row) {
    changed[static_cast<std::size_t>(row)] = differs(row);
    rows_changed += changed[static_cast<std::size_t>(row)] ? 1 : 0;
  }
  if (rows_changed >= 2) {
    scroll_if_cheaper(screen, out);
    for (int row = 0; row < screen_rows; ++row)
      changed[static_cast<std::size_t>(row)] = differs(row);
    erase_below_if_cheaper(screen, changed, out);
  }
  for (int row = 0; row < screen_rows; ++row) {
    if (changed[static_cast<std::size_t>(row)]) paint_row(row, &screen.cell(row + 1, 1), out);
  }
  paint_border(screen.border(), out);
  // The pending column 81 shows in column 80.
  const int row = std::clamp(screen.row(), 1, screen_rows);
  const int column = std::clamp(screen.column(), 1, screen_columns);
  move_to(row - 1, column - 1, out);
  if (shape != nullptr) out += *shape;
}

void ScreenPainter::paint_row(int row, const Cell* wanted, std::string& out) {
  // Where the row is not known, every cell of it is painted.
  RowPaint paint{row, wanted, on_terminal_[static_cast<std::size_t>(row)],
                 exact_[static_cast<std::size_t>(row)], blank_tail_start(wanted)};
  const int start = erase_start_if_cheaper(paint, out);
  if (start == 0 && paint.exact) shift_if_cheaper(paint, out);
  for (int column = start; column < screen_columns; ++column) {
    if (paint.exact) {
      column = next_difference(wanted, paint.shown.data(), column);
      if (column >= screen_columns) break;
    }
    if (column >= paint.blank_from && erase_rest_if_cheaper(paint, column, out)) break;
    column = paint_changes_from(paint, column, out);
  }
  exact_[static_cast<std::size_t>(row)] = true;
}

// From the column returned to its end the row is blank in light grey on black; where the
// terminal erases to that, what changes there may be erased to the end of the line at once.
// screen_columns where it cannot.
int ScreenPainter::blank_tail_start(const Cell* wanted) const {
  int blank_from = screen_columns;
  if (!erases_to_grey() || capabilities_.clear_to_line_end.empty()) return blank_from;
  // Four blank cells at a time, then one by one.
  std::uint64_t four_blanks = 0;
  const Cell blanks[4] = {grey_blank, grey_blank, grey_blank, grey_blank};
  std::memcpy(&four_blanks, blanks, sizeof four_blanks);
  while (blank_from >= 4) {
    std::uint64_t cells = 0;
    std::memcpy(&cells, wanted + blank_from - 4, sizeof cells);
    if (cells != four_blanks) break;
    blank_from -= 4;
  }
  while (blank_from > 0 && wanted[static_cast<std::size_t>(blank_from - 1)] == grey_blank)
    --blank_from;
  return blank_from;
}

// Where the row begins with blanks in light grey on black (a centred title, an indented
// line) and more of them change than erasing the row's start costs, the terminal erases them
// at once, up to and with the first cell that is not blank, which is painted after. The column
// the row's painting goes on from: 0 where the start was not erased.
int ScreenPainter::erase_start_if_cheaper(RowPaint& paint, std::string& out) {
  const std::string& erase = capabilities_.clear_to_line_start;
  if (erase.empty() || !erases_to_grey()) return 0;
  int solid = 0;
  while (solid < screen_columns && paint.wanted[solid] == grey_blank) ++solid;
  // A row blank to its end is erased from its tail.
  if (solid == 0 || solid >= screen_columns) return 0;
  int changed = 0;
  for (int column = 0; column < solid; ++column) {
    if (!paint.exact || paint.wanted[column] != paint.shown[static_cast<std::size_t>(column)])
      ++changed;
  }
  if (changed <= static_cast<int>(erase.size())) return 0;
  use_line_drawing(false, out);
  use_look(0x07, out);
  move_to(paint.row, solid, out);
  out += erase;
  std::fill(paint.shown.begin(), paint.shown.begin() + solid + 1, grey_blank);
  return solid;
}

// The bytes of the cursor's move from where it is to a cell, weighed without being made.
std::size_t ScreenPainter::move_bytes(int row, int column) {
  const int from_row = cursor_row_;
  const int from_column = cursor_column_;
  std::string move;
  move_to(row, column, move);
  cursor_row_ = from_row;
  cursor_column_ = from_column;
  return move.size();
}

// The column from which the rest of the row is best erased: any from the start of its blank
// tail up to the first change in it, whichever the cursor reaches in the fewest bytes: where
// it already is, else the tail's start or the change (at the start of the next row the move
// is a byte or two).
int ScreenPainter::cheapest_erase_start(int row, int tail, int column) {
  if (cursor_row_ == row && cursor_column_ >= tail && cursor_column_ <= column)
    return cursor_column_;
  int best = column;
  const std::size_t best_bytes = move_bytes(row, column);
  if (tail < column && move_bytes(row, tail) < best_bytes) best = tail;
  return best;
}

// Weighed once, at the first change in the blank tail: further on, fewer cells are left to
// change. Whether the rest of the row was erased.
bool ScreenPainter::erase_rest_if_cheaper(RowPaint& paint, int column, std::string& out) {
  const int tail = paint.blank_from;
  paint.blank_from = screen_columns;
  // Erasing the row's end erases the border beyond it too, which is then painted again.
  const int erase_cost = static_cast<int>(capabilities_.clear_to_line_end.size()) +
                         (columns_ > screen_columns ? 20 : 0);
  int changed = 0;
  for (int rest = column; rest < screen_columns && changed <= erase_cost; ++rest) {
    if (paint.exact) rest = next_difference(paint.wanted, paint.shown.data(), rest);
    changed += rest < screen_columns ? 1 : 0;
  }
  if (changed <= erase_cost) return false;
  // The look and the set first: a terminal that cannot move in attributes would have them
  // ended by the move.
  use_line_drawing(false, out);
  use_look(0x07, out);
  column = cheapest_erase_start(paint.row, tail, column);
  move_to(paint.row, column, out);
  out += capabilities_.clear_to_line_end;
  std::fill(paint.shown.begin() + column, paint.shown.end(), grey_blank);
  if (columns_ > screen_columns) border_row_right_[static_cast<std::size_t>(paint.row)] = false;
  return true;
}

// Paints the changed cell at `column`, and the changed cells that follow it in the same
// attribute and set straight after it; the last column it went over.
int ScreenPainter::paint_changes_from(RowPaint& paint, int column, std::string& out) {
  const Cell cell = paint.wanted[column];
  paint.shown[static_cast<std::size_t>(column)] = cell;
  if (is_bottom_right(paint.row, column) && capabilities_.auto_margins &&
      !capabilities_.wraps_late) {
    paint_last_cell(paint.row, column, cell, out);
    return column;
  }
  move_to(paint.row, column, out);
  use_look(cell.attribute, out);
  put(cell.ch, out);
  if (cursor_column_ != column + 1) return column;
  return paint_run_after(paint, column, out);
}

// Written, the terminal's last cell would scroll it: it is written with the margin off, or
// where the terminal cannot turn the margin off, left as it is.
void ScreenPainter::paint_last_cell(int row, int column, Cell cell, std::string& out) {
  if (capabilities_.margins_off.empty() || capabilities_.margins_on.empty()) return;
  move_to(row, column, out);
  use_look(cell.attribute, out);
  out += capabilities_.margins_off;
  put(cell.ch, out);
  out += capabilities_.margins_on;
  cursor_row_ = cursor_column_ = -1;
}

// The cells after `column`, written just now, that go out straight after it: up to the first
// that is in another attribute or set, or a stretch already shown that is cheaper to move
// over than to write again. The last column it went over.
int ScreenPainter::paint_run_after(RowPaint& paint, int column, std::string& out) {
  const unsigned char attribute = paint.wanted[column].attribute;
  const bool in_line_drawing = glyphs_[paint.wanted[column].ch].line_drawing;
  const int run_end = std::min(paint.blank_from > column ? paint.blank_from : screen_columns,
                               paint.row == rows_ - 1 ? columns_ - 1 : screen_columns);
  char run[screen_columns * sizeof(Glyph::bytes)];
  std::size_t run_size = 0;
  const auto add = [&](const Glyph& glyph) {
    std::memcpy(run + run_size, glyph.bytes.data(), glyph.bytes.size());
    run_size += glyph.size;
  };
  int next = column + 1;
  for (; next < run_end; ++next) {
    const Cell cell = paint.wanted[next];
    if (cell.attribute != attribute) break;
    if (paint.exact && cell == paint.shown[static_cast<std::size_t>(next)]) {
      const int gap_end =
          end_of_stretch_to_rewrite(paint, next, run_end, attribute, in_line_drawing);
      if (gap_end == next) break;
      for (; next < gap_end; ++next) add(glyphs_[paint.wanted[next].ch]);
      --next;
      continue;
    }
    const Glyph& glyph = glyphs_[cell.ch];
    if (glyph.line_drawing != in_line_drawing) break;
    add(glyph);
    paint.shown[static_cast<std::size_t>(next)] = cell;
  }
  out.append(run, run_size);
  cursor_column_ += next - (column + 1);
  if (cursor_column_ >= columns_) cursor_row_ = cursor_column_ = -1;
  return next - 1;
}

// A short stretch from `from` on that the terminal already shows, in the run's attribute and
// set, with a change in the same look behind it, is written again where that is shorter than
// moving over it: where it ends, or `from` where it is not written again.
int ScreenPainter::end_of_stretch_to_rewrite(const RowPaint& paint, int from, int run_end,
                                             unsigned char attribute, bool in_line_drawing) {
  const Cell* wanted = paint.wanted;
  const auto shown = [&](int column) {
    return wanted[column] == paint.shown[static_cast<std::size_t>(column)];
  };
  int gap_end = from;
  std::size_t gap_bytes = 0;
  while (gap_end < run_end && gap_bytes < longest_rewrite && shown(gap_end) &&
         wanted[gap_end].attribute == attribute &&
         glyphs_[wanted[gap_end].ch].line_drawing == in_line_drawing) {
    gap_bytes += glyphs_[wanted[gap_end].ch].size;
    ++gap_end;
  }
  // No move is shorter than the shortest, which saves weighing them for a short stretch.
  if (gap_end >= run_end || wanted[gap_end].attribute != attribute || shown(gap_end) ||
      (gap_bytes >= shortest_move_ && gap_bytes >= move_over_bytes(paint.row, from, gap_end))) {
    return from;
  }
  return gap_end;
}

// About the bytes of the cursor's move over the cells from `from` up to `to` of its row: its
// address, or where the terminal moves safely in the look it is in, the shortest of a step on
// repeated, a counted step or the column's address.
std::size_t ScreenPainter::move_over_bytes(int row, int from, int to) {
  std::size_t bytes = cursor_address(row, to).size();
  if (bytes <= shortest_move_) return bytes;
  if (!capabilities_.moves_in_attributes && !in_plain_look()) return bytes;
  const auto consider = [&](const std::string& move, std::size_t times) {
    if (!move.empty()) bytes = std::min(bytes, move.size() * times);
  };
  consider(capabilities_.cursor_right, static_cast<std::size_t>(to - from));
  consider(counted_move(false, to - from), 1);
  consider(column_address(to), 1);
  return bytes;
}

// Where the terminal is the larger, its cells beyond the 80 by 25 stand for the PC's border.
void ScreenPainter::paint_border(int border, std::string& out) {
  const std::size_t attribute = border_base + static_cast<std::size_t>(border & 15);
  for (int row = 0; row < rows_; ++row) {
    const int from = row < screen_rows ? screen_columns : 0;
    if (from >= columns_) continue;
    if (border_ == border && border_row_right_[static_cast<std::size_t>(row)]) continue;
    border_row_right_[static_cast<std::size_t>(row)] = true;
    move_to(row, from, out);
    use_look(attribute, out);
    use_line_drawing(false, out);
    if (capabilities_.erases_in_colour && !capabilities_.clear_to_line_end.empty()) {
      out += capabilities_.clear_to_line_end;
      continue;
    }
    int blanks = columns_ - from;
    if (row == rows_ - 1 && capabilities_.auto_margins && !capabilities_.wraps_late) --blanks;
    out.append(static_cast<std::size_t>(blanks), ' ');
    cursor_column_ += blanks;
    if (cursor_column_ >= columns_ - 1) cursor_row_ = cursor_column_ = -1;
  }
  border_ = border;
}

const std::string* ScreenPainter::show_cursor(const Screen& screen, std::string& out) {
  // Light grey from the first paint until the terminal is left: on a terminal that draws its
  // cursor in its own foreground (black on urxvt's defaults) the cursor would not be seen on
  // the PC's black.
  if (!cursor_coloured_ && !capabilities_.cursor_colour.empty()) {
    out += capabilities_.cursor_colour;
    cursor_coloured_ = true;
  }
  // The model's cursor is always shown; only the notice hides it.
  const CursorState state = screen.insert_cursor() ? CursorState::insert : CursorState::normal;
  const std::string* shape = nullptr;
  if (state != cursor_state_) {
    cursor_state_ = state;
    int visibility = 1;
    if (capabilities_.cursor_shape_insert.empty()) {
      // Without a sequence for the shape, the very visible cursor stands for insert mode.
      visibility = state == CursorState::insert ? 2 : 1;
    } else {
      shape = state == CursorState::insert ? &capabilities_.cursor_shape_insert
                                           : &capabilities_.cursor_shape_normal;
    }
    // As curses' curs_set: a visibility the description has no sequence for is not reached.
    const std::string& sequence = visibility == 0   ? capabilities_.cursor_invisible
                                  : visibility == 1 ? capabilities_.cursor_normal
                                                    : capabilities_.cursor_very_visible;
    if (visibility != cursor_visibility_ && !sequence.empty()) {
      out += sequence;
      cursor_visibility_ = visibility;
    }
  }
  return shape;
}

void ScreenPainter::paint_notice(const std::vector<std::string>& lines, std::string& out) {
  forget(true);
  clear_all(out);
  const bool last_cell_scrolls = capabilities_.auto_margins && !capabilities_.wraps_late;
  const auto write_line = [&](int row, const std::string& text) {
    move_to(row, 0, out);
    std::size_t length = std::min(text.size(), static_cast<std::size_t>(columns_));
    if (row == rows_ - 1 && last_cell_scrolls && length == static_cast<std::size_t>(columns_))
      --length;
    out.append(text, 0, length);
    cursor_column_ += static_cast<int>(length);
    if (cursor_column_ >= columns_ - 1) cursor_row_ = cursor_column_ = -1;
  };
  for (int row = 0; row < rows_; ++row) {
    const std::string text =
        row < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(row)] : "";
    if (!erases_to_grey() || capabilities_.clear_screen.empty()) {
      // The blanks in light grey on black are written where erasing would not give them.
      write_line(row, text + std::string(static_cast<std::size_t>(columns_), ' '));
    } else if (!text.empty()) {
      write_line(row, text);
    }
  }
  if (!capabilities_.cursor_invisible.empty() && cursor_visibility_ != 0) {
    out += capabilities_.cursor_invisible;
    cursor_visibility_ = 0;
  }
  // The next paint begins afresh.
  known_ = false;
  cursor_state_ = CursorState::unknown;
}

void ScreenPainter::leave(std::string& out) {
  const PaintingCapabilities& c = capabilities_;
  if (line_drawing_ != LineDrawing::off) out += c.line_drawing_off;
  out += c.attributes_off;
  if (colours_) out += c.original_colours;
  if (cursor_visibility_ >= 0 && cursor_visibility_ != 1) out += c.cursor_normal;
  if (cursor_coloured_) out += c.cursor_colour_back;
  cursor_coloured_ = false;
  forget(true);
}

}  // namespace travo
