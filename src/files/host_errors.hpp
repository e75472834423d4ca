#pragma once
// What the host's error numbers mean as the PC's failure codes, for the year files and the
// base program.

#include "base/failure_code.hpp"

namespace travo {

// The failure code of a host error met while a file is opened, read, written, flushed or
// renamed. A missing file on reading (file_not_found) is told apart by the caller, which knows
// whether the file or a directory is missing; here a missing entry is a missing directory
// (path_not_found).
FailureCode failure_code_of_errno(int error_number);

// Raises the failure of a host error: its code alone, as a year that cannot be read is told;
// or with the host's own words beside the code, for a message off the screen (a sub-command's).
[[noreturn]] void raise_host_error(int error_number);
[[noreturn]] void raise_host_error_in_words(int error_number);

}  // namespace travo
