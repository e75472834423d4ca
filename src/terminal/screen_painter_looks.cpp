// The looks of the PC attributes and the glyphs of its characters on the terminal: the
// sequences that set each attribute and border colour, made the first time each is drawn, and
// the bytes of each character, made once; and their use as the painter writes.
#include "terminal/screen_painter.hpp"

#include <algorithm>
#include <utility>

#include "base/code_page_437.hpp"
#include "terminfo/capabilities.hpp"

namespace travo {

namespace {

// PC colour number (0 to 7) to the terminal's: the PC counts blue, green, red as bits 0, 1, 2,
// the terminal red, green, blue.
constexpr std::array<int, 8> terminal_colour_of_pc = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int terminal_white = 7;
constexpr int terminal_black = 0;

// The video attributes as the description's no_color_video counts them.
constexpr int video_reverse = 4;
constexpr int video_blink = 8;
constexpr int video_bold = 32;

// The line-drawing set of the terminal (the VT100's letters) for the PC's characters a
// locale's set may lack, and where the terminal has no line-drawing character for a letter,
// the plain character curses draws instead: the single and double box lines as single ones,
// the shades and blocks, the arrows and triangles, a few signs.
struct LineDrawingCharacter {
  char32_t code_point;
  char letter;
  char plain_stand_in;
};
constexpr LineDrawingCharacter line_drawings[] = {
    // The single box lines.
    {0x2500, 'q', '-'},
    {0x2502, 'x', '|'},
    {0x250C, 'l', '+'},
    {0x2510, 'k', '+'},
    {0x2514, 'm', '+'},
    {0x2518, 'j', '+'},
    {0x251C, 't', '+'},
    {0x2524, 'u', '+'},
    {0x252C, 'w', '+'},
    {0x2534, 'v', '+'},
    {0x253C, 'n', '+'},
    // The double box lines and the mixed ones, drawn as single.
    {0x2550, 'q', '-'},
    {0x2551, 'x', '|'},
    {0x2552, 'l', '+'},
    {0x2553, 'l', '+'},
    {0x2554, 'l', '+'},
    {0x2555, 'k', '+'},
    {0x2556, 'k', '+'},
    {0x2557, 'k', '+'},
    {0x2558, 'm', '+'},
    {0x2559, 'm', '+'},
    {0x255A, 'm', '+'},
    {0x255B, 'j', '+'},
    {0x255C, 'j', '+'},
    {0x255D, 'j', '+'},
    {0x255E, 't', '+'},
    {0x255F, 't', '+'},
    {0x2560, 't', '+'},
    {0x2561, 'u', '+'},
    {0x2562, 'u', '+'},
    {0x2563, 'u', '+'},
    {0x2564, 'w', '+'},
    {0x2565, 'w', '+'},
    {0x2566, 'w', '+'},
    {0x2567, 'v', '+'},
    {0x2568, 'v', '+'},
    {0x2569, 'v', '+'},
    {0x256A, 'n', '+'},
    {0x256B, 'n', '+'},
    {0x256C, 'n', '+'},
    // The shades.
    {0x2591, 'h', '#'},
    {0x2592, 'a', ':'},
    {0x2593, 'a', ':'},
    // The blocks.
    {0x2588, '0', '#'},
    {0x2584, '0', '#'},
    {0x258C, '0', '#'},
    {0x2590, '0', '#'},
    {0x2580, '0', '#'},
    {0x25A0, '0', '#'},
    // The arrows and the triangles.
    {0x2191, '-', '^'},
    {0x2193, '.', 'v'},
    {0x2192, '+', '>'},
    {0x2190, ',', '<'},
    {0x25B2, '-', '^'},
    {0x25BC, '.', 'v'},
    {0x25BA, '+', '>'},
    {0x25C4, ',', '<'},
    // A few signs.
    {0x2666, '`', '+'},
    {0x2265, 'z', '>'},
    {0x2264, 'y', '<'},
    {0x03C0, '{', '*'},
    {0x00B1, 'g', '#'},
    {0x00B0, 'f', '\''},
    {0x00B7, '~', 'o'},
    {0x2219, '~', 'o'},
    {0x00A3, '}', 'f'},
};

// The setf and setb colours count blue, green, red as the PC does.
int old_style_colour(int colour) {
  return (colour & ~5) | ((colour & 1) << 2) | ((colour & 4) >> 2);
}

// The sequence that sets the video attributes from any state: the description's sgr, or
// where it has none, sgr0 and the sequence of each attribute.
std::string video_sequence(const PaintingCapabilities& c, int video) {
  const bool reverse = (video & video_reverse) != 0;
  const bool blink = (video & video_blink) != 0;
  const bool bold = (video & video_bold) != 0;
  if (!c.attributes.empty()) {
    return parameterised(c.attributes,
                         {0, 0, reverse ? 1 : 0, blink ? 1 : 0, 0, bold ? 1 : 0, 0, 0, 0});
  }
  std::string sequence = c.attributes_off;
  if (bold) sequence += c.bold;
  if (blink) sequence += c.blink;
  if (reverse) sequence += c.reverse;
  return sequence;
}

// A colour by setaf or setab, or where the description has neither, by setf or setb.
std::string colour_sequence(const std::string& ansi, const std::string& old_style, int colour) {
  return ansi.empty() ? parameterised(old_style, old_style_colour(colour))
                      : parameterised(ansi, colour);
}

}  // namespace

const ScreenPainter::Look& ScreenPainter::look_at(std::size_t index) {
  Look& look = looks_[index];
  if (!look.spelt_out) {
    look = index < border_base ? look_of_attribute(static_cast<unsigned char>(index))
                               : look_of_border(static_cast<int>(index - border_base));
    look.spelt_out = true;
  }
  return look;
}

// In colour, the PC's colours as the terminal's (a bright colour is the terminal's colour 8
// higher where it has 16, else the normal one in bold); without colour, bold for a bright
// colour and reverse video for a background that is not black. Blinking is the terminal's
// blink.
ScreenPainter::Look ScreenPainter::look_of_attribute(unsigned char attribute) const {
  Look look;
  const int colour = colour_of(attribute);
  const int background = background_of(attribute);
  if (blinks(attribute)) look.video |= video_blink;
  if (colours_) {
    look.foreground = terminal_colour_of_pc[static_cast<std::size_t>(colour & 7)];
    if (colour >= 8) {
      if (sixteen_colours_) {
        look.foreground += 8;
      } else {
        look.video |= video_bold;
      }
    }
    look.background = terminal_colour_of_pc[static_cast<std::size_t>(background)];
    // Light grey on black is curses' first pair, which the description's no_color_video
    // leaves alone.
    const bool first_pair = look.foreground == terminal_white && look.background == terminal_black;
    if (!first_pair && capabilities_.no_colour_video > 0) {
      look.video &= ~capabilities_.no_colour_video;
    }
  } else {
    if (colour >= 8) look.video |= video_bold;
    if (background != 0) look.video |= video_reverse;
  }
  spell_out(look);
  return look;
}

// The border is white on its colour, bright where the terminal has 16 colours.
ScreenPainter::Look ScreenPainter::look_of_border(int border) const {
  Look look;
  if (colours_) {
    look.foreground = terminal_white;
    look.background = terminal_colour_of_pc[static_cast<std::size_t>(border & 7)] +
                      (border >= 8 && sixteen_colours_ ? 8 : 0);
  }
  spell_out(look);
  return look;
}

void ScreenPainter::spell_out(Look& look) const {
  const PaintingCapabilities& c = capabilities_;
  look.whole = video_sequence(c, look.video);
  if (look.foreground < 0) return;
  look.foreground_sequence = colour_sequence(c.foreground, c.old_foreground, look.foreground);
  look.background_sequence = colour_sequence(c.background, c.old_background, look.background);
  look.whole += look.foreground_sequence + look.background_sequence;
}

// How each byte of the PC's set is written: its character where the locale's set has it,
// else a line-drawing character of the terminal's own, else curses' plain stand-in for that,
// else a question mark.
void ScreenPainter::prepare_glyphs(const Codeset& characters) {
  const PaintingCapabilities& c = capabilities_;
  for (int byte = 0; byte < 256; ++byte) {
    Glyph& glyph = glyphs_[static_cast<std::size_t>(byte)];
    const char32_t code_point = code_point_of_cp437(static_cast<unsigned char>(byte));
    std::optional<std::string> bytes = characters.bytes_of(code_point);
    if (bytes && bytes->size() <= glyph.bytes.size()) {
      glyph.set(*bytes);
      continue;
    }
    glyph.set("?");
    for (const LineDrawingCharacter& drawing : line_drawings) {
      if (drawing.code_point != code_point) continue;
      glyph.set(std::string(1, drawing.plain_stand_in));
      if (c.line_drawing_on.empty()) continue;
      const std::string& pairs = c.line_drawing_chars;
      for (std::size_t at = 0; at + 1 < pairs.size(); at += 2) {
        if (pairs[at] == drawing.letter) {
          glyph.set(std::string(1, pairs[at + 1]));
          glyph.line_drawing = true;
        }
      }
    }
  }
}

void ScreenPainter::use_line_drawing(bool on, std::string& out) {
  const LineDrawing wanted = on ? LineDrawing::on : LineDrawing::off;
  if (line_drawing_ == wanted) return;
  out += on ? capabilities_.line_drawing_on : capabilities_.line_drawing_off;
  line_drawing_ = wanted;
}

void ScreenPainter::use_look(std::size_t attribute, std::string& out) {
  if (look_ == static_cast<std::int32_t>(attribute)) return;
  const Look& wanted = look_at(attribute);
  if (look_ >= 0 && looks_[static_cast<std::size_t>(look_)].video == wanted.video &&
      wanted.foreground >= 0) {
    // Only the colours change.
    const Look& now = looks_[static_cast<std::size_t>(look_)];
    if (now.foreground != wanted.foreground) out += wanted.foreground_sequence;
    if (now.background != wanted.background) out += wanted.background_sequence;
  } else {
    out += wanted.whole;
    // sgr sets the line-drawing set as well; sgr0 may or may not end it.
    const bool sets_line_drawing = !capabilities_.attributes.empty() &&
                                   capabilities_.attributes.find("%p9") != std::string::npos;
    if (sets_line_drawing) {
      line_drawing_ = LineDrawing::off;
    } else if (line_drawing_ != LineDrawing::off) {
      line_drawing_ = LineDrawing::unknown;
    }
  }
  look_ = static_cast<std::int32_t>(attribute);
}

void ScreenPainter::put(unsigned char ch, std::string& out) {
  const Glyph& glyph = glyphs_[ch];
  use_line_drawing(glyph.line_drawing, out);
  glyph.append_to(out);
  // In the last column the cursor waits to wrap, or has wrapped: its place is not counted on.
  if (++cursor_column_ >= columns_) cursor_row_ = cursor_column_ = -1;
}

}  // namespace travo
