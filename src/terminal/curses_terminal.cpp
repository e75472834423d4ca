#include "terminal/curses_terminal.hpp"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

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

// PC colour number (0 to 7) to the terminal's: the PC counts blue, green, red as bits 0, 1, 2,
// the terminal red, green, blue.
constexpr std::array<short, 8> terminal_colour_of_pc = {
    COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE,
};

// The line-drawing set of the terminal (ncurses' ACS letters) for the PC's characters a
// locale's set may lack: the single and double box lines as single ones, the shades and
// blocks, the arrows and triangles, a few signs. ncurses draws them with plain ASCII where the
// terminal has no line-drawing set.
struct LineDrawing {
  char32_t code_point;
  char letter;
};
constexpr LineDrawing line_drawings[] = {
    {0x2500, 'q'}, {0x2502, 'x'}, {0x250C, 'l'}, {0x2510, 'k'}, {0x2514, 'm'}, {0x2518, 'j'},
    {0x251C, 't'}, {0x2524, 'u'}, {0x252C, 'w'}, {0x2534, 'v'}, {0x253C, 'n'},
    {0x2550, 'q'}, {0x2551, 'x'}, {0x2552, 'l'}, {0x2553, 'l'}, {0x2554, 'l'}, {0x2555, 'k'},
    {0x2556, 'k'}, {0x2557, 'k'}, {0x2558, 'm'}, {0x2559, 'm'}, {0x255A, 'm'}, {0x255B, 'j'},
    {0x255C, 'j'}, {0x255D, 'j'}, {0x255E, 't'}, {0x255F, 't'}, {0x2560, 't'}, {0x2561, 'u'},
    {0x2562, 'u'}, {0x2563, 'u'}, {0x2564, 'w'}, {0x2565, 'w'}, {0x2566, 'w'}, {0x2567, 'v'},
    {0x2568, 'v'}, {0x2569, 'v'}, {0x256A, 'n'}, {0x256B, 'n'}, {0x256C, 'n'},
    {0x2591, 'h'}, {0x2592, 'a'}, {0x2593, 'a'}, {0x2588, '0'}, {0x2584, '0'}, {0x258C, '0'},
    {0x2590, '0'}, {0x2580, '0'}, {0x25A0, '0'},
    {0x2191, '-'}, {0x2193, '.'}, {0x2192, '+'}, {0x2190, ','}, {0x25B2, '-'}, {0x25BC, '.'},
    {0x25BA, '+'}, {0x25C4, ','}, {0x2666, '`'}, {0x2265, 'z'}, {0x2264, 'y'}, {0x03C0, '{'},
    {0x00B1, 'g'}, {0x00B0, 'f'}, {0x00B7, '~'}, {0x2219, '~'}, {0x00A3, '}'},
};

// The locale's character set, for the bytes typed and the characters drawn. The C and POSIX
// locales name plain ASCII, which no terminal of today sends: they are taken as UTF-8.
Codeset use_locale_characters() {
  std::setlocale(LC_CTYPE, "");
  const std::string name = nl_langinfo(CODESET);
  if (name != "ANSI_X3.4-1968") {
    if (std::optional<Codeset> codeset = Codeset::named(name)) return *codeset;
  }
  std::setlocale(LC_CTYPE, "C.UTF-8");
  return Codeset::utf8();
}

// The host terminal's size changes arrive as a signal; blocked, it is read from a descriptor
// beside the keys, so that a change is never lost between two looks.
sigset_t size_change_signal() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGWINCH);
  return signals;
}

// Installed before curses starts, so that curses leaves the signal to us; the descriptor
// does the work.
extern "C" void ignore_size_change(int) {}

void block_size_changes(bool block) {
  const sigset_t signals = size_change_signal();
  ::sigprocmask(block ? SIG_BLOCK : SIG_UNBLOCK, &signals, nullptr);
}

// Until the terminal has once been given back and taken over again, ncurses sends what it has
// gathered at every cursor move: an update reaches the terminal in a write for each row it
// changes. That round is made here, straight after the start, with standard output on the null
// device: the terminal sees none of it, its modes (set through the same descriptor) stay as
// they are, and from then on every update reaches it in one write. The next update paints the
// whole screen, as the first one after the start does.
void let_updates_go_out_whole() {
  const int terminal = ::dup(STDOUT_FILENO);
  const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (terminal >= 0 && nowhere >= 0 && ::dup2(nowhere, STDOUT_FILENO) >= 0) {
    endwin();
    doupdate();
    // Given back, the keypad mode was ended on the null device only; curses is told it stands.
    keypad(stdscr, TRUE);
    ::dup2(terminal, STDOUT_FILENO);
    clearok(curscr, TRUE);
  }
  if (nowhere >= 0) ::close(nowhere);
  if (terminal >= 0) ::close(terminal);
}

}  // namespace

