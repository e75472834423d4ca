#include <gtest/gtest.h>

#include "console/answer_reading.hpp"

namespace travo {
namespace {

TEST(ReadTextAnswer, QuotesCommasAndBlanks) {
  struct Case {
    const char* typed;
    std::optional<std::string> answer;
  };
  const Case cases[] = {
      {"ABC", "ABC"},
      {"   ABC  ", "ABC"},
      {"AB CD", "AB CD"},
      {"\"  AB, CD  \"", "  AB, CD  "},
      {"\"ABC\"  ", "ABC"},
      {"\"ABC\"D", std::nullopt},
      {"AB\"C", "AB\"C"},
      {"SMITH, JONES", std::nullopt},
      {"\"SMITH, JONES\"", "SMITH, JONES"},
      {"\"OPEN, TO THE END", "OPEN, TO THE END"},
      {"", ""},
      {"    ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(read_text_answer(c.typed), c.answer) << c.typed;
}

}  // namespace
}  // namespace travo
