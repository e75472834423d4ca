// The cursor's moves, and the rows changed by the terminal itself where that costs fewer
// bytes: characters deleted and inserted, the rows to the foot erased.
#include "terminal/screen_painter.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "terminfo/capabilities.hpp"

namespace travo {

namespace {

// The ways the cursor moves along its row besides its address.
enum class RowMove { none, rewrite, steps, count, column_address, back_to_start };

}  // namespace

void ScreenPainter::move_to(int row, int column, std::string& out) {
  if (cursor_row_ == row && cursor_column_ == column) return;
  if (!capabilities_.moves_in_attributes && !in_plain_look()) {
    // The terminal cannot move safely with attributes on.
    use_line_drawing(false, out);
    use_look(0x07, out);
  }
  const std::string& address = cursor_address(row, column);
  const bool moved = cursor_row_ == row
                         ? cursor_column_ >= 0 && move_along_row(row, column, address.size(), out)
                         : move_to_other_row(row, column, address.size(), out);
  if (!moved) out += address;
  cursor_row_ = row;
  cursor_column_ = column;
}

bool ScreenPainter::in_plain_look() const {
  return look_ >= 0 && looks_[static_cast<std::size_t>(look_)].video == 0 &&
         line_drawing_ == LineDrawing::off;
}

// Along its row the cursor moves by the cheapest of the description's ways, as curses weighs
// them: back or on a step at a time or by a count, to the column by its number, back to the
// row's start, or on by writing again what the terminal shows there. Whether one was shorter
// than `limit` bytes (the cursor's address) and taken.
bool ScreenPainter::move_along_row(int row, int column, std::size_t limit, std::string& out) {
  const PaintingCapabilities& c = capabilities_;
  const int from = cursor_column_;
  RowMove best = RowMove::none;
  std::size_t best_cost = limit;
  const auto consider = [&](RowMove way, std::size_t cost) {
    if (cost >= best_cost) return;
    best = way;
    best_cost = cost;
  };
  const bool back = column < from;
  const int distance = back ? from - column : column - from;
  const std::string& step = back ? c.cursor_left : c.cursor_right;
  if (!step.empty()) consider(RowMove::steps, step.size() * static_cast<std::size_t>(distance));
  const std::string& count = counted_move(back, distance);
  if (!count.empty()) consider(RowMove::count, count.size());
  const std::string& address = column_address(column);
  if (!address.empty()) consider(RowMove::column_address, address.size());
  if (back && !c.carriage_return.empty()) {
    consider(RowMove::back_to_start, c.carriage_return.size() + rewrite_cost(row, 0, column));
  }
  if (!back) consider(RowMove::rewrite, rewrite_cost(row, from, column));
  if (best == RowMove::none) return false;
  if (best == RowMove::rewrite) {
    append_rewrite(row, from, column, out);
  } else if (best == RowMove::steps) {
    for (int at = 0; at < distance; ++at) out += step;
  } else if (best == RowMove::count) {
    out += count;
  } else if (best == RowMove::column_address) {
    out += address;
  } else {
    out += c.carriage_return;
    append_rewrite(row, 0, column, out);
  }
  return true;
}

// To another row by the shortest of: home, for the top left; the row's address, where the
// cursor is in the column already, or after a carriage return for the row's start; or a
// carriage return and a line down, for the next row's start. Whether one was shorter than
// `limit` bytes and taken.
bool ScreenPainter::move_to_other_row(int row, int column, std::size_t limit, std::string& out) {
  const PaintingCapabilities& c = capabilities_;
  const std::string* best = nullptr;
  bool after_return = false;
  std::size_t best_size = limit;
  const auto consider = [&](const std::string& move, bool return_first) {
    const std::size_t size = move.size() + (return_first ? c.carriage_return.size() : 0);
    if (move.empty() || size >= best_size) return;
    best = &move;
    after_return = return_first;
    best_size = size;
  };
  if (row == 0 && column == 0) consider(c.cursor_home, false);
  if (column == cursor_column_) consider(row_address(row), false);
  if (column == 0 && cursor_column_ >= 0 && !c.carriage_return.empty())
    consider(row_address(row), true);
  if (cursor_column_ >= 0 && (move_to_next_row_start(row, column, best_size, out) ||
                              move_by_row_then_along(row, column, best_size, out))) {
    return true;
  }
  if (best == nullptr) return false;
  if (after_return) out += c.carriage_return;
  out += *best;
  return true;
}

// vpa of a row, made the first time it is used; empty where the description lacks it.
const std::string& ScreenPainter::row_address(int row) {
  std::string& address = row_addresses_[static_cast<std::size_t>(row)];
  if (address.empty()) address = parameterised(capabilities_.row_address, row);
  return address;
}

// To the next row by a carriage return and a line down, and from its start along it to the
// column where that is not the start, where the whole is shorter than `limit` bytes and the
// line down cannot scroll (the scrolling region is known and the cursor is not at its foot);
// whether it was taken.
bool ScreenPainter::move_to_next_row_start(int row, int column, std::size_t limit,
                                           std::string& out) {
  const PaintingCapabilities& c = capabilities_;
  const std::size_t down = c.carriage_return.size() + c.cursor_down.size();
  if (row != cursor_row_ + 1 || region_bottom_ == region_unknown || cursor_row_ == region_bottom_ ||
      cursor_row_ >= rows_ - 1 || c.carriage_return.empty() || c.cursor_down.empty() ||
      down >= limit) {
    return false;
  }
  std::string along;
  if (column != 0) {
    const int from_row = cursor_row_;
    const int from_column = cursor_column_;
    cursor_row_ = row;
    cursor_column_ = 0;
    const bool moved = move_along_row(row, column, limit - down, along);
    cursor_row_ = from_row;
    cursor_column_ = from_column;
    if (!moved) return false;
  }
  out += c.carriage_return;
  out += c.cursor_down;
  out += along;
  return true;
}

// To the row by its address and then along it from the cursor's column, by the cheapest of
// the moves along a row (a step back, a rewrite of a cell or two), where the two are shorter
// than `limit` bytes; whether they were taken.
bool ScreenPainter::move_by_row_then_along(int row, int column, std::size_t limit,
                                           std::string& out) {
  const std::string& address = row_address(row);
  if (address.empty() || address.size() >= limit || column == cursor_column_) return false;
  std::string along;
  const int from_row = cursor_row_;
  cursor_row_ = row;
  const bool moved = move_along_row(row, column, limit - address.size(), along);
  cursor_row_ = from_row;
  if (!moved) return false;
  out += address;
  out += along;
  return true;
}

// The bytes of writing again the cells from `from` up to `to` of the row, which the terminal
// shows in the attribute and set it is in; more than any move where it cannot.
std::size_t ScreenPainter::rewrite_cost(int row, int from, int to) const {
  constexpr std::size_t impossible = longest_rewrite * 8;
  if (to > screen_columns || row >= screen_rows || !exact_[static_cast<std::size_t>(row)]) {
    return impossible;
  }
  const Row& shown_row = on_terminal_[static_cast<std::size_t>(row)];
  std::size_t cost = 0;
  for (int at = from; at < to && cost < longest_rewrite; ++at) {
    const Cell& cell = shown_row[static_cast<std::size_t>(at)];
    if (!shows_as_now(cell)) return impossible;
    cost += glyphs_[cell.ch].size;
  }
  return cost < longest_rewrite ? cost : impossible;
}

void ScreenPainter::append_rewrite(int row, int from, int to, std::string& out) {
  const Row& shown_row = on_terminal_[static_cast<std::size_t>(row)];
  for (int at = from; at < to; ++at)
    glyphs_[shown_row[static_cast<std::size_t>(at)].ch].append_to(out);
}

// cub or cuf of a count, made the first time it is used; empty where the description lacks it.
const std::string& ScreenPainter::counted_move(bool back, int distance) {
  std::vector<std::string>& made = back ? lefts_ : rights_;
  const std::string& capability = back ? capabilities_.cursor_left_n : capabilities_.cursor_right_n;
  std::string& move = made[static_cast<std::size_t>(distance)];
  if (move.empty()) move = parameterised(capability, distance);
  return move;
}

// hpa of a column, made the first time it is used; empty where the description lacks it.
const std::string& ScreenPainter::column_address(int column) {
  std::string& address = column_addresses_[static_cast<std::size_t>(column)];
  if (address.empty()) address = parameterised(capabilities_.column_address, column);
  return address;
}

// Whether the cell, written now, would show in its attribute and set.
bool ScreenPainter::shows_as_now(const Cell& cell) const {
  const bool line_drawing = glyphs_[cell.ch].line_drawing;
  return static_cast<std::int32_t>(cell.attribute) == look_ &&
         line_drawing_ == (line_drawing ? LineDrawing::on : LineDrawing::off);
}

// Where the screen is blank in light grey on black from a row to its foot and at least two of
// those rows change, the terminal erases them at once, where it erases to that and the screen
// is its whole.
void ScreenPainter::erase_below_if_cheaper(const Screen& screen,
                                           std::array<bool, screen_rows>& changed,
                                           std::string& out) {
  if (capabilities_.clear_to_screen_end.empty() || !erases_to_grey() || rows_ != screen_rows ||
      columns_ != screen_columns) {
    return;
  }
  Row blank_row;
  blank_row.fill(grey_blank);
  int first = screen_rows;
  int rows_changed = 0;
  for (int row = screen_rows - 1; row >= 0; --row) {
    if (std::memcmp(&screen.cell(row + 1, 1), blank_row.data(), sizeof(Row)) != 0) break;
    if (changed[static_cast<std::size_t>(row)]) {
      first = row;
      ++rows_changed;
    }
  }
  if (rows_changed < 2) return;
  move_to(first, 0, out);
  use_look(0x07, out);
  out += capabilities_.clear_to_screen_end;
  for (int row = first; row < screen_rows; ++row) {
    on_terminal_[static_cast<std::size_t>(row)] = blank_row;
    exact_[static_cast<std::size_t>(row)] = true;
    changed[static_cast<std::size_t>(row)] = false;
  }
}

// Characters deleted from the middle of a row or inserted there (a key in an answer) are
// deleted or inserted by the terminal itself, the rest of the row moving with them, where that
// sends fewer bytes than writing the rest of the row again. Only where the row is the
// terminal's whole line: else the border beyond would move too.
void ScreenPainter::shift_if_cheaper(RowPaint& paint, std::string& out) {
  if (columns_ != screen_columns) return;
  const int first = next_difference(paint.wanted, paint.shown.data(), 0);
  if (first >= screen_columns) return;
  // Where the terminal shows only blanks from there on (a row just cleared, a new screen), a
  // shift moves blanks over blanks: every cell is then as wrong as before, and the cells that
  // come in no better, so no shift can cost less than writing the row.
  static constexpr Row blank_row = [] {
    Row row{};
    row.fill(grey_blank);
    return row;
  }();
  const auto rest = static_cast<std::size_t>(screen_columns - first) * sizeof(Cell);
  if (std::memcmp(paint.shown.data() + first, blank_row.data(), rest) == 0) return;
  // The cells that come in are erased ones: known where they erase to the look drawn in.
  const bool blank_known = erases_to_grey() && look_ == 0x07;
  int best_shift = 0;
  // The cost of writing the row unshifted is weighed only once a shift could be taken: most
  // rows that change have none.
  std::size_t best_cost = not_weighed;
  // A deletion keeps the first changed cell's new content just after it, an insertion its old
  // content.
  const auto at = static_cast<std::size_t>(first);
  const auto aligned = [&](int count, int shift) {
    const std::size_t moved = at + static_cast<std::size_t>(count);
    return shift > 0 ? paint.wanted[at] == paint.shown[moved]
                     : paint.wanted[moved] == paint.shown[at];
  };
  for (int count = 1; count <= longest_shift && first + count < screen_columns; ++count) {
    for (const int shift : {count, -count}) {
      if (!aligned(count, shift)) continue;
      const std::size_t cost = cost_of_shift(paint, first, shift, blank_known, best_cost);
      if (cost != not_weighed) {
        best_cost = cost;
        best_shift = shift;
      }
    }
  }
  if (best_shift != 0) shift_row(paint, first, best_shift, blank_known, out);
}

namespace {

// The top bit of each cell's 16 bits in four cells, set where the cells differ.
std::uint64_t differing_cells(const Cell* wanted, const Cell* shown) {
  static_assert(sizeof(Cell) == 2 && std::endian::native == std::endian::little);
  constexpr std::uint64_t low_bits = 0x7FFF7FFF7FFF7FFFULL;
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  std::memcpy(&a, wanted, sizeof a);
  std::memcpy(&b, shown, sizeof b);
  const std::uint64_t bits = a ^ b;
  return (((bits & low_bits) + low_bits) | bits) & ~low_bits;
}

// How many of the four cells those bits mark.
int cells_marked(std::uint64_t marks) {
  constexpr std::uint64_t each_cell = 0x0001000100010001ULL;
  return static_cast<int>(((marks >> 15) * each_cell) >> 48);
}

}  // namespace

// How many cells are certainly wrong after a shift, up to the first count over `most`:
// counted four cells at a time over the cells that do not come in and are not in the row's
// blank tail (as cost_after_shift counts them), the cells left over at the end not counted.
int ScreenPainter::wrong_after_shift(const RowPaint& paint, int first, int shift, int most) {
  const int count = shift < 0 ? -shift : shift;
  const int from = shift < 0 ? first + count : first;
  const int to = std::min(paint.blank_from, shift > 0 ? screen_columns - count : screen_columns);
  int wrong = 0;
  for (int column = from; column + 4 <= to && wrong <= most; column += 4) {
    wrong +=
        cells_marked(differing_cells(paint.wanted + column, paint.shown.data() + column + shift));
  }
  return wrong;
}

// How many cells from `from` up to `to` differ from the cells shown `shift` columns further
// on, four at a time, counted until there are `enough`; `end` becomes the column after the
// last of those counted, where there is one.
int ScreenPainter::shifted_differences(const RowPaint& paint, int from, int to, int shift, int& end,
                                       int enough) {
  int differing = 0;
  int column = from;
  for (; column + 4 <= to; column += 4) {
    if (differing >= enough) return differing;
    const std::uint64_t marks =
        differing_cells(paint.wanted + column, paint.shown.data() + column + shift);
    if (marks == 0) continue;
    differing += cells_marked(marks);
    end = column + static_cast<int>(std::bit_width(marks) / 16);
  }
  const auto shifted = [&](int at) { return *(paint.shown.data() + (at + shift)); };
  for (; column < to && differing < enough; ++column) {
    if (paint.wanted[column] == shifted(column)) continue;
    ++differing;
    end = column + 1;
  }
  return differing;
}

// The bytes of the shift (one that keeps the first changed cell in line) and of the row from
// `first` on after it, where it could be taken and costs less than `best_cost` (the row
// written unshifted, weighed the first time it is needed); else not_weighed.
std::size_t ScreenPainter::cost_of_shift(const RowPaint& paint, int first, int shift,
                                         bool blank_known, std::size_t& best_cost) const {
  const int count = shift < 0 ? -shift : shift;
  const std::string& sequence = shifts_[shift_index(shift)];
  if (sequence.empty() || sequence.size() >= best_cost) return not_weighed;
  // Only where the rest of the row is then right but for the cells come in, as after a key:
  // else the row is written again anyway.
  const int most_wrong = count + static_cast<int>(typical_move) * 2;
  if (wrong_after_shift(paint, first, shift, most_wrong) > most_wrong) return not_weighed;
  const std::size_t after = cost_after_shift(paint, first, shift, blank_known);
  if (after > static_cast<std::size_t>(most_wrong)) return not_weighed;
  if (best_cost == not_weighed) best_cost = cost_after_shift(paint, first, 0, blank_known);
  const std::size_t cost = sequence.size() + after;
  return cost < best_cost ? cost : not_weighed;
}

// About the bytes that paint the row from `first` on and bring the cursor back where it is
// wanted, after `shift` cells were deleted (more than 0) or inserted (less) at `first`: a
// byte for each cell that differs then, a move for the cells come in that are not known, the
// way back from the last cell written.
std::size_t ScreenPainter::cost_after_shift(const RowPaint& paint, int first, int shift,
                                            bool blank_known) const {
  const int count = shift < 0 ? -shift : shift;
  // Where the cells that come in lie.
  const int blanks_from = shift > 0 ? screen_columns - count : first;
  const int blanks_to = shift > 0 ? screen_columns : first + count;
  int differing = 0;
  // Changes in the row's blank tail cost no more than its erasing.
  int differing_in_tail = 0;
  int end = first;
  // The cells that do not come in, before those that do and after them.
  const int erase_cost = static_cast<int>(capabilities_.clear_to_line_end.size());
  // Where the cursor is wanted elsewhere, the last change does not matter.
  const bool end_matters = paint.row == wanted_cursor_row_;
  const auto count_stretch = [&](int from, int to) {
    const int tail = std::clamp(paint.blank_from, from, to);
    differing += shifted_differences(paint, from, tail, shift, end);
    int tail_end = end;
    differing_in_tail += shifted_differences(paint, tail, to, shift, tail_end, erase_cost);
    if (tail_end == end) return;
    end = tail_end;
    // Counted only until they cost the erasing: the last of them is sought from the end.
    const auto shifted = [&](int at) { return *(paint.shown.data() + (at + shift)); };
    for (int column = to - 1; end_matters && column >= end; --column) {
      if (paint.wanted[column] == shifted(column)) continue;
      end = column + 1;
      break;
    }
  };
  count_stretch(first, blanks_from);
  // The cells that come in are not known where the terminal does not erase in the look drawn
  // in (a shift whose count is left before reaching them leaves too many wrong to be taken).
  for (int column = blanks_from; column < blanks_to; ++column) {
    if (blank_known && paint.wanted[column] == grey_blank) continue;
    ++(column >= paint.blank_from ? differing_in_tail : differing);
    end = column + 1;
  }
  count_stretch(blanks_to, screen_columns);
  differing += std::min(differing_in_tail, erase_cost);
  const bool unknown = !blank_known && shift != 0;
  return static_cast<std::size_t>(differing) + (unknown ? typical_move : 0) +
         (end_matters ? way_back_to_cursor(end) : 0);
}

// About the bytes of the cursor's way back along its row from `end`.
std::size_t ScreenPainter::way_back_to_cursor(int end) const {
  const int back =
      end > wanted_cursor_column_ ? end - wanted_cursor_column_ : wanted_cursor_column_ - end;
  return static_cast<std::size_t>(std::min(back, static_cast<int>(typical_move)));
}

// dch or ich of the count, or dch1 or ich1 repeated, whichever is shorter; empty where the
// description has neither.
std::string ScreenPainter::shifting_sequence(int shift) const {
  const PaintingCapabilities& c = capabilities_;
  return shift > 0 ? repeated_or_counted(c.delete_character, c.delete_characters, shift)
                   : repeated_or_counted(c.insert_character, c.insert_characters, -shift);
}

void ScreenPainter::shift_row(RowPaint& paint, int first, int shift, bool blank_known,
                              std::string& out) {
  move_to(paint.row, first, out);
  out += shifts_[shift_index(shift)];
  Row& shown = paint.shown;
  auto* const from = shown.begin() + first;
  const int count = shift < 0 ? -shift : shift;
  if (shift > 0) {
    std::copy(from + count, shown.end(), from);
  } else {
    std::copy_backward(from, shown.end() - count, shown.end());
  }
  // A cell come in that is not known to be what is wanted is painted.
  const int blanks_from = shift > 0 ? screen_columns - count : first;
  for (int column = blanks_from; column < blanks_from + count; ++column) {
    const Cell wanted = paint.wanted[column];
    Cell& cell = shown[static_cast<std::size_t>(column)];
    cell = grey_blank;
    if (!blank_known && wanted == grey_blank) cell.ch = '.';
  }
}

}  // namespace travo
