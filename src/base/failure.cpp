#include "base/failure.hpp"

namespace travo {

std::string failure_text(const Failure& failure) {
  return failure.text.empty() ? standard_text(failure.code) : failure.text;
}

}  // namespace travo
