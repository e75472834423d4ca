#pragma once
// A text set in a column of the text formats' tables, padded with blanks to its width; a text
// as wide or wider is left as it is.

#include <cstddef>
#include <string>
#include <string_view>

namespace travo {

// Blanks before it: a figure, to the column's right edge.
inline std::string right(std::string_view text, std::size_t width) {
  return text.size() >= width ? std::string(text)
                              : std::string(width - text.size(), ' ') + std::string(text);
}

// Blanks after it: a name, from the column's left edge.
inline std::string left(std::string_view text, std::size_t width) {
  return text.size() >= width ? std::string(text)
                              : std::string(text) + std::string(width - text.size(), ' ');
}

}  // namespace travo
