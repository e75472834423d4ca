#pragma once
// The bytes that bring the host terminal from what it shows to the next 80x25 model: the
// painter keeps what the terminal shows (cells, the terminal's attribute and line-drawing
// state, the cursor's place, visibility and shape, the border beyond the 80 by 25) and sends
// only what differs, with the sequences of the terminal's own description. It writes nothing
// itself: every paint is appended to a string the caller writes out at once.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/codeset.hpp"
#include "output/screen.hpp"
#include "terminfo/painting_capabilities.hpp"

namespace travo {

class ScreenPainter {
 public:
  // `characters` is the locale's set the terminal shows text in.
  ScreenPainter(PaintingCapabilities capabilities, const Codeset& characters);

  // The host terminal's size; what it shows is forgotten.
  void set_size(int rows, int columns);
  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // Nothing is known of what the terminal shows (a take-over, a resize): the next paint
  // clears it and paints everything. With `cursor_too`, not even the cursor's visibility and
  // shape are known.
  void forget(bool cursor_too);

  // The terminal scrolls over its whole screen, as the take-over has just set it: a line down
  // short of its foot then moves the cursor and scrolls nothing.
  void scrolls_whole_screen() { region_bottom_ = rows_ - 1; }

  // Appends the bytes that make the terminal show `screen` at its top left, its border in the
  // cells beyond, and the cursor where and as the model has it. The terminal must be at least
  // 80 by 25.
  void paint(const Screen& screen, std::string& out);

  // Appends the bytes of the notice a terminal too small for the screen shows instead: the
  // lines from row 1, cut to the terminal's width, and no cursor.
  void paint_notice(const std::vector<std::string>& lines, std::string& out);

  // Appends the bytes that leave the terminal's attributes, line-drawing set and cursor as
  // the host had them, before the terminal is given back or curses writes anything of its own;
  // what the terminal shows is forgotten.
  void leave(std::string& out);

 private:
  // The painter's work is in four files: screen_painter.cpp (what a paint does, row by row),
  // screen_painter_looks.cpp (attributes and characters), screen_painter_moves.cpp (the
  // cursor's moves, characters shifted, rows erased) and screen_painter_scrolls.cpp (blocks of
  // rows moved, in a scrolling region or by lines deleted and inserted).

  // About the bytes of a cursor move to another column, when it is weighed before it is made.
  static constexpr std::size_t typical_move = 5;
  // No cursor move is longer than this.
  static constexpr std::size_t longest_rewrite = 16;
  // A blank cell in light grey on black, as the terminal erases where it erases to grey.
  static constexpr Cell grey_blank{' ', 0x07};
  // The first column from `column` on where the two rows differ, or screen_columns.
  static int next_difference(const Cell* wanted, const Cell* shown, int column);

  // The looks of the 256 PC attributes, then of the 16 border colours.
  static constexpr std::size_t border_base = 256;
  using Row = std::array<Cell, screen_columns>;

  // How a PC byte is written: its bytes, in the line-drawing set or not.
  struct Glyph {
    std::array<char, 6> bytes{};
    unsigned char size = 0;
    bool line_drawing = false;
    void append_to(std::string& out) const { out.append(bytes.data(), size); }
    void set(const std::string& text) {
      size = static_cast<unsigned char>(std::min(text.size(), bytes.size()));
      std::copy_n(text.begin(), size, bytes.begin());
    }
  };
  // What an attribute does to the terminal: the sequence that sets it from any state, the
  // sequences of its colours alone, the video attributes it has, and its colours (-1 for
  // none).
  struct Look {
    std::string whole;
    std::string foreground_sequence;
    std::string background_sequence;
    int video = 0;
    int foreground = -1;
    int background = -1;
    bool spelt_out = false;
  };
  enum class LineDrawing { off, on, unknown };
  enum class CursorState { unknown, hidden, normal, insert };

