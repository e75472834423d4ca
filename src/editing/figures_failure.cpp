#include "editing/figures_failure.hpp"

#include "base/failure.hpp"
#include "console/console.hpp"

namespace travo {

namespace {

constexpr int overflow = 6;
constexpr int division_by_zero = 11;
// A figure typed with a type character out of its range ("40000%") cannot be read either.
constexpr int type_mismatch = 13;

}  // namespace

bool figures_worked_out(Console& console, const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const Failure& failure) {
    if (failure.code != overflow && failure.code != division_by_zero && failure.code != type_mismatch)
      throw;
    console.put_line("");
    console.put_line(standard_text(failure.code));
    console.put_line("");
    console.ask_text("PRESS ENTER ", QuestionMark::no);
    return false;
  }
}

}  // namespace travo
