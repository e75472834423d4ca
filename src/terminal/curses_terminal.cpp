#include "terminal/curses_terminal.hpp"

#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <stdexcept>
#include <string_view>

#include "base/code_page_437.hpp"
#include "base/failure.hpp"
#include "terminal/terminal_rescue.hpp"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace travo {

namespace {

// A terminfo string capability, empty when the terminal lacks it.
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

void use_utf8_characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
}

// PC colour number (0 to 7) to the terminal's: the PC counts blue, green, red as bits 0, 1, 2,
// the terminal red, green, blue.
constexpr std::array<short, 8> terminal_colour_of_pc = {
    COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE,
};

// Sequences that terminals send for the keys the line editor knows, beyond those the terminal's
// own description names: xterm's and tmux's, whatever TERM says, and rxvt's for the Ctrl keys.
struct KnownSequence {
  const char* bytes;
  Key key;
};
constexpr Key extended(KeyKind kind) { return Key::extended(kind); }
constexpr Key function_key(int number) {
  return Key{KeyKind::function, static_cast<unsigned char>(number)};
}
constexpr KnownSequence known_sequences[] = {
    {"\x1b[1;5D", extended(KeyKind::ctrl_left)},
    {"\x1b[5D", extended(KeyKind::ctrl_left)},
    {"\x1bOd", extended(KeyKind::ctrl_left)},
    {"\x1b[1;5C", extended(KeyKind::ctrl_right)},
    {"\x1b[5C", extended(KeyKind::ctrl_right)},
    {"\x1bOc", extended(KeyKind::ctrl_right)},
    {"\x1b[1;5F", extended(KeyKind::ctrl_end)},
    {"\x1b[4;5~", extended(KeyKind::ctrl_end)},
    {"\x1b[8^", extended(KeyKind::ctrl_end)},
    {"\x1b[1;5H", extended(KeyKind::ctrl_home)},
    {"\x1b[1;5~", extended(KeyKind::ctrl_home)},
    {"\x1b[7^", extended(KeyKind::ctrl_home)},
    {"\x1b[6;5~", extended(KeyKind::ctrl_page_down)},
    {"\x1b[6^", extended(KeyKind::ctrl_page_down)},
    {"\x1b[D", extended(KeyKind::left)},
    {"\x1bOD", extended(KeyKind::left)},
    {"\x1b[C", extended(KeyKind::right)},
    {"\x1bOC", extended(KeyKind::right)},
    {"\x1b[A", extended(KeyKind::up)},
    {"\x1bOA", extended(KeyKind::up)},
    {"\x1b[B", extended(KeyKind::down)},
    {"\x1bOB", extended(KeyKind::down)},
    {"\x1b[H", extended(KeyKind::home)},
    {"\x1bOH", extended(KeyKind::home)},
    {"\x1b[1~", extended(KeyKind::home)},
    {"\x1b[7~", extended(KeyKind::home)},
    {"\x1b[F", extended(KeyKind::end)},
    {"\x1bOF", extended(KeyKind::end)},
    {"\x1b[4~", extended(KeyKind::end)},
    {"\x1b[8~", extended(KeyKind::end)},
    {"\x1b[2~", extended(KeyKind::insert)},
    {"\x1b[3~", extended(KeyKind::del)},
    {"\x1b[5~", extended(KeyKind::page_up)},
    {"\x1b[6~", extended(KeyKind::page_down)},
    {"\x1bOM", Key::character(keys::enter)},
    {"\x1bOP", function_key(1)},
    {"\x1bOQ", function_key(2)},
    {"\x1bOR", function_key(3)},
    {"\x1bOS", function_key(4)},
    {"\x1b[11~", function_key(1)},
    {"\x1b[12~", function_key(2)},
    {"\x1b[13~", function_key(3)},
    {"\x1b[14~", function_key(4)},
    {"\x1b[15~", function_key(5)},
    {"\x1b[17~", function_key(6)},
    {"\x1b[18~", function_key(7)},
    {"\x1b[19~", function_key(8)},
    {"\x1b[20~", function_key(9)},
    {"\x1b[21~", function_key(10)},
    {"\x1b[23~", function_key(11)},
    {"\x1b[24~", function_key(12)},
};

