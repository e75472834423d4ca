// Blocks of rows the screen moved up or down, moved by the terminal within a scrolling region
// where that costs fewer bytes than painting them again.
#include "terminal/screen_painter.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "terminfo/capabilities.hpp"

namespace travo {

// A key of each row, its cells folded together, so that rows are set against each other
// quickly; equal keys are compared cell by cell.
std::uint64_t ScreenPainter::row_key(const Cell* cells) {
  std::uint64_t key = 0;
  for (int column = 0; column < screen_columns; column += 4) {
    std::uint64_t four = 0;
    std::memcpy(&four, cells + column, sizeof four);
    key = ((key << 7) | (key >> 57)) ^ four;
  }
  return key;
}

// A block of rows that moved up or down by some rows (the text window scrolled, lines
// inserted or deleted) is moved by the terminal itself, within a scrolling region, where that
// saves painting at least two of its rows afresh.
void ScreenPainter::scroll_if_cheaper(const Screen& screen, std::string& out) {
  const PaintingCapabilities& c = capabilities_;
  if (c.scroll_region.empty()) return;
  RowKeys keys;
  for (int row = 0; row < screen_rows; ++row) {
    keys.wanted[static_cast<std::size_t>(row)] = row_key(&screen.cell(row + 1, 1));
    keys.shown[static_cast<std::size_t>(row)] =
        row_key(on_terminal_[static_cast<std::size_t>(row)].data());
  }
  const bool can_up = !c.scroll_forward.empty() || !c.scroll_forward_n.empty();
  const bool can_down = !c.scroll_reverse.empty() || !c.scroll_reverse_n.empty();
  Block best;
  for (int lines = 1; lines < screen_rows; ++lines) {
    for (const int shift : {lines, -lines}) {
      if (!(shift > 0 ? can_up : can_down)) continue;
      const Block block = best_block(screen, keys, shift);
      if (block.saved > best.saved) best = block;
    }
  }
  if (best.saved < 2) return;
  if (best.shift > 0) {
    // Rows top+shift to bottom+shift go up to top to bottom; the rows below are erased.
    scroll(best.top, best.bottom + best.shift, best.shift, screen, out);
  } else {
    // Rows top-shift to bottom-shift go down to top to bottom; the rows above are erased.
    scroll(best.top + best.shift, best.bottom, best.shift, screen, out);
  }
}

// The longest saving block of rows wanted that the terminal shows `shift` rows lower (more
// than 0) or higher: the rows of it that are not already right, less the rows the scroll
// erases that are.
ScreenPainter::Block ScreenPainter::best_block(const Screen& screen, const RowKeys& keys,
                                               int shift) const {
  const auto same = [&](int wanted_row, int shown_row) {
    const auto shown_at = static_cast<std::size_t>(shown_row);
    return keys.wanted[static_cast<std::size_t>(wanted_row)] == keys.shown[shown_at] &&
           exact_[shown_at] &&
           std::memcmp(&screen.cell(wanted_row + 1, 1), on_terminal_[shown_at].data(),
                       sizeof(Row)) == 0;
  };
  const auto erased_right = [&](const Block& block) {
    const int from = shift > 0 ? block.bottom + 1 : block.top + shift;
    const int to = shift > 0 ? block.bottom + shift : block.top - 1;
    int right = 0;
    for (int row = from; row <= to; ++row) right += same(row, row) ? 1 : 0;
    return right;
  };
  Block best;
  Block run;
  int run_saved = 0;
  bool in_run = false;
  for (int row = 0; row < screen_rows; ++row) {
    const int from = row + shift;
    if (from < 0 || from >= screen_rows || !same(row, from)) {
      in_run = false;
      continue;
    }
    if (!in_run) {
      run = Block{row, row, shift, 0};
      run_saved = 0;
    }
    in_run = true;
    run.bottom = row;
    if (!same(row, row)) ++run_saved;
    if (run_saved <= best.saved) continue;
    run.saved = run_saved - erased_right(run);
    if (run.saved > best.saved) best = run;
  }
  return best;
}

// Moves the rows of the region from `top` to `bottom` up (`shift` more than 0) or down by
// `shift` rows, and paints the rows that come in blank.
void ScreenPainter::scroll(int top, int bottom, int shift, const Screen& screen, std::string& out) {
  const bool up = shift > 0;
  const int lines = up ? shift : -shift;
  // The lines the terminal erases take the attribute it is in.
  use_look(0x07, out);
  out += scroll_region(top, bottom);
  region_bottom_ = bottom;
  cursor_row_ = cursor_column_ = -1;  // a new region homes the cursor on many terminals
  move_to(up ? bottom : top, 0, out);
  out += scrolling_sequence(up, lines);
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
  // The new rows are painted before the region is undone, which saves a move where only one
  // came in; not where writing the region's last cell would scroll it.
  if (!capabilities_.auto_margins || capabilities_.wraps_late) {
    for (int row = erased_from; row < erased_from + lines; ++row)
      paint_row(row, &screen.cell(row + 1, 1), out);
  }
  out += scroll_region(0, rows_ - 1);
  region_bottom_ = rows_ - 1;
  cursor_row_ = cursor_column_ = -1;
}

// indn or rin of the count, or ind or ri repeated, whichever is shorter.
std::string ScreenPainter::scrolling_sequence(bool up, int lines) const {
  const PaintingCapabilities& c = capabilities_;
  const std::string& one = up ? c.scroll_forward : c.scroll_reverse;
  std::string counted = parameterised(up ? c.scroll_forward_n : c.scroll_reverse_n, lines);
  std::string repeated;
  for (int at = 0; at < lines && !one.empty(); ++at) repeated += one;
  if (counted.empty() || (!repeated.empty() && repeated.size() <= counted.size())) return repeated;
  return counted;
}

}  // namespace travo
