// What the painter is told of the cursor, by the description and by what the terminal is known
// to understand beyond it: the colour made light grey and given back, and the shapes.

#include "terminfo/painting_capabilities.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "terminfo/terminal_description.hpp"

namespace travo {
namespace {

struct CursorCase {
  const char* type;
  std::optional<std::string> colorfgbg;
  std::string colour;
  std::string colour_back;
  std::string shape_insert;
};

const std::string grey = "\x1b]12;rgb:aa/aa/aa\x07";

void expect_cursor(const CursorCase& each) {
  const DescriptionInUse described(each.type);
  ASSERT_TRUE(described.set_up()) << each.type << " is not described here";
  const PaintingCapabilities c =
      PaintingCapabilities::of_current_terminal(each.type, each.colorfgbg);
  const std::string which =
      std::string(each.type) + " COLORFGBG=" + each.colorfgbg.value_or("(unset)");
  EXPECT_EQ(c.cursor_colour, each.colour) << which;
  EXPECT_EQ(c.cursor_colour_back, each.colour_back) << which;
  EXPECT_EQ(c.cursor_shape_insert, each.shape_insert) << which;
  EXPECT_EQ(c.cursor_shape_normal.empty(), each.shape_insert.empty()) << which;
}

// The descriptions this system installs: their own Cs and Cr where they have them; urxvt's
// colour given back as its foreground's palette colour where COLORFGBG names one, and not set
// where it does not; never to the Linux console, the VT100s, ansi or GNU screen.
TEST(CursorOfTheTerminal, ColourAndShapeByTheDescriptionAndTheTerminalsName) {
  const CursorCase cases[] = {
      {"xterm-256color", std::nullopt, grey, "\x1b]112\x07", "\x1b[1 q"},
      {"tmux-256color", std::nullopt, grey, "\x1b]112\x07", "\x1b[1 q"},
      {"rxvt-unicode-256color", "0;default;15", grey, "\x1b]12;0\x07", ""},
      {"rxvt-unicode-256color", "15;0", grey, "\x1b]12;15\x07", ""},
      {"rxvt-unicode-256color", "default;default", "", "", ""},
      {"rxvt-unicode-256color", std::nullopt, "", "", ""},
      {"rxvt-unicode-256color", "99;0", "", "", ""},
      {"linux", "7;0", "", "", ""},
      {"vt100", std::nullopt, "", "", ""},
      {"vt220", std::nullopt, "", "", ""},
      {"ansi", std::nullopt, "", "", ""},
      {"screen-256color", std::nullopt, "", "", ""},
  };
  for (const CursorCase& each : cases) expect_cursor(each);
}

// kitty's own description has neither Ss nor Cs and Cr, though kitty understands DECSCUSR and
// OSC 12 and 112: a description of that name, made here as kitty's is, gets both. The same
// description under a name not known gets neither.
TEST(CursorOfTheTerminal, KnownTerminalsWhoseDescriptionsSayNothingOfTheCursor) {
  char folder[] = "/tmp/travo-terminfo-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string source = std::string(folder) + "/described.src";
  std::ofstream(source) << "xterm-kitty|a description without the cursor's capabilities,\n"
                           "\tSs@, Se@, Cs@, Cr@, use=xterm-256color,\n"
                           "unknown-emulator|the same under a name not known,\n"
                           "\tuse=xterm-kitty,\n";
  const std::string tic = "tic -x -o " + std::string(folder) + " " + source + " 2>/dev/null";
  if (std::system(tic.c_str()) != 0) GTEST_SKIP() << "tic (ncurses-bin) could not compile it";
  const char* before = std::getenv("TERMINFO");
  const std::string kept = before != nullptr ? before : "";
  ::setenv("TERMINFO", folder, 1);
  expect_cursor({"xterm-kitty", std::nullopt, grey, "\x1b]112\x07", "\x1b[1 q"});
  expect_cursor({"unknown-emulator", std::nullopt, "", "", ""});
  if (before != nullptr) {
    ::setenv("TERMINFO", kept.c_str(), 1);
  } else {
    ::unsetenv("TERMINFO");
  }
  std::filesystem::remove_all(folder);
}

TEST(CursorOfTheTerminal, KnownByTheDescriptionsNameOrItsFirstPart) {
  EXPECT_TRUE(cursor_controls_of("foot").shape_by_decscusr);
  EXPECT_TRUE(cursor_controls_of("foot-direct").colour_by_osc);
  EXPECT_TRUE(cursor_controls_of("wezterm").shape_by_decscusr);
  EXPECT_TRUE(cursor_controls_of("rxvt-unicode-256color").colour_back_by_palette);
  EXPECT_FALSE(cursor_controls_of("rxvt-unicode-256color").colour_by_osc);
  EXPECT_FALSE(cursor_controls_of("footer").shape_by_decscusr);
  EXPECT_FALSE(cursor_controls_of("xterm-256color").colour_by_osc);
}

}  // namespace
}  // namespace travo
