// The one walk through a number text, for text_value and for the exact decimal readers.

#include "numbers/number_walk.hpp"

#include <cstdint>

#include "base/failure.hpp"

namespace travo {

namespace {

// Blanks and line breaks may stand anywhere inside a number: "1 000" is 1000.
bool is_filler(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_type_character(char c) { return c == '#' || c == '!' || c == '%' || c == '&'; }

// Walks through a number. Once the number has begun, fillers before each further character
// are passed over; `end` stays just past the last character that belongs to the number, and
// the place of the next character is found once, as soon as the one before it is taken.
class NumberCursor {
 public:
  NumberCursor(std::string_view text, std::size_t start)
      : text_(text), end_(start), next_place_(start) {}

  char next() const { return next_place_ < text_.size() ? text_[next_place_] : '\0'; }
  void take() {
    end_ = next_place_ + 1;
    next_place_ = end_;
    while (next_place_ < text_.size() && is_filler(text_[next_place_])) ++next_place_;
  }
  // A type character belongs to the number only when it follows without a filler.
  char directly_next() const { return end_ < text_.size() ? text_[end_] : '\0'; }
  void take_directly() { next_place_ = ++end_; }
  std::size_t end() const { return end_; }
  // Where the next character taken would stand.
  std::size_t next_place() const { return next_place_; }
  std::string_view taken_since(std::size_t place) const {
    return end_ > place ? text_.substr(place, end_ - place) : std::string_view{};
  }

 private:
  std::string_view text_;
  std::size_t end_;
  std::size_t next_place_;
};

int digit_value(char c) {
  if (is_decimal_digit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

// &H1F, &O17 or &17 (the "&" already taken): a whole number of sixteen bits, &H8000 to &HFFFF
// being the negative ones (&HFFFF is -1); more than sixteen bits overflow.
void walk_ampersand_number(NumberCursor& cursor, NumberWalk& walk) {
  walk.radix = 8;
  const char mark = cursor.next();
  if (mark == 'H' || mark == 'h') {
    walk.radix = 16;
    cursor.take();
  } else if (mark == 'O' || mark == 'o') {
    cursor.take();
  }
  const auto radix = static_cast<std::uint32_t>(walk.radix);
  std::uint32_t bits = 0;
  for (int digit = digit_value(cursor.next()); digit < walk.radix;
       digit = digit_value(cursor.next())) {
    bits = bits * radix + static_cast<std::uint32_t>(digit);
    if (bits > 0xFFFF) throw Failure{FailureCode::overflow};
    cursor.take();
    walk.any_digit = true;
  }
  walk.radix_value = bits >= 0x8000 ? static_cast<int>(bits) - 65536 : static_cast<int>(bits);
}

// The digits of a number and its one point.
void walk_mantissa(NumberCursor& cursor, NumberWalk& walk) {
  const std::size_t first = cursor.next_place();
  bool point = false;
  for (char c = cursor.next(); is_decimal_digit(c) || (c == '.' && !point); c = cursor.next()) {
    cursor.take();
    if (c == '.') {
      point = true;
      continue;
    }
    walk.any_digit = true;
    if (point) ++walk.digits_after_point;
  }
  walk.mantissa = cursor.taken_since(first);
}

// The exponent after E or D (either case), with its sign.
void walk_exponent(NumberCursor& cursor, NumberWalk& walk) {
  const char mark = cursor.next();
  if (mark != 'E' && mark != 'e' && mark != 'D' && mark != 'd') return;
  cursor.take();
  bool negative_exponent = false;
  const char sign = cursor.next();
  if (sign == '+' || sign == '-') {
    negative_exponent = sign == '-';
    cursor.take();
  }
  long long exponent = 0;
  while (is_decimal_digit(cursor.next())) {
    if (exponent < 1'000'000) exponent = exponent * 10 + (cursor.next() - '0');
    cursor.take();
  }
  walk.exponent = negative_exponent ? -exponent : exponent;
}

}  // namespace

NumberWalk walk_number(std::string_view text) {
  NumberWalk walk;
  while (walk.start < text.size() && is_blank_or_line_feed(text[walk.start])) ++walk.start;
  NumberCursor cursor(text, walk.start);
  const char sign = cursor.next();
  if (sign == '+' || sign == '-') {
    walk.negative = sign == '-';
    cursor.take();
  }
  if (cursor.next() == '&') {
    cursor.take();
    walk_ampersand_number(cursor, walk);
  } else {
    walk_mantissa(cursor, walk);
    walk_exponent(cursor, walk);
  }
  if (walk.any_digit && is_type_character(cursor.directly_next())) {
    walk.type = cursor.directly_next();
    cursor.take_directly();
  }
  walk.end = cursor.end();
  return walk;
}

}  // namespace travo
