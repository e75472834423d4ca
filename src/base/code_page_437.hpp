#pragma once
// The PC's character set, code page 437, against Unicode. Texts are held as single bytes of
// that set; the terminal shows each byte as its Unicode character and translates what the
// user types (UTF-8) back to a byte, so that a typed pound sign is held as the one byte 0x9C.

#include <optional>
#include <string>
#include <string_view>

namespace travo {

// The character the PC shows for a byte. The control bytes 0x01 to 0x1F and 0x7F have their
// graphic glyphs (smiling face, heart, house and so on); byte 0 shows as a blank.
char32_t code_point_of_cp437(unsigned char byte);

// The same character as UTF-8.
std::string utf8_of_cp437(unsigned char byte);

// The byte a typed character stands for, or nothing when the PC's set has no such character
// (the terminal then refuses the key with the bell). Codes below 0x80 are the keys' own codes,
// control codes included; the glyphs of the control bytes are refused when typed, since a
// typed musical note must not act as Enter.
std::optional<unsigned char> cp437_of_typed(char32_t code_point);

// The plain character a typed one stands for where text pasted from a document carries its
// typographic form: the curly quotes are the straight ones (so that quotes around a comma still
// protect it), the en and em dashes a hyphen, the non-breaking space a blank. Any other
// character is itself.
char32_t plain_form_of_typed(char32_t code_point);

// UTF-8: how many bytes a character starting with this byte has (1 to 4), or 0 when the byte
// cannot start one.
int utf8_length_of_lead(unsigned char lead);

// The code point of exactly one whole UTF-8 character, or nothing when the bytes are not one
// well-formed character (overlong forms and surrogates are not).
std::optional<char32_t> code_point_of_utf8(std::string_view one_character);

// A code point as UTF-8.
std::string utf8_of_code_point(char32_t code_point);

// A text of the register as UTF-8: every byte the character of code page 437 it stands for,
// the control bytes too (as the PC's screen draws them, so that none reaches a terminal), or,
// for another program's file, the control bytes kept as the control characters they are.
enum class ControlBytes { drawn, kept };
std::string utf8_of_text(std::string_view text, ControlBytes controls = ControlBytes::drawn);
// utf8_of_text added to the end of `to`.
void append_utf8_of_text(std::string& to, std::string_view text,
                         ControlBytes controls = ControlBytes::drawn);
// The text as a message quotes it: utf8_of_text between double quotes ("94.6").
std::string quoted_text(std::string_view text);
void append_quoted_text(std::string& to, std::string_view text);

}  // namespace travo
