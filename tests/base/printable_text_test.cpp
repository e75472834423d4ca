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

}  // namespace
}  // namespace travo
