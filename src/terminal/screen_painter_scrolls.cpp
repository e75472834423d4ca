// Blocks of rows the screen moved up or down, moved by the terminal itself where that costs
// fewer bytes than painting them again: within a scrolling region, or by deleting and
// inserting lines.
#include "terminal/screen_painter.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "terminfo/capabilities.hpp"

namespace travo {

// A key of each row, its cells folded together, so that rows are set against each other
// quickly; equal keys are compared cell by cell.
std::uint64_t ScreenPainter::row_key(const Cell* cells) {
  // Eight cells at a time, in two halves folded apart.
  static_assert(screen_columns % 8 == 0);
  std::uint64_t key = 0;
  for (int column = 0; column < screen_columns; column += 8) {
    std::uint64_t four = 0;
    std::uint64_t next_four = 0;
    std::memcpy(&four, cells + column, sizeof four);
    std::memcpy(&next_four, cells + column + 4, sizeof next_four);
    key = std::rotl(key, 7) ^ four ^ std::rotl(next_four, 29);
  }
  return key;
}

namespace {

// About the bytes of painting a row afresh: from its first cell that is not blank to the end
// of its last, and a move to it; none for a blank row.
int bytes_of_row(const Cell* cells) {
  static constexpr Cell blank{' ', 0x07};
  int end = screen_columns;
  while (end > 0 && cells[end - 1] == blank) --end;
  if (end == 0) return 0;
  int start = 0;
  while (cells[start] == blank) ++start;
  return end - start + 5;
}

// Rows of the same cells get the same number, found through a small table of their keys.
class RowNumbers {
 public:
  int number_of(const Cell* cells, std::uint64_t key) {
    auto slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 58);
    for (;; slot = (slot + 1) % slots) {
      Entry& entry = entries_[slot];
      if (entry.cells == nullptr) {
        entry = Entry{key, cells, next_++};
        return entry.number;
      }
      if (entry.key == key && std::memcmp(entry.cells, cells, sizeof(Cell) * screen_columns) == 0)
        return entry.number;
    }
  }

 private:
  static constexpr std::size_t slots = 64;
  struct Entry {
    std::uint64_t key = 0;
    const Cell* cells = nullptr;
    int number = 0;
  };
  std::array<Entry, slots> entries_{};
  int next_ = 0;
};

}  // namespace

// Numbers the rows wanted and shown; the shifts worth weighing, as bits from the shift
// -(screen_rows - 1) on: those that bring at least two rows right that are not now, not
// counting blank rows where the terminal erases to the PC's grey (they come as cheaply by
// erasing).
std::uint64_t ScreenPainter::number_rows(const Screen& screen, RowSums& sums) const {
  RowNumbers numbers;
  Row blank_row;
  blank_row.fill(grey_blank);
  const int blank = numbers.number_of(blank_row.data(), row_key(blank_row.data()));
  const bool blank_counts = !erases_to_grey();
  for (int row = 0; row < screen_rows; ++row) {
    const auto at = static_cast<std::size_t>(row);
    const Cell* shown = on_terminal_[at].data();
    // A row not known cell by cell matches nothing: numbers from 64 on are never given.
    sums.shown[at] = exact_[at] ? numbers.number_of(shown, row_key(shown)) : 64 + row;
    const Cell* wanted = &screen.cell(row + 1, 1);
    sums.wanted[at] = numbers.number_of(wanted, row_key(wanted));
    sums.solid[at] = blank_counts || sums.wanted[at] != blank;
  }
  // The rows shown of each number given (from 64 on, none).
  std::array<std::uint32_t, 2 * screen_rows + 1> shown_rows{};
  for (int from = 0; from < screen_rows; ++from) {
    const auto number = static_cast<std::size_t>(sums.shown[static_cast<std::size_t>(from)]);
    if (number < shown_rows.size()) shown_rows[number] |= std::uint32_t{1} << from;
  }
  std::array<int, 2 * screen_rows - 1> rows_of_shift{};
  std::uint64_t worth = 0;
  for (int row = 0; row < screen_rows; ++row) {
    const auto at = static_cast<std::size_t>(row);
    if (!sums.solid[at] || sums.wanted[at] == sums.shown[at]) continue;
    for (std::uint32_t rows = shown_rows[static_cast<std::size_t>(sums.wanted[at])]; rows != 0;
         rows &= rows - 1) {
      const int from = std::countr_zero(rows);
      const auto shift = static_cast<std::size_t>(from - row + screen_rows - 1);
      if (++rows_of_shift[shift] >= 2) worth |= std::uint64_t{1} << shift;
    }
  }
  return worth;
}

