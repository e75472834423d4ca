/*
 * Turns keys into short readable strings, so that a test can compare a whole key sequence as one
 * line of text: key_names joins what key_name gives for each key.
 */
#pragma once
// Keys written out for test expectations: "A", "Enter", "^C", "ctrl_left", "F1", "alt-x".

#include <string>
#include <vector>

#include "keyboard/keys.hpp"

namespace travo::testkit {

inline std::string key_name(const Key& key) {
  switch (key.kind) {
    case KeyKind::character:
      if (key.ch == keys::enter) return "Enter";
      if (key.ch == keys::escape) return "Esc";
      if (key.ch == keys::backspace) return "Backspace";
      if (key.ch == keys::tab) return "Tab";
      // The named characters are tested above because one below 32 would otherwise take this caret
      // form. The code is added to '@': 3 gives ^C, 0 gives ^@.
      if (key.ch < 32) return "^" + std::string(1, static_cast<char>('@' + key.ch));
      if (key.ch < 128) return std::string(1, static_cast<char>(key.ch));
      return "byte " + std::to_string(key.ch);
    case KeyKind::left: return "left";
    case KeyKind::right: return "right";
    case KeyKind::up: return "up";
    case KeyKind::down: return "down";
    case KeyKind::home: return "home";
    case KeyKind::end: return "end";
    case KeyKind::insert: return "insert";
    case KeyKind::del: return "del";
    case KeyKind::ctrl_left: return "ctrl_left";
    case KeyKind::ctrl_right: return "ctrl_right";
    case KeyKind::ctrl_end: return "ctrl_end";
    case KeyKind::ctrl_home: return "ctrl_home";
    case KeyKind::ctrl_page_down: return "ctrl_page_down";
    case KeyKind::page_up: return "page_up";
    case KeyKind::page_down: return "page_down";
    case KeyKind::function: return "F" + std::to_string(key.ch);
    case KeyKind::alt_letter: return "alt-" + std::string(1, static_cast<char>(key.ch));
    case KeyKind::ctrl_break: return "ctrl_break";
    case KeyKind::other: return "other";
  }
  // Reached only by a kind outside the cases; without a default, a compiler can warn about an
  // unhandled KeyKind.
  return "?";
}

inline std::string key_names(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& key : keys) {
    // key_name never gives an empty string, so out is empty only before the first key.
    if (!out.empty()) out += ' ';
    out += key_name(key);
  }
  return out;
}

}  // namespace travo::testkit
