#include "base/printable_text.hpp"

#include <algorithm>

#include "base/code_page_437.hpp"

namespace travo {

namespace {

bool is_c1(unsigned char byte) { return byte >= 0x80 && byte <= 0x9F; }
bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the whole UTF-8 character at `at`; 0 when no whole one begins there.
std::size_t utf8_length_at(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  }
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if (!is_continuation(static_cast<unsigned char>(text[at + k]))) return 0;
  }
  return length;
}

}  // namespace

std::string printable(std::string_view argument) {
  std::string text;
  for (const char c : argument) {
    text += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  }
  return text;
}

std::string printable_on_terminal(std::string_view argument) {
  std::string text;
  for (std::size_t at = 0; at < argument.size();) {
    const auto byte = static_cast<unsigned char>(argument[at]);
    const std::size_t length = byte < 0x80 ? 1 : utf8_length_at(argument, at);
    if (byte < 0x20 || byte == 0x7F || (length == 0 && is_c1(byte))) {
      text += utf8_of_cp437(byte);
      ++at;
    } else if (length == 2 && byte == 0xC2 && is_c1(static_cast<unsigned char>(argument[at + 1]))) {
      // U+0080 to U+009F: the C1 controls as UTF-8 writes them.
      text += utf8_of_cp437(static_cast<unsigned char>(argument[at + 1]));
      at += 2;
    } else {
      const std::size_t taken = length == 0 ? 1 : length;
      text.append(argument.substr(at, taken));
      at += taken;
    }
  }
  return text;
}

std::string printable(std::string_view argument, bool on_terminal) {
  return on_terminal ? printable_on_terminal(argument) : printable(argument);
}

// Lines for a terminal: every control within a line drawn as code page 437 draws it, the line
// ends (LF, CR LF) kept, so that no text of a year file is a sequence the terminal obeys.
std::string printable_lines_on_terminal(std::string_view lines) {
  std::string drawn;
  while (!lines.empty()) {
    std::size_t end = lines.find('\n');
    end = end == std::string_view::npos ? lines.size() : end;
    const std::size_t content = end > 0 && lines[end - 1] == '\r' ? end - 1 : end;
    drawn += printable_on_terminal(lines.substr(0, content));
    drawn += lines.substr(content, end + 1 - content);
    lines.remove_prefix(std::min(end + 1, lines.size()));
  }
  return drawn;
}

}  // namespace travo
