#include "base/codeset.hpp"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>

#include "base/code_page_437.hpp"

namespace travo {

namespace {

using Kind = CodesetCharacter::Kind;

bool names_utf8(const std::string& name) {
  std::string letters;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      letters += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return letters == "UTF8";
}

// The range the second byte of a UTF-8 character may take after its first: narrower than a
// plain continuation byte where the first allows overlong forms, surrogates or code points
// beyond U+10FFFF.
std::pair<unsigned char, unsigned char> second_byte_range(unsigned char lead) {
  switch (lead) {
    case 0xE0: return {0xA0, 0xBF};
    case 0xED: return {0x80, 0x9F};
    case 0xF0: return {0x90, 0xBF};
    case 0xF4: return {0x80, 0x8F};
    default: return {0x80, 0xBF};
  }
}

CodesetCharacter first_utf8_character(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const int length = utf8_length_of_lead(lead);
  if (length == 0) return {Kind::invalid, 0, 1};
  if (length == 1) return {Kind::complete, lead, 1};
  char32_t code_point = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if (static_cast<std::size_t>(i) >= bytes.size()) return {Kind::incomplete, 0, 0};
    const auto next = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    const auto [low, high] =
        i == 1 ? second_byte_range(lead) : std::pair<unsigned char, unsigned char>{0x80, 0xBF};
    // The bytes so far could have begun a character: they are refused together, and the
    // byte that broke them off is read afresh.
    if (next < low || next > high) return {Kind::invalid, 0, static_cast<std::size_t>(i)};
    code_point = (code_point << 6) | (next & 0x3F);
  }
  return {Kind::complete, code_point, static_cast<std::size_t>(length)};
}

// The longest character any set the C library knows has, in bytes.
constexpr std::size_t longest_character = 8;

}  // namespace

struct Codeset::Converters {
  iconv_t to_unicode;
  iconv_t from_unicode;
  Converters(iconv_t to, iconv_t from) : to_unicode(to), from_unicode(from) {}
  ~Converters() {
    iconv_close(to_unicode);
    iconv_close(from_unicode);
  }
  Converters(const Converters&) = delete;
  Converters& operator=(const Converters&) = delete;
};

Codeset::Codeset(std::shared_ptr<const Converters> converters)
    : converters_(std::move(converters)) {}

Codeset Codeset::utf8() { return Codeset(nullptr); }

std::optional<Codeset> Codeset::named(const std::string& name) {
  if (names_utf8(name)) return utf8();
  // Code points travel as UTF-32 in the byte order written out here, whatever the machine's.
  // iconv_open tells a failure by this one value, a pointer made of -1.
  auto* const failed = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
  const iconv_t to = iconv_open("UTF-32LE", name.c_str());
  if (to == failed) return std::nullopt;
  const iconv_t from = iconv_open(name.c_str(), "UTF-32LE");
  if (from == failed) {
    iconv_close(to);
    return std::nullopt;
  }
  return Codeset(std::make_shared<const Converters>(to, from));
}

CodesetCharacter Codeset::first_character(std::string_view bytes) const {
  if (bytes.empty()) return {Kind::incomplete, 0, 0};
  if (converters_ == nullptr) return first_utf8_character(bytes);

  // One byte more each time, until the bytes make a character, are shown to be none, or run
  // out.
  const std::size_t most = std::min(bytes.size(), longest_character);
  for (std::size_t length = 1; length <= most; ++length) {
    iconv(converters_->to_unicode, nullptr, nullptr, nullptr, nullptr);
    std::array<char, 16> out{};
    char* in_at = const_cast<char*>(bytes.data());
    std::size_t in_left = length;
    char* out_at = out.data();
    std::size_t out_left = out.size();
    const std::size_t result = iconv(converters_->to_unicode, &in_at, &in_left, &out_at, &out_left);
    const std::size_t produced = out.size() - out_left;
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) {
      if (produced >= 4 && in_left == 0) {
        char32_t code_point = 0;
        for (int i = 3; i >= 0; --i) {
          code_point =
              (code_point << 8) | static_cast<unsigned char>(out[static_cast<std::size_t>(i)]);
        }
        return {Kind::complete, code_point, length};
      }
      continue;  // a shift of state, no character yet
    }
    if (errno == EILSEQ) return {Kind::invalid, 0, length > 1 ? length - 1 : 1};
    // EINVAL: the bytes so far begin a character.
  }
  if (bytes.size() < longest_character) return {Kind::incomplete, 0, 0};
  return {Kind::invalid, 0, 1};
}

std::optional<std::string> Codeset::bytes_of(char32_t code_point) const {
  if (converters_ == nullptr) {
    if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
      return std::nullopt;
    return utf8_of_code_point(code_point);
  }
  std::array<char, 4> in{};
  for (std::size_t i = 0; i < 4; ++i) in[i] = static_cast<char>((code_point >> (8 * i)) & 0xFF);
  std::array<char, longest_character + 8> out{};
  iconv(converters_->from_unicode, nullptr, nullptr, nullptr, nullptr);
  char* in_at = in.data();
  std::size_t in_left = in.size();
  char* out_at = out.data();
  std::size_t out_left = out.size();
  if (iconv(converters_->from_unicode, &in_at, &in_left, &out_at, &out_left) ==
      static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  // A set with shifts of state ends in its initial one.
  iconv(converters_->from_unicode, nullptr, nullptr, &out_at, &out_left);
  return std::string(out.data(), out.size() - out_left);
}

}  // namespace travo
