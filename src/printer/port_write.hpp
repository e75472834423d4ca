#pragma once
// The one write that the file and spooler ports share: to a descriptor opened without blocking,
// which may be a pipe or a FIFO whose reader is slow or has gone away.

#include <chrono>
#include <cstddef>
#include <span>

namespace travo {

// What fd is, for the signal a write to it may raise.
enum class PortDescriptor {
  // A pipe or a FIFO, whose reader may have gone away.
  pipe,
  // A regular file, which has no reader to lose: SIGPIPE cannot arise.
  regular_file,
};

// Hands the bytes to fd (opened with O_NONBLOCK) in as few writes as its reader allows, waiting
// at most `timeout` for the reader to make room each time it has none; every byte that leaves
// is counted in `sent`. A reader that has gone away is EPIPE, never the end of the program by
// SIGPIPE. Returns 0 when every byte is written, ETIMEDOUT when no room came in time, else the
// host's errno.
int write_in_time(int fd, PortDescriptor kind, std::span<const unsigned char> bytes,
                  std::size_t& sent, std::chrono::milliseconds timeout);

}  // namespace travo