  // The look of a PC attribute, or of a border colour at border_base + its colour: spelt out the
  // first time it is drawn, since a session draws a handful of the 272.
  const Look& look_at(std::size_t index);
  Look look_of_attribute(unsigned char attribute) const;
  Look look_of_border(int border) const;
  // The sequences that set the look's video attributes and colours.
  void spell_out(Look& look) const;
  void prepare_glyphs(const Codeset& characters);
  void clear_all(std::string& out);
  // A move of the rows of a region from `top` to `bottom` by `shift` rows (up where more than
  // 0, down where less), the rows it leaves erased; `gain` is the rows that are then right less
  // those right before, `bytes` about what the move and the rows it changes cost to send (less
  // where it makes rows right).
  enum class BlockWay { region, lines };
  struct Block {
    int top = 0;
    int bottom = 0;
    int shift = 0;
    int gain = 0;
    long bytes = 0;
    BlockWay way = BlockWay::region;
  };
  // What the rows wanted and shown are, as numbers equal where the rows are (a row the
  // terminal does not show cell by cell matches nothing), and per prefix of the rows: how many
  // are right now, how many are right now and would be lost erased (not blank), and their bytes.
  struct RowSums {
    std::array<int, screen_rows> wanted{};
    std::array<int, screen_rows> shown{};
    std::array<int, screen_rows + 1> lost{};
    std::array<int, screen_rows + 1> lost_bytes{};
    std::array<int, screen_rows> bytes{};
    // Whether a row wanted counts: not blank, or blank where the terminal does not erase so.
    std::array<bool, screen_rows> solid{};
  };
  // The model's cells as the terminal is to show them, `screen` itself where it shows colours.
  const Screen& as_shown(const Screen& screen);
  void paint_shown(const Screen& screen, std::string& out);
  static std::uint64_t row_key(const Cell* cells);
  std::uint64_t number_rows(const Screen& screen, RowSums& sums) const;
  static void sum_rows(const Screen& screen, RowSums& sums);
  void weigh_shift(const RowSums& sums, int shift, Block& best);
  void weigh_region(const RowSums& sums, const std::array<int, screen_rows + 1>& moved,
                    const std::array<int, screen_rows + 1>& moved_bytes, Block candidate,
                    Block& best);
  std::size_t way_bytes(Block& block);
  std::size_t region_bytes(const Block& block);
  std::size_t lines_bytes(const Block& block);
  void scroll_if_cheaper(const Screen& screen, std::string& out);
  void scroll(int top, int bottom, int shift, const Screen& screen, std::string& out);
  void move_lines(int top, int bottom, int shift, std::string& out);
  void move_rows_shown(int top, int bottom, int shift);
  static std::string repeated_or_counted(const std::string& one, const std::string& counted,
                                         int count);
  // A row being painted: the cells wanted, what the terminal shows of it, whether that is
  // known cell by cell, and where the blank tail that may be erased at once begins.
  struct RowPaint {
    int row;
    const Cell* wanted;
    Row& shown;
    bool exact;
    int blank_from;
  };
  void erase_below_if_cheaper(const Screen& screen, std::array<bool, screen_rows>& changed,
                              std::string& out);
  void paint_row(int row, const Cell* wanted, std::string& out);
  void shift_if_cheaper(RowPaint& paint, std::string& out);
  std::size_t cost_after_shift(const RowPaint& paint, int first, int shift, bool blank_known) const;
  std::size_t way_back_to_cursor(int end) const;
  static constexpr std::size_t not_weighed = static_cast<std::size_t>(-1);
  std::size_t cost_of_shift(const RowPaint& paint, int first, int shift, bool blank_known,
                            std::size_t& best_cost) const;
  static int wrong_after_shift(const RowPaint& paint, int first, int shift, int most);
  static int shifted_differences(const RowPaint& paint, int from, int to, int shift, int& end,
                                 int enough = screen_columns);
  std::string shifting_sequence(int shift) const;
  // The most characters deleted or inserted at once, and where the sequence of a shift is
  // kept.
  static constexpr int longest_shift = 8;
  static std::size_t shift_index(int shift) {
    return static_cast<std::size_t>(shift < 0 ? longest_shift - shift : shift);
  }
  void shift_row(RowPaint& paint, int first, int shift, bool blank_known, std::string& out);
  int blank_tail_start(const Cell* wanted) const;
  int erase_start_if_cheaper(RowPaint& paint, std::string& out);
  std::size_t move_bytes(int row, int column);
  int cheapest_erase_start(int row, int tail, int column);
  bool erase_rest_if_cheaper(RowPaint& paint, int column, std::string& out);
  int paint_changes_from(RowPaint& paint, int column, std::string& out);
  void paint_last_cell(int row, int column, Cell cell, std::string& out);
  int paint_run_after(RowPaint& paint, int column, std::string& out);
  int end_of_stretch_to_rewrite(const RowPaint& paint, int from, int run_end,
                                unsigned char attribute, bool in_line_drawing);
  std::size_t move_over_bytes(int row, int from, int to);
  void paint_border(int border, std::string& out);
  // Shows or hides the cursor as the model has it; the shape sequence to send once the cursor
  // is in place, or nullptr.
  const std::string* show_cursor(const Screen& screen, std::string& out);
  void move_to(int row, int column, std::string& out);
  // No video attribute and no line-drawing set is on.
  bool in_plain_look() const;
  bool move_along_row(int row, int column, std::size_t limit, std::string& out);
  bool move_to_other_row(int row, int column, std::size_t limit, std::string& out);
  const std::string& row_address(int row);
  bool move_to_next_row_start(int row, int column, std::size_t limit, std::string& out);
  bool move_by_row_then_along(int row, int column, std::size_t limit, std::string& out);
  std::size_t rewrite_cost(int row, int from, int to) const;
  void append_rewrite(int row, int from, int to, std::string& out);
  const std::string& counted_move(bool back, int distance);
  const std::string& column_address(int column);
  bool shows_as_now(const Cell& cell) const;
  void use_look(std::size_t attribute, std::string& out);
  void use_line_drawing(bool on, std::string& out);
  // Writes one character at the cursor, which moves on.
  void put(unsigned char ch, std::string& out);
  const std::string& cursor_address(int row, int column);
  const std::string& scroll_region(int top, int bottom);
  bool is_bottom_right(int row, int column) const {
    return row == rows_ - 1 && column == columns_ - 1;
  }
  // Whether a cell the terminal erases shows the PC's light grey on black.
  bool erases_to_grey() const;

