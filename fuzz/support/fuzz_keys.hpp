#pragma once
// Fuzz bytes as keystrokes. Every byte but 0 is the key of that character code (13 is Enter,
// 8 Backspace, 3 Ctrl+C); 0 is an escape whose next byte picks a key without a character code
// (arrows, Home, End, Ins, Del, the Ctrl moves, function keys, Ctrl+Break), or character 0.

#include <cstddef>
#include <cstdint>

#include "keyboard/keys.hpp"
#include "testkit/scripted_terminal.hpp"

namespace travo::fuzzing {

inline constexpr int key_kinds = static_cast<int>(KeyKind::other) + 1;

inline Key key_after_escape(std::uint8_t pick) {
  const auto kind = static_cast<KeyKind>(pick % key_kinds);
  return kind == KeyKind::character ? Key::character(0) : Key::extended(kind);
}

inline void press_bytes(ScriptedTerminal& terminal, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != 0) {
      terminal.press(Key::character(data[i]));
    } else if (i + 1 < size) {
      terminal.press(key_after_escape(data[++i]));
    }
  }
}

}  // namespace travo::fuzzing
