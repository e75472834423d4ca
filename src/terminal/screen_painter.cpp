#include "terminal/screen_painter.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/code_page_437.hpp"
#include "terminfo/capabilities.hpp"

namespace travo {

namespace {

// PC colour number (0 to 7) to the terminal's: the PC counts blue, green, red as bits 0, 1, 2,
// the terminal red, green, blue.
constexpr std::array<int, 8> terminal_colour_of_pc = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int terminal_white = 7;
constexpr int terminal_black = 0;

// The video attributes as the description's no_color_video counts them.
constexpr int video_reverse = 4;
constexpr int video_blink = 8;
constexpr int video_bold = 32;

// The line-drawing set of the terminal (the VT100's letters) for the PC's characters a
// locale's set may lack, and where the terminal has no line-drawing character for a letter,
// the plain character curses draws instead: the single and double box lines as single ones,
// the shades and blocks, the arrows and triangles, a few signs.
struct LineDrawingCharacter {
  char32_t code_point;
  char letter;
  char plain_stand_in;
};
constexpr LineDrawingCharacter line_drawings[] = {
    // The single box lines.
    {0x2500, 'q', '-'},
    {0x2502, 'x', '|'},
    {0x250C, 'l', '+'},
    {0x2510, 'k', '+'},
    {0x2514, 'm', '+'},
    {0x2518, 'j', '+'},
    {0x251C, 't', '+'},
    {0x2524, 'u', '+'},
    {0x252C, 'w', '+'},
    {0x2534, 'v', '+'},
    {0x253C, 'n', '+'},
    // The double box lines and the mixed ones, drawn as single.
    {0x2550, 'q', '-'},
    {0x2551, 'x', '|'},
    {0x2552, 'l', '+'},
    {0x2553, 'l', '+'},
    {0x2554, 'l', '+'},
    {0x2555, 'k', '+'},
    {0x2556, 'k', '+'},
    {0x2557, 'k', '+'},
    {0x2558, 'm', '+'},
    {0x2559, 'm', '+'},
    {0x255A, 'm', '+'},
    {0x255B, 'j', '+'},
    {0x255C, 'j', '+'},
    {0x255D, 'j', '+'},
    {0x255E, 't', '+'},
    {0x255F, 't', '+'},
    {0x2560, 't', '+'},
    {0x2561, 'u', '+'},
    {0x2562, 'u', '+'},
    {0x2563, 'u', '+'},
    {0x2564, 'w', '+'},
    {0x2565, 'w', '+'},
    {0x2566, 'w', '+'},
    {0x2567, 'v', '+'},
    {0x2568, 'v', '+'},
    {0x2569, 'v', '+'},
    {0x256A, 'n', '+'},
    {0x256B, 'n', '+'},
    {0x256C, 'n', '+'},
    // The shades.
    {0x2591, 'h', '#'},
    {0x2592, 'a', ':'},
    {0x2593, 'a', ':'},
    // The blocks.
    {0x2588, '0', '#'},
    {0x2584, '0', '#'},
    {0x258C, '0', '#'},
    {0x2590, '0', '#'},
    {0x2580, '0', '#'},
    {0x25A0, '0', '#'},
    // The arrows and the triangles.
    {0x2191, '-', '^'},
    {0x2193, '.', 'v'},
    {0x2192, '+', '>'},
    {0x2190, ',', '<'},
    {0x25B2, '-', '^'},
    {0x25BC, '.', 'v'},
    {0x25BA, '+', '>'},
    {0x25C4, ',', '<'},
    // A few signs.
    {0x2666, '`', '+'},
    {0x2265, 'z', '>'},
    {0x2264, 'y', '<'},
    {0x03C0, '{', '*'},
    {0x00B1, 'g', '#'},
    {0x00B0, 'f', '\''},
    {0x00B7, '~', 'o'},
    {0x2219, '~', 'o'},
    {0x00A3, '}', 'f'},
};

// The setf and setb colours count blue, green, red as the PC does.
int old_style_colour(int colour) {
  return (colour & ~5) | ((colour & 1) << 2) | ((colour & 4) >> 2);
}

// The sequence that sets the video attributes from any state: the description's sgr, or
// where it has none, sgr0 and the sequence of each attribute.
std::string video_sequence(const PaintingCapabilities& c, int video) {
  const bool reverse = (video & video_reverse) != 0;
  const bool blink = (video & video_blink) != 0;
  const bool bold = (video & video_bold) != 0;
  if (!c.attributes.empty()) {
    return parameterised(c.attributes,
                         {0, 0, reverse ? 1 : 0, blink ? 1 : 0, 0, bold ? 1 : 0, 0, 0, 0});
  }
  std::string sequence = c.attributes_off;
  if (bold) sequence += c.bold;
  if (blink) sequence += c.blink;
  if (reverse) sequence += c.reverse;
  return sequence;
}

// A colour by setaf or setab, or where the description has neither, by setf or setb.
std::string colour_sequence(const std::string& ansi, const std::string& old_style, int colour) {
  return ansi.empty() ? parameterised(old_style, old_style_colour(colour))
                      : parameterised(ansi, colour);
}

// No cursor move is longer than this.
constexpr std::size_t longest_rewrite = 16;

// The ways the cursor moves along its row besides its address.
enum class RowMove { none, rewrite, steps, count, column_address, back_to_start };

// About the bytes of a cursor move to another column, when it is weighed before it is made.
constexpr std::size_t typical_move = 5;

// A blank cell in light grey on black, as the terminal erases where it erases to grey.
constexpr Cell grey_blank{' ', 0x07};

// The first column from `column` on where the two rows differ, or screen_columns; four cells
// at a time.
int next_difference(const Cell* wanted, const Cell* shown, int column) {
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

}  // namespace

ScreenPainter::ScreenPainter(PaintingCapabilities capabilities, const Codeset& characters)
    : capabilities_(std::move(capabilities)) {
  const PaintingCapabilities& c = capabilities_;
  colours_ = c.colours >= 0 && c.colour_pairs >= 0 &&
             ((!c.foreground.empty() && !c.background.empty()) ||
              (!c.old_foreground.empty() && !c.old_background.empty()));
  sixteen_colours_ = colours_ && c.colours >= 16;
  prepare_looks();
  prepare_glyphs(characters);
  for (int count = 1; count <= longest_shift; ++count) {
    shifts_[shift_index(count)] = shifting_sequence(count);
    shifts_[shift_index(-count)] = shifting_sequence(-count);
  }
  set_size(screen_rows, screen_columns);
}

// The sequence of each PC attribute and border colour, made once.
void ScreenPainter::prepare_looks() {
  for (int attribute = 0; attribute < 256; ++attribute) {
    looks_[static_cast<std::size_t>(attribute)] =
        look_of_attribute(static_cast<unsigned char>(attribute));
  }
  for (int border = 0; border < 16; ++border) {
    looks_[border_base + static_cast<std::size_t>(border)] = look_of_border(border);
  }
}

// In colour, the PC's colours as the terminal's (a bright colour is the terminal's colour 8
// higher where it has 16, else the normal one in bold); without colour, bold for a bright
// colour and reverse video for a background that is not black. Blinking is the terminal's
// blink.
ScreenPainter::Look ScreenPainter::look_of_attribute(unsigned char attribute) const {
  Look look;
  const int colour = colour_of(attribute);
  const int background = background_of(attribute);
  if (blinks(attribute)) look.video |= video_blink;
  if (colours_) {
    look.foreground = terminal_colour_of_pc[static_cast<std::size_t>(colour & 7)];
    if (colour >= 8) {
      if (sixteen_colours_) {
        look.foreground += 8;
      } else {
        look.video |= video_bold;
      }
    }
    look.background = terminal_colour_of_pc[static_cast<std::size_t>(background)];
    // Light grey on black is curses' first pair, which the description's no_color_video
    // leaves alone.
    const bool first_pair = look.foreground == terminal_white && look.background == terminal_black;
    if (!first_pair && capabilities_.no_colour_video > 0) {
      look.video &= ~capabilities_.no_colour_video;
    }
  } else {
    if (colour >= 8) look.video |= video_bold;
    if (background != 0) look.video |= video_reverse;
  }
  spell_out(look);
  return look;
}

// The border is white on its colour, bright where the terminal has 16 colours.
ScreenPainter::Look ScreenPainter::look_of_border(int border) const {
  Look look;
  if (colours_) {
    look.foreground = terminal_white;
    look.background = terminal_colour_of_pc[static_cast<std::size_t>(border & 7)] +
                      (border >= 8 && sixteen_colours_ ? 8 : 0);
  }
  spell_out(look);
  return look;
}

void ScreenPainter::spell_out(Look& look) const {
  const PaintingCapabilities& c = capabilities_;
  look.whole = video_sequence(c, look.video);
  if (look.foreground < 0) return;
  look.foreground_sequence = colour_sequence(c.foreground, c.old_foreground, look.foreground);
  look.background_sequence = colour_sequence(c.background, c.old_background, look.background);
  look.whole += look.foreground_sequence + look.background_sequence;
}

// How each byte of the PC's set is written: its character where the locale's set has it,
// else a line-drawing character of the terminal's own, else curses' plain stand-in for that,
// else a question mark.
void ScreenPainter::prepare_glyphs(const Codeset& characters) {
  const PaintingCapabilities& c = capabilities_;
  for (int byte = 0; byte < 256; ++byte) {
    Glyph& glyph = glyphs_[static_cast<std::size_t>(byte)];
    const char32_t code_point = code_point_of_cp437(static_cast<unsigned char>(byte));
    std::optional<std::string> bytes = characters.bytes_of(code_point);
    if (bytes && bytes->size() <= glyph.bytes.size()) {
      glyph.set(*bytes);
      continue;
    }
    glyph.set("?");
    for (const LineDrawingCharacter& drawing : line_drawings) {
      if (drawing.code_point != code_point) continue;
      glyph.set(std::string(1, drawing.plain_stand_in));
      if (c.line_drawing_on.empty()) continue;
      const std::string& pairs = c.line_drawing_chars;
      for (std::size_t at = 0; at + 1 < pairs.size(); at += 2) {
        if (pairs[at] == drawing.letter) {
          glyph.set(std::string(1, pairs[at + 1]));
          glyph.line_drawing = true;
        }
      }
    }
  }
}

void ScreenPainter::set_size(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  addresses_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), {});
  regions_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(rows), {});
  column_addresses_.assign(static_cast<std::size_t>(columns), {});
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

