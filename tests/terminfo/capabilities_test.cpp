// The one wrapper every capability is read through: what it answers for a capability the
// description has, lacks or holds under another type, and the sequences it makes from them,
// against xterm-256color, which ncurses-base always installs.

#include "terminfo/capabilities.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "terminfo/terminal_description.hpp"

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

// The parameters are filled in as terminfo's own tiparm fills them, whether the program fills
// them in itself or hands the capability to tiparm: formats of every operator, then every
// parameterised capability the program and its painter use, in every description installed.
std::string by_tiparm(const std::string& format, const std::array<int, 9>& p) {
  const char* made = tiparm(format.c_str(), p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
  return made == nullptr ? std::string() : without_padding(made);
}

TEST(Capabilities, ParametersAreFilledInAsTiparmFillsThem) {
  const char* formats[] = {
      "\x1b[%i%p1%d;%p2%dH",
      "%p1%p2%+%d %p1%p2%-%d %p1%p2%*%d %p2%p1%/%d %p2%p1%m%d",
      "%p1%{0}%/%d %p1%{0}%m%d",
      "%p1%p2%&%d %p1%p2%|%d %p1%p2%^%d %p1%!%d %p1%~%d",
      "%p1%p2%=%d %p1%p2%<%d %p1%p2%>%d %p1%p2%A%d %p1%p2%O%d",
      "%?%p1%t yes%e no%; after",
      "%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
      "%?%p1%t%?%p2%tboth%eone%;%e%?%p2%tother%enone%;%;",
      "%?%p1%t %%%e%%%%%; %'A'%d %{42}%d %{007}%d",
      "%d%d%+%d",  // an empty stack gives 0
      "%i%i%p1%d,%p2%d",
      "%p9%p8%+%p7%+%d",
      "%p1%c",           // characters: tiparm's own
      "%p1%02d;%p2%3d",  // widths: tiparm's own
      "%{-5}%d",
      "%p1%Pa%ga%d",  // variables: tiparm's own
      "plain",
      "trailing %",
  };
  const std::array<int, 9> parameter_sets[] = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0},  {1, 2, 3, 4, 5, 6, 7, 8, 9},   {24, 79, 0, 0, 0, 0, 0, 0, 1},
      {7, 15, 1, 0, 1, 0, 1, 0, 1}, {255, 8, 0, 0, 0, 0, 0, 0, 0}, {-3, 5, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const char* format : formats) {
    for (const auto& p : parameter_sets) {
      EXPECT_EQ(parameterised(format, p), by_tiparm(format, p))
          << testing::PrintToString(std::string(format)) << " with " << p[0] << ", " << p[1];
    }
  }
}

TEST(Capabilities, EveryInstalledDescriptionsParametersAreFilledInAsTiparmFillsThem) {
  const char* names[] = {"cup", "csr", "setaf", "setab", "setf", "setb", "hpa",  "vpa",
                         "cub", "cuf", "cud",   "cuu",   "ich",  "dch",  "indn", "rin",
                         "il",  "dl",  "ech",   "rep",   "sgr",  "Ss",   "initc"};
  std::vector<std::string> types;
  for (const char* folder : {"/usr/share/terminfo", "/lib/terminfo", "/etc/terminfo"}) {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
      if (entry.is_regular_file()) types.push_back(entry.path().filename().string());
    }
  }
  if (types.empty()) GTEST_SKIP() << "no terminfo folder here";
  int compared = 0;
  for (const std::string& type : types) {
    const DescriptionInUse described(type);
    if (!described.set_up()) continue;
    for (const char* name : names) {
      const std::string format = string_capability(name);
      if (format.empty()) continue;
      // Every combination of the nine flags for sgr; a spread of rows, columns and colours
      // for the others.
      for (int bits = 0; bits < 512; bits += std::string_view(name) == "sgr" ? 1 : 37) {
        std::array<int, 9> p{};
        for (std::size_t i = 0; i < 9; ++i) p[i] = (bits >> i) & 1;
        if (std::string_view(name) != "sgr")
          p = {bits % 256, (bits * 7) % 200, 0, 0, 0, 0, 0, 0, 0};
        ASSERT_EQ(parameterised(format, p), by_tiparm(format, p))
            << type << " " << name << " " << testing::PrintToString(format) << " with " << p[0]
            << ", " << p[1];
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 1000) << "too few capabilities compared to tell anything";
}

}  // namespace
}  // namespace travo
