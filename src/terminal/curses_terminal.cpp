#include "terminal/curses_terminal.hpp"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "base/code_page_437.hpp"
#include "base/failure.hpp"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace travo {

namespace {

// The state an emergency needs to give the terminal back: a signal handler and an exit hook
// can reach nothing but a static, so the reset sequences and the host's terminal modes wait
// here, written once when the terminal is taken over.
struct EmergencyRestore {
  char bytes[512];
  std::size_t length;
  termios modes;
  volatile std::sig_atomic_t armed;
  bool exit_hook_registered;
};
EmergencyRestore emergency{};

constexpr std::array fatal_signals = {SIGHUP,  SIGINT, SIGQUIT, SIGTERM, SIGABRT,
                                      SIGSEGV, SIGBUS, SIGFPE,  SIGILL};

// Straight to the terminal, behind whatever curses has sent.
void write_to_terminal(const char* at, std::size_t left) {
  while (left > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, at, left);
    if (written <= 0) return;
    at += written;
    left -= static_cast<std::size_t>(written);
  }
}

void restore_in_emergency() {
  if (!emergency.armed) return;
  emergency.armed = 0;
  write_to_terminal(emergency.bytes, emergency.length);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &emergency.modes);
}

// Only async-signal-safe calls: write, tcsetattr, sigaction, sigprocmask, raise.
extern "C" void restore_then_die(int signal_number) {
  restore_in_emergency();
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  sigset_t this_one;
  sigemptyset(&this_one);
  sigaddset(&this_one, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &this_one, nullptr);
  ::raise(signal_number);
}

extern "C" void restore_at_exit() { restore_in_emergency(); }

void catch_fatal_signals() {
  struct sigaction action {};
  action.sa_handler = restore_then_die;
  sigemptyset(&action.sa_mask);
  for (int signal_number : fatal_signals) {
    struct sigaction previous {};
    ::sigaction(signal_number, nullptr, &previous);
    // A signal the host told us to ignore stays ignored.
    if (previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal_number, &action, nullptr);
  }
}

void release_fatal_signals() {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  for (int signal_number : fatal_signals) {
    struct sigaction current {};
    ::sigaction(signal_number, nullptr, &current);
    if (current.sa_handler == restore_then_die)
      ::sigaction(signal_number, &default_action, nullptr);
  }
}

// A terminfo string capability, empty when the terminal lacks it.
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// Padding ("$<5>") is for tputs; the emergency writes the bytes as they are.
std::string without_padding(const std::string& sequence) {
  std::string out;
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    if (sequence[i] == '$' && i + 1 < sequence.size() && sequence[i + 1] == '<') {
      const std::size_t end = sequence.find('>', i);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    out.push_back(sequence[i]);
  }
  return out;
}

