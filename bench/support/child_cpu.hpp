#pragma once
// The end of a program started as a process: its own CPU time, from wait4.

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>

namespace travo::benchmarks {

// Waits for the process; its CPU time (user and system) in milliseconds, or a negative number
// when it was not started or did not end with status 0.
inline double cpu_ms_of_finished(pid_t pid) {
  int status = 0;
  rusage usage{};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return -1;
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

}  // namespace travo::benchmarks
