// Any bytes through the number readers: as a text whose leading number is wanted, as a typed
// number answer, as a typed text answer, and as an exact decimal figure (the leading one, and
// a text that is one figure). Each either gives its value or raises one of the failures of
// number reading; nothing else may come out. The double and the exact figure of the same text
// walk it alike: where one division gives the double nearest the figure, text_value gives it.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.hpp"
#include "console/answer_reading.hpp"
#include "numbers/decimal.hpp"
#include "numbers/numbers.hpp"
#include "support/fuzz_check.hpp"
#include "testkit/nearest_double.hpp"

namespace {

using travo::Failure;
using travo::FailureCode;

bool is_number_failure(const Failure& failure) {
  return failure.code == FailureCode::overflow || failure.code == FailureCode::type_mismatch;
}

// The value a reader gives, or nothing and the code of the number failure it raised.
template <typename Value, typename Read>
std::optional<Value> value_or_failure(Read read, std::optional<FailureCode>& failure) {
  try {
    return read();
  } catch (const Failure& raised) {
    TRAVO_FUZZ_CHECK(is_number_failure(raised));
    failure = raised.code;
    return std::nullopt;
  }
}

// The leading number as a double and as an exact figure. Only the exact figure's bounds (some
// 38 digits) and text_value's check of a type character's range part them.
void read_as_text_value_and_decimal(std::string_view text) {
  std::optional<FailureCode> double_failure;
  const std::optional<double> value =
      value_or_failure<double>([&] { return travo::text_value(text); }, double_failure);
  if (value) TRAVO_FUZZ_CHECK(std::isfinite(*value));
  std::optional<FailureCode> exact_failure;
  const std::optional<travo::Decimal> figure =
      value_or_failure<travo::Decimal>([&] { return travo::leading_decimal(text); }, exact_failure);
  if (double_failure == FailureCode::overflow) TRAVO_FUZZ_CHECK(exact_failure == double_failure);
  if (exact_failure == FailureCode::type_mismatch) {
    TRAVO_FUZZ_CHECK(double_failure == exact_failure);
  }
  if (!value || !figure) return;
  const std::optional<double> nearest = travo::testkit::nearest_double(*figure);
  if (nearest) TRAVO_FUZZ_CHECK(*value == *nearest);
}

// A typed number answer, and the same line as a text that is one exact figure: a line that is
// one figure is a number answer too, taken or raising its failure, never refused.
void read_as_number_answer(std::string_view line) {
  std::optional<FailureCode> answer_failure;
  const std::optional<std::optional<travo::single>> answer =
      value_or_failure<std::optional<travo::single>>(
          [&] { return travo::read_number_answer(line); }, answer_failure);
  if (answer && *answer) TRAVO_FUZZ_CHECK(std::isfinite(**answer));
  std::optional<FailureCode> figure_failure;
  const std::optional<std::optional<travo::Decimal>> figure =
      value_or_failure<std::optional<travo::Decimal>>([&] { return travo::whole_decimal(line); },
                                                      figure_failure);
  if (figure && *figure) TRAVO_FUZZ_CHECK(!answer || answer->has_value());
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
  read_as_text_value_and_decimal(text);
  read_as_number_answer(text);
  read_as_text_answer(text);
  show_and_read_back(data, size);
  return 0;
}
