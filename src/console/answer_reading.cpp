/*
 * Reads one typed line as a single text answer, by one rule when its first non-blank is a quote
 * and by another when it is not.
 */
#include "console/answer_reading.hpp"

namespace travo {

std::optional<std::string> read_text_answer(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  if (i < line.size() && line[i] == '"') {
    const std::size_t close = line.find('"', i + 1);
    if (close == std::string_view::npos) return std::string(line.substr(i + 1));
    std::string answer(line.substr(i + 1, close - i - 1));
    std::size_t rest = close + 1;
    while (rest < line.size() && line[rest] == ' ') ++rest;
    // Only blanks may follow the closing quote: "A,B" gives A,B, but "A"B is refused.
    if (rest != line.size()) return std::nullopt;
    return answer;
  }
  // Unquoted, a comma would separate a second answer that nobody asked for.
  if (line.find(',', i) != std::string_view::npos) return std::nullopt;
  std::string answer(line.substr(i));
  while (!answer.empty() && answer.back() == ' ') answer.pop_back();
  return answer;
}

}  // namespace travo
