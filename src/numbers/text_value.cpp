// Reading the number at the start of a text: what the year file holds and what the user types.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/failure.hpp"
#include "numbers/numbers.hpp"

namespace travo {

namespace {

constexpr std::size_t significant_digits_kept = 18;

bool is_blank_or_line_feed(char c) { return c == ' ' || c == '\t' || c == '\n'; }
// Blanks and line breaks may stand anywhere inside a number: "1 000" is 1000.
bool is_filler(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Walks through a number. Once the number has begun, fillers before each further character
// are passed over; `end` stays just past the last character that belongs to the number.
class NumberCursor {
 public:
  NumberCursor(std::string_view text, std::size_t start) : text_(text), end_(start) {}

  char next() const {
    const std::size_t place = next_place();
    return place < text_.size() ? text_[place] : '\0';
  }
  void take() {
    end_ = next_place() + 1;
    begun_ = true;
  }
  // A type character belongs to the number only when it follows without a filler.
  char directly_next() const { return end_ < text_.size() ? text_[end_] : '\0'; }
  void take_directly() { ++end_; }
  std::size_t end() const { return end_; }

 private:
  std::size_t next_place() const {
    std::size_t place = end_;
    if (begun_) {
      while (place < text_.size() && is_filler(text_[place])) ++place;
    }
    return place;
  }

  std::string_view text_;
  std::size_t end_;
  bool begun_ = false;
};

struct ScannedNumber {
  double value = 0.0;
  std::size_t end = 0;
};

int digit_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

// &H1F, &O17 or &17: a whole number of sixteen bits, &H8000 to &HFFFF being the negative
// ones (&HFFFF is -1); more than sixteen bits overflow.
double read_radix_number(NumberCursor& cursor, bool& any_digit) {
  int radix = 8;
  const char mark = cursor.next();
  if (mark == 'H' || mark == 'h') {
    radix = 16;
    cursor.take();
  } else if (mark == 'O' || mark == 'o') {
    cursor.take();
  }
  std::uint32_t bits = 0;
  while (digit_value(cursor.next()) < radix) {
    bits = bits * static_cast<std::uint32_t>(radix) +
           static_cast<std::uint32_t>(digit_value(cursor.next()));
    if (bits > 0xFFFF) throw Failure{FailureCode::overflow};
    cursor.take();
    any_digit = true;
  }
  return bits >= 0x8000 ? static_cast<double>(bits) - 65536.0 : static_cast<double>(bits);
}

// Every power of ten up to 10^22 is a double exactly.
constexpr std::array<double, 23> exact_powers_of_ten = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::size_t exactly_whole_digits = 15;  // any 15 digits are below 2^53

// significant × 10^scale, correctly rounded to a double.
double decimal_value(const std::string& significant, long long scale) {
  if (significant.empty()) return 0.0;
  // Beyond these bounds the answer is certain without converting: at least 10^400, or below
  // 10^-800.
  const long long magnitude = scale + static_cast<long long>(significant.size());
  if (magnitude > 400) throw Failure{FailureCode::overflow};
  if (magnitude < -800) return 0.0;
  // The numbers of a year file and of the user's answers: their digits are a double exactly,
  // and so is the power of ten, so that one multiplication or division rounds the value once,
  // correctly. A year's check reads a few million of them.
  const long long power = scale < 0 ? -scale : scale;
  if (significant.size() <= exactly_whole_digits &&
      power < static_cast<long long>(exact_powers_of_ten.size())) {
    std::uint64_t whole = 0;
    for (const char digit : significant)
      whole = whole * 10 + static_cast<std::uint64_t>(digit - '0');
    const auto digits = static_cast<double>(whole);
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

// The digits of a number and its point: the significant digits kept, the power of ten they
// stand at moved in `scale`.
void read_digits(NumberCursor& cursor, bool& any_digit, std::string& significant,
                 long long& scale) {
  bool point = false;
  for (;;) {
    const char c = cursor.next();
    if (c == '.' && !point) {
      cursor.take();
      point = true;
      continue;
    }
    if (!is_digit(c)) return;
    cursor.take();
    any_digit = true;
    if (significant.empty() && c == '0') {
      // A leading zero after the point moves the digits after it down.
      if (point) --scale;
    } else if (significant.size() < significant_digits_kept) {
      significant += c;
      if (point) --scale;
    } else if (!point) {
      // Digits before the point beyond the eighteenth only make the number larger; those after
      // it are dropped.
      ++scale;
    }
  }
}

// The exponent after E or D (either case), with its sign; 0 when there is none.
long long read_exponent(NumberCursor& cursor) {
  const char mark = cursor.next();
  if (mark != 'E' && mark != 'e' && mark != 'D' && mark != 'd') return 0;
  cursor.take();
  bool negative_exponent = false;
  const char sign = cursor.next();
  if (sign == '+' || sign == '-') {
    negative_exponent = sign == '-';
    cursor.take();
  }
  long long exponent = 0;
  while (is_digit(cursor.next())) {
    // Kept below any bound that matters, so that a run of digits cannot overflow it.
    if (exponent < 1'000'000) exponent = exponent * 10 + (cursor.next() - '0');
    cursor.take();
  }
  return negative_exponent ? -exponent : exponent;
}

double read_decimal_number(NumberCursor& cursor, bool& any_digit) {
  std::string significant;
  long long scale = 0;
  read_digits(cursor, any_digit, significant, scale);
  scale += read_exponent(cursor);
  return decimal_value(significant, scale);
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

ScannedNumber scan_number(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && is_blank_or_line_feed(text[start])) ++start;
  NumberCursor cursor(text, start);
  bool negative = false;
  const char sign = cursor.next();
  if (sign == '+' || sign == '-') {
    negative = sign == '-';
    cursor.take();
  }
  bool any_digit = false;
  double value = 0.0;
  if (cursor.next() == '&') {
    cursor.take();
    value = read_radix_number(cursor, any_digit);
  } else {
    value = read_decimal_number(cursor, any_digit);
  }
  // No minus zero comes out of a text.
  if (negative && value != 0.0) value = -value;
  const char type = cursor.directly_next();
  if (any_digit && (type == '#' || type == '!' || type == '%' || type == '&')) {
    cursor.take_directly();
    check_type_character(type, value);
  }
  return ScannedNumber{value, cursor.end()};
}

}  // namespace

double text_value(std::string_view text) { return scan_number(text).value; }

std::optional<single> read_number_answer(std::string_view line) {
  const ScannedNumber number = scan_number(line);
  std::size_t place = number.end;
  while (place < line.size() && is_blank_or_line_feed(line[place])) ++place;
  if (place != line.size()) return std::nullopt;
  return store_single(number.value);
}

}  // namespace travo
