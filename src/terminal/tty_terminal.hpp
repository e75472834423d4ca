#pragma once
// The real terminal: the 80x25 model drawn at the top left of the host terminal in the
// locale's character set by the ScreenPainter, each present in one write; the bytes typed read
// from the terminal and decoded by the KeyDecoder; and the terminal given back to the host on
// every way out (signals and exit through terminal_rescue). No curses: the description is
// terminfo's, the modes are set with termios, and the screen of its own, the keypad mode, the
// cursor and the bell are the description's own strings, written as they are.

#include <termios.h>

#include <csignal>
#include <memory>
#include <optional>
#include <string>

#include "base/codeset.hpp"
#include "base/settings.hpp"
#include "keyboard/key_decoder.hpp"
#include "terminal/screen_painter.hpp"
#include "terminal/terminal.hpp"
#include "terminfo/terminal_description.hpp"

namespace travo {

class TtyTerminal : public Terminal {
 public:
  // Takes over the terminal on standard input and output with the description the settings'
  // TERM names, or the one standing in for it (terminfo/terminal_description), waiting the
  // escape delay the settings' ESCDELAY says. Sets LC_CTYPE from the environment (the C
  // and POSIX locales, which name plain ASCII, become C.UTF-8), so that typed bytes are read
  // and the screen written in the locale's character set; no other locale category is
  // touched. The size is the host terminal's own, where LINES and COLUMNS in the settings do
  // not say otherwise. Throws std::runtime_error when the description is a refusal or cannot
  // be set up.
  explicit TtyTerminal(const Settings& settings);
  ~TtyTerminal() override;
  TtyTerminal(const TtyTerminal&) = delete;
  TtyTerminal& operator=(const TtyTerminal&) = delete;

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
  // size, a stop asked for, a signal that was handled, or a read that failed.
  enum class Waited { bytes, nothing_more, resized, stopped, interrupted, failed };
  TtyTerminal(DescriptionSetUp description, const Settings& settings);
  Waited wait_for_input(int timeout_ms);
  // The next key; `to_present`, when given, is presented before any wait for input.
  Key next_key(const Screen* to_present);
  bool for_the_program(const Decoded& decoded);
  void follow_new_size();
  // The program's modes and the sequences that take the terminal over, at every take-over.
  void take_over();
  void take_over_again();
  // The terminal given back as restore gives it, saying nothing.
  void give_back();
  std::string to_a_clean_row() const;
  std::string rescue_sequences() const;
  void suspend();
  void block_watched(bool block) const;

  std::unique_ptr<DescriptionInUse> description_;
  bool restored_ = false;
  std::string note_at_restore_;
  // The host's modes, put back on every restore, and the program's, set on every take-over.
  termios host_modes_{};
  termios program_modes_{};
  bool host_modes_known_ = false;
  // The host terminal's size as last found.
  int rows_ = 0;
  int columns_ = 0;
  // The description's strings of the take-over, the hand-back after the clean row and the
  // bell, without padding.
  std::string take_over_sequences_;
  std::string give_back_sequences_;
  std::string cursor_colour_back_;
  std::string bell_;

  // What the host terminal shows, and the bytes of the next present; made once the description
  // is set up.
  std::optional<ScreenPainter> painter_;
  std::string bytes_;
  // The notice is shown: the terminal is too small for the screen.
  bool too_small_ = false;
  // The model last presented, for drawing again after a resize or a restore.
  std::optional<Screen> wanted_;

  std::string cursor_shape_reset_;  // the user's own shape back, where the shape was changed

  // The key that stops the program, as the shell's own suspend character (Ctrl+Z unless stty
  // says otherwise) stops a job; none where the host has no such key.
  std::optional<Key> suspend_key_;

  KeyDecoder decoder_;
  int escape_delay_ms_ = 0;
  // The signals read from a signalfd while the terminal is taken over: the size changes, and a
  // stop asked for where the host lets it stop the program.
  sigset_t watched_{};
  int size_changes_ = -1;  // the signalfd, readable when one of them has come
};

}  // namespace travo
