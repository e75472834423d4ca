#pragma once
// The real terminal, through ncursesw: the 80x25 model drawn at the top left of the host
// terminal, keys read from curses and decoded by the KeyDecoder, and the terminal given back to
// the host on every way out (signals and exit through terminal_rescue).

#include <array>
#include <optional>
#include <string>

#include "terminal/key_decoder.hpp"
#include "terminal/terminal.hpp"

struct screen;  // ncurses' SCREEN, kept out of this header with all of curses' macros

namespace travo {

class CursesTerminal : public Terminal {
 public:
  // Takes over the terminal on standard input and output. Sets LC_CTYPE from the environment
  // (falling back to C.UTF-8 when that is not UTF-8), so that the terminal's UTF-8 can be read
  // and written; no other locale category is touched. Throws std::runtime_error when the
  // terminal type is unknown.
  CursesTerminal();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void present(const Screen& screen) override;
  Key read_key() override;
  void discard_waiting_keys() override;
  void bell() override;
  bool is_console() const override { return true; }
  void pause_briefly() override;
  // Gives the terminal back; presenting again takes it over once more (a hand-over that
  // failed goes on with the program).
  void restore() override;

 private:
  void take_over_again();
  void draw(const Screen& screen);
  void draw_notice();
  void paint_border(int border);
  void show_cursor(const Screen& screen);
  int pair_of(int foreground, int background);

  ::screen* curses_screen_ = nullptr;
  bool restored_ = false;
  bool sixteen_colours_ = false;
  bool has_colours_ = false;

  // What the host terminal shows, so that present() touches only the cells that changed; not
  // known after a take-over, a resize or the notice, when everything is painted afresh.
  enum class CursorState { unknown, hidden, normal, insert };
  Screen on_terminal_;
  bool on_terminal_known_ = false;
  bool too_small_ = false;
  int border_on_terminal_ = -1;  // -1 unknown
  CursorState cursor_on_terminal_ = CursorState::unknown;
  // The model last presented, for drawing again after a resize or a restore.
  std::optional<Screen> wanted_;

  std::string cursor_shape_insert_;
  std::string cursor_shape_normal_;
  const std::string* cursor_shape_to_send_ = nullptr;

  // Colour pairs are made as colours are used; 0 means not yet made.
  std::array<short, 256> pairs_{};
  short next_pair_ = 1;

  KeyDecoder decoder_;
};

}  // namespace travo
