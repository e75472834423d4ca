#pragma once
// How a typed line is read as a text answer: quotes, commas and blanks.

#include <optional>
#include <string>
#include <string_view>

namespace travo {

// The answer, or nullopt when the line must be typed again ("Redo from start").
std::optional<std::string> read_text_answer(std::string_view line);

}  // namespace travo
