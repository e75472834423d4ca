#pragma once
// The real terminal, through ncursesw: the 80x25 model drawn at the top left of the host
// terminal in the locale's character set, the bytes typed read from the terminal and decoded
// by the KeyDecoder, and the terminal given back to the host on every way out (signals and
// exit through terminal_rescue).

#include <array>
#include <optional>
#include <string>

#include "base/codeset.hpp"
#include "terminal/key_decoder.hpp"
#include "terminal/terminal.hpp"
#include "terminal/terminal_description.hpp"

struct screen;  // ncurses' SCREEN, kept out of this header with all of curses' macros

namespace travo {

class CursesTerminal : public Terminal {
 public:
  // Takes over the terminal on standard input and output with the description given. Sets
  // LC_CTYPE from the environment (the C and POSIX locales, which name plain ASCII, become
  // C.UTF-8), so that typed bytes are read and the screen written in the locale's character
  // set; no other locale category is touched. Throws std::runtime_error when the description
  // is a refusal or curses cannot start with it.
  explicit CursesTerminal(TerminalDescription description);
  // The description TERM names, or the one standing in for it.
  CursesTerminal();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void present(const Screen& screen) override;
  // While the terminal is too small for the screen, the notice says so and every key is
  // refused with the bell: a key whose effect the user cannot see never takes effect.
  Key read_key() override;
  // Every key that has already arrived is taken before the screen is drawn: a burst of keys
  // (a paste) is drawn once, when the last of it has been taken.
  Key present_then_read_key(const Screen& screen) override;
  void discard_waiting_keys() override;
  void bell() override;
  bool is_console() const override { return true; }
  void pause_briefly() override;
  // Gives the terminal back; presenting again takes it over once more (a hand-over that
  // failed goes on with the program). The first time, says on standard error which
  // description stood in for an unknown TERM.
  void restore() override;

 private:
  // What a wait for input ended with: bytes fed to the decoder, none within the time, a new
  // size, a signal that was handled, or a read that failed.
  enum class Waited { bytes, nothing_more, resized, interrupted, failed };
  Waited wait_for_input(int timeout_ms);
  // The next key; `to_present`, when given, is presented before any wait for input.
  Key next_key(const Screen* to_present);
  void follow_new_size();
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
  std::string note_at_restore_;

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
  std::string cursor_shape_reset_;  // the user's own shape back, where the shape was changed
  const std::string* cursor_shape_to_send_ = nullptr;

  // How each byte of the PC's set is drawn: its character where the locale's set has it,
  // else a line-drawing character of the terminal's own (0 for none) or a question mark.
  struct Shown {
    wchar_t character;
    char line_drawing;
  };
  std::array<Shown, 256> shown_{};

  // Colour pairs are made as colours are used; 0 means not yet made.
  std::array<short, 256> pairs_{};
  short next_pair_ = 1;

  KeyDecoder decoder_;
  int escape_delay_ms_ = 0;
  int size_changes_ = -1;  // a signalfd that becomes readable when the host terminal's size changes
};

}  // namespace travo
