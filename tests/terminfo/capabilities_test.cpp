// The one wrapper every capability is read through: what it answers for a capability the
// description has, lacks or holds under another type, and the sequences it makes from them,
// against xterm-256color, which ncurses-base always installs.

#include "terminfo/capabilities.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>

// Last: term.h defines a macro for every capability's long name.
#include <term.h>

namespace travo {
namespace {

TEST(Capabilities, PaddingIsTakenOut) {
  const std::pair<std::string, std::string> cases[] = {
      {"\x1b(0$<2>", "\x1b(0"},
      {"\x1b[?5h$<200/>\x1b[?5l", "\x1b[?5h\x1b[?5l"},
      {"$<5*>", ""},
      {"x$<1>y$<2>z", "xyz"},
      {"a$b", "a$b"},
      {"100$", "100$"},
      {"$<unclosed", "$<unclosed"},
      {"", ""},
  };
  for (const auto& [sequence, unpadded] : cases) {
    EXPECT_EQ(without_padding(sequence), unpadded) << testing::PrintToString(sequence);
  }
}

// The description set up for the test, let go at its end.
class CapabilitiesOfXterm : public testing::Test {
 protected:
  void SetUp() override {
    int error = 0;
    if (setupterm("xterm-256color", STDOUT_FILENO, &error) != 0) {
      GTEST_SKIP() << "xterm-256color is not described here";
    }
  }
  void TearDown() override {
    if (cur_term != nullptr) del_curterm(cur_term);
  }
};

TEST_F(CapabilitiesOfXterm, AnAbsentCapabilityReadsAsNone) {
  const std::pair<std::string, std::string> strings[] = {
      {"cup", "\x1b[%i%p1%d;%p2%dH"},
      {"kcub1", "\x1bOD"},
      {"colors", ""},  // a number
      {"am", ""},      // a flag
      {"no such", ""},
  };
  for (const auto& [name, value] : strings) EXPECT_EQ(string_capability(name), value) << name;
  const std::pair<std::string, int> numbers[] = {
      {"colors", 256}, {"cols", 80}, {"cup", -1}, {"am", -1}, {"no such", -1}};
  for (const auto& [name, value] : numbers) EXPECT_EQ(number_capability(name), value) << name;
  const std::pair<std::string, bool> flags[] = {{"am", true},      {"xenl", true},
                                                {"hc", false},     {"cup", false},
                                                {"colors", false}, {"no such", false}};
  for (const auto& [name, value] : flags) EXPECT_EQ(flag_capability(name), value) << name;
}

TEST_F(CapabilitiesOfXterm, ParametersAreFilledInAndPaddingTakenOut) {
  EXPECT_EQ(parameterised(string_capability("cup"), 4, 9), "\x1b[5;10H");
  EXPECT_EQ(parameterised(string_capability("csr"), 0, 23), "\x1b[1;24r");
  EXPECT_EQ(parameterised(string_capability("setaf"), 3), "\x1b[33m");
  EXPECT_EQ(parameterised(string_capability("flash"), 0), "\x1b[?5h\x1b[?5l");
  EXPECT_EQ(parameterised(std::string(), 1, 2), "");
  // sgr's nine: standout, underline, reverse, blink, dim, bold, invisible, protect, the
  // line-drawing set.
  const std::string sgr = string_capability("sgr");
  EXPECT_EQ(parameterised(sgr, {0, 0, 0, 0, 0, 1, 0, 0, 0}), "\x1b(B\x1b[0;1m");
  EXPECT_EQ(parameterised(sgr, {0, 0, 1, 1, 0, 0, 0, 0, 1}), "\x1b(0\x1b[0;7;5m");
  EXPECT_EQ(parameterised(std::string(), {1, 1, 1, 1, 1, 1, 1, 1, 1}), "");
}

}  // namespace
}  // namespace travo
