#pragma once
// The terminal for redirected standard input or output: keys are the bytes of the input (CR
// or LF is Enter, CR LF one Enter, UTF-8 translated to the PC's character set, typographic
// quotes and dashes to their plain forms), and what the program writes appears on the output
// as plain UTF-8 text with a newline at every line end. No escape sequences, no cursor, no
// colours.

#include <istream>
#include <ostream>

#include "terminal/terminal.hpp"

namespace travo {

class StreamTerminal : public Terminal {
 public:
  StreamTerminal(std::istream& in, std::ostream& out);

  // The transcript carries everything; there is no screen to show.
  void present(const Screen& /*screen*/) override {}
  // Throws InputExhausted at the end of the input.
  Key read_key() override;
  // The input is a script, not a keyboard: nothing typed ahead is there to be thrown away,
  // so nothing is.
  void discard_waiting_keys() override {}
  // A bell has no place in a text transcript.
  void bell() override {}
  bool is_console() const override { return false; }
  // Whatever the program wrote is out before it ends or the base program takes its place.
  void restore() override { out_.flush(); }

  void wrote(unsigned char c) override;
  void wrote_line_end() override;
  // A cleared screen ends a line left open; it adds no blank line of its own.
  void cleared() override;

 private:
  std::istream& in_;
  std::ostream& out_;
  bool after_carriage_return_ = false;
  bool line_open_ = false;
};

}  // namespace travo