void arm_emergency(const std::string& reset) {
  const std::size_t length = std::min(reset.size(), sizeof emergency.bytes);
  std::memcpy(emergency.bytes, reset.data(), length);
  emergency.length = length;
  emergency.armed = 1;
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

bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

CursesTerminal::CursesTerminal() {
  use_utf8_characters();
  ::tcgetattr(STDIN_FILENO, &emergency.modes);
  // Before curses starts, so that it leaves these signals to us.
  catch_fatal_signals();
  if (!emergency.exit_hook_registered) {
    std::atexit(restore_at_exit);
    emergency.exit_hook_registered = true;
  }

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
  learn_extended_keys();

  const std::string shape = capability("Ss");
  if (!shape.empty()) {
    // The PC's cursor blinks: a block in insert mode, an underline otherwise.
    if (const char* block = tiparm(shape.c_str(), 1)) cursor_shape_insert_ = block;
    if (const char* underline = tiparm(shape.c_str(), 3)) cursor_shape_normal_ = underline;
  }
  arm_emergency(without_padding(capability("sgr0") + capability("op") + capability("Se") +
                                capability("cnorm") + capability("rmkx") + capability("rmcup")));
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
  emergency.armed = 0;
  release_fatal_signals();
}

void CursesTerminal::take_over_again() {
  restored_ = false;
  catch_fatal_signals();
  emergency.armed = 1;
  shown_valid_ = false;
  shown_border_ = -1;
  cursor_state_ = -1;
}

void CursesTerminal::learn_extended_keys() {
  for (const auto& [name, kind] : known_capabilities) {
    const std::string sequence = capability(name);
    if (sequence.empty()) continue;
    const int code = key_defined(sequence.c_str());
    if (code > 0) extended_keys_.emplace(code, Key::extended(kind));
  }
  int own_code = first_own_key_code;
  for (const KnownSequence& known : known_sequences) {
    const int code = key_defined(known.bytes);
    if (code == 0) {
      if (define_key(known.bytes, own_code) == OK) extended_keys_.emplace(own_code, known.key);
      ++own_code;
    } else if (code > KEY_MAX) {
      extended_keys_.emplace(code, known.key);
    }
  }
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
  last_ = screen;
  has_last_ = true;

  if (LINES < screen_rows || COLS < screen_columns) {
    if (!too_small_) draw_notice();
    return;
  }
  if (too_small_ || !shown_valid_) {
    too_small_ = false;
    werase(stdscr);
    shown_border_ = -1;
  }
  draw(screen);
  if (screen.border() != shown_border_) paint_border(screen.border());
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
      if (shown_valid_ && cell == shown_.cell(row, column)) continue;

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
        pair = pair_of(foreground, terminal_colour_of_pc[background]);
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
  shown_ = screen;
  shown_valid_ = true;
}

// The host terminal's cells beyond the 80 by 25 stand for the PC's border.
void CursesTerminal::paint_border(int border) {
  shown_border_ = border;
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
  const int state = !screen.cursor_visible() ? 0 : screen.insert_cursor() ? 2 : 1;
  if (state != cursor_state_) {
    cursor_state_ = state;
    if (state == 0) {
      curs_set(0);
    } else if (cursor_shape_insert_.empty()) {
      curs_set(state);
    } else {
      curs_set(1);
      cursor_shape_to_send_ = state == 2 ? &cursor_shape_insert_ : &cursor_shape_normal_;
    }
  }
  // The pending column 81 shows in column 80.
  const int row = std::clamp(screen.row(), 1, screen_rows);
  const int column = std::clamp(screen.column(), 1, screen_columns);
  wmove(stdscr, row - 1, column - 1);
}

void CursesTerminal::draw_notice() {
  too_small_ = true;
  shown_valid_ = false;
  cursor_state_ = -1;
  werase(stdscr);
  mvwaddnstr(stdscr, 0, 0, "TRAVO needs a terminal of at least 80 columns and 25 rows", COLS);
  curs_set(0);
  wnoutrefresh(stdscr);
  doupdate();
}

Key CursesTerminal::read_key() {
  if (restored_ && has_last_) present(last_);
  if (waiting_key_) {
    const Key key = *waiting_key_;
    waiting_key_.reset();
    return key;
  }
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
    std::optional<Key> key;
    if (result == KEY_CODE_YES) {
      if (got == KEY_RESIZE) {
        // The host terminal may have reflowed what it showed: paint everything afresh.
        clearok(curscr, TRUE);
        shown_valid_ = false;
        too_small_ = false;
        if (has_last_) present(last_);
        continue;
      }
      key = key_of_code(static_cast<int>(got));
    } else if (got == keys::escape) {
      key = key_after_escape();
    } else {
      key = key_of_character(static_cast<int>(got));
    }
    if (key) return *key;
    // A character the PC's set lacks.
    beep();
  }
}

