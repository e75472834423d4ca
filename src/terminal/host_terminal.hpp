#pragma once
// The terminal the program runs on: the real one when standard input and output are both a
// terminal, otherwise the text stream.

#include <memory>

#include "base/settings.hpp"
#include "terminal/terminal.hpp"

namespace travo {

// The exit status of a run refused because the terminal cannot show the screen (TERM=dumb,
// a description without cursor addressing).
inline constexpr int unusable_terminal_status = 3;

// The real terminal is the one the settings' TERM names. On a terminal that cannot show the
// screen, says so in one line on standard error, before anything is sent to the terminal, and
// throws ProgramExit with unusable_terminal_status.
std::unique_ptr<Terminal> make_host_terminal(const Settings& settings);

}  // namespace travo
