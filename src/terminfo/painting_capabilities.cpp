#include "terminfo/painting_capabilities.hpp"

#include "terminfo/capabilities.hpp"

#include <string_view>

namespace travo {

namespace {

struct KnownTerminal {
  const char* name;  // the description's name, or the start of it before a '-'
  CursorControls controls;
};

constexpr KnownTerminal known_terminals[] = {
    {"xterm-kitty", {true, true, false}}, {"kitty", {true, true, false}},
    {"foot", {true, true, false}},        {"alacritty", {true, true, false}},
    {"wezterm", {true, true, false}},     {"rxvt-unicode", {false, false, true}},
};

// The PC's light grey, in the form X terminals read a colour in.
constexpr const char* pc_light_grey = "rgb:aa/aa/aa";

// The palette colour COLORFGBG names as the terminal's foreground ("0;15", "0;default;15"),
// or -1 where it names none.
int foreground_colour_of(const std::optional<std::string>& foreground_background) {
  if (!foreground_background) return -1;
  const std::string_view first =
      std::string_view(*foreground_background).substr(0, foreground_background->find(';'));
  if (first.empty() || first.size() > 2) return -1;
  int colour = 0;
  for (const char digit : first) {
    if (digit < '0' || digit > '9') return -1;
    colour = colour * 10 + (digit - '0');
  }
  return colour <= 15 ? colour : -1;
}

// The description's Ss, else DECSCUSR where the terminal is known to understand it.
void choose_cursor_shapes(PaintingCapabilities& c, const CursorControls& controls) {
  std::string shape = string_capability("Ss");
  if (shape.empty() && controls.shape_by_decscusr) shape = "\x1b[%p1%d q";
  if (shape.empty()) return;
  // The PC's cursor blinks: a block in insert mode, an underline otherwise.
  c.cursor_shape_insert = parameterised(shape, 1);
  c.cursor_shape_normal = parameterised(shape, 3);
}

// The description's own Cs and Cr where it has both; else OSC 12 and 112 where the terminal
// is known to understand them; else, on urxvt, the colour given back as its foreground's
// palette colour where COLORFGBG names one. Nothing for the rest: the Linux console, the
// VT100s, ansi and GNU screen, whose descriptions say nothing of the cursor's colour, are
// never sent it.
void choose_cursor_colour(PaintingCapabilities& c, const CursorControls& controls,
                          const std::optional<std::string>& foreground_background) {
  const std::string set = string_capability("Cs");
  const std::string back = without_padding(string_capability("Cr"));
  if (!set.empty() && !back.empty()) {
    c.cursor_colour = parameterised_with_text(set, pc_light_grey);
    c.cursor_colour_back = back;
  } else if (controls.colour_by_osc) {
    c.cursor_colour = std::string("\x1b]12;") + pc_light_grey + "\x07";
    c.cursor_colour_back = "\x1b]112\x07";
  } else if (const int foreground = foreground_colour_of(foreground_background);
             controls.colour_back_by_palette && foreground >= 0) {
    c.cursor_colour = std::string("\x1b]12;") + pc_light_grey + "\x07";
    // urxvt takes a colour's number as that colour of its palette.
    c.cursor_colour_back = "\x1b]12;" + std::to_string(foreground) + "\x07";
  }
}

void choose_cursor_shapes_and_colour(PaintingCapabilities& c, const CursorControls& controls,
                                     const std::optional<std::string>& foreground_background) {
  choose_cursor_shapes(c, controls);
  choose_cursor_colour(c, controls, foreground_background);
}

}  // namespace

CursorControls cursor_controls_of(const std::string& type) {
  for (const KnownTerminal& known : known_terminals) {
    const std::string_view name = known.name;
    if (type == name || (type.starts_with(name) && type[name.size()] == '-')) return known.controls;
  }
  return {};
}

PaintingCapabilities PaintingCapabilities::of_current_terminal(
    const std::string& type, const std::optional<std::string>& foreground_background) {
  const auto unpadded = [](const char* name) { return without_padding(string_capability(name)); };
  PaintingCapabilities c;
  c.cursor_address = string_capability("cup");
  c.scroll_region = string_capability("csr");
  c.scroll_forward = unpadded("ind");
  c.scroll_reverse = unpadded("ri");
  c.carriage_return = unpadded("cr");
  c.scroll_forward_n = string_capability("indn");
  c.scroll_reverse_n = string_capability("rin");
  c.cursor_left = unpadded("cub1");
  c.cursor_right = unpadded("cuf1");
  c.cursor_down = unpadded("cud1");
  c.cursor_left_n = string_capability("cub");
  c.cursor_right_n = string_capability("cuf");
  c.column_address = string_capability("hpa");
  c.row_address = string_capability("vpa");
  c.cursor_home = unpadded("home");
  c.delete_character = unpadded("dch1");
  c.delete_characters = string_capability("dch");
  c.insert_character = unpadded("ich1");
  c.insert_characters = string_capability("ich");
  c.delete_line = unpadded("dl1");
  c.delete_lines = string_capability("dl");
  c.insert_line = unpadded("il1");
  c.insert_lines = string_capability("il");
  c.clear_to_screen_end = unpadded("ed");
  c.clear_screen = unpadded("clear");
  c.clear_to_line_end = unpadded("el");
  c.clear_to_line_start = unpadded("el1");
  c.line_drawing_on = unpadded("smacs");
  c.line_drawing_off = unpadded("rmacs");
  c.line_drawing_chars = string_capability("acsc");
  c.attributes = string_capability("sgr");
  c.attributes_off = unpadded("sgr0");
  c.bold = unpadded("bold");
  c.blink = unpadded("blink");
  c.reverse = unpadded("rev");
  c.foreground = string_capability("setaf");
  c.background = string_capability("setab");
  c.old_foreground = string_capability("setf");
  c.old_background = string_capability("setb");
  c.original_colours = unpadded("op");
  c.cursor_invisible = unpadded("civis");
  c.cursor_normal = unpadded("cnorm");
  c.cursor_very_visible = unpadded("cvvis");
  c.margins_on = unpadded("smam");
  c.margins_off = unpadded("rmam");
  c.colours = number_capability("colors");
  c.colour_pairs = number_capability("pairs");
  c.no_colour_video = number_capability("ncv");
  c.auto_margins = flag_capability("am");
  c.wraps_late = flag_capability("xenl");
  c.erases_in_colour = flag_capability("bce");
  c.moves_in_attributes = flag_capability("msgr");
  choose_cursor_shapes_and_colour(c, cursor_controls_of(type), foreground_background);
  return c;
}

}  // namespace travo
