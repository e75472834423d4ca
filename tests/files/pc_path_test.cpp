/*
 * Checks the two steps that turn a typed PC path into names: parse_pc_path splits it into drive,
 * directories and last name, and eight_three_name cuts one component to eight characters and an
 * extension of three. The two are tested apart, because parsing leaves a long name at its full
 * length. Malformed paths must come back as a thrown Failure, not as a partly filled result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.hpp"
#include "files/pc_path.hpp"

namespace travo {
namespace {

TEST(EightThreeName, PreparesANameAsThePcHoldsIt) {
  struct Case {
    const char* component;
    const char* prepared;
  };
  // Without a dot, the characters after the eighth become the extension and those after the
  // eleventh are dropped: ABCDEFGHIJKLMNOP gives ABCDEFGH.IJK. With a dot, both sides are cut
  // separately, so 1990.91BS keeps 1990 and loses the S.
  const Case cases[] = {
      {"1989BS", "1989BS"},
      {"1989aBS", "1989ABS"},
      {"1990-91BS", "1990-91B.S"},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGH.IJK"},
      {"ABCDEFGH", "ABCDEFGH"},
      {"BS", "BS"},
      {"1990.91BS", "1990.91B"},
      {"LONGNAMEXYZ.TEXT", "LONGNAME.TEX"},
      {"QVBASE.EXE", "QVBASE.EXE"},
      {"ABC.", "ABC"},
      // Only a to z change case; code page 437 bytes stay.
      {"\x82t\xE9", "\x82T\xE9"},
  };
  for (const Case& c : cases) EXPECT_EQ(eight_three_name(c.component), c.prepared) << c.component;
}

TEST(ParsePcPath, SplitsDriveDirectoriesAndName) {
  struct Case {
    const char* path;
    char drive;
    std::vector<std::string> directories;
    const char* name;
  };
  // No drive means C, and a path without a leading backslash splits as if it had one. A .. removes
  // the directory before it, and at the root it removes nothing.
  const Case cases[] = {
      {"C:\\DATA\\1989BS", 'C', {"DATA"}, "1989BS"},
      {"c:\\shares\\1990-91BS", 'C', {"SHARES"}, "1990-91BS"},
      {"A:\\1989BS", 'A', {}, "1989BS"},
      {"\\1989BS", 'C', {}, "1989BS"},
      {"DATA\\1989BS", 'C', {"DATA"}, "1989BS"},
      {"D:DATA/OLD\\1989BS", 'D', {"DATA", "OLD"}, "1989BS"},
      // A trailing backslash on the data directory gives two in a row: they count as one.
      {"C:\\DATA\\\\1989BS", 'C', {"DATA"}, "1989BS"},
      {"C:\\DATA\\.\\OLD\\..\\1989BS", 'C', {"DATA"}, "1989BS"},
      {"C:\\..\\1989BS", 'C', {}, "1989BS"},
      {"C:\\MY DATA\\1989 BS", 'C', {"MY DATA"}, "1989 BS"},
  };
  for (const Case& c : cases) {
    const PcPath path = parse_pc_path(c.path);
    EXPECT_EQ(path.drive, c.drive) << c.path;
    EXPECT_EQ(path.directories, c.directories) << c.path;
    EXPECT_EQ(path.name, c.name) << c.path;
  }
}

TEST(ParsePcPath, RefusesAMalformedPathWith64) {
  // The last four have no name left to open. The drive cases before them show that exactly one
  // letter must stand before the colon.
  const std::string cases[] = {
      "C:\\DATA;1\\1989BS",
      "C:\\DATA+\\1989BS",
      "C:\\A,B\\1989BS",
      "C:\\<\\1989BS",
      "C:\\=\\1989BS",
      "C:\\>\\1989BS",
      "C:\\[A]\\1989BS",
      "C:\\A|B\\1989BS",
      "C:\\*\\1989BS",
      "C:\\?\\1989BS",
      "C:\\\"\\1989BS",
      "C:\\A\x01\\1989BS",
      "C:\\A\tB\\1989BS",
      "C:\\DATA:\\1989BS",
      "1:\\1989BS",
      "CC:\\1989BS",
      ":\\1989BS",
      "C:\\DATA\\",
      "C:",
      "",
      "C:\\DATA\\..",
  };
  for (const std::string& path : cases) {
    try {
      parse_pc_path(path);
      ADD_FAILURE() << "accepted " << path;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, FailureCode::bad_file_name) << path;
    }
  }
}

}  // namespace
}  // namespace travo
