#pragma once
// The character set a terminal's bytes are in, as the locale names it (nl_langinfo(CODESET)):
// UTF-8, or any other set the C library converts (ISO-8859-1, ISO-8859-15, CP437 and so on),
// through iconv. Reading takes one character at a time from the front of what arrived, so
// that a byte sequence that is no character is one thing refused and what follows it is read
// as it stands.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace travo {

// The first character of some bytes, as far as they go.
struct CodesetCharacter {
  enum class Kind {
    complete,    // `code_point`, from the first `length` bytes
    incomplete,  // the bytes begin a character that needs more of them
    invalid,     // the first `length` bytes are no character (the longest start that could
                 // have begun one, at least one byte)
  };
  Kind kind = Kind::invalid;
  char32_t code_point = 0;
  std::size_t length = 0;
};

class Codeset {
 public:
  static Codeset utf8();
  // The set of that name, or nothing when the C library cannot convert it. A name of UTF-8
  // (in any spelling) is UTF-8 itself.
  static std::optional<Codeset> named(const std::string& name);

  CodesetCharacter first_character(std::string_view bytes) const;
  // The bytes of one character, or nothing when the set has no such character.
  std::optional<std::string> bytes_of(char32_t code_point) const;

 private:
  struct Converters;
  explicit Codeset(std::shared_ptr<const Converters> converters);

  std::shared_ptr<const Converters> converters_;  // null for UTF-8
};

}  // namespace travo
