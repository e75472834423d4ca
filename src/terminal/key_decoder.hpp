#pragma once
// Keys from what the terminal delivers: the characters it reads as they are, the codes of the
// keys whose sequences it recognised, and whatever follows an Esc at once. No terminal is
// touched here: the curses terminal reads, the decoder says which key that was.

#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "terminal/keys.hpp"

namespace travo {

// The codes curses gives the keys it recognises (its KEY_ values; the curses terminal checks
// each against curses' own header).
namespace key_codes {
inline constexpr int break_key = 0401;
inline constexpr int down = 0402;
inline constexpr int up = 0403;
inline constexpr int left = 0404;
inline constexpr int right = 0405;
inline constexpr int home = 0406;
inline constexpr int backspace = 0407;
inline constexpr int function_0 = 0410;  // F1 is function_0 + 1, and so on to function_0 + 63
inline constexpr int delete_character = 0512;
inline constexpr int insert_character = 0513;
inline constexpr int scroll_forward = 0520;   // xterm's Shift+Down
inline constexpr int scroll_backward = 0521;  // xterm's Shift+Up
inline constexpr int next_page = 0522;
inline constexpr int previous_page = 0523;
inline constexpr int enter = 0527;
inline constexpr int keypad_upper_left = 0534;
inline constexpr int keypad_upper_right = 0535;
inline constexpr int keypad_lower_left = 0537;
inline constexpr int keypad_lower_right = 0540;
inline constexpr int end = 0550;
inline constexpr int find = 0552;
inline constexpr int shifted_delete_character = 0577;
inline constexpr int select = 0601;
inline constexpr int shifted_end = 0602;
inline constexpr int shifted_home = 0607;
inline constexpr int shifted_insert_character = 0610;
inline constexpr int shifted_left = 0611;
inline constexpr int shifted_right = 0622;
inline constexpr int resize = 0632;  // not a key: the host terminal changed its size
inline constexpr int last = 0777;    // codes above are those given to extended capabilities
}  // namespace key_codes

// One thing a read from the terminal gave: a character (its code point), or the code of a key
// the terminal recognised from its sequence.
struct Delivery {
  enum class Kind { character, key_code };
  Kind kind = Kind::character;
  int value = 0;

  static constexpr Delivery character(int code_point) { return {Kind::character, code_point}; }
  static constexpr Delivery key_code(int code) { return {Kind::key_code, code}; }
  friend constexpr bool operator==(const Delivery&, const Delivery&) = default;
};

// What else the terminal has already delivered, without waiting for more: nothing when no more
// input came within the escape delay.
using TakeWaiting = std::function<std::optional<Delivery>()>;

// The keys the terminal's description and our own sequences give codes beyond curses' named
// keys: each code with its key (Ctrl with the arrows, End, Home and Page Down, and so on).
using LearntKeys = std::unordered_map<int, Key>;

// What one delivery stands for.
struct Decoded {
  enum class Kind {
    key,      // `key` was typed
    refused,  // a character the PC's set lacks: refused with the bell
    resized,  // the host terminal changed its size: everything is to be painted afresh
  };
  Kind kind = Kind::key;
  Key key;
};

class KeyDecoder {
 public:
  explicit KeyDecoder(LearntKeys learnt_keys = {}) : learnt_keys_(std::move(learnt_keys)) {}

  // What one delivery, read while waiting for a key, stands for. After an Esc, `waiting` gives
  // what followed it at once: Esc alone is a key, Esc with a letter is Alt with that letter,
  // Esc with the rest of a sequence that no key is known by is one ignored key.
  Decoded decode(Delivery got, const TakeWaiting& waiting);

  // The key that arrived at once behind an Esc, due before anything read after it.
  std::optional<Key> take_pending_key();
  void discard_pending_key() { pending_key_.reset(); }

 private:
  Key key_of_code(int code) const;
  std::optional<Key> key_of_character(int code_point) const;
  Key key_after_escape(const TakeWaiting& waiting);
  static void skip_rest_of_sequence(int introducer, const TakeWaiting& waiting);

  LearntKeys learnt_keys_;
  std::optional<Key> pending_key_;
};

}  // namespace travo
