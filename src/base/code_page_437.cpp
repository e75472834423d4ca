#include "base/code_page_437.hpp"

#include <array>

namespace travo {

namespace {

// The glyph of every byte, as the PC's character generator draws it.
// clang-format off
constexpr std::array<char16_t, 256> glyphs = {
    // 0x00
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    // 0x10
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    // 0x30
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    // 0x40
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    // 0x50
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    // 0x60
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    // 0x70
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 0x80
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 0x90
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // 0xA0
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // 0xC0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // 0xD0
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // 0xF0
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// Characters a keyboard gives for the same letter under another name: the Greek beta and mu,
// and the ohm sign, which the PC's set draws with the German sharp s, the micro sign and omega.
struct Alias {
  char32_t code_point;
  unsigned char byte;
};
constexpr std::array<Alias, 3> aliases = {{
    {0x03B2, 0xE1},
    {0x03BC, 0xE6},
    {0x2126, 0xEA},
}};

}  // namespace

char32_t code_point_of_cp437(unsigned char byte) { return glyphs[byte]; }

std::string utf8_of_cp437(unsigned char byte) {
  return utf8_of_code_point(code_point_of_cp437(byte));
}

std::optional<unsigned char> cp437_of_typed(char32_t code_point) {
  if (code_point < 0x80) return static_cast<unsigned char>(code_point);
  for (std::size_t byte = 0x80; byte <= 0xFF; ++byte) {
    if (glyphs[byte] == code_point) return static_cast<unsigned char>(byte);
  }
  if (code_point == glyphs[0x7F]) return static_cast<unsigned char>(0x7F);
  for (const Alias& alias : aliases) {
    if (alias.code_point == code_point) return alias.byte;
  }
  return std::nullopt;
}

char32_t plain_form_of_typed(char32_t code_point) {
  switch (code_point) {
    case 0x2018:  // left single quotation mark
    case 0x2019:  // right single quotation mark
      return U'\'';
    case 0x201C:  // left double quotation mark
    case 0x201D:  // right double quotation mark
      return U'"';
    case 0x2013:  // en dash
    case 0x2014:  // em dash
      return U'-';
    case 0x00A0:  // non-breaking space
      return U' ';
    default: return code_point;
  }
}

int utf8_length_of_lead(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

std::optional<char32_t> code_point_of_utf8(std::string_view one_character) {
  if (one_character.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(one_character[0]);
  const int length = utf8_length_of_lead(lead);
  if (length == 0 || static_cast<int>(one_character.size()) != length) return std::nullopt;
  if (length == 1) return lead;
  char32_t code_point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < one_character.size(); ++i) {
    const auto next = static_cast<unsigned char>(one_character[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code_point = (code_point << 6) | (next & 0x3F);
  }
  constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code_point < smallest[length] || code_point > 0x10FFFF) return std::nullopt;
  if (code_point >= 0xD800 && code_point <= 0xDFFF) return std::nullopt;
  return code_point;
}

std::string utf8_of_code_point(char32_t code_point) {
  std::string out;
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
  return out;
}

std::string utf8_of_text(std::string_view text, ControlBytes controls) {
  std::string utf8;
  append_utf8_of_text(utf8, text, controls);
  return utf8;
}

std::string quoted_text(std::string_view text) {
  std::string quoted;
  append_quoted_text(quoted, text);
  return quoted;
}

void append_quoted_text(std::string& to, std::string_view text) {
  to += '"';
  append_utf8_of_text(to, text);
  to += '"';
}

void append_utf8_of_text(std::string& to, std::string_view text, ControlBytes controls) {
  // The printable ASCII characters are the PC's own glyphs for their bytes: they are taken a
  // run at a time, and only the rest looked up one by one.
  const auto plain = [](char c) { return c >= ' ' && c <= '~'; };
  for (std::size_t at = 0; at < text.size();) {
    std::size_t run_end = at;
    while (run_end < text.size() && plain(text[run_end])) ++run_end;
    to.append(text.substr(at, run_end - at));
    if (run_end == text.size()) break;
    const auto byte = static_cast<unsigned char>(text[run_end]);
    if (controls == ControlBytes::kept && (byte < 0x20 || byte == 0x7F)) {
      to += static_cast<char>(byte);
    } else {
      to += utf8_of_cp437(byte);
    }
    at = run_end + 1;
  }
}

}  // namespace travo
