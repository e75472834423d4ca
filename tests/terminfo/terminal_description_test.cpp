// The description chosen from TERM before anything is sent to the terminal: TERM's own, xterm
// standing in for one this system lacks with a note for the user, or a refusal.

#include "terminfo/terminal_description.hpp"

#include <gtest/gtest.h>

#include "terminfo/capabilities.hpp"

#include <optional>
#include <string>

namespace travo {
namespace {

struct DescriptionCase {
  std::optional<std::string> term;
  TerminalDescription expected;
};

TEST(TerminalDescription, ChosenFromTerm) {
  const std::string stand_in_note =
      "; the screen was drawn with the xterm-256color description "
      "instead";
  const std::string what_to_do =
      "set TERM to your terminal's type, such as TERM=xterm-256color, or redirect standard "
      "input to use the plain-text mode";
  const DescriptionCase cases[] = {
      {"xterm-256color", {"xterm-256color", "", ""}},
      {"xterm", {"xterm", "", ""}},
      {std::nullopt, {"xterm-256color", "travo: TERM is not set" + stand_in_note, ""}},
      {"", {"xterm-256color", "travo: TERM is empty" + stand_in_note, ""}},
      {"xterm-misspelt",
       {"xterm-256color",
        "travo: TERM=xterm-misspelt is not described on this system" + stand_in_note, ""}},
      {"xterm-kitty",
       {"xterm-256color",
        "travo: TERM=xterm-kitty is not described on this system" + stand_in_note +
            " (the package kitty-terminfo describes it)",
        ""}},
      {"dumb",
       {"", "",
        "travo: TRAVO cannot draw its screen on TERM=dumb (its description has no cursor "
        "addressing); " +
            what_to_do}},
  };
  for (const DescriptionCase& c : cases) {
    // As on a system with ncurses-term installed: no package is named for a type it lacks.
    const TerminalDescription described = describe_terminal(c.term, true);
    const std::string term = c.term.value_or("(not set)");
    EXPECT_EQ(described.type, c.expected.type) << term;
    EXPECT_EQ(described.note, c.expected.note) << term;
    EXPECT_EQ(described.refusal, c.expected.refusal) << term;
  }
}

// Without ncurses-term, a type no package of its own describes is pointed there.
TEST(TerminalDescription, ThePackageThatWouldDescribeAType) {
  struct PackageCase {
    const char* type;
    bool ncurses_term_installed;
    std::optional<std::string> package;
  };
  const PackageCase cases[] = {
      {"xterm-kitty", true, "kitty-terminfo"}, {"xterm-kitty", false, "kitty-terminfo"},
      {"foot", true, "foot-terminfo"},         {"foot-extra-direct", false, "foot-terminfo"},
      {"alacritty", false, "ncurses-term"},    {"alacritty", true, std::nullopt},
      {"xterm-misspelt", true, std::nullopt},  {"xterm-misspelt", false, "ncurses-term"},
  };
  for (const PackageCase& c : cases) {
    EXPECT_EQ(package_describing(c.type, c.ncurses_term_installed), c.package)
        << c.type << (c.ncurses_term_installed ? " with" : " without") << " ncurses-term";
  }
  EXPECT_EQ(describe_terminal("xterm-misspelt", false).note,
            "travo: TERM=xterm-misspelt is not described on this system; the screen was drawn "
            "with the xterm-256color description instead (the package ncurses-term describes "
            "many more terminals)");
}

// The description chosen is the one set up: its capabilities are the ones read, and the one in
// use before it is back once it is let go.
TEST(TerminalDescription, TheOneChosenIsSetUpForUse) {
  const struct {
    std::optional<std::string> term;
    const char* chosen;  // empty for a refusal
    int colours;         // of the description set up
  } cases[] = {
      {"xterm-256color", "xterm-256color", 256},
      {"vt220", "vt220", -1},
      {"linux", "linux", 8},
      {"xterm-misspelt", "xterm-256color", 256},
      {std::nullopt, "xterm-256color", 256},
      {"dumb", "", -1},
  };
  const DescriptionInUse outer("vt220");
  ASSERT_TRUE(outer.set_up());
  for (const auto& c : cases) {
    const std::string term = c.term.value_or("(not set)");
    {
      const DescriptionSetUp set_up = set_up_description(c.term);
      EXPECT_EQ(set_up.chosen.type, c.chosen) << term;
      if (*c.chosen == '\0') {
        EXPECT_FALSE(set_up.chosen.refusal.empty()) << term;
        EXPECT_EQ(set_up.in_use, nullptr) << term;
        continue;
      }
      ASSERT_NE(set_up.in_use, nullptr) << term;
      EXPECT_TRUE(set_up.in_use->set_up()) << term;
      EXPECT_EQ(number_capability("colors"), c.colours) << term;
      EXPECT_FALSE(string_capability("cup").empty()) << term;
    }
    // vt220 again, which has no colours, once the one chosen is let go.
    EXPECT_EQ(number_capability("colors"), -1) << term << ": after it";
    EXPECT_EQ(string_capability("smcup"), "") << term << ": after it";
  }
}

}  // namespace
}  // namespace travo
