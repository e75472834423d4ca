#include "base/printable_text.hpp"

namespace travo {

std::string printable(std::string_view argument) {
  std::string text;
  for (const char c : argument) {
    text += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  }
  return text;
}

}  // namespace travo
