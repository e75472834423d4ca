#pragma once
// A test that needs a tool or package this machine lacks (a terminal description, a locale's
// sources): skipped on a developer's machine, where it is reported as skipped, and a failure
// under CI (CI=true), where ./dev has installed everything the tests need.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace travo::testkit {

inline bool under_ci() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::strcmp(ci, "true") == 0;
}

}  // namespace travo::testkit

// In a test body: ends the test as skipped, or as failed under CI, saying what is missing.
#define TRAVO_SKIP_FOR_MISSING(what)                                                 \
  do {                                                                               \
    if (::travo::testkit::under_ci()) {                                              \
      FAIL() << (what) << " is missing here, and under CI everything ./dev installs" \
             << " must be";                                                          \
    }                                                                                \
    GTEST_SKIP() << (what) << " is missing here";                                    \
  } while (false)
