#pragma once
// A keystroke as the PC keyboard gives it: a character code (including the control codes of
// Ctrl with a letter, Enter 13, Tab 9, Backspace 8, Esc 27), or an extended key without one.

namespace travo {

enum class KeyKind {
  character,  // `ch` holds the character code, 0 to 255
  left,
  right,
  up,
  down,
  home,
  end,
  insert,
  del,
  ctrl_left,
  ctrl_right,
  ctrl_end,
  ctrl_home,
  ctrl_page_down,
  page_up,
  page_down,
  function,  // F1 to F12 and their shifted forms
  alt_letter,
  ctrl_break,
  other,  // any other key without a character code: ignored
};

struct Key {
  KeyKind kind = KeyKind::other;
  unsigned char ch = 0;

  static constexpr Key character(unsigned char c) { return Key{KeyKind::character, c}; }
  static constexpr Key extended(KeyKind k) { return Key{k, 0}; }
  constexpr bool is_character() const { return kind == KeyKind::character; }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

namespace keys {
inline constexpr unsigned char enter = 13;
inline constexpr unsigned char backspace = 8;
inline constexpr unsigned char tab = 9;
inline constexpr unsigned char escape = 27;
inline constexpr unsigned char ctrl_c = 3;
}  // namespace keys

}  // namespace travo
