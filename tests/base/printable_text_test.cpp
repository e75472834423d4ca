#include "base/printable_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace travo {
namespace {

TEST(Printable, ControlCharactersBecomeQuestionMarksAndNothingElseChanges) {
  using namespace std::string_literals;
  struct Case {
    std::string argument;
    std::string shown;
  };
  const Case cases[] = {
      {"", ""},
      {"1989BS", "1989BS"},
      {"~/accounts/shares/1989 BS", "~/accounts/shares/1989 BS"},
      {"line\nbreak", "line?break"},
      {"\r\t\x1b[2J", "???[2J"},
      {"\x01\x1f", "??"},
      {"del\x7f", "del?"},
      {" ~", " ~"},
      // UTF-8 and any other byte from 0x80 up stays as typed.
      {"£100 café", "£100 café"},
      {"\x80\xff", "\x80\xff"},
  };
  for (const Case& c : cases) EXPECT_EQ(printable(c.argument), c.shown) << c.argument;
  // A NUL inside a text is a control character like the others.
  EXPECT_EQ(printable("a\0b"s), "a?b");
}

// On a terminal every control is drawn as code page 437 draws its code, never sent: C0, DEL and
// C1, the last both as a byte alone and as UTF-8 writes it; every other character stays.
TEST(Printable, OnATerminalEveryControlIsDrawnAsCodePage437DrawsIt) {
  using namespace std::string_literals;
  struct Case {
    std::string argument;
    std::string shown;
  };
  const Case cases[] = {
      {"", ""},
      {"1989BS", "1989BS"},
      {"~/accounts/shares/1989 BS", "~/accounts/shares/1989 BS"},
      {"\x1b]0;owned\x07", "←]0;owned•"},
      {"\x1b[2J", "←[2J"},
      {"line\nbreak\r\t", "line◙break♪○"},
      {"del\x7f", "del⌂"},
      {"\x01\x1f", "☺▼"},
      // C1 as one byte (CSI, then the two ends of the range) and as UTF-8's two.
      {"\x9b"
       "2J",
       "¢2J"},
      {"\x80\x9f", "Çƒ"},
      {"\xc2\x9b"
       "2J",
       "¢2J"},
      {"\xc2\x80\xc2\x9f", "Çƒ"},
      // UTF-8 of other characters, and bytes that begin none, stay as they are.
      {"£100 café €", "£100 café €"},
      {"\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9"},
      {"\xa0\xff", "\xa0\xff"},
      {"\xc2", "\xc2"},
      // A sequence cut short leaves its C1 byte alone: a control like any other.
      {"\xe2\x82",
       "\xe2"
       "é"},
      {"\xc2\x1b", "\xc2←"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printable_on_terminal(c.argument), c.shown) << c.argument;
    EXPECT_EQ(printable(c.argument, true), c.shown) << c.argument;
    EXPECT_EQ(printable(c.argument, false), printable(c.argument)) << c.argument;
  }
  // NUL is drawn as the PC draws it, a blank.
  EXPECT_EQ(printable_on_terminal("a\0b"s), "a b");
}

// A report or a table on a terminal keeps its lines and their ends; only what is within a line
// is drawn.
TEST(Printable, LinesOnATerminalKeepTheirEnds) {
  struct Case {
    std::string lines;
    std::string shown;
  };
  const Case cases[] = {
      {"", ""},
      {"ONE\nTWO\n", "ONE\nTWO\n"},
      {"A,B\r\nC,D\r\n", "A,B\r\nC,D\r\n"},
      {"FIRM \x1b]0;owned\x07\nNEXT", "FIRM ←]0;owned•\nNEXT"},
      {"\x1b[2J\r\n\n", "←[2J\r\n\n"},
      {"a\rb\n", "a♪b\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(printable_lines_on_terminal(c.lines), c.shown) << c.lines;
}

}  // namespace
}  // namespace travo
