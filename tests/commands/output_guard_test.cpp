// No sub-command writes where a year or its backup is: export, report, summary, holdings and
// tax-return, run as the user runs them, refuse an --output onto another year, a backup, a file
// that holds a year under another name and a link to a year, with status 2, one line naming the
// file and the file left as it was; outputs that are no year are written.

#include "commands/output_guard.hpp"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_line.hpp"
#include "testkit/names.hpp"
#include "testkit/sandbox.hpp"

namespace travo {
namespace {

namespace fs = std::filesystem;

const std::string year_1989 = "\"R\",\"P\",\"RP\",0,\"5 APRIL 1990\",\"1989\"\r\n";
// A year of one transaction: its header alone on the first line.
const std::string year_1990 =
    "\"R\",\"P\",\"RP\",1,\"5 APRIL 1991\",\"1990\"\r\n"
    "\"1\",\"1\",\"ICI\",\"1 MAY 1990\",\"10\",\"100\",\"100\",\"\",\" 0\"\r\n"
    "\"B\",\"R\",\"1\",\" 100\",\"1\",\" 1\"\r\n";

class OutputOntoYears : public testing::Test {
 protected:
  OutputOntoYears() {
    write_bytes(dir.path() / "1989BS", year_1989);
    write_bytes(dir.path() / "1990BS", year_1990);
    write_bytes(dir.path() / "1989BS.BAK", year_1989);
    write_bytes(dir.path() / "1990-91B.BAK", year_1990);
    // A year kept under a name of no year, and a CSV of six columns that is no year.
    write_bytes(dir.path() / "kept.txt", year_1990);
    write_bytes(dir.path() / "table.csv", "name,date,firm,shares,value,cost\r\n");
    // The other files a command reads: an RPI series and opening holdings.
    write_bytes(dir.path() / "series.csv", "1989-06,115.4\r\n");
    write_bytes(dir.path() / "opening.csv", "1985-01-01,R,1001,1000,3000\r\n");
    fs::create_symlink(dir.path() / "1990BS", dir.path() / "year.csv");
    fs::create_hard_link(dir.path() / "1989BS", dir.path() / "same.txt");
  }

  // The command line after "travo", run in place; its status, standard error in err.
  int run(std::vector<std::string> words) {
    words.insert(words.begin(), "travo");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int status = run_command(static_cast<int>(words.size()), argv.data());
    testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    return status;
  }
  std::string at(const std::string& name) const { return (dir.path() / name).string(); }

  testkit::TempDir dir;
  std::string err;
};

TEST_F(OutputOntoYears, EachIsRefusedWithOneLineAndTheFileAsItWas) {
  struct Case {
    std::vector<std::string> command;
    std::string output;
    std::string why;
  };
  const std::vector<Case> cases = {
      {{"export"}, "1990BS", "is named as a year file"},
      {{"export", "--format", "json"}, "1990bs", "is named as a year file"},
      {{"summary"}, "1990BS", "is named as a year file"},
      {{"report"}, "1989BS.BAK", "is named as a year file's backup"},
      {{"export"}, "1990-91B.BAK", "is named as a year file's backup"},
      {{"export"}, "kept.txt", "holds a year file (its first line is a year's header)"},
      {{"summary", "--format", "csv"}, "kept.txt", "holds a year file"},
      {{"export"}, "year.csv", "leads to a file named as a year file"},
      {{"report"}, "same.txt", "is a year file the command reads"},
      {{"holdings"}, "1990BS", "is named as a year file"},
      {{"holdings", "--format", "json"}, "same.txt", "is a year file the command reads"},
      {{"tax-return", "--person", "R"}, "1990BS", "is named as a year file"},
      {{"summary", "--rpi", at("series.csv")}, "series.csv", "is a file the command reads"},
      {{"holdings", "--opening", at("opening.csv")}, "opening.csv", "is a file the command reads"},
      {{"tax-return", "--person", "P", "--rpi", at("series.csv")},
       "series.csv",
       "is a file the command reads"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> line = c.command;
    line.insert(line.end(), {"--output", at(c.output), at("1989BS")});
    SCOPED_TRACE(testing::PrintToString(line));
    const std::string before = read_bytes(at(c.output));
    EXPECT_EQ(run(line), 2);
    EXPECT_EQ(err.rfind("travo " + line.front() + ": " + at(c.output) + ": " + c.why, 0), 0u)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(read_bytes(at(c.output)), before);
  }
  // The year a link leads to is untouched too.
  EXPECT_EQ(read_bytes(at("1990BS")), year_1990);
}

// A summary of the folder itself may write beside its years, under a name of no year, and a
// CSV that is no year may be written over.
TEST_F(OutputOntoYears, AnOutputThatIsNoYearIsWritten) {
  EXPECT_EQ(run({"summary", "--output", at("summary.txt"), dir.path().string()}), 0) << err;
  EXPECT_NE(read_bytes(at("summary.txt")).find("1989"), std::string::npos);
  EXPECT_EQ(run({"export", "--output", at("table.csv"), at("1990BS")}), 0) << err;
  EXPECT_EQ(read_bytes(at("table.csv")).rfind("year,as_at_date,", 0), 0u);
  EXPECT_EQ(why_output_is_refused(at("new.json"), {at("1989BS")}), "");
}

// The one refusal every sub-command with --output calls, with its PATH arguments: a file a
// folder path holds is refused only when it is named or holds a year.
TEST(RefuseOutputOntoYears, TellsTheCommandAndTheFileOnce) {
  testkit::TempDir dir;
  write_bytes(dir.path() / "1989BS", year_1989);
  const std::vector<std::string> paths = {dir.path().string()};
  std::ostringstream err;
  EXPECT_FALSE(refuse_output_onto_years("holdings", std::nullopt, paths, false, err));
  EXPECT_FALSE(
      refuse_output_onto_years("holdings", (dir.path() / "out.txt").string(), paths, false, err));
  EXPECT_EQ(err.str(), "");
  EXPECT_TRUE(
      refuse_output_onto_years("holdings", (dir.path() / "1989BS").string(), paths, false, err));
  EXPECT_EQ(err.str(), "travo holdings: " + (dir.path() / "1989BS").string() +
                           ": is named as a year file, which no sub-command writes\n");
}

}  // namespace
}  // namespace travo
