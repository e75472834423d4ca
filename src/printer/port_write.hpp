#pragma once
// The one write of a byte that the file and spooler ports share: to a descriptor opened
// without blocking, which may be a pipe or a FIFO whose reader is slow or has gone away.

#include <chrono>

namespace travo {

// Hands one byte to fd (opened with O_NONBLOCK), waiting at most `timeout` for its reader to
// make room. A reader that has gone away is EPIPE, never the end of the program by SIGPIPE.
// Returns 0 when the byte is written, ETIMEDOUT when no room came in time, else the host's
// errno.
int write_byte_in_time(int fd, unsigned char byte, std::chrono::milliseconds timeout);

}  // namespace travo
