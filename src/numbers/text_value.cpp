// Reading the number at the start of a text: what the year file holds and what the user types.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "base/failure.hpp"
#include "numbers/number_walk.hpp"
#include "numbers/numbers.hpp"

namespace travo {

namespace {

constexpr std::size_t significant_digits_kept = 18;

// Every power of ten up to 10^22 is a double exactly.
constexpr std::array<double, 23> exact_powers_of_ten = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::size_t exactly_whole_digits = 15;  // any 15 digits are below 2^53

// The significant digits kept of a mantissa, as written and as one whole number (below 10^18).
struct SignificantDigits {
  std::array<char, significant_digits_kept> written{};
  std::size_t size = 0;
  std::uint64_t whole = 0;

  bool empty() const { return size == 0; }
  const char* begin() const { return written.data(); }
  const char* end() const { return written.data() + size; }
};

// significant × 10^scale, correctly rounded to a double.
double decimal_value(const SignificantDigits& significant, long long scale) {
  if (significant.empty()) return 0.0;
  // Beyond these bounds the answer is certain without converting: at least 10^400, or below
  // 10^-800.
  const long long magnitude = scale + static_cast<long long>(significant.size);
  if (magnitude > 400) throw Failure{FailureCode::overflow};
  if (magnitude < -800) return 0.0;
  // The numbers of a year file and of the user's answers: their digits are a double exactly,
  // and so is the power of ten, so that one multiplication or division rounds the value once,
  // correctly. A year's check reads a few million of them.
  const long long power = scale < 0 ? -scale : scale;
  if (significant.size <= exactly_whole_digits &&
      power < static_cast<long long>(exact_powers_of_ten.size())) {
    const auto digits = static_cast<double>(significant.whole);
    const double ten_to_the_power = exact_powers_of_ten[static_cast<std::size_t>(power)];
    return scale < 0 ? digits / ten_to_the_power : digits * ten_to_the_power;
  }
  // Any other: "123e-2", written where it is read, through the C library's correctly rounding
  // reader (no decimal point in it, so that no locale changes how it reads). A value beyond
  // the largest double comes back infinite; one below the smallest, 0.
  std::array<char, 48> written{};
  char* end = std::copy(significant.begin(), significant.end(), written.data());
  *end++ = 'e';
  end = std::to_chars(end, written.data() + written.size() - 1, scale).ptr;
  *end = '\0';
  const double value = std::strtod(written.data(), nullptr);
  if (std::isinf(value)) throw Failure{FailureCode::overflow};
  return value;
}

// The mantissa's significant digits, leading zeros passed over and the first eighteen kept,
// at the power of ten they stand at: digits dropped beyond the eighteenth only make the
// number larger by their places, those after the point shift it down.
double mantissa_value(const NumberWalk& walk) {
  SignificantDigits kept;
  long long dropped = 0;
  walk.for_each_digit([&](char digit) {
    if (kept.empty() && digit == '0') return;
    if (kept.size < kept.written.size()) {
      kept.written[kept.size++] = digit;
      kept.whole = kept.whole * 10 + static_cast<std::uint64_t>(digit - '0');
    } else {
      ++dropped;
    }
  });
  const long long scale = dropped - static_cast<long long>(walk.digits_after_point) + walk.exponent;
  return decimal_value(kept, scale);
}

// "#" and "!" only name the precision; "%" asks for a whole number of sixteen bits and "&" for
// one of thirty-two.
void check_type_character(char type, double value) {
  const bool whole = value == std::trunc(value);
  if (type == '%' && !(whole && value >= -32768.0 && value <= 32767.0)) {
    throw Failure{FailureCode::type_mismatch};
  }
  if (type == '&' && !(whole && value >= -2147483648.0 && value <= 2147483647.0)) {
    throw Failure{FailureCode::type_mismatch};
  }
}

}  // namespace

double walked_value(const NumberWalk& walk) {
  double value =
      walk.ampersand_form() ? static_cast<double>(walk.radix_value) : mantissa_value(walk);
  // No minus zero comes out of a text.
  if (walk.negative && value != 0.0) value = -value;
  if (walk.type != '\0') check_type_character(walk.type, value);
  return value;
}

double text_value(std::string_view text) { return walked_value(walk_number(text)); }

std::optional<single> read_number_answer(std::string_view line) {
  const NumberWalk walk = walk_number(line);
  const double value = walked_value(walk);
  if (!only_blanks_after(line, walk.end)) return std::nullopt;
  return store_single(value);
}

}  // namespace travo