std::optional<Key> CursesTerminal::key_of_code(int code) {
  if (code >= KEY_F0 && code <= KEY_F(63)) {
    return Key{KeyKind::function, static_cast<unsigned char>(code - KEY_F0)};
  }
  switch (code) {
    case KEY_ENTER: return Key::character(keys::enter);
    case KEY_BACKSPACE: return Key::character(keys::backspace);
    case KEY_LEFT:
    case KEY_SLEFT: return Key::extended(KeyKind::left);
    case KEY_RIGHT:
    case KEY_SRIGHT: return Key::extended(KeyKind::right);
    case KEY_UP:
    case KEY_SR: return Key::extended(KeyKind::up);
    case KEY_DOWN:
    case KEY_SF: return Key::extended(KeyKind::down);
    // Home and End come as Find and Select from terminals that send the DEC editing keys.
    case KEY_HOME:
    case KEY_A1:
    case KEY_SHOME:
    case KEY_FIND: return Key::extended(KeyKind::home);
    case KEY_END:
    case KEY_C1:
    case KEY_SEND:
    case KEY_SELECT: return Key::extended(KeyKind::end);
    case KEY_IC:
    case KEY_SIC: return Key::extended(KeyKind::insert);
    case KEY_DC:
    case KEY_SDC: return Key::extended(KeyKind::del);
    case KEY_PPAGE:
    case KEY_A3: return Key::extended(KeyKind::page_up);
    case KEY_NPAGE:
    case KEY_C3: return Key::extended(KeyKind::page_down);
    case KEY_BREAK: return Key::extended(KeyKind::ctrl_break);
    default: break;
  }
  const auto known = extended_keys_.find(code);
  if (known != extended_keys_.end()) return known->second;
  return Key::extended(KeyKind::other);
}

std::optional<Key> CursesTerminal::key_of_character(int code_point) {
  switch (code_point) {
    case '\r': return Key::character(keys::enter);
    // Ctrl+J: a character of its own, which the line editor ignores and wait_key takes.
    case '\n': return Key::character(10);
    case 0x7F:
    case '\b': return Key::character(keys::backspace);
    case 0: return Key::extended(KeyKind::other);
    default: break;
  }
  const auto byte = cp437_of_typed(static_cast<char32_t>(code_point));
  if (!byte) return std::nullopt;
  return Key::character(*byte);
}

// Esc alone is a key; Esc followed at once by a letter is Alt with that letter; Esc with the
// rest of a sequence that no key is known by is one ignored key, not a burst of characters.
Key CursesTerminal::key_after_escape() {
  wtimeout(stdscr, 0);
  wint_t next = 0;
  const int result = wget_wch(stdscr, &next);
  Key key = Key::character(keys::escape);
  if (result == OK) {
    const int c = static_cast<int>(next);
    if (is_letter(c)) {
      key = Key{KeyKind::alt_letter, static_cast<unsigned char>(c)};
    } else if (c == '[' || c == 'O') {
      skip_rest_of_sequence(c);
      key = Key::extended(KeyKind::other);
    } else if (c == keys::escape) {
      waiting_key_ = Key::character(keys::escape);
    } else {
      waiting_key_ = key_of_character(c);
    }
  } else if (result == KEY_CODE_YES && next != KEY_RESIZE) {
    waiting_key_ = key_of_code(static_cast<int>(next));
  }
  wtimeout(stdscr, -1);
  return key;
}

void CursesTerminal::skip_rest_of_sequence(int introducer) {
  for (int taken = 0; taken < 32; ++taken) {
    wint_t next = 0;
    if (wget_wch(stdscr, &next) != OK) return;
    // SS3 ends with the one character after it, CSI with a final byte from @ to ~.
    if (introducer == 'O' || (next >= 0x40 && next <= 0x7E)) return;
  }
}

void CursesTerminal::discard_waiting_keys() {
  waiting_key_.reset();
  flushinp();
}

void CursesTerminal::bell() { beep(); }

void CursesTerminal::pause_briefly() { napms(50); }

}  // namespace travo
