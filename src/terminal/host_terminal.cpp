#include "terminal/host_terminal.hpp"

#include <unistd.h>

#include <iostream>
#include <stdexcept>

#include "terminal/curses_terminal.hpp"
#include "terminal/stream_terminal.hpp"

namespace travo {

std::unique_ptr<Terminal> make_host_terminal() {
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    try {
      return std::make_unique<CursesTerminal>();
    } catch (const std::runtime_error&) {
      // A terminal whose type curses does not know still gets the plain text.
    }
  }
  return std::make_unique<StreamTerminal>(std::cin, std::cout);
}

}  // namespace travo