// What is right now, and the bytes of each row wanted.
void ScreenPainter::sum_rows(const Screen& screen, RowSums& sums) {
  for (int row = 0; row < screen_rows; ++row) {
    const auto at = static_cast<std::size_t>(row);
    sums.bytes[at] = bytes_of_row(&screen.cell(row + 1, 1));
    const bool lost = sums.wanted[at] == sums.shown[at] && sums.solid[at];
    sums.lost[at + 1] = sums.lost[at] + (lost ? 1 : 0);
    sums.lost_bytes[at + 1] = sums.lost_bytes[at] + (lost ? sums.bytes[at] : 0);
  }
}

// A block of rows that moved up or down by some rows (the text window scrolled, lines
// inserted or deleted) is moved by the terminal itself where that leaves at least two more
// rows right than before; of the moves that leave most right, the one of fewest bytes.
void ScreenPainter::scroll_if_cheaper(const Screen& screen, std::string& out) {
  const PaintingCapabilities& c = capabilities_;
  const bool by_region = !c.scroll_region.empty();
  const bool by_lines = (!c.delete_line.empty() || !c.delete_lines.empty()) &&
                        (!c.insert_line.empty() || !c.insert_lines.empty());
  if (!by_region && !by_lines) return;
  RowSums sums;
  const std::uint64_t worth = number_rows(screen, sums);
  if (worth == 0) return;
  sum_rows(screen, sums);
  Block best;
  const auto worth_weighing = [&](int shift) {
    return ((worth >> static_cast<unsigned>(shift + screen_rows - 1)) & 1) != 0;
  };
  for (int lines = 1; lines < screen_rows; ++lines) {
    if (worth_weighing(lines)) weigh_shift(sums, lines, best);
    if (worth_weighing(-lines)) weigh_shift(sums, -lines, best);
  }
  if (best.gain < 2) return;
  if (best.way == BlockWay::lines) {
    move_lines(best.top, best.bottom, best.shift, out);
  } else {
    scroll(best.top, best.bottom, best.shift, screen, out);
  }
}

// The regions worth weighing for a shift: from the top of each run of rows the terminal shows
// `shift` rows lower (more than 0) or higher than wanted, to each row of the run or to the
// foot of the screen.
void ScreenPainter::weigh_shift(const RowSums& sums, int shift, Block& best) {
  const int lines = shift < 0 ? -shift : shift;
  // How many rows, and their bytes, are right once moved.
  // (a blank row counts for nothing, but does not end a run).
  std::array<int, screen_rows + 1> moved{};
  std::array<int, screen_rows + 1> moved_bytes{};
  std::array<bool, screen_rows> comes_right{};
  for (int row = 0; row < screen_rows; ++row) {
    const int from = row + shift;
    const auto at = static_cast<std::size_t>(row);
    comes_right[at] = from >= 0 && from < screen_rows &&
                      sums.wanted[at] == sums.shown[static_cast<std::size_t>(from)];
    const bool counts = comes_right[at] && sums.solid[at];
    moved[at + 1] = moved[at] + (counts ? 1 : 0);
    moved_bytes[at + 1] = moved_bytes[at] + (counts ? sums.bytes[at] : 0);
  }
  // The foot is a region's bottom only where the screen is the terminal's whole height.
  const bool foot = rows_ == screen_rows;
  int run_top = 0;
  for (int row = 0; row < screen_rows; ++row) {
    if (!comes_right[static_cast<std::size_t>(row)]) continue;
    const bool starts_run = row == 0 || !comes_right[static_cast<std::size_t>(row - 1)];
    // Rows top+shift to bottom+shift go up to top to bottom, or rows top-shift to
    // bottom-shift down.
    const int top = shift > 0 ? row : row - lines;
    const int bottom = shift > 0 ? row + lines : row;
    if (starts_run) run_top = top;
    weigh_region(sums, moved, moved_bytes, Block{run_top, bottom, shift, 0, 0, {}}, best);
    const auto next = static_cast<std::size_t>(row) + 1;
    const bool ends_run = next >= comes_right.size() || !comes_right[next];
    if (ends_run && foot && bottom < screen_rows - 1)
      weigh_region(sums, moved, moved_bytes, Block{run_top, screen_rows - 1, shift, 0, 0, {}},
                   best);
  }
}

