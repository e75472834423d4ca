#pragma once
// The seam between the screen model and the host: present the model, read one key, sound the
// bell. TtyTerminal is the real terminal, StreamTerminal serves redirected input or output,
// ScriptedTerminal (tests) plays a list of keys.

#include "keyboard/keys.hpp"
#include "output/screen.hpp"

namespace travo {

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Show the model as it stands: cells, colours, the cursor with its shape, the border.
  virtual void present(const Screen& screen) = 0;
  // Wait for the next key. Keys typed earlier come first. Throws InputExhausted when no key
  // can ever come.
  virtual Key read_key() = 0;
  // Show the model, then wait for the next key: present and read_key in one. A terminal that
  // can tell that keys have already arrived takes them first and shows only the screen the
  // last of them leaves; it never waits for a key with an older screen shown.
  virtual Key present_then_read_key(const Screen& screen) {
    present(screen);
    return read_key();
  }
  // Throw away every key typed and not yet taken.
  virtual void discard_waiting_keys() = 0;
  virtual void bell() = 0;
  // True when input and output are a console a person is using.
  virtual bool is_console() const = 0;
  // The short pause before "Hit any key" waits.
  virtual void pause_briefly() {}
  // Give the terminal back to the host (before the program ends or hands over); idempotent.
  virtual void restore() {}

  // The transcript of what the program writes, for terminals that show a stream of text
  // rather than the screen: each character written, each line end, each clear_screen.
  virtual void wrote(unsigned char /*c*/) {}
  virtual void wrote_line_end() {}
  virtual void cleared() {}

  // An input operation (an answer, a wait for a key) begins, with its prompt on the screen.
  virtual void input_started(const Screen& /*screen*/) {}
};

}  // namespace travo