// The names terminfo gives the Ctrl variants of the keys.
constexpr std::pair<const char*, KeyKind> known_capabilities[] = {
    {"kLFT5", KeyKind::ctrl_left}, {"kRIT5", KeyKind::ctrl_right},     {"kEND5", KeyKind::ctrl_end},
    {"kHOM5", KeyKind::ctrl_home}, {"kNXT5", KeyKind::ctrl_page_down},
};

// Codes of our own for sequences the terminal's description lacks; far above curses' own
// and those it gives to extended capabilities.
constexpr int first_own_key_code = 0x4000;

constexpr int escape_delay_ms = 25;

// The decoder knows curses' key codes without its header; these are the same numbers.
static_assert(key_codes::break_key == KEY_BREAK);
static_assert(key_codes::down == KEY_DOWN);
static_assert(key_codes::up == KEY_UP);
static_assert(key_codes::left == KEY_LEFT);
static_assert(key_codes::right == KEY_RIGHT);
static_assert(key_codes::home == KEY_HOME);
static_assert(key_codes::backspace == KEY_BACKSPACE);
static_assert(key_codes::function_0 == KEY_F0 && key_codes::function_0 + 63 == KEY_F(63));
static_assert(key_codes::delete_character == KEY_DC);
static_assert(key_codes::insert_character == KEY_IC);
static_assert(key_codes::scroll_forward == KEY_SF);
static_assert(key_codes::scroll_backward == KEY_SR);
static_assert(key_codes::next_page == KEY_NPAGE);
static_assert(key_codes::previous_page == KEY_PPAGE);
static_assert(key_codes::enter == KEY_ENTER);
static_assert(key_codes::keypad_upper_left == KEY_A1);
static_assert(key_codes::keypad_upper_right == KEY_A3);
static_assert(key_codes::keypad_lower_left == KEY_C1);
static_assert(key_codes::keypad_lower_right == KEY_C3);
static_assert(key_codes::end == KEY_END);
static_assert(key_codes::find == KEY_FIND);
static_assert(key_codes::shifted_delete_character == KEY_SDC);
static_assert(key_codes::select == KEY_SELECT);
static_assert(key_codes::shifted_end == KEY_SEND);
static_assert(key_codes::shifted_home == KEY_SHOME);
static_assert(key_codes::shifted_insert_character == KEY_SIC);
static_assert(key_codes::shifted_left == KEY_SLEFT);
static_assert(key_codes::shifted_right == KEY_SRIGHT);
static_assert(key_codes::resize == KEY_RESIZE);
static_assert(key_codes::last == KEY_MAX);

// The codes of the Ctrl keys the terminal's description names, and of the known sequences,
// taught to curses under codes of our own where it has none; once curses has read the
// description.
LearntKeys learn_extended_keys() {
  LearntKeys learnt;
  for (const auto& [name, kind] : known_capabilities) {
    const std::string sequence = capability(name);
    if (sequence.empty()) continue;
    const int code = key_defined(sequence.c_str());
    if (code > 0) learnt.emplace(code, Key::extended(kind));
  }
  int own_code = first_own_key_code;
  for (const KnownSequence& known : known_sequences) {
    const int code = key_defined(known.bytes);
    if (code == 0) {
      if (define_key(known.bytes, own_code) == OK) learnt.emplace(own_code, known.key);
      ++own_code;
    } else if (code > KEY_MAX) {
      learnt.emplace(code, known.key);
    }
  }
  return learnt;
}

// What has already arrived behind an Esc: curses has waited the escape delay for a sequence it
// knows, so what came with the Esc is in hand; a read that does not wait gives it, or nothing.
std::optional<Delivery> delivery_waiting() {
  wtimeout(stdscr, 0);
  wint_t next = 0;
  const int result = wget_wch(stdscr, &next);
  if (result == OK) return Delivery::character(static_cast<int>(next));
  if (result == KEY_CODE_YES) return Delivery::key_code(static_cast<int>(next));
  return std::nullopt;
}

}  // namespace

