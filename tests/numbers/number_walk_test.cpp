// The one walk through a number text, and the two readers built on it: text_value's double and
// the exact decimal of the same text.

#include "numbers/number_walk.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "base/failure.hpp"
#include "numbers/decimal.hpp"
#include "numbers/numbers.hpp"
#include "testkit/failures.hpp"
#include "testkit/nearest_double.hpp"

namespace travo {
namespace {

using namespace std::string_view_literals;

struct WalkCase {
  std::string_view text;
  NumberWalk parts;
};

void expect_parts(const WalkCase& c) {
  SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
  const NumberWalk walk = walk_number(c.text);
  EXPECT_EQ(walk.start, c.parts.start);
  EXPECT_EQ(walk.end, c.parts.end);
  EXPECT_EQ(walk.negative, c.parts.negative);
  EXPECT_EQ(walk.any_digit, c.parts.any_digit);
  EXPECT_EQ(walk.mantissa, c.parts.mantissa);
  EXPECT_EQ(walk.digits_after_point, c.parts.digits_after_point);
  EXPECT_EQ(walk.exponent, c.parts.exponent);
  EXPECT_EQ(walk.radix, c.parts.radix);
  EXPECT_EQ(walk.radix_value, c.parts.radix_value);
  EXPECT_EQ(walk.type, c.parts.type);
}

TEST(NumberWalk, GivesTheMantissaAndExponentAsWritten) {
  const WalkCase cases[] = {
      {" 1 000.5",
       {.start = 1, .end = 8, .any_digit = true, .mantissa = "1 000.5", .digits_after_point = 1}},
      {"-.5",
       {.end = 3, .negative = true, .any_digit = true, .mantissa = ".5", .digits_after_point = 1}},
      {"1.5E+07",
       {.end = 7, .any_digit = true, .mantissa = "1.5", .digits_after_point = 1, .exponent = 7}},
      {"1D3", {.end = 3, .any_digit = true, .mantissa = "1", .exponent = 3}},
      {"1e-2 x", {.end = 4, .any_digit = true, .mantissa = "1", .exponent = -2}},
      {"1 2 . 5 E 2",
       {.end = 11,
        .any_digit = true,
        .mantissa = "1 2 . 5",
        .digits_after_point = 1,
        .exponent = 2}},
      {"1E", {.end = 2, .any_digit = true, .mantissa = "1"}},
      {"1E+", {.end = 3, .any_digit = true, .mantissa = "1"}},
      // A run of exponent digits stops adding once past a million.
      {"1E99999999999999999999",
       {.end = 22, .any_digit = true, .mantissa = "1", .exponent = 9'999'999}},
      {"  ", {.start = 2, .end = 2}},
      {"+-1", {.end = 1}},
      {"..5", {.end = 1, .mantissa = "."}},
      {"1.2.3", {.end = 3, .any_digit = true, .mantissa = "1.2", .digits_after_point = 1}},
      {"0000000000000000000000012.5",
       {.end = 27,
        .any_digit = true,
        .mantissa = "0000000000000000000000012.5",
        .digits_after_point = 1}},
      {"0.000123", {.end = 8, .any_digit = true, .mantissa = "0.000123", .digits_after_point = 6}},
      // Line breaks pass inside a number; a carriage return does not begin one.
      {"\t\n 42 ", {.start = 3, .end = 5, .any_digit = true, .mantissa = "42"}},
      {"1\r\n2\t3", {.end = 6, .any_digit = true, .mantissa = "1\r\n2\t3"}},
      {"\r5", {}},
      {"", {}},
  };
  for (const WalkCase& c : cases) expect_parts(c);
}

TEST(NumberWalk, GivesTheTypeCharacterAndTheAmpersandForms) {
  const WalkCase cases[] = {
      {"12%", {.end = 3, .any_digit = true, .mantissa = "12", .type = '%'}},
      {"12.5#",
       {.end = 5, .any_digit = true, .mantissa = "12.5", .digits_after_point = 1, .type = '#'}},
      // A type character belongs only directly behind the number, and only behind a digit.
      {"12 %", {.end = 2, .any_digit = true, .mantissa = "12"}},
      {"-%", {.end = 1, .negative = true}},
      {"&HFFFF", {.end = 6, .any_digit = true, .radix = 16, .radix_value = -1}},
      {"&H8000%", {.end = 7, .any_digit = true, .radix = 16, .radix_value = -32768, .type = '%'}},
      {"&o17", {.end = 4, .any_digit = true, .radix = 8, .radix_value = 15}},
      {"&18", {.end = 2, .any_digit = true, .radix = 8, .radix_value = 1}},
      {"-& H 1 F", {.end = 8, .negative = true, .any_digit = true, .radix = 16, .radix_value = 31}},
      {"&", {.end = 1, .radix = 8}},
      {"&HG", {.end = 2, .radix = 16}},
  };
  for (const WalkCase& c : cases) expect_parts(c);
}

TEST(NumberWalk, HandsOverEveryDigitOfTheMantissaInTurn) {
  const std::string_view cases[][2] = {
      {" 1 000.5", "10005"},  {"0000000000000000000000012.5", "00000000000000000000000125"},
      {"-0.0100E3", "00100"}, {"1\r\n2\t3.4", "1234"},
      {"&H1F", ""},           {"..5", ""},
  };
  for (const auto& [text, digits] : cases) {
    std::string handed;
    walk_number(text).for_each_digit([&](char digit) { handed += digit; });
    EXPECT_EQ(handed, digits) << text;
  }
}

TEST(NumberWalk, AnAmpersandNumberPastSixteenBitsIsAnOverflow) {
  for (const std::string_view text : {"&H10000"sv, "&200000"sv, "-&HFFFFF"sv}) {
    EXPECT_EQ(failure_raised([&] { walk_number(text); }), FailureCode::overflow) << text;
  }
  EXPECT_EQ(failure_raised([] { walk_number("&HFFFF"); }), std::nullopt);
}

TEST(NumberWalk, TellsWhetherOnlyBlanksAndLineFeedsFollow) {
  struct Case {
    std::string_view text;
    std::size_t place;
    bool only_blanks;
  };
  const Case cases[] = {
      {"12  \t\n", 2, true}, {"12", 2, true},    {"", 0, true},     {"12\r", 2, false},
      {"12 X", 2, false},    {"12 5", 2, false}, {"12 5", 4, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(only_blanks_after(c.text, c.place), c.only_blanks) << c.text << " at " << c.place;
  }
}

// A reader's outcome as text: a number as its digits, a failure by its name.
template <typename Read>
std::string outcome_of(Read read) {
  try {
    return read();
  } catch (const Failure& failure) {
    if (failure.code == FailureCode::overflow) return "overflow";
    if (failure.code == FailureCode::type_mismatch) return "type mismatch";
    return "failure " + std::to_string(static_cast<int>(failure.code));
  }
}

std::string exact_outcome(std::string_view text) {
  return outcome_of([&] {
    const Decimal figure = leading_decimal(text);
    return figure.text(figure.scale());
  });
}

// The double's digits without an exponent: a whole one written out, a fraction in the fewest
// digits that read back as it.
std::string double_outcome(std::string_view text) {
  return outcome_of([&] {
    std::array<char, 400> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(),
                                       text_value(text), std::chars_format::fixed);
    return std::string(digits.data(), written.ptr);
  });
}

TEST(NumberWalk, TextValueAndTheExactDecimalReadTheSameNumber) {
  struct Case {
    std::string_view text;
    std::string_view exact;      // leading_decimal
    std::string_view as_double;  // text_value
  };
  const Case cases[] = {
      {" 1 000.5", "1000.5", "1000.5"},
      {"-.5", "-0.5", "-0.5"},
      {"1.5E+07", "15000000", "15000000"},
      {"1D3", "1000", "1000"},
      {"12%", "12", "12"},
      {"&HFFFF", "-1", "-1"},
      {"-&H10", "-16", "-16"},
      {"1E", "1", "1"},
      {"1E+", "1", "1"},
      {"  ", "0", "0"},
      {"+-1", "0", "0"},
      {"..5", "0", "0"},
      {"1.2.3", "1.2", "1.2"},
      {"0000000000000000000000012.5", "12.5", "12.5"},
      {"- 1 828.49 POUNDS", "-1828.49", "-1828.49"},
      {"\r5", "0", "0"},
      {"-0", "0", "0"},
      {"0E999999", "0", "0"},
      // A tenth is no double: text_value gives the nearest one, whose shortest digits are the
      // tenth's.
      {"0.1", "0.1", "0.1"},
      {"1e400", "overflow", "overflow"},
      {"&H10000", "overflow", "overflow"},
      // An &H number is the program's own reading in both, its type character's range included.
      {"-&H8000%", "type mismatch", "type mismatch"},
      // Where they differ on purpose. The decimal takes a type character as it comes and keeps
      // the figure; text_value holds "%" to a whole number of sixteen bits.
      {"12.5%", "12.5", "type mismatch"},
      // The decimal keeps every digit and refuses what it cannot hold; text_value reads the
      // first eighteen significant digits (the nineteenth here would take it to the next
      // double) and reaches far further in size (the double nearest 10^39, written out whole).
      {"1152921504606847105", "1152921504606847105", "1152921504606846976"},
      {"1E+39", "overflow", "999999999999999939709166371603178586112"},
      {"1E-61", "overflow", "0.0000000000000000000000000000000000000000000000000000000000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(exact_outcome(c.text), c.exact);
    EXPECT_EQ(double_outcome(c.text), c.as_double);
  }
}

// Numbers as the year file and the user write them and a good deal worse: blanks between the
// digits, leading zeros, a point anywhere, an exponent, a type character, something after.
std::string awkward_number(std::mt19937& random) {
  const std::string_view pieces[] = {"", " ", "-", "+", "0", "00"};
  std::uniform_int_distribution<int> piece(0, 5);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length(0, 14);
  std::string text(pieces[piece(random) % 2]);
  text += pieces[2 + piece(random) % 3];
  text += pieces[piece(random)];
  const int digits = length(random);
  const int point = length(random);
  for (int i = 0; i <= digits; ++i) {
    if (i == point) text += '.';
    if (i < digits) text += static_cast<char>('0' + digit(random));
    if (digit(random) == 0) text += ' ';
  }
  if (digit(random) < 4) text += "ED"[digit(random) % 2] + std::to_string(digit(random) - 5);
  if (digit(random) < 2) text += "#!%&"[digit(random) % 4];
  if (digit(random) < 2) text += " X";
  return text;
}

TEST(NumberWalk, TextValueIsTheNearestDoubleToTheExactDecimal) {
  std::mt19937 random(20261222);
  int compared = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::string text = awkward_number(random);
    SCOPED_TRACE(testing::PrintToString(text));
    const std::optional<FailureCode> exact_failure = failure_raised([&] { leading_decimal(text); });
    const std::optional<FailureCode> double_failure = failure_raised([&] { text_value(text); });
    if (exact_failure || double_failure) {
      // Only the type character's range parts them: the decimal does not check it.
      EXPECT_EQ(exact_failure, std::nullopt);
      EXPECT_EQ(double_failure, FailureCode::type_mismatch);
      continue;
    }
    const std::optional<double> nearest = testkit::nearest_double(leading_decimal(text));
    if (!nearest) continue;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(text_value(text)),
              std::bit_cast<std::uint64_t>(*nearest));
    ++compared;
  }
  EXPECT_GT(compared, 15000);
}

}  // namespace
}  // namespace travo
