#pragma once
// The sub-commands on the program's command line: travo check, travo export, travo report,
// travo summary.

#include <string_view>

namespace travo {

// Whether the first argument names a sub-command.
bool names_a_command(std::string_view argument);

// Parses the whole command line (argv[1] names the sub-command) and runs it: 0 done, 1 a
// damaged or unreadable year file or an output that cannot be written, 2 a wrong command line.
int run_command(int argc, char** argv);

}  // namespace travo