CursesTerminal::CursesTerminal() {
  use_utf8_characters();
  // Before curses starts, so that it leaves the fatal signals to us.
  prepare_rescue();

  curses_screen_ = newterm(nullptr, stdout, stdin);
  if (curses_screen_ == nullptr) {
    release_fatal_signals();
    throw std::runtime_error("unknown terminal type");
  }
  set_term(curses_screen_);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  // Esc is a key of its own in every answer; it must act at once, not after a second.
  set_escdelay(escape_delay_ms);
  has_colours_ = has_colors();
  if (has_colours_) {
    start_color();
    // Colour pair 0 is the PC's light grey on black, so that ordinary text needs no colour
    // change at all.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    sixteen_colours_ = COLORS >= 16;
  }
  decoder_ = KeyDecoder(learn_extended_keys());

  const std::string shape = capability("Ss");
  if (!shape.empty()) {
    // The PC's cursor blinks: a block in insert mode, an underline otherwise.
    if (const char* block = tiparm(shape.c_str(), 1)) cursor_shape_insert_ = block;
    if (const char* underline = tiparm(shape.c_str(), 3)) cursor_shape_normal_ = underline;
  }
  arm_rescue(capability("sgr0") + capability("op") + capability("Se") + capability("cnorm") +
             capability("rmkx") + capability("rmcup"));
}

CursesTerminal::~CursesTerminal() {
  restore();
  if (curses_screen_ != nullptr) delscreen(curses_screen_);
}

void CursesTerminal::restore() {
  if (restored_) return;
  restored_ = true;
  endwin();
  const std::string reset_shape = capability("Se");
  write_to_terminal(reset_shape.data(), reset_shape.size());
  disarm_rescue();
}

void CursesTerminal::take_over_again() {
  restored_ = false;
  rearm_rescue();
  on_terminal_known_ = false;
  border_on_terminal_ = -1;
  cursor_on_terminal_ = CursorState::unknown;
}

int CursesTerminal::pair_of(int foreground, int background) {
  if (foreground == COLOR_WHITE && background == COLOR_BLACK) return 0;
  short& pair = pairs_[static_cast<std::size_t>(foreground * 16 + background)];
  if (pair == 0 && next_pair_ < COLOR_PAIRS) {
    if (init_pair(next_pair_, static_cast<short>(foreground), static_cast<short>(background)) ==
        OK) {
      pair = next_pair_++;
    }
  }
  return pair;
}

void CursesTerminal::present(const Screen& screen) {
  if (restored_) take_over_again();
  wanted_ = screen;

  if (LINES < screen_rows || COLS < screen_columns) {
    if (!too_small_) draw_notice();
    return;
  }
  if (too_small_ || !on_terminal_known_) {
    too_small_ = false;
    werase(stdscr);
    border_on_terminal_ = -1;
  }
  draw(screen);
  if (screen.border() != border_on_terminal_) paint_border(screen.border());
  show_cursor(screen);
  wnoutrefresh(stdscr);
  doupdate();
  // Curses has no call for the cursor's shape; the sequence follows what doupdate flushed.
  if (cursor_shape_to_send_ != nullptr) {
    write_to_terminal(cursor_shape_to_send_->data(), cursor_shape_to_send_->size());
    cursor_shape_to_send_ = nullptr;
  }
}

void CursesTerminal::draw(const Screen& screen) {
  for (int row = 1; row <= screen_rows; ++row) {
    for (int column = 1; column <= screen_columns; ++column) {
      const Cell& cell = screen.cell(row, column);
      if (on_terminal_known_ && cell == on_terminal_.cell(row, column)) continue;

      const int colour = colour_of(cell.attribute);
      const int background = background_of(cell.attribute);
      attr_t attributes = blinks(cell.attribute) ? A_BLINK : A_NORMAL;
      int pair = 0;
      if (has_colours_) {
        short foreground = terminal_colour_of_pc[colour & 7];
        if (colour >= 8) {
          if (sixteen_colours_) {
            foreground = static_cast<short>(foreground + 8);
          } else {
            attributes |= A_BOLD;
          }
        }
        pair = pair_of(foreground, terminal_colour_of_pc[static_cast<std::size_t>(background)]);
      } else {
        if (colour >= 8) attributes |= A_BOLD;
        if (background != 0) attributes |= A_REVERSE;
      }
      const wchar_t text[2] = {static_cast<wchar_t>(code_point_of_cp437(cell.ch)), L'\0'};
      cchar_t shown_cell;
      setcchar(&shown_cell, text, attributes, static_cast<short>(pair), nullptr);
      mvwadd_wchnstr(stdscr, row - 1, column - 1, &shown_cell, 1);
    }
  }
  on_terminal_ = screen;
  on_terminal_known_ = true;
}