// The rows the move leaves right, less those right before (a blank row erased is as right as
// before: the terminal erases it as cheaply without the move), and about its bytes: those of
// the move and of the rows it makes wrong, less those of the rows it makes right.
void ScreenPainter::weigh_region(const RowSums& sums, const std::array<int, screen_rows + 1>& moved,
                                 const std::array<int, screen_rows + 1>& moved_bytes,
                                 Block candidate, Block& best) {
  const int lines = candidate.shift < 0 ? -candidate.shift : candidate.shift;
  // The rows moved, and the rows erased, as [from, to).
  const int moved_from = candidate.shift > 0 ? candidate.top : candidate.top + lines;
  const int moved_to = candidate.shift > 0 ? candidate.bottom + 1 - lines : candidate.bottom + 1;
  const auto span = [](const std::array<int, screen_rows + 1>& sum, int from, int to) {
    return sum[static_cast<std::size_t>(to)] - sum[static_cast<std::size_t>(from)];
  };
  candidate.gain =
      span(moved, moved_from, moved_to) - span(sums.lost, candidate.top, candidate.bottom + 1);
  if (candidate.gain < 2 || candidate.gain < best.gain) return;
  const std::size_t move = way_bytes(candidate);
  if (move == 0) return;
  const int rows_bytes = span(sums.lost_bytes, candidate.top, candidate.bottom + 1) -
                         span(moved_bytes, moved_from, moved_to);
  candidate.bytes = static_cast<long>(move) + rows_bytes;
  if (candidate.gain > best.gain || candidate.bytes < best.bytes) best = candidate;
}

// The bytes of the cheaper way of the move, which it is set to; 0 where neither can make it.
std::size_t ScreenPainter::way_bytes(Block& block) {
  const std::size_t in_region = region_bytes(block);
  const std::size_t by_lines = lines_bytes(block);
  block.way = by_lines != 0 && (in_region == 0 || by_lines < in_region) ? BlockWay::lines
                                                                        : BlockWay::region;
  return block.way == BlockWay::lines ? by_lines : in_region;
}

// The region, the cursor to its edge, the scroll, the region undone, the cursor's address
// after it; 0 where the description cannot.
std::size_t ScreenPainter::region_bytes(const Block& block) {
  const bool up = block.shift > 0;
  const auto lines = static_cast<std::size_t>(up ? block.shift : -block.shift);
  const std::string& scrolling = (up ? scrolls_up_ : scrolls_down_)[lines];
  if (capabilities_.scroll_region.empty() || scrolling.empty()) return 0;
  return scroll_region(block.top, block.bottom).size() +
         cursor_address(up ? block.bottom : block.top, 0).size() + scrolling.size() +
         scroll_region(0, rows_ - 1).size() + typical_move;
}

// Lines deleted at one edge and inserted at the other, each after the cursor's address: where
// the region reaches the terminal's foot, one of them is enough. 0 where the description
// cannot.
std::size_t ScreenPainter::lines_bytes(const Block& block) {
  const bool up = block.shift > 0;
  const int lines = up ? block.shift : -block.shift;
  const bool to_foot = block.bottom == rows_ - 1;
  const std::string& deleted = lines_deleted_[static_cast<std::size_t>(lines)];
  const std::string& inserted = lines_inserted_[static_cast<std::size_t>(lines)];
  const bool deletes = up || !to_foot;
  const bool inserts = !up || !to_foot;
  if ((deletes && deleted.empty()) || (inserts && inserted.empty())) return 0;
  const int inner_edge = block.bottom - lines + 1;
  std::size_t bytes = 0;
  if (deletes) bytes += cursor_address(up ? block.top : inner_edge, 0).size() + deleted.size();
  if (inserts) bytes += cursor_address(up ? inner_edge : block.top, 0).size() + inserted.size();
  // Lines are deleted and inserted within the scrolling region: where it is not known to be
  // the whole screen, it is set so first.
  if (!capabilities_.scroll_region.empty() && region_bottom_ != rows_ - 1)
    bytes += scroll_region(0, rows_ - 1).size();
  return bytes;
}