CursesTerminal::CursesTerminal() : CursesTerminal(describe_terminal(std::getenv("TERM"))) {}

CursesTerminal::CursesTerminal(TerminalDescription description)
    : note_at_restore_(std::move(description.note)),
      escape_delay_ms_(escape_delay_ms(std::getenv("ESCDELAY"))) {
  if (!description.refusal.empty()) throw std::runtime_error(description.refusal);
  const Codeset codeset = use_locale_characters();
  // Before curses starts, so that it leaves the fatal signals and the size changes to us.
  prepare_rescue();
  struct sigaction size_change {};
  size_change.sa_handler = ignore_size_change;
  sigemptyset(&size_change.sa_mask);
  struct sigaction size_change_before {};
  ::sigaction(SIGWINCH, &size_change, &size_change_before);
  const sigset_t signals = size_change_signal();
  block_size_changes(true);
  size_changes_ = ::signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);

  curses_screen_ = newterm(description.type.c_str(), stdout, stdin);
  if (curses_screen_ == nullptr) {
    if (size_changes_ >= 0) ::close(size_changes_);
    block_size_changes(false);
    ::sigaction(SIGWINCH, &size_change_before, nullptr);
    release_fatal_signals();
    throw std::runtime_error("travo: curses cannot start with the terminal description " +
                             description.type);
  }
  set_term(curses_screen_);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // The terminal is put in the keypad mode its description's key sequences are written for.
  keypad(stdscr, TRUE);
  // keypad has sent everything curses gathered since the start: nothing is lost to the round.
  let_updates_go_out_whole();
  // Every update is drawn to its end, keys typed meanwhile or not.
  typeahead(-1);
  has_colours_ = has_colors();
  if (has_colours_) {
    start_color();
    // Colour pair 0 is the PC's light grey on black, so that ordinary text needs no colour
    // change at all.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    sixteen_colours_ = COLORS >= 16;
  }
  decoder_ = KeyDecoder(key_table([](const std::string& name) { return capability(name.c_str()); }),
                        codeset);

  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = code_point_of_cp437(static_cast<unsigned char>(byte));
    Shown& shown = shown_[static_cast<std::size_t>(byte)];
    shown = Shown{static_cast<wchar_t>(glyph), 0};
    if (codeset.is_utf8() || codeset.bytes_of(glyph)) continue;
    shown.character = L'?';
    for (const LineDrawing& drawing : line_drawings) {
      if (drawing.code_point == glyph) shown.line_drawing = drawing.letter;
    }
  }

  const std::string shape = capability("Ss");
  if (!shape.empty()) {
    // The PC's cursor blinks: a block in insert mode, an underline otherwise.
    if (const char* block = tiparm(shape.c_str(), 1)) cursor_shape_insert_ = block;
    if (const char* underline = tiparm(shape.c_str(), 3)) cursor_shape_normal_ = underline;
    // DECSCUSR 0 is the shape the user chose for the terminal, which the description's reset
    // (a steady block on xterm) is not.
    cursor_shape_reset_ = "\x1b[0 q";
  }

  arm_rescue(capability("sgr0") + capability("op") + cursor_shape_reset_ + capability("cnorm") +
             capability("rmkx") + capability("rmcup"));
}

CursesTerminal::~CursesTerminal() {
  restore();
  if (curses_screen_ != nullptr) delscreen(curses_screen_);
  if (size_changes_ >= 0) ::close(size_changes_);
}

void CursesTerminal::restore() {
  if (restored_) return;
  restored_ = true;
  endwin();
  write_to_terminal(cursor_shape_reset_.data(), cursor_shape_reset_.size());
  disarm_rescue();
  block_size_changes(false);
  // Said once the terminal shows the shell's screen again, where it stays to be read.
  if (!note_at_restore_.empty()) {
    std::fprintf(stderr, "%s\n", note_at_restore_.c_str());
    note_at_restore_.clear();
  }
}

