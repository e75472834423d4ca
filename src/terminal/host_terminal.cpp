#include "terminal/host_terminal.hpp"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "base/failure.hpp"
#include "terminal/stream_terminal.hpp"
#include "terminal/tty_terminal.hpp"

namespace travo {

std::unique_ptr<Terminal> make_host_terminal(const Settings& settings) {
  if (::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1) {
    // A terminal that cannot be driven is not run blind, nor as a text stream it would echo
    // and garble: the user is told what to do.
    try {
      return std::make_unique<TtyTerminal>(settings);
    } catch (const std::runtime_error& refusal) {
      std::fprintf(stderr, "%s\n", refusal.what());
      throw ProgramExit{unusable_terminal_status};
    }
  }
  return std::make_unique<StreamTerminal>(std::cin, std::cout);
}

}  // namespace travo