  PaintingCapabilities capabilities_;
  bool colours_ = false;
  bool sixteen_colours_ = false;
  std::array<Look, border_base + 16> looks_{};
  // The model with its hidden text blanked, for a terminal without colours.
  Screen without_hidden_text_;
  std::array<Glyph, 256> glyphs_{};
  // cup for each cell of the terminal, made the first time the cursor goes there.
  std::vector<std::string> addresses_;
  // csr for each pair of rows, made the first time it is used.
  std::vector<std::string> regions_;
  // dch or ich of each count up to longest_shift (deleted, then inserted), made at the start.
  std::array<std::string, 2 * longest_shift + 1> shifts_{};
  // For each count of rows: the region scrolled up and down (indn and rin, or ind and ri
  // repeated), the lines deleted and inserted (dl and il, or dl1 and il1 repeated); made at the
  // start.
  std::array<std::string, screen_rows> scrolls_up_{};
  std::array<std::string, screen_rows> scrolls_down_{};
  std::array<std::string, screen_rows> lines_deleted_{};
  std::array<std::string, screen_rows> lines_inserted_{};
  // hpa for each column, vpa for each row, cub and cuf for each count, made the first time each is
  // used.
  std::vector<std::string> column_addresses_;
  std::vector<std::string> row_addresses_;
  // The fewest bytes of a cursor move along a row: a step on, a counted step, a column's or
  // the cursor's address.
  std::size_t shortest_move_ = longest_rewrite;
  std::vector<std::string> lefts_;
  std::vector<std::string> rights_;

  int rows_ = screen_rows;
  int columns_ = screen_columns;
  bool known_ = false;
  std::array<Row, screen_rows> on_terminal_{};
  // Whether a row of on_terminal_ is what the terminal shows; where not (blanks in the
  // terminal's own colours, or nothing known), every cell of the row is painted.
  std::array<bool, screen_rows> exact_{};
  int border_ = -1;  // -1 unknown
  std::vector<bool> border_row_right_;
  // The terminal's state: -1 unknown.
  std::int32_t look_ = -1;
  LineDrawing line_drawing_ = LineDrawing::unknown;
  int cursor_row_ = -1;
  int cursor_column_ = -1;
  // The foot of the scrolling region, where a line down scrolls; unknown until the painter
  // has set the region itself.
  static constexpr int region_unknown = -2;
  int region_bottom_ = region_unknown;
  // Where the paint under way leaves the cursor.
  int wanted_cursor_row_ = 0;
  int wanted_cursor_column_ = 0;
  CursorState cursor_state_ = CursorState::unknown;
  int cursor_visibility_ = -1;  // 0 invisible, 1 normal, 2 very visible, as curs_set counts
  // The cursor's colour was set and is not given back yet.
  bool cursor_coloured_ = false;
};

}  // namespace travo
