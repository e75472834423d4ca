#include "terminal/stream_terminal.hpp"

#include <string>

#include "base/code_page_437.hpp"
#include "base/failure.hpp"

namespace travo {

StreamTerminal::StreamTerminal(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

Key StreamTerminal::read_key() {
  // Whoever feeds the input may be waiting to see the prompt first.
  out_.flush();
  // An output nobody reads any more (a closed pipe) ends the run as the end of the input does.
  if (!out_) throw InputExhausted{};
  for (;;) {
    const int got = in_.get();
    if (got == std::char_traits<char>::eof()) throw InputExhausted{};
    const auto byte = static_cast<unsigned char>(got);
    const bool was_carriage_return = after_carriage_return_;
    after_carriage_return_ = byte == '\r';
    // A CR LF line end is one Enter. The LF is recognised when it comes rather than looked
    // for after the CR, so that an Enter is never held back waiting for the next byte.
    if (byte == '\n' && was_carriage_return) continue;
    if (byte == '\r' || byte == '\n') return Key::character(keys::enter);
    if (byte < 0x80) return Key::character(byte);

    std::string character(1, static_cast<char>(byte));
    const int length = utf8_length_of_lead(byte);
    while (static_cast<int>(character.size()) < length && (in_.peek() & 0xC0) == 0x80) {
      character.push_back(static_cast<char>(in_.get()));
    }
    // A character the PC's set lacks, or bytes that are no character, are refused; the
    // typographic forms a document gives some characters are typed as their plain ones.
    const auto code_point = code_point_of_utf8(character);
    if (!code_point) continue;
    if (const auto translated = cp437_of_typed(plain_form_of_typed(*code_point))) {
      return Key::character(*translated);
    }
  }
}

void StreamTerminal::wrote(unsigned char c) {
  out_ << utf8_of_cp437(c);
  line_open_ = true;
}

void StreamTerminal::wrote_line_end() {
  out_ << '\n';
  line_open_ = false;
}

void StreamTerminal::cleared() {
  if (line_open_) wrote_line_end();
}

}  // namespace travo
