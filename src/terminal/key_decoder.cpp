#include "terminal/key_decoder.hpp"

#include "base/code_page_437.hpp"

namespace travo {

namespace {

bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

Decoded KeyDecoder::decode(Delivery got, const TakeWaiting& waiting) {
  std::optional<Key> key;
  if (got.kind == Delivery::Kind::key_code) {
    if (got.value == key_codes::resize) return Decoded{Decoded::Kind::resized, Key{}};
    key = key_of_code(got.value);
  } else if (got.value == keys::escape) {
    key = key_after_escape(waiting);
  } else {
    key = key_of_character(got.value);
  }
  if (!key) return Decoded{Decoded::Kind::refused, Key{}};
  return Decoded{Decoded::Kind::key, *key};
}

std::optional<Key> KeyDecoder::take_pending_key() {
  const std::optional<Key> key = pending_key_;
  pending_key_.reset();
  return key;
}

Key KeyDecoder::key_of_code(int code) const {
  if (code >= key_codes::function_0 && code <= key_codes::function_0 + 63) {
    return Key{KeyKind::function, static_cast<unsigned char>(code - key_codes::function_0)};
  }
  switch (code) {
    case key_codes::enter: return Key::character(keys::enter);
    case key_codes::backspace: return Key::character(keys::backspace);
    case key_codes::left:
    case key_codes::shifted_left: return Key::extended(KeyKind::left);
    case key_codes::right:
    case key_codes::shifted_right: return Key::extended(KeyKind::right);
    case key_codes::up:
    case key_codes::scroll_backward: return Key::extended(KeyKind::up);
    case key_codes::down:
    case key_codes::scroll_forward: return Key::extended(KeyKind::down);
    // Home and End come as Find and Select from terminals that send the DEC editing keys.
    case key_codes::home:
    case key_codes::keypad_upper_left:
    case key_codes::shifted_home:
    case key_codes::find: return Key::extended(KeyKind::home);
    case key_codes::end:
    case key_codes::keypad_lower_left:
    case key_codes::shifted_end:
    case key_codes::select: return Key::extended(KeyKind::end);
    case key_codes::insert_character:
    case key_codes::shifted_insert_character: return Key::extended(KeyKind::insert);
    case key_codes::delete_character:
    case key_codes::shifted_delete_character: return Key::extended(KeyKind::del);
    case key_codes::previous_page:
    case key_codes::keypad_upper_right: return Key::extended(KeyKind::page_up);
    case key_codes::next_page:
    case key_codes::keypad_lower_right: return Key::extended(KeyKind::page_down);
    case key_codes::break_key: return Key::extended(KeyKind::ctrl_break);
    default: break;
  }
  const auto known = learnt_keys_.find(code);
  if (known != learnt_keys_.end()) return known->second;
  return Key::extended(KeyKind::other);
}

std::optional<Key> KeyDecoder::key_of_character(int code_point) const {
  switch (code_point) {
    case '\r': return Key::character(keys::enter);
    // Ctrl+J: a character of its own, which the line editor ignores and wait_key takes.
    case '\n': return Key::character(10);
    case 0x7F:
    case '\b': return Key::character(keys::backspace);
    case 0: return Key::extended(KeyKind::other);
    default: break;
  }
  const auto byte = cp437_of_typed(static_cast<char32_t>(code_point));
  if (!byte) return std::nullopt;
  return Key::character(*byte);
}

// Esc alone is a key; Esc followed at once by a letter is Alt with that letter; Esc with the
// rest of a sequence that no key is known by is one ignored key, not a burst of characters.
Key KeyDecoder::key_after_escape(const TakeWaiting& waiting) {
  const std::optional<Delivery> next = waiting();
  Key key = Key::character(keys::escape);
  if (next && next->kind == Delivery::Kind::character) {
    const int c = next->value;
    if (is_letter(c)) {
      key = Key{KeyKind::alt_letter, static_cast<unsigned char>(c)};
    } else if (c == '[' || c == 'O') {
      skip_rest_of_sequence(c, waiting);
      key = Key::extended(KeyKind::other);
    } else if (c == keys::escape) {
      pending_key_ = Key::character(keys::escape);
    } else {
      pending_key_ = key_of_character(c);
    }
  } else if (next && next->value != key_codes::resize) {
    pending_key_ = key_of_code(next->value);
  }
  return key;
}

void KeyDecoder::skip_rest_of_sequence(int introducer, const TakeWaiting& waiting) {
  for (int taken = 0; taken < 32; ++taken) {
    const std::optional<Delivery> next = waiting();
    if (!next || next->kind != Delivery::Kind::character) return;
    // SS3 ends with the one character after it, CSI with a final byte from @ to ~.
    if (introducer == 'O' || (next->value >= 0x40 && next->value <= 0x7E)) return;
  }
}

}  // namespace travo
