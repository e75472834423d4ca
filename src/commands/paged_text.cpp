#include "commands/paged_text.hpp"

#include <algorithm>
#include <optional>

#include "base/code_page_437.hpp"

namespace travo {

namespace {

std::size_t characters_in(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// The first characters of the text, as many as `count`, in bytes.
std::size_t bytes_of_characters(std::string_view utf8, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < utf8.size(); ++at) {
    if ((static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80 && seen++ == count) break;
  }
  return at;
}

// A line wider than a page runs on over the next lines, indented, parted where a blank stands
// (a word longer than a line is parted where the line ends).
std::string wrapped_line(std::string_view line) {
  std::string wrapped;
  std::string_view indent;
  while (characters_in(indent) + characters_in(line) > page_width) {
    const std::size_t room = page_width - indent.size();
    const std::size_t end = bytes_of_characters(line, room);
    std::size_t cut = line.substr(0, end + 1).rfind(' ');
    if (cut == std::string_view::npos || cut == 0) cut = end;
    wrapped.append(indent).append(line.substr(0, cut)).append("\n");
    line.remove_prefix(cut);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    indent = "    ";
  }
  return wrapped.append(indent).append(line).append("\n");
}

}  // namespace

std::string printer_bytes_of(std::string_view utf8) {
  std::string bytes;
  while (!utf8.empty()) {
    const int length = std::max(1, utf8_length_of_lead(static_cast<unsigned char>(utf8.front())));
    const std::string_view character = utf8.substr(0, static_cast<std::size_t>(length));
    utf8.remove_prefix(character.size());
    if (character == "\n") {
      bytes += "\r\n";
      continue;
    }
    if (character == "\f") {
      bytes += '\f';
      continue;
    }
    const std::optional<char32_t> code_point = code_point_of_utf8(character);
    const std::optional<unsigned char> byte =
        code_point ? cp437_of_typed(*code_point) : std::nullopt;
    bytes += byte ? static_cast<char>(*byte) : '?';
  }
  return bytes;
}

std::string wrapped(std::string_view text) {
  std::string lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines += wrapped_line(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

int lines_in(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

std::string_view first_page_of(std::string_view text) {
  int lines = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\f' || (text[at] == '\n' && ++lines == page_lines)) {
      return text.substr(0, at + 1);
    }
  }
  return text;
}

void Pages::add(const std::string& block) {
  const std::string lines = wrapped(block);
  const int count = lines_in(lines);
  if (used_ > 0 && used_ + count > page_lines) {
    end_page();
    if (!heading_.empty()) add_lines(heading_);
  }
  add_lines(lines);
}

void Pages::end_page() {
  if (used_ > 0 && used_ < page_lines) text_ += '\f';
  used_ = 0;
}

void Pages::add_lines(const std::string& lines) {
  text_ += lines;
  used_ += lines_in(lines);
}

}  // namespace travo