void CursesTerminal::take_over_again() {
  restored_ = false;
  rearm_rescue();
  block_size_changes(true);
  on_terminal_known_ = false;
  border_on_terminal_ = -1;
  cursor_on_terminal_ = CursorState::unknown;
  // The host terminal may have been resized while it was given back.
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resize_term(size.ws_row, size.ws_col);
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
      const Shown& shown = shown_[cell.ch];
      wchar_t text[CCHARW_MAX + 1] = {shown.character, L'\0'};
      if (shown.line_drawing != 0) {
        // curses' own line-drawing character, with the attribute that selects the set.
        attr_t drawing_attributes = A_NORMAL;
        short drawing_pair = 0;
        getcchar(NCURSES_WACS(shown.line_drawing), text, &drawing_attributes, &drawing_pair,
                 nullptr);
        attributes |= drawing_attributes;
      }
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
  if (LINES > 1) {
    const std::string size = "This terminal has " + std::to_string(COLS) + " columns and " +
                             std::to_string(LINES) + " rows.";
    mvwaddnstr(stdscr, 1, 0, size.c_str(), COLS);
  }
  curs_set(0);
  wnoutrefresh(stdscr);
  doupdate();
}

Key CursesTerminal::read_key() {
  if (restored_ && wanted_) present(*wanted_);
  return next_key(nullptr);
}

Key CursesTerminal::present_then_read_key(const Screen& screen) {
  // Given back, the terminal is taken over again before anything is read from it.
  if (restored_) {
    present(screen);
    return next_key(nullptr);
  }
  return next_key(&screen);
}

Key CursesTerminal::next_key(const Screen* to_present) {
  int failed_reads = 0;
  for (;;) {
    if (const std::optional<Decoded> decoded = decoder_.take()) {
      // Behind the notice the user sees nothing a key would do: it is refused, not kept.
      if (decoded->kind == Decoded::Kind::refused || too_small_) {
        beep();
        continue;
      }
      return decoded->key;
    }
    // Bytes held that may begin a key's sequence wait the escape delay for the rest.
    const int timeout_ms = decoder_.waits_for_more() ? escape_delay_ms_ : -1;
    Waited waited = Waited::nothing_more;
    if (to_present != nullptr) {
      // Bytes already there are read first; the screen is drawn once none are left.
      waited = wait_for_input(0);
      if (waited == Waited::nothing_more) {
        present(*to_present);
        to_present = nullptr;
        waited = wait_for_input(timeout_ms);
      }
    } else {
      waited = wait_for_input(timeout_ms);
    }
    switch (waited) {
      case Waited::bytes: failed_reads = 0; break;
      case Waited::interrupted: break;
      case Waited::nothing_more: decoder_.no_more_bytes_for_now(); break;
      case Waited::resized: follow_new_size(); break;
      case Waited::failed:
        // A terminal that keeps failing has gone away, and no key can ever come.
        if (++failed_reads > 3) throw InputExhausted{};
        break;
    }
  }
}

CursesTerminal::Waited CursesTerminal::wait_for_input(int timeout_ms) {
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {size_changes_, POLLIN, 0}};
  const int ready = ::poll(watched, size_changes_ >= 0 ? 2 : 1, timeout_ms);
  if (ready < 0) return errno == EINTR ? Waited::interrupted : Waited::failed;
  if (ready == 0) return Waited::nothing_more;
  if (size_changes_ >= 0 && (watched[1].revents & POLLIN) != 0) {
    signalfd_siginfo taken{};
    while (::read(size_changes_, &taken, sizeof taken) == static_cast<ssize_t>(sizeof taken)) {
    }
    return Waited::resized;
  }
  char bytes[512];
  const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return Waited::interrupted;
  if (got <= 0) return Waited::failed;
  decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(got)));
  return Waited::bytes;
}

// The host terminal may have reflowed what it showed: everything is painted afresh, at the
// new size.
void CursesTerminal::follow_new_size() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  clearok(curscr, TRUE);
  on_terminal_known_ = false;
  too_small_ = false;
  if (wanted_) present(*wanted_);
}

void CursesTerminal::discard_waiting_keys() {
  decoder_.discard();
  ::tcflush(STDIN_FILENO, TCIFLUSH);
}

void CursesTerminal::bell() { beep(); }

void CursesTerminal::pause_briefly() { napms(50); }

}  // namespace travo
