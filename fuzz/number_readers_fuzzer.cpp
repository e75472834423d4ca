// Any bytes through the number readers: as a text whose leading number is wanted, as a typed
// number answer, and as a typed text answer. Each either gives its value or raises one of the
// failures of number reading; nothing else may come out.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.hpp"
#include "console/answer_reading.hpp"
#include "numbers/numbers.hpp"
#include "support/fuzz_check.hpp"

namespace {

using travo::Failure;
using travo::FailureCode;

bool is_number_failure(const Failure& failure) {
  return failure.code == FailureCode::overflow || failure.code == FailureCode::type_mismatch;
}

void read_as_text_value(std::string_view text) {
  try {
    const double value = travo::text_value(text);
    TRAVO_FUZZ_CHECK(std::isfinite(value));
  } catch (const Failure& failure) {
    TRAVO_FUZZ_CHECK(is_number_failure(failure));
  }
}

void read_as_number_answer(std::string_view line) {
  try {
    const std::optional<travo::single> answer = travo::read_number_answer(line);
    if (answer) TRAVO_FUZZ_CHECK(std::isfinite(*answer));
  } catch (const Failure& failure) {
    TRAVO_FUZZ_CHECK(is_number_failure(failure));
  }
}

void read_as_text_answer(std::string_view line) {
  const std::optional<std::string> answer = travo::read_text_answer(line);
  if (answer) TRAVO_FUZZ_CHECK(answer->size() <= line.size());
}

// The first four bytes as a single: its number text must read back as the same number to
// within the seven digits shown.
void show_and_read_back(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(travo::single)) return;
  travo::single x = 0;
  std::memcpy(&x, data, sizeof x);
  if (!std::isfinite(x)) return;
  const std::string text = travo::number_text(x);
  TRAVO_FUZZ_CHECK(text.front() == ' ' || text.front() == '-');
  const double back = travo::text_value(text);
  TRAVO_FUZZ_CHECK(std::fabs(back - static_cast<double>(x)) <=
                   5e-7 * std::fabs(static_cast<double>(x)));
  TRAVO_FUZZ_CHECK(travo::field_form(x) == (text.front() == ' ' ? text.substr(1) : text));
  const std::string amount = travo::report_amount(x);
  TRAVO_FUZZ_CHECK(amount.size() >= 10);
  TRAVO_FUZZ_CHECK(amount.size() == 10 || amount.front() == '%');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  read_as_text_value(text);
  read_as_number_answer(text);
  read_as_text_answer(text);
  show_and_read_back(data, size);
  return 0;
}
