#pragma once
// The terminal the program runs on: the real one when standard input and output are both a
// terminal, otherwise the text stream.

#include <memory>

#include "terminal/terminal.hpp"

namespace travo {

std::unique_ptr<Terminal> make_host_terminal();

}  // namespace travo
