#pragma once
// What failure an action raises, for tests that compare it with the code they expect. Nothing
// here needs GoogleTest.

#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "base/failure.hpp"

namespace travo {

// The code of the failure that action raises from the given origin, or nothing when it
// finishes. A failure from another origin is a fault of its own: it is raised as an error that
// says so, which ends the test that ran the action.
inline std::optional<FailureCode> failure_raised(const std::function<void()>& action,
                                                 FailureOrigin origin = FailureOrigin::general) {
  try {
    action();
  } catch (const Failure& failure) {
    if (failure.origin != origin) {
      std::ostringstream what;
      what << "failure " << failure.code << " came from another origin than the one expected";
      throw std::logic_error(what.str());
    }
    return failure.code;
  }
  return std::nullopt;
}

}  // namespace travo
