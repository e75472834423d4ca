// Any bytes a terminal may send, through the key decoder, as they arrive in reads and with the
// escape delay passing between some of them. The first byte chooses the character set (UTF-8,
// Latin-1, the PC's own) and the key table (the common forms alone, or beside an xterm-like
// description); the rest is chunks, each a length byte (its low six bits the number of bytes
// that follow; its top bit set when the escape delay passes after them) and those bytes.
//
// Promised: no key is lost or invented. Whatever came before, once the escape delay has passed
// nothing is held, and a plain x is then exactly one key x; the keys do not depend on how the
// reads split the bytes; no more keys come out than bytes went in.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/codeset.hpp"
#include "keyboard/key_decoder.hpp"
#include "support/fuzz_check.hpp"

namespace {

using travo::Codeset;
using travo::Decoded;
using travo::KeyDecoder;

struct Chunk {
  std::string bytes;
  bool delay_after = false;
};

std::vector<Chunk> chunks_of(const std::uint8_t* data, std::size_t size) {
  std::vector<Chunk> chunks;
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t head = data[at++];
    Chunk chunk;
    chunk.delay_after = (head & 0x80) != 0;
    const std::size_t length = head & 0x3F;
    for (std::size_t i = 0; i < length && at < size; ++i)
      chunk.bytes.push_back(static_cast<char>(data[at++]));
    chunks.push_back(std::move(chunk));
  }
  return chunks;
}

const Codeset& codeset_for(std::uint8_t choice) {
  static const Codeset utf8 = Codeset::utf8();
  static const Codeset latin_1 = *Codeset::named("ISO-8859-1");
  static const Codeset pc = *Codeset::named("CP437");
  switch (choice % 3) {
    case 1: return latin_1;
    case 2: return pc;
    default: return utf8;
  }
}

const travo::KeyTable& table_for(std::uint8_t choice) {
  static const travo::KeyTable common = travo::common_key_table();
  // An xterm-like description with the oddities descriptions have: keypad corners in SS3, a
  // Shift+F1 that is a CSI with parameters, a sequence a common one begins with, an
  // introducer alone (which is not taken).
  static const travo::KeyTable described = travo::key_table([](const std::string& name) {
    if (name == "kcub1") return std::string("\x1bOD");
    if (name == "ka1") return std::string("\x1bOw");
    if (name == "kf13") return std::string("\x1b[1;2P");
    if (name == "kf20") return std::string("\x1b[");
    if (name == "kf21") return std::string("\x1b[[");
    if (name == "kLFT5") return std::string("\x1b[1;5D");
    return std::string();
  });
  return choice % 2 == 0 ? common : described;
}

std::vector<Decoded> taken(KeyDecoder& decoder) {
  std::vector<Decoded> keys;
  while (const std::optional<Decoded> next = decoder.take()) keys.push_back(*next);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const Codeset& codeset = codeset_for(data[0]);
  const travo::KeyTable& table = table_for(static_cast<std::uint8_t>(data[0] / 3));
  const std::vector<Chunk> chunks = chunks_of(data + 1, size - 1);

  KeyDecoder whole(table, codeset);
  KeyDecoder bytewise(table, codeset);
  std::vector<Decoded> keys;
  std::vector<Decoded> keys_bytewise;
  std::size_t bytes_in = 0;
  for (const Chunk& chunk : chunks) {
    whole.feed(chunk.bytes);
    for (char byte : chunk.bytes) bytewise.feed(std::string(1, byte));
    bytes_in += chunk.bytes.size();
    if (chunk.delay_after) {
      whole.no_more_bytes_for_now();
      bytewise.no_more_bytes_for_now();
      TRAVO_FUZZ_CHECK(!whole.waits_for_more());
    }
    for (const Decoded& key : taken(whole)) keys.push_back(key);
    for (const Decoded& key : taken(bytewise)) keys_bytewise.push_back(key);
    TRAVO_FUZZ_CHECK(keys.size() <= bytes_in);
  }
  TRAVO_FUZZ_CHECK(keys == keys_bytewise);

  whole.no_more_bytes_for_now();
  TRAVO_FUZZ_CHECK(!whole.waits_for_more());
  const std::size_t before_x = keys.size() + taken(whole).size();
  TRAVO_FUZZ_CHECK(before_x <= bytes_in);
  whole.feed("x");
  const std::vector<Decoded> after = taken(whole);
  TRAVO_FUZZ_CHECK(after.size() == 1);
  TRAVO_FUZZ_CHECK(after[0] == (Decoded{Decoded::Kind::key, travo::Key::character('x')}));
  TRAVO_FUZZ_CHECK(!whole.waits_for_more());
  return 0;
}
