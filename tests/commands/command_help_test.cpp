// The help of the program and of every sub-command the command line knows, as the built program
// prints it: within an 80-column terminal, the same for -h as for --help, and a usage line that
// names every option the help lists.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_line.hpp"

namespace travo {
namespace {

struct Printed {
  std::string out;
  int status = -1;
};

// What the program prints on standard output for the arguments, and its exit status.
Printed run_travo(const std::string& arguments) {
  Printed printed;
  FILE* pipe = ::popen((std::string(TRAVO_BINARY) + " " + arguments + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return printed;
  char buffer[4096];
  for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    printed.out.append(buffer, got);
  }
  const int status = ::pclose(pipe);
  printed.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return printed;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Columns on the terminal: one per character, UTF-8's continuation bytes taking none.
std::size_t columns(const std::string& line) {
  std::size_t count = 0;
  for (const char c : line) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

void expect_within_80_columns(const std::string& what, const std::string& help) {
  int number = 0;
  for (const std::string& line : lines_of(help)) {
    ++number;
    EXPECT_LE(columns(line), 80U) << what << ", line " << number << ": " << line;
  }
}

// The help's usage, from "Usage:" to the first empty line.
std::string usage_of(const std::string& help) {
  std::string usage;
  bool in_usage = false;
  for (const std::string& line : lines_of(help)) {
    if (line.rfind("Usage:", 0) == 0) in_usage = true;
    if (in_usage && line.empty()) break;
    if (in_usage) usage += line + "\n";
  }
  return usage;
}

// The long names of the options the help lists (--help aside).
std::vector<std::string> options_listed(const std::string& help) {
  std::vector<std::string> names;
  const std::regex listed(R"(^  (?:-[a-z],)?(--[a-z-]+))");
  for (const std::string& line : lines_of(help)) {
    std::smatch match;
    if (std::regex_search(line, match, listed) && match[1] != "--help") names.push_back(match[1]);
  }
  return names;
}

TEST(CommandHelp, TheCommandLineKnowsTheSubCommandsTheProgramSendsIt) {
  const std::vector<std::string> names = command_names();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) EXPECT_TRUE(names_a_command(name)) << name;
  EXPECT_FALSE(names_a_command("help"));
}

TEST(CommandHelp, EverySubCommandsHelpFitsAndItsUsageNamesEveryOption) {
  for (const std::string& name : command_names()) {
    const Printed help = run_travo(name + " --help");
    EXPECT_EQ(help.status, 0) << name;
    expect_within_80_columns("travo " + name + " --help", help.out);
    EXPECT_EQ(run_travo(name + " -h").out, help.out) << name << ": -h is not --help";
    const std::string usage = usage_of(help.out);
    EXPECT_EQ(usage.rfind("Usage: travo " + name + " ", 0), 0U) << help.out;
    const std::vector<std::string> options = options_listed(help.out);
    EXPECT_FALSE(options.empty()) << name;
    for (const std::string& option : options) {
      // An option that may be left out stands in brackets; a required one without them.
      const bool named = usage.find("[" + option) != std::string::npos ||
                         usage.find(" " + option + " ") != std::string::npos;
      EXPECT_TRUE(named) << "the usage of " << name << " does not name " << option << ":\n"
                         << usage;
    }
  }
}

TEST(CommandHelp, TheProgramsHelpFitsAndNamesEverySubCommand) {
  const Printed help = run_travo("--help");
  EXPECT_EQ(help.status, 0);
  expect_within_80_columns("travo --help", help.out);
  EXPECT_EQ(run_travo("-h").out, help.out) << "-h is not --help";
  for (const std::string& name : command_names()) {
    EXPECT_NE(help.out.find("       travo " + name + " "), std::string::npos)
        << "travo --help gives no usage of " << name;
  }
}

}  // namespace
}  // namespace travo