// Moves what the painter knows of the rows of the region from `top` to `bottom` up (`shift`
// more than 0) or down by `shift` rows; the rows that come in are erased.
void ScreenPainter::move_rows_shown(int top, int bottom, int shift) {
  const bool up = shift > 0;
  const int lines = up ? shift : -shift;
  const auto move_row = [&](int from, int to) {
    on_terminal_[static_cast<std::size_t>(to)] = on_terminal_[static_cast<std::size_t>(from)];
    exact_[static_cast<std::size_t>(to)] = exact_[static_cast<std::size_t>(from)];
  };
  if (up) {
    for (int row = top; row + lines <= bottom; ++row) move_row(row + lines, row);
  } else {
    for (int row = bottom; row - lines >= top; --row) move_row(row - lines, row);
  }
  const int erased_from = up ? bottom - lines + 1 : top;
  for (int row = erased_from; row < erased_from + lines; ++row) {
    on_terminal_[static_cast<std::size_t>(row)].fill(Cell{});
    exact_[static_cast<std::size_t>(row)] = erases_to_grey();
    border_row_right_[static_cast<std::size_t>(row)] = false;
  }
}

// Moves the rows of the region from `top` to `bottom` up (`shift` more than 0) or down by
// `shift` rows within a scrolling region, and paints the rows that come in blank.
void ScreenPainter::scroll(int top, int bottom, int shift, const Screen& screen, std::string& out) {
  const bool up = shift > 0;
  const auto lines = static_cast<std::size_t>(up ? shift : -shift);
  // The lines the terminal erases take the attribute it is in.
  use_look(0x07, out);
  out += scroll_region(top, bottom);
  region_bottom_ = bottom;
  cursor_row_ = cursor_column_ = -1;  // a new region homes the cursor on many terminals
  move_to(up ? bottom : top, 0, out);
  out += (up ? scrolls_up_ : scrolls_down_)[lines];
  move_rows_shown(top, bottom, shift);
  // The new rows are painted before the region is undone, which saves a move where only one
  // came in; not where writing the region's last cell would scroll it.
  const int erased_from = up ? bottom - static_cast<int>(lines) + 1 : top;
  if (!capabilities_.auto_margins || capabilities_.wraps_late) {
    for (int row = erased_from; row < erased_from + static_cast<int>(lines); ++row)
      paint_row(row, &screen.cell(row + 1, 1), out);
  }
  out += scroll_region(0, rows_ - 1);
  region_bottom_ = rows_ - 1;
  cursor_row_ = cursor_column_ = -1;
}

// Moves the rows of the region from `top` to `bottom` up (`shift` more than 0) or down by
// `shift` rows by deleting lines at one of its edges and inserting as many at the other, so
// that the rows below it are where they were; the cursor is left at the first row erased.
void ScreenPainter::move_lines(int top, int bottom, int shift, std::string& out) {
  const bool up = shift > 0;
  const auto lines = static_cast<std::size_t>(up ? shift : -shift);
  const bool to_foot = bottom == rows_ - 1;
  const int inner_edge = bottom - static_cast<int>(lines) + 1;
  // The lines the terminal erases take the attribute it is in.
  use_look(0x07, out);
  if (!capabilities_.scroll_region.empty() && region_bottom_ != rows_ - 1) {
    out += scroll_region(0, rows_ - 1);
    region_bottom_ = rows_ - 1;
    cursor_row_ = cursor_column_ = -1;
  }
  // Deleting and inserting lines leaves the cursor in its row, at its start on some terminals:
  // it is taken to the start first.
  if (up || !to_foot) {
    move_to(up ? top : inner_edge, 0, out);
    out += lines_deleted_[lines];
  }
  if (!up || !to_foot) {
    move_to(up ? inner_edge : top, 0, out);
    out += lines_inserted_[lines];
  }
  move_rows_shown(top, bottom, shift);
}

// The sequence of one repeated or of the counted one, whichever is shorter; empty where the
// description has neither.
std::string ScreenPainter::repeated_or_counted(const std::string& one, const std::string& counted,
                                               int count) {
  std::string by_count = parameterised(counted, count);
  std::string repeated;
  for (int at = 0; at < count && !one.empty(); ++at) repeated += one;
  if (by_count.empty() || (!repeated.empty() && repeated.size() <= by_count.size()))
    return repeated;
  return by_count;
}

}  // namespace travo
