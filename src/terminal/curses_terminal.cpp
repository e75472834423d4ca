#include "terminal/curses_terminal.hpp"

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
#include <stdexcept>
#include <vector>

#include "base/failure.hpp"
#include "terminal/screen_painter.hpp"
#include "terminal/terminal_rescue.hpp"
#include "terminfo/capabilities.hpp"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace travo {

namespace {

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
extern "C" void ignore_size_change(int /*signal_number*/) {}

void block_size_changes(bool block) {
  const sigset_t signals = size_change_signal();
  ::sigprocmask(block ? SIG_BLOCK : SIG_UNBLOCK, &signals, nullptr);
}

}  // namespace

CursesTerminal::CursesTerminal(const Settings& settings)
    : CursesTerminal(describe_terminal(settings.get_as_set("TERM")), settings) {}

CursesTerminal::CursesTerminal(TerminalDescription description, const Settings& settings)
    : note_at_restore_(std::move(description.note)),
      escape_delay_ms_(escape_delay_ms(settings.get("ESCDELAY"))) {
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
  // Curses sends what it gathered since the start (the screen of its own, the line-drawing
  // set, the modes) with its first update, of its own empty screen, before the painter's first
  // bytes; it draws nothing else.
  doupdate();
  decoder_ = KeyDecoder(key_table(string_capability), codeset);

  PaintingCapabilities painting = PaintingCapabilities::of_current_terminal();
  if (!painting.cursor_shape_insert.empty()) {
    // DECSCUSR 0 is the shape the user chose for the terminal, which the description's reset
    // (a steady block on xterm) is not.
    cursor_shape_reset_ = "\x1b[0 q";
  }
  painter_.emplace(std::move(painting), codeset);
  painter_->set_size(LINES, COLS);
  bytes_.reserve(16384);

  arm_rescue(string_capability("sgr0") + string_capability("op") + cursor_shape_reset_ +
             string_capability("cnorm") + string_capability("rmkx") + string_capability("rmcup"));
}

CursesTerminal::~CursesTerminal() {
  restore();
  if (curses_screen_ != nullptr) delscreen(curses_screen_);
  if (size_changes_ >= 0) ::close(size_changes_);
}

void CursesTerminal::restore() {
  if (restored_) return;
  restored_ = true;
  // The attributes, the line-drawing set and the cursor as the host had them; curses, which
  // drew nothing, is told where the cursor is before it writes its own farewell.
  bytes_.clear();
  painter_->leave(bytes_);
  write_to_terminal(bytes_.data(), bytes_.size());
  mvcur(-1, -1, LINES - 1, 0);
  std::fflush(stdout);  // mvcur writes through the standard stream, endwin through its own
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
  // The host terminal may have been resized while it was given back.
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resize_term(size.ws_row, size.ws_col);
  }
  // Curses takes the terminal over again: its modes, the screen of its own, the keypad mode,
  // and its own empty picture of the screen cleared. The painter then paints everything.
  doupdate();
  painter_->set_size(LINES, COLS);
  painter_->forget(true);
}

// The whole present reaches the terminal in one write: the cells that changed, the border,
// the cursor's place, visibility and shape.
void CursesTerminal::present(const Screen& screen) {
  if (restored_) take_over_again();
  wanted_ = screen;
  bytes_.clear();
  if (LINES < screen_rows || COLS < screen_columns) {
    if (!too_small_) {
      too_small_ = true;
      std::vector<std::string> notice = {
          "TRAVO needs a terminal of at least 80 columns and 25 rows"};
      if (LINES > 1) {
        notice.push_back("This terminal has " + std::to_string(COLS) + " columns and " +
                         std::to_string(LINES) + " rows.");
      }
      painter_->paint_notice(notice, bytes_);
    }
  } else {
    too_small_ = false;
    painter_->paint(screen, bytes_);
  }
  write_to_terminal(bytes_.data(), bytes_.size());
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
  painter_->set_size(LINES, COLS);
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
