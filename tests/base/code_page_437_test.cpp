#include "base/code_page_437.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace travo {
namespace {

// The byte of one typed UTF-8 character: its code point, then the byte the PC's set has for it;
// nothing when either is missing.
std::optional<unsigned char> typed_byte(std::string_view one_character) {
  const std::optional<char32_t> code_point = code_point_of_utf8(one_character);
  if (!code_point) return std::nullopt;
  return cp437_of_typed(*code_point);
}

struct Shown {
  unsigned char byte;
  const char* utf8;
};

TEST(CodePage437, ShowsEachByteAsThePcDrawsIt) {
  const Shown cases[] = {
      {0x00, " "}, {0x01, "☺"}, {0x03, "♥"},  {0x0D, "♪"}, {0x1B, "←"},      {0x1F, "▼"},
      {0x20, " "}, {0x41, "A"}, {0x5C, "\\"}, {0x7E, "~"}, {0x7F, "⌂"},      {0x80, "Ç"},
      {0x9B, "¢"}, {0x9C, "£"}, {0x9E, "₧"},  {0xA9, "⌐"}, {0xB0, "░"},      {0xB3, "│"},
      {0xC4, "─"}, {0xC9, "╔"}, {0xDB, "█"},  {0xE1, "ß"}, {0xE6, "µ"},      {0xEA, "Ω"},
      {0xF8, "°"}, {0xFA, "·"}, {0xFD, "²"},  {0xFE, "■"}, {0xFF, "\u00A0"},
  };
  for (const Shown& c : cases) {
    EXPECT_EQ(utf8_of_cp437(c.byte), c.utf8) << "byte " << int{c.byte};
  }
}

TEST(CodePage437, EveryByteHasItsOwnCharacter) {
  std::set<char32_t> seen;
  for (int byte = 1; byte <= 0xFF; ++byte) {
    EXPECT_TRUE(seen.insert(code_point_of_cp437(static_cast<unsigned char>(byte))).second)
        << "byte " << byte;
  }
}

TEST(CodePage437, EveryPrintableByteIsTypedBackAsItself) {
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    EXPECT_EQ(typed_byte(utf8_of_cp437(b)), std::optional<unsigned char>(b)) << "byte " << byte;
  }
}

struct Typed {
  const char* utf8;
  std::optional<unsigned char> byte;
};

TEST(CodePage437, TypedCharactersBecomeBytesOrAreRefused) {
  const Typed cases[] = {
      {"£", 0x9C},
      {"é", 0x82},
      {"½", 0xAB},
      {"a", 'a'},
      {"\r", 13},
      {"\x03", 3},
      {"\x1b", 27},
      {"\x7f", 0x7F},
      {"β", 0xE1},  // Greek beta, drawn as the sharp s
      {"μ", 0xE6},  // Greek mu, drawn as the micro sign
      {"Ω", 0xEA},  // ohm sign
      {"€", std::nullopt},
      {"ŷ", std::nullopt},
      {"你", std::nullopt},
      {"😀", std::nullopt},
      // The glyphs of the control bytes are not typed as those bytes: ♪ is not Enter.
      {"♪", std::nullopt},
      {"☺", std::nullopt},
      {"◘", std::nullopt},
  };
  for (const Typed& c : cases) {
    EXPECT_EQ(typed_byte(c.utf8), c.byte) << c.utf8;
  }
}

TEST(CodePage437, MalformedUtf8IsNoCharacter) {
  const char* cases[] = {
      "",
      "\xC3",              // cut short
      "\x80",              // a continuation byte alone
      "\xC0\x80",          // overlong NUL
      "\xE0\x80\xBF",      // overlong
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xC3\x28",          // not a continuation
      "AB",                // two characters
      "\xC2\xA3\x41",      // a character and more
  };
  for (const char* c : cases) {
    EXPECT_EQ(code_point_of_utf8(c), std::nullopt) << testing::PrintToString(std::string(c));
  }
  EXPECT_EQ(code_point_of_utf8("\xF0\x9F\x98\x80"), std::optional<char32_t>(0x1F600));
  EXPECT_EQ(code_point_of_utf8("\xE2\x82\xAC"), std::optional<char32_t>(0x20AC));
}

TEST(CodePage437, LengthOfACharacterFromItsFirstByte) {
  const std::pair<unsigned char, int> cases[] = {
      {0x00, 1}, {0x41, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 0}, {0xC1, 0}, {0xC2, 2},
      {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xF5, 0}, {0xFF, 0},
  };
  for (const auto& [lead, length] : cases) {
    EXPECT_EQ(utf8_length_of_lead(lead), length) << "lead " << int{lead};
  }
}

TEST(CodePage437, Utf8OfCodePointsOfEveryLength) {
  EXPECT_EQ(utf8_of_code_point(U'A'), "A");
  EXPECT_EQ(utf8_of_code_point(0xA3), "\xC2\xA3");
  EXPECT_EQ(utf8_of_code_point(0x2302), "\xE2\x8C\x82");
  EXPECT_EQ(utf8_of_code_point(0x1F600), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace travo
