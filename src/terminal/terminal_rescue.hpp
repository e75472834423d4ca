#pragma once
// Giving the terminal back when the program dies of a fatal signal or exits without restoring
// it: the reset sequences and the host's terminal modes are kept where a signal handler and an
// exit hook can reach them, and written back at most once.

#include <cstddef>
#include <string>

namespace travo {

// Before the terminal is taken over: keeps the host's terminal
// modes, catches the fatal signals the host has not told us to ignore, and hooks the program's
// exit (once in the life of the program).
void prepare_rescue();

// The terminal is taken over (or resized): from now on a fatal signal or the exit writes
// these sequences (without their padding) and puts the host's modes back.
void arm_rescue(const std::string& reset);

// Taken over again after a restore: the same sequences and modes stand.
void rearm_rescue();

// The terminal was given back in order: nothing is left to rescue, and the fatal signals act
// as they did.
void disarm_rescue();

// The take-over failed: the fatal signals act as they did.
void release_fatal_signals();

// Straight to the terminal, all of it unless the terminal fails.
void write_to_terminal(const char* at, std::size_t left);

}  // namespace travo
