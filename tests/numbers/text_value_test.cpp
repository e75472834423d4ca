#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "base/failure.hpp"
#include "numbers/numbers.hpp"
#include "testkit/failures.hpp"

namespace travo {
namespace {

using namespace std::string_literals;

struct ValueCase {
  std::string text;
  double value;
};

struct FailureCase {
  std::string text;
  FailureCode code;
};

TEST(TextValue, ReadsTheLeadingNumberAndIgnoresTheRest) {
  const ValueCase cases[] = {
      {"12ABC", 12.0},
      {"ABC", 0.0},
      {"", 0.0},
      {"1,000", 1.0},
      {"$5", 0.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1D3", 1000.0},
      {"  -1.5e2xyz", -150.0},
      {"1 000", 1000.0},
      {"- 5", -5.0},
      {"12+3", 12.0},
      {"12E", 12.0},
      {"12e+", 12.0},
      {"1.2.3", 1.2},
      {"+7", 7.0},
      {"-", 0.0},
      {".", 0.0},
      {"2.5d-1", 0.25},
      {"1E2E3", 100.0},
      {"1E+2+3", 100.0},
      {"\t\n 42", 42.0},
      {"1\r\n2\t3", 123.0},
      {"1 2 . 5 E 2", 1250.0},
      // A carriage return is passed over inside a number, not before it.
      {"\r5", 0.0},
      {"0.000123", 0.000123},
      {"000123.4500", 123.45},
      {"-0", 0.0},
      {"0E999999", 0.0},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(text_value(c.text), c.value);
  }
}

TEST(TextValue, IsCorrectlyRoundedFromEighteenSignificantDigits) {
  const ValueCase cases[] = {
      {"0.1", 0.1},
      {"2.675", 2.675},
      {"9007199254740993", 9007199254740992.0},
      {"1.7976931348623157E308", std::numeric_limits<double>::max()},
      // Read in full, this would be past the largest double; its nineteenth digit does not count.
      {"1.797693134862315808E308", std::numeric_limits<double>::max()},
      {"4.9E-324", std::numeric_limits<double>::denorm_min()},
      {"1E-400", 0.0},
      // Halfway between 2^60 and the next double lies 1152921504606847104; the nineteenth digit
      // that would lift this text above it does not count.
      {"1152921504606847105", 1152921504606846976.0},
      {"1.152921504606847105E18", 1152921504606846976.0},
      {"1152921504606847106", 1152921504606846976.0},
      {"1152921504606847110", 1152921504606847232.0},
      // Digits before the point beyond the eighteenth still count as places.
      {"12345678901234567890123", 1.23456789012345678e22},
      {"0.000000000000000000001152921504606847105", 1.152921504606847100e-21},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(text_value(c.text), c.value);
  }
}

// The exact way (up to 15 digits and 10^22) and the C library's way read every number as a
// correctly rounding reader does: held to the standard library's from_chars over digits of
// every length to the eighteenth and powers on both sides of each way's bounds, the subnormals
// and the largest double among them.
TEST(TextValue, ReadsEveryNumberAsACorrectlyRoundingReaderDoes) {
  std::mt19937_64 random(20261221);
  std::uniform_int_distribution<int> length_of(1, 18);
  std::uniform_int_distribution<int> digit_of(0, 9);
  const int powers[] = {-345, -330, -324, -310, -308, -40, -23, -22, -21, -16, -15, -2, -1,
                        0,    1,    2,    15,   16,   21,  22,  23,  40,  290, 300, 308};
  int compared = 0;
  for (const int power : powers) {
    for (int round = 0; round < 400; ++round) {
      std::string digits(static_cast<std::size_t>(length_of(random)), '0');
      for (char& digit : digits) digit = static_cast<char>('0' + digit_of(random));
      if (round == 0) digits = "9007199254740993";
      const std::string text = digits + "E" + std::to_string(power);
      SCOPED_TRACE(text);
      double expected = 0.0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
      ASSERT_EQ(end, text.data() + text.size());
      if (error == std::errc::result_out_of_range && power > 0) {
        EXPECT_EQ(failure_raised([&] { text_value(text); }), FailureCode::overflow);
        continue;
      }
      if (error == std::errc::result_out_of_range) expected = 0.0;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(text_value(text)),
                std::bit_cast<std::uint64_t>(expected));
      ++compared;
    }
  }
  EXPECT_GT(compared, 8000);
}

TEST(TextValue, ReadsHexadecimalOctalAndTypeCharacters) {
  const ValueCase cases[] = {
      {"&H1F", 31.0},
      {"&hff", 255.0},
      {"&HFFFF", -1.0},
      {"&H8000", -32768.0},
      {"&H7FFF", 32767.0},
      {"-&H10", -16.0},
      {"&O17", 15.0},
      {"&17", 15.0},
      {"&18", 1.0},
      {"&", 0.0},
      {"&HG", 0.0},
      {"& H 1 F", 31.0},
      {"12%", 12.0},
      {"12#", 12.0},
      {"12!", 12.0},
      {"-32768%", -32768.0},
      {"32767%", 32767.0},
      {"2147483647&", 2147483647.0},
      {"-2147483648&", -2147483648.0},
      {"12.5#", 12.5},
      // Only directly behind the number is a type character part of it.
      {"12.5 %", 12.5},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(text_value(c.text), c.value);
  }
}

TEST(TextValue, FailsBeyondTheDoubleRangeAndForWrongTypeCharacters) {
  const FailureCase cases[] = {
      {"1E309", FailureCode::overflow},
      {"-1.8E308", FailureCode::overflow},
      {"1.79769313486231581E308", FailureCode::overflow},
      {"1" + std::string(400, '0'), FailureCode::overflow},
      {"1E99999999999999999999", FailureCode::overflow},
      {"&H10000", FailureCode::overflow},
      {"&200000", FailureCode::overflow},
      {"12.5%", FailureCode::type_mismatch},
      {"32768%", FailureCode::type_mismatch},
      {"-32769%", FailureCode::type_mismatch},
      {"1.5&", FailureCode::type_mismatch},
      {"2147483648&", FailureCode::type_mismatch},
      {"-2147483649&", FailureCode::type_mismatch},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(failure_raised([&] { text_value(c.text); }), c.code);
  }
}

TEST(TextValue, GivesNoMinusZero) {
  EXPECT_FALSE(std::signbit(text_value("-0")));
  EXPECT_FALSE(std::signbit(text_value("-")));
  EXPECT_FALSE(std::signbit(text_value("-1E-400")));
}

struct AnswerCase {
  std::string line;
  std::optional<single> answer;
};

TEST(NumberAnswer, AcceptsANumberThatEndsTheLine) {
  const AnswerCase cases[] = {
      {"12 5", 125.0f},
      {"12,5", std::nullopt},
      {"ABC", std::nullopt},
      {"", 0.0f},
      {"   ", 0.0f},
      {"\t\n", 0.0f},
      {"12", 12.0f},
      {"  -1.5E2  \t\n", -150.0f},
      {"12 X", std::nullopt},
      {"12+3", std::nullopt},
      {"1.2.3", std::nullopt},
      {"12E", 12.0f},
      {"12 EX", std::nullopt},
      {"12#", 12.0f},
      {"12 #", std::nullopt},
      {"&HFF", 255.0f},
      {"&HG", std::nullopt},
      {"$5", std::nullopt},
      {"12\r", std::nullopt},
      {"0.1", 0.1f},
      // Rounded to the nearest single, a tie to the even one.
      {"16777217", 16777216.0f},
      {"16777219", 16777220.0f},
      {"3.402823567E38", std::numeric_limits<float>::max()},
      {"1E-50", 0.0f},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(read_number_answer(c.line), c.answer);
  }
}

TEST(NumberAnswer, RaisesTheFailureOfTheConversion) {
  const FailureCase cases[] = {
      {"3.402823568E38", FailureCode::overflow},
      {"-1E39", FailureCode::overflow},
      {"1E309", FailureCode::overflow},
      {"40000%", FailureCode::type_mismatch},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(failure_raised([&] { read_number_answer(c.text); }), c.code);
  }
}

}  // namespace
}  // namespace travo
