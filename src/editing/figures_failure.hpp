#pragma once
// A transaction's figures can fail to work out: an original RPI of 0 divides by zero, and a
// figure too large for a single overflows. Rather than end the run and lose every unsaved
// change, the dialogue says what went wrong and offers the same transaction again.

#include <functional>

namespace travo {

class Console;

// Runs one step of the figures. On a division by zero or an overflow the failure is shown,
// the user presses Enter, and false says that the transaction is to be offered again; nothing
// the step would have stored is stored. Any other failure passes on.
bool figures_worked_out(Console& console, const std::function<void()>& step);

}  // namespace travo
