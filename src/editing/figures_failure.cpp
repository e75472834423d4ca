#include "editing/figures_failure.hpp"

#include "base/failure.hpp"
#include "console/console.hpp"

namespace travo {

bool figures_worked_out(Console& console, const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const Failure& failure) {
    // A figure typed with a type character out of its range ("40000%") cannot be read either.
    if (failure.code != FailureCode::overflow && failure.code != FailureCode::division_by_zero &&
        failure.code != FailureCode::type_mismatch)
      throw;
    console.put_line("");
    console.put_line(standard_text(failure.code));
    console.put_line("");
    console.ask_text("PRESS ENTER ", QuestionMark::no);
    return false;
  }
}

}  // namespace travo