void ScreenPainter::use_line_drawing(bool on, std::string& out) {
  const LineDrawing wanted = on ? LineDrawing::on : LineDrawing::off;
  if (line_drawing_ == wanted) return;
  out += on ? capabilities_.line_drawing_on : capabilities_.line_drawing_off;
  line_drawing_ = wanted;
}

void ScreenPainter::use_look(std::size_t attribute, std::string& out) {
  if (look_ == static_cast<std::int32_t>(attribute)) return;
  const Look& wanted = looks_[attribute];
  if (look_ >= 0 && looks_[static_cast<std::size_t>(look_)].video == wanted.video &&
      wanted.foreground >= 0) {
    // Only the colours change.
    const Look& now = looks_[static_cast<std::size_t>(look_)];
    if (now.foreground != wanted.foreground) out += wanted.foreground_sequence;
    if (now.background != wanted.background) out += wanted.background_sequence;
  } else {
    out += wanted.whole;
    // sgr sets the line-drawing set as well; sgr0 may or may not end it.
    const bool sets_line_drawing = !capabilities_.attributes.empty() &&
                                   capabilities_.attributes.find("%p9") != std::string::npos;
    if (sets_line_drawing) {
      line_drawing_ = LineDrawing::off;
    } else if (line_drawing_ != LineDrawing::off) {
      line_drawing_ = LineDrawing::unknown;
    }
  }
  look_ = static_cast<std::int32_t>(attribute);
}

