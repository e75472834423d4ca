#pragma once
// What belongs to the number at the start of a text, as the program reads a number field:
// blanks and line feeds before it, a sign, blanks and line breaks between its characters once
// it has begun, the digits with at most one point, an exponent after E or D, a type character
// directly behind it; or &H, &O or & and the digits of a whole number of sixteen bits. The walk
// gives the parts as written; text_value turns them into a double, the exact decimal readers
// into a Decimal, each by its own rules.

#include <cstddef>
#include <string_view>

namespace travo {

constexpr bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }
// What may stand before a number, and after one that is the whole text.
constexpr bool is_blank_or_line_feed(char c) { return c == ' ' || c == '\t' || c == '\n'; }

struct NumberWalk {
  std::size_t start = 0;  // past the blanks and line feeds before the number
  std::size_t end = 0;    // just past its last character, its type character included
  bool negative = false;
  // A digit of the mantissa or of the &H/&O number was seen: without one there is no number,
  // and no type character belongs to it.
  bool any_digit = false;
  // The mantissa as it stands in the text: its digits, at most one point and the fillers
  // between them, every digit kept (leading zeros too); empty for an &H/&O number.
  std::string_view mantissa{};
  std::size_t digits_after_point = 0;
  // After E or D with its sign; 0 without one. A long run of digits stops adding to it once
  // it passes a million, far beyond any power a reader can hold, so that it cannot overflow.
  long long exponent = 0;
  // 16 after &H, 8 after &O or & alone, 10 for a decimal number.
  int radix = 10;
  // An &H/&O number's sixteen bits as a signed whole number (&HFFFF is -1), its sign not
  // applied.
  int radix_value = 0;
  // '#', '!', '%' or '&' directly behind the number; '\0' when none.
  char type = '\0';

  bool ampersand_form() const { return radix != 10; }
  // Hands each digit of the mantissa in turn, as written, to `take`.
  template <typename Take>
  void for_each_digit(Take take) const {
    for (const char c : mantissa) {
      if (is_decimal_digit(c)) take(c);
    }
  }
};

// Walks the number at the start of the text. An &H/&O number past sixteen bits is an overflow
// wherever it is read, and raises it here; nothing else is refused.
NumberWalk walk_number(std::string_view text);

// Whether only blanks and line feeds follow that place: a text that is a number and nothing
// more ends so after the number.
inline bool only_blanks_after(std::string_view text, std::size_t place) {
  for (; place < text.size(); ++place) {
    if (!is_blank_or_line_feed(text[place])) return false;
  }
  return true;
}

// The walked number as the program reads it, the double text_value gives (its failures
// included).
double walked_value(const NumberWalk& walk);

}  // namespace travo
