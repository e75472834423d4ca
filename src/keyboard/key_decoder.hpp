#pragma once
// Keys from the bytes a terminal sends. No terminal is touched here: the tty terminal reads
// the bytes, feeds them in as they arrive and says when no more came within the escape delay;
// the decoder says which keys they were.
//
// A byte that is no Esc is a character in the terminal's codeset. An Esc begins a key's
// sequence when one follows it: the sequences of the table (the terminal's own description
// and the common xterm, VT220 and Linux console forms), or any other whole control sequence
// (CSI with its parameter, intermediate and final bytes, SS3, a mouse report), which is taken
// whole and typed as nothing. Esc followed at once by a letter is Alt with that letter; Esc
// with nothing behind it within the escape delay is the Esc key.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/codeset.hpp"
#include "keyboard/keys.hpp"

namespace travo {

// The bytes a terminal sends for one key.
struct KeySequence {
  std::string bytes;
  Key key;
};
using KeyTable = std::vector<KeySequence>;

// What xterm, tmux, screen, the Linux console, VT220 and rxvt send for the keys the program
// knows, whatever the terminal's description says.
KeyTable common_key_table();

// The table of one terminal: the sequences its description gives the keys (`capability` gives
// the terminfo string of a name such as "kcub1" or "kLFT5", empty when it has none), then the
// common forms it lacks.
KeyTable key_table(const std::function<std::string(const std::string& name)>& capability);

// The escape delay in milliseconds from the ESCDELAY setting (the ncurses convention), or the
// quick default when it is not set or not a number.
int escape_delay_ms(const std::optional<std::string>& setting);

// What the bytes stand for, one key at a time.
struct Decoded {
  enum class Kind {
    key,      // `key` was typed
    refused,  // bytes that are no character, or a character the PC's set lacks: the bell
  };
  Kind kind = Kind::key;
  Key key;
  friend bool operator==(const Decoded&, const Decoded&) = default;
};

class KeyDecoder {
 public:
  explicit KeyDecoder(KeyTable table = common_key_table(), Codeset codeset = Codeset::utf8());

  // Bytes as they arrived from the terminal.
  void feed(std::string_view bytes);
  // The escape delay has passed and no byte came: what is held is taken as it stands (an Esc
  // alone is the Esc key, a sequence or character cut short is one ignored or refused key).
  void no_more_bytes_for_now();
  // True while bytes are held that may be the start of something longer: the terminal waits
  // the escape delay for more, then says no_more_bytes_for_now.
  bool waits_for_more() const { return !held_.empty(); }

  // The next key decoded, in the order typed.
  std::optional<Decoded> take();
  // Everything fed and not yet taken is thrown away.
  void discard();

 private:
  void decode_held(bool no_more);
  // Each decodes what `held` begins with and says how many bytes it took, or 0 when they may
  // be the start of something longer.
  std::size_t decode_escape(std::string_view held, bool no_more);
  std::size_t decode_control_sequence(std::string_view held, bool no_more);
  std::size_t decode_ss3(std::string_view held, bool no_more);
  std::size_t decode_character(std::string_view bytes, bool no_more);
  static std::optional<Key> key_of_character(char32_t code_point);
  void give(Key key) { ready_.push_back(Decoded{Decoded::Kind::key, key}); }
  void refuse() { ready_.push_back(Decoded{Decoded::Kind::refused, Key{}}); }

  KeyTable table_;
  Codeset codeset_;
  std::string held_;
  std::deque<Decoded> ready_;
};

}  // namespace travo