void ScreenPainter::put(unsigned char ch, std::string& out) {
  const Glyph& glyph = glyphs_[ch];
  use_line_drawing(glyph.line_drawing, out);
  glyph.append_to(out);
  // In the last column the cursor waits to wrap, or has wrapped: its place is not counted on.
  if (++cursor_column_ >= columns_) cursor_row_ = cursor_column_ = -1;
}

void ScreenPainter::move_to(int row, int column, std::string& out) {
  if (cursor_row_ == row && cursor_column_ == column) return;
  if (!capabilities_.moves_in_attributes && !in_plain_look()) {
    // The terminal cannot move safely with attributes on.
    use_line_drawing(false, out);
    use_look(0x07, out);
  }
  const std::string& address = cursor_address(row, column);
  const bool moved =
      cursor_column_ >= 0 &&
      (cursor_row_ == row ? move_along_row(row, column, address.size(), out)
                          : move_to_next_row_start(row, column, address.size(), out));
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

// To the start of the next row by a carriage return and a line down, where that is shorter
// than `limit` bytes and the line down cannot scroll (the painter has set the scrolling region
// itself and the cursor is not at its foot); whether it was taken.
bool ScreenPainter::move_to_next_row_start(int row, int column, std::size_t limit,
                                           std::string& out) {
  const PaintingCapabilities& c = capabilities_;
  if (column != 0 || row != cursor_row_ + 1 || region_bottom_ == region_unknown ||
      cursor_row_ == region_bottom_ || cursor_row_ >= rows_ - 1 || c.carriage_return.empty() ||
      c.cursor_down.empty() || c.carriage_return.size() + c.cursor_down.size() >= limit) {
    return false;
  }
  out += c.carriage_return;
  out += c.cursor_down;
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

void ScreenPainter::paint(const Screen& screen, std::string& out) {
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

void ScreenPainter::paint_row(int row, const Cell* wanted, std::string& out) {
  // Where the row is not known, every cell of it is painted.
  RowPaint paint{row, wanted, on_terminal_[static_cast<std::size_t>(row)],
                 exact_[static_cast<std::size_t>(row)], blank_tail_start(wanted)};
  if (paint.exact) shift_if_cheaper(paint, out);
  for (int column = 0; column < screen_columns; ++column) {
    if (paint.exact) {
      column = next_difference(wanted, paint.shown.data(), column);
      if (column >= screen_columns) break;
    }
    if (column >= paint.blank_from && erase_rest_if_cheaper(paint, column, out)) break;
    column = paint_changes_from(paint, column, out);
  }
  exact_[static_cast<std::size_t>(row)] = true;
}

// Characters deleted from the middle of a row or inserted there (a key in an answer) are
// deleted or inserted by the terminal itself, the rest of the row moving with them, where that
// sends fewer bytes than writing the rest of the row again. Only where the row is the
// terminal's whole line: else the border beyond would move too.
void ScreenPainter::shift_if_cheaper(RowPaint& paint, std::string& out) {
  if (columns_ != screen_columns) return;
  const int first = next_difference(paint.wanted, paint.shown.data(), 0);
  if (first >= screen_columns) return;
  // The cells that come in are erased ones: known where they erase to the look drawn in.
  const bool blank_known = erases_to_grey() && look_ == 0x07;
  int best_shift = 0;
  std::size_t best_cost = cost_after_shift(paint, first, 0, blank_known);
  for (int count = 1; count <= longest_shift && first + count < screen_columns; ++count) {
    for (const int shift : {count, -count}) {
      // A deletion keeps the first changed cell's new content just after it, an insertion
      // its old content.
      const auto at = static_cast<std::size_t>(first);
      const auto moved = static_cast<std::size_t>(first + count);
      const bool aligned = shift > 0 ? paint.wanted[at] == paint.shown[moved]
                                     : paint.wanted[moved] == paint.shown[at];
      if (!aligned) continue;
      const std::string& sequence = shifts_[shift_index(shift)];
      if (sequence.empty() || sequence.size() >= best_cost) continue;
      const std::size_t after = cost_after_shift(paint, first, shift, blank_known);
      // Only where the rest of the row is then right but for the cells come in, as after a
      // key: else the row is written again anyway.
      if (after > static_cast<std::size_t>(count) + typical_move * 2) continue;
      const std::size_t cost = sequence.size() + after;
      if (cost < best_cost) {
        best_cost = cost;
        best_shift = shift;
      }
    }
  }
  if (best_shift != 0) shift_row(paint, first, best_shift, blank_known, out);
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
  bool unknown = false;
  for (int column = first; column < screen_columns; ++column) {
    bool differs = false;
    if (column >= blanks_from && column < blanks_to) {
      differs = !blank_known || !(paint.wanted[column] == grey_blank);
      unknown = unknown || !blank_known;
    } else {
      const int shown_column = column + shift;
      differs = !(paint.wanted[column] == paint.shown[static_cast<std::size_t>(shown_column)]);
    }
    if (!differs) continue;
    ++(column >= paint.blank_from ? differing_in_tail : differing);
    end = column + 1;
    // A shift that leaves more than that wrong is not taken: no need to count on.
    if (shift != 0 && differing > count + static_cast<int>(typical_move) * 2) break;
  }
  const int erase_cost = static_cast<int>(capabilities_.clear_to_line_end.size());
  differing += std::min(differing_in_tail, erase_cost);
  std::size_t cost = static_cast<std::size_t>(differing) + (unknown ? typical_move : 0);
  if (paint.row == wanted_cursor_row_ && end != wanted_cursor_column_) {
    const int back =
        end > wanted_cursor_column_ ? end - wanted_cursor_column_ : wanted_cursor_column_ - end;
    cost += static_cast<std::size_t>(std::min(back, static_cast<int>(typical_move)));
  }
  return cost;
}

// dch or ich of the count, or dch1 or ich1 repeated, whichever is shorter; empty where the
// description has neither.
std::string ScreenPainter::shifting_sequence(int shift) const {
  const PaintingCapabilities& c = capabilities_;
  const int count = shift < 0 ? -shift : shift;
  const std::string& one = shift > 0 ? c.delete_character : c.insert_character;
  std::string counted = parameterised(shift > 0 ? c.delete_characters : c.insert_characters, count);
  std::string repeated;
  for (int at = 0; at < count && !one.empty(); ++at) repeated += one;
  if (counted.empty() || (!repeated.empty() && repeated.size() <= counted.size())) return repeated;
  return counted;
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

// Weighed once, at the first change in the blank tail: further on, fewer cells are left to
// change. Whether the rest of the row was erased.
bool ScreenPainter::erase_rest_if_cheaper(RowPaint& paint, int column, std::string& out) {
  paint.blank_from = screen_columns;
  // Erasing the row's end erases the border beyond it too, which is then painted again.
  const int erase_cost = static_cast<int>(capabilities_.clear_to_line_end.size()) +
                         (columns_ > screen_columns ? 20 : 0);
  int changed = 0;
  for (int rest = column; rest < screen_columns && changed <= erase_cost; ++rest) {
    changed += paint.differs(rest) ? 1 : 0;
  }
  if (changed <= erase_cost) return false;
  move_to(paint.row, column, out);
  use_look(0x07, out);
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
  if (gap_end >= run_end || wanted[gap_end].attribute != attribute || shown(gap_end) ||
      gap_bytes >= cursor_address(paint.row, gap_end).size()) {
    return from;
  }
  return gap_end;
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
  forget(true);
}

}  // namespace travo
