#pragma once
// The sub-commands on the program's command line: travo check, travo export, travo report,
// travo summary.

#include <string>
#include <string_view>
#include <vector>

namespace travo {

// Whether the first argument names a sub-command.
bool names_a_command(std::string_view argument);

// The names of the sub-commands the command line knows, in the order its help lists them.
std::vector<std::string> command_names();

// Parses the whole command line (argv[1] names the sub-command) and runs it: 0 done, 1 a
// damaged or unreadable year file or an output that cannot be written, 2 a wrong command line.
int run_command(int argc, char** argv);

}  // namespace travo