// The host terminal's cells beyond the 80 by 25 stand for the PC's border.
void CursesTerminal::paint_border(int border) {
  border_on_terminal_ = border;
  if (COLS == screen_columns && LINES == screen_rows) return;
  int pair = 0;
  if (has_colours_) {
    short background = terminal_colour_of_pc[border & 7];
    if (border >= 8 && sixteen_colours_) background = static_cast<short>(background + 8);
    pair = pair_of(COLOR_WHITE, background);
  }
  const wchar_t blank[2] = {L' ', L'\0'};
  cchar_t border_cell;
  setcchar(&border_cell, blank, A_NORMAL, static_cast<short>(pair), nullptr);
  for (int row = 0; row < LINES; ++row) {
    const int from = row < screen_rows ? screen_columns : 0;
    if (from < COLS) mvwhline_set(stdscr, row, from, &border_cell, COLS - from);
  }
}

void CursesTerminal::show_cursor(const Screen& screen) {
  const CursorState state = !screen.cursor_visible() ? CursorState::hidden
                            : screen.insert_cursor()  ? CursorState::insert
                                                      : CursorState::normal;
  if (state != cursor_on_terminal_) {
    cursor_on_terminal_ = state;
    if (state == CursorState::hidden) {
      curs_set(0);
    } else if (cursor_shape_insert_.empty()) {
      // Without a sequence for the shape, curses' very visible cursor stands for insert mode.
      curs_set(state == CursorState::insert ? 2 : 1);
    } else {
      curs_set(1);
      cursor_shape_to_send_ =
          state == CursorState::insert ? &cursor_shape_insert_ : &cursor_shape_normal_;
    }
  }
  // The pending column 81 shows in column 80.
  const int row = std::clamp(screen.row(), 1, screen_rows);
  const int column = std::clamp(screen.column(), 1, screen_columns);
  wmove(stdscr, row - 1, column - 1);
}

void CursesTerminal::draw_notice() {
  too_small_ = true;
  on_terminal_known_ = false;
  cursor_on_terminal_ = CursorState::unknown;
  werase(stdscr);
  mvwaddnstr(stdscr, 0, 0, "TRAVO needs a terminal of at least 80 columns and 25 rows", COLS);
  curs_set(0);
  wnoutrefresh(stdscr);
  doupdate();
}

Key CursesTerminal::read_key() {
  if (restored_ && wanted_) present(*wanted_);
  if (const std::optional<Key> pending = decoder_.take_pending_key()) return *pending;
  int failed_reads = 0;
  for (;;) {
    wtimeout(stdscr, -1);
    wint_t got = 0;
    errno = 0;
    const int result = wget_wch(stdscr, &got);
    if (result == ERR) {
      // Interrupted by a signal that was handled: wait on. A terminal that keeps failing has
      // gone away, and no key can ever come.
      if (errno != EINTR && ++failed_reads > 3) throw InputExhausted{};
      continue;
    }
    failed_reads = 0;
    const Delivery delivered = result == KEY_CODE_YES ? Delivery::key_code(static_cast<int>(got))
                                                      : Delivery::character(static_cast<int>(got));
    const Decoded decoded = decoder_.decode(delivered, delivery_waiting);
    wtimeout(stdscr, -1);
    switch (decoded.kind) {
      case Decoded::Kind::key: return decoded.key;
      case Decoded::Kind::resized:
        // The host terminal may have reflowed what it showed: paint everything afresh.
        clearok(curscr, TRUE);
        on_terminal_known_ = false;
        too_small_ = false;
        if (wanted_) present(*wanted_);
        break;
      case Decoded::Kind::refused: beep(); break;
    }
  }
}

void CursesTerminal::discard_waiting_keys() {
  decoder_.discard_pending_key();
  flushinp();
}

void CursesTerminal::bell() { beep(); }

void CursesTerminal::pause_briefly() { napms(50); }

}  // namespace travo
