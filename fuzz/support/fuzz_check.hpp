#pragma once
// A broken promise found while fuzzing: said on standard error, then abort, so that libFuzzer
// keeps the input that did it.

#include <cstdio>
#include <cstdlib>

#define TRAVO_FUZZ_CHECK(condition)                                                      \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)
