#include "keyboard/key_decoder.hpp"

#include <charconv>
#include <utility>

#include "base/code_page_437.hpp"

namespace travo {

namespace {

constexpr char escape = '\x1b';

// Esc and then a letter at once is Alt with the letter; the PC knows no Alt with anything else.
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A control sequence runs over parameter bytes (0x30 to 0x3F) and intermediate bytes (0x20 to
// 0x2F) to its final byte (0x40 to 0x7E); any other byte breaks it off.
bool continues_sequence(char c) { return c >= 0x20 && c <= 0x3F; }
bool ends_sequence(char c) { return c >= 0x40 && c <= 0x7E; }

// A sequence that never ends is given up after this many bytes behind its introducer.
constexpr std::size_t longest_sequence_body = 32;

// A mouse report in the X10 form: CSI M and three bytes of any value (button, column, row).
constexpr std::size_t x10_report_bytes = 3;

constexpr Key extended(KeyKind kind) { return Key::extended(kind); }
constexpr Key function_key(int number) {
  return Key{KeyKind::function, static_cast<unsigned char>(number)};
}

// The terminfo names of the keys the program knows: the cursor keys and their shifted forms
// (Shift+Up and Shift+Down as xterm names them, scroll back and forward), the editing keys,
// the keypad's corners (Home, Page Up, End, Page Down), the DEC editing keys Find and Select
// (Home and End), the keypad's Enter, and the Ctrl forms the line editor uses.
struct NamedKey {
  const char* name;
  Key key;
};
constexpr NamedKey named_keys[] = {
    {"kcub1", extended(KeyKind::left)},       {"kLFT", extended(KeyKind::left)},
    {"kcuf1", extended(KeyKind::right)},      {"kRIT", extended(KeyKind::right)},
    {"kcuu1", extended(KeyKind::up)},         {"kri", extended(KeyKind::up)},
    {"kcud1", extended(KeyKind::down)},       {"kind", extended(KeyKind::down)},
    {"khome", extended(KeyKind::home)},       {"ka1", extended(KeyKind::home)},
    {"kHOM", extended(KeyKind::home)},        {"kfnd", extended(KeyKind::home)},
    {"kend", extended(KeyKind::end)},         {"kc1", extended(KeyKind::end)},
    {"kEND", extended(KeyKind::end)},         {"kslt", extended(KeyKind::end)},
    {"kich1", extended(KeyKind::insert)},     {"kIC", extended(KeyKind::insert)},
    {"kdch1", extended(KeyKind::del)},        {"kDC", extended(KeyKind::del)},
    {"kpp", extended(KeyKind::page_up)},      {"ka3", extended(KeyKind::page_up)},
    {"knp", extended(KeyKind::page_down)},    {"kc3", extended(KeyKind::page_down)},
    {"kent", Key::character(keys::enter)},    {"kLFT5", extended(KeyKind::ctrl_left)},
    {"kRIT5", extended(KeyKind::ctrl_right)}, {"kEND5", extended(KeyKind::ctrl_end)},
    {"kHOM5", extended(KeyKind::ctrl_home)},  {"kNXT5", extended(KeyKind::ctrl_page_down)},
};
// kf0 to kf63 are the function keys by their number (xterm's Shift+F1 is kf13, and so on).
constexpr int last_function_key = 63;

// The common forms: xterm's and tmux's in both cursor-key modes, rxvt's Ctrl keys and editing
// keys, the VT220's editing keys and function keys, the Linux console's F1 to F5.
struct CommonSequence {
  const char* bytes;
  Key key;
};
constexpr CommonSequence common_sequences[] = {
    {"\x1b[1;5D", extended(KeyKind::ctrl_left)},
    {"\x1b[5D", extended(KeyKind::ctrl_left)},
    {"\x1bOd", extended(KeyKind::ctrl_left)},
    {"\x1b[1;5C", extended(KeyKind::ctrl_right)},
    {"\x1b[5C", extended(KeyKind::ctrl_right)},
    {"\x1bOc", extended(KeyKind::ctrl_right)},
    {"\x1b[1;5F", extended(KeyKind::ctrl_end)},
    {"\x1b[4;5~", extended(KeyKind::ctrl_end)},
    {"\x1b[8^", extended(KeyKind::ctrl_end)},
    {"\x1b[1;5H", extended(KeyKind::ctrl_home)},
    {"\x1b[1;5~", extended(KeyKind::ctrl_home)},
    {"\x1b[7^", extended(KeyKind::ctrl_home)},
    {"\x1b[6;5~", extended(KeyKind::ctrl_page_down)},
    {"\x1b[6^", extended(KeyKind::ctrl_page_down)},
    {"\x1b[D", extended(KeyKind::left)},
    {"\x1bOD", extended(KeyKind::left)},
    {"\x1b[C", extended(KeyKind::right)},
    {"\x1bOC", extended(KeyKind::right)},
    {"\x1b[A", extended(KeyKind::up)},
    {"\x1bOA", extended(KeyKind::up)},
    {"\x1b[B", extended(KeyKind::down)},
    {"\x1bOB", extended(KeyKind::down)},
    {"\x1b[H", extended(KeyKind::home)},
    {"\x1bOH", extended(KeyKind::home)},
    {"\x1b[1~", extended(KeyKind::home)},
    {"\x1b[7~", extended(KeyKind::home)},
    {"\x1b[F", extended(KeyKind::end)},
    {"\x1bOF", extended(KeyKind::end)},
    {"\x1b[4~", extended(KeyKind::end)},
    {"\x1b[8~", extended(KeyKind::end)},
    {"\x1b[2~", extended(KeyKind::insert)},
    {"\x1b[3~", extended(KeyKind::del)},
    {"\x1b[5~", extended(KeyKind::page_up)},
    {"\x1b[6~", extended(KeyKind::page_down)},
    {"\x1bOM", Key::character(keys::enter)},
    {"\x1bOP", function_key(1)},
    {"\x1bOQ", function_key(2)},
    {"\x1bOR", function_key(3)},
    {"\x1bOS", function_key(4)},
    {"\x1b[[A", function_key(1)},
    {"\x1b[[B", function_key(2)},
    {"\x1b[[C", function_key(3)},
    {"\x1b[[D", function_key(4)},
    {"\x1b[[E", function_key(5)},
    {"\x1b[11~", function_key(1)},
    {"\x1b[12~", function_key(2)},
    {"\x1b[13~", function_key(3)},
    {"\x1b[14~", function_key(4)},
    {"\x1b[15~", function_key(5)},
    {"\x1b[17~", function_key(6)},
    {"\x1b[18~", function_key(7)},
    {"\x1b[19~", function_key(8)},
    {"\x1b[20~", function_key(9)},
    {"\x1b[21~", function_key(10)},
    {"\x1b[23~", function_key(11)},
    {"\x1b[24~", function_key(12)},
};

void add_sequence(KeyTable& table, std::string bytes, Key key) {
  // A key's sequence starts with Esc and has more behind it; anything else is a character the
  // terminal sends for the key (Backspace's DEL), decoded as such.
  if (bytes.size() < 2 || bytes[0] != escape) return;
  // A description that names an introducer alone would make every sequence begun with it
  // that key.
  if (bytes == "\x1b[" || bytes == "\x1bO") return;
  for (const KeySequence& known : table) {
    if (known.bytes == bytes) return;
  }
  table.push_back(KeySequence{std::move(bytes), key});
}

// Reports the terminal sends of its own accord, not keys: mouse reports left switched on by
// another program (SGR's CSI < ... M or m, urxvt's CSI ... M, X10's CSI M and three bytes),
// focus in and out, and the marks around a bracketed paste (whose text is typed as it comes).
bool is_report(std::string_view body, char final_byte) {
  if (final_byte == 'M') return true;
  if (final_byte == 'm') return !body.empty() && body[0] == '<';
  if (final_byte == 'I' || final_byte == 'O') return body.empty();
  if (final_byte == '~') return body == "200" || body == "201";
  return false;
}

}  // namespace

KeyTable common_key_table() {
  KeyTable table;
  for (const CommonSequence& common : common_sequences)
    add_sequence(table, common.bytes, common.key);
  return table;
}

KeyTable key_table(const std::function<std::string(const std::string& name)>& capability) {
  KeyTable table;
  for (const NamedKey& named : named_keys) add_sequence(table, capability(named.name), named.key);
  for (int number = 0; number <= last_function_key; ++number) {
    add_sequence(table, capability("kf" + std::to_string(number)), function_key(number));
  }
  for (const CommonSequence& common : common_sequences)
    add_sequence(table, common.bytes, common.key);
  return table;
}

int escape_delay_ms(const std::optional<std::string>& setting) {
  // Esc is a key of its own in every answer; it must act at once, not after a second.
  constexpr int quick = 25;
  if (!setting) return quick;
  const char* begin = setting->data();
  const char* end = begin + setting->size();
  int delay = 0;
  const auto [stop, error] = std::from_chars(begin, end, delay);
  if (begin == end || error != std::errc{} || stop != end || delay < 0) return quick;
  return delay;
}

KeyDecoder::KeyDecoder(KeyTable table, Codeset codeset)
    : table_(std::move(table)), codeset_(std::move(codeset)) {}

void KeyDecoder::feed(std::string_view bytes) {
  held_.append(bytes);
  decode_held(false);
}

void KeyDecoder::no_more_bytes_for_now() { decode_held(true); }

std::optional<Decoded> KeyDecoder::take() {
  if (ready_.empty()) return std::nullopt;
  const Decoded next = ready_.front();
  ready_.pop_front();
  return next;
}

void KeyDecoder::discard() {
  held_.clear();
  ready_.clear();
}

// Takes keys from the front of what is held until what is left may be the start of something
// longer, or, when no more bytes are coming, until nothing is left.
void KeyDecoder::decode_held(bool no_more) {
  std::size_t at = 0;
  while (at < held_.size()) {
    const std::string_view rest = std::string_view(held_).substr(at);
    const std::size_t used =
        rest[0] == escape ? decode_escape(rest, no_more) : decode_character(rest, no_more);
    if (used == 0) break;
    at += used;
  }
  held_.erase(0, at);
}

std::size_t KeyDecoder::decode_escape(std::string_view held, bool no_more) {
  // The table first: the longest sequence the held bytes begin with, unless they may yet grow
  // into a longer one.
  const KeySequence* match = nullptr;
  bool may_grow = false;
  for (const KeySequence& sequence : table_) {
    const std::string_view bytes = sequence.bytes;
    if (bytes.size() > held.size()) {
      if (bytes.substr(0, held.size()) == held) may_grow = true;
    } else if (held.substr(0, bytes.size()) == bytes) {
      if (match == nullptr || bytes.size() > match->bytes.size()) match = &sequence;
    }
  }
  if (may_grow && !no_more) return 0;
  if (match != nullptr) {
    give(match->key);
    return match->bytes.size();
  }

  if (held.size() == 1) {
    if (!no_more) return 0;
    give(Key::character(keys::escape));
    return 1;
  }
  const char next = held[1];
  if (next == '[') return decode_control_sequence(held, no_more);
  if (next == 'O') return decode_ss3(held, no_more);
  if (next == escape) {
    // The second Esc starts afresh: Esc, then whatever it begins.
    give(Key::character(keys::escape));
    return 1;
  }
  if (is_letter(next)) {
    give(Key{KeyKind::alt_letter, static_cast<unsigned char>(next)});
    return 2;
  }
  // Esc and a character at once: the two keys, but a character the PC's set lacks is dropped
  // without the bell (the Alt form of a key that has no Alt). Bytes that are no character are
  // refused after the Esc, as they would be alone.
  const CodesetCharacter character = codeset_.first_character(held.substr(1));
  if (character.kind == CodesetCharacter::Kind::incomplete && !no_more) return 0;
  give(Key::character(keys::escape));
  if (character.kind != CodesetCharacter::Kind::complete) return 1;
  if (const std::optional<Key> key = key_of_character(character.code_point)) give(*key);
  return 1 + character.length;
}

// CSI: Esc [, then parameter and intermediate bytes, then a final byte.
std::size_t KeyDecoder::decode_control_sequence(std::string_view held, bool no_more) {
  constexpr std::size_t body_start = 2;
  std::size_t at = body_start;
  while (at < held.size() && continues_sequence(held[at]) &&
         at - body_start < longest_sequence_body) {
    ++at;
  }
  if (at - body_start >= longest_sequence_body) {
    give(Key::extended(KeyKind::other));
    return at;
  }
  if (at == held.size()) {
    if (!no_more) return 0;
    // Cut short: the start of a key's sequence whose rest never came.
    give(Key::extended(KeyKind::other));
    return at;
  }
  const char final_byte = held[at];
  if (!ends_sequence(final_byte)) {
    // Broken off by a byte that has no place in it: that byte is read afresh.
    give(Key::extended(KeyKind::other));
    return at;
  }
  const std::string_view body = held.substr(body_start, at - body_start);
  const std::size_t length = at + 1;
  if (final_byte == 'M' && body.empty()) {
    if (held.size() >= length + x10_report_bytes) return length + x10_report_bytes;
    if (!no_more) return 0;
    return held.size();
  }
  if (!is_report(body, final_byte)) give(Key::extended(KeyKind::other));
  return length;
}

// SS3: Esc O and one final byte (with parameter bytes before it in some terminals' forms).
// Esc O with nothing behind it within the escape delay is Alt with O.
std::size_t KeyDecoder::decode_ss3(std::string_view held, bool no_more) {
  constexpr std::size_t body_start = 2;
  const Key alt_o{KeyKind::alt_letter, 'O'};
  if (held.size() == body_start) {
    if (!no_more) return 0;
    give(alt_o);
    return body_start;
  }
  std::size_t at = body_start;
  while (at < held.size() && held[at] >= 0x30 && held[at] <= 0x3F &&
         at - body_start < longest_sequence_body) {
    ++at;
  }
  if (at == body_start && !ends_sequence(held[at])) {
    // Alt with O, and then a byte that could not go on a sequence: read afresh.
    give(alt_o);
    return body_start;
  }
  if (at - body_start >= longest_sequence_body) {
    give(Key::extended(KeyKind::other));
    return at;
  }
  if (at == held.size()) {
    if (!no_more) return 0;
    give(Key::extended(KeyKind::other));
    return at;
  }
  give(Key::extended(KeyKind::other));
  return ends_sequence(held[at]) ? at + 1 : at;
}

std::size_t KeyDecoder::decode_character(std::string_view bytes, bool no_more) {
  const CodesetCharacter character = codeset_.first_character(bytes);
  switch (character.kind) {
    case CodesetCharacter::Kind::complete:
      if (const std::optional<Key> key = key_of_character(character.code_point)) {
        give(*key);
      } else {
        refuse();
      }
      return character.length;
    case CodesetCharacter::Kind::invalid: refuse(); return character.length;
    case CodesetCharacter::Kind::incomplete:
      if (!no_more) return 0;
      // The rest of the character never came: what came is one refused key.
      refuse();
      return bytes.size();
  }
  return 0;
}

std::optional<Key> KeyDecoder::key_of_character(char32_t code_point) {
  switch (code_point) {
    case U'\r': return Key::character(keys::enter);
    // Ctrl+J: a character of its own, which the line editor ignores and wait_key takes.
    case U'\n': return Key::character(10);
    case 0x7F:
    case U'\b': return Key::character(keys::backspace);
    case 0: return Key::extended(KeyKind::other);
    default: break;
  }
  const auto byte = cp437_of_typed(plain_form_of_typed(code_point));
  if (!byte) return std::nullopt;
  return Key::character(*byte);
}

}  // namespace travo
