#include "terminfo/painting_capabilities.hpp"

#include "terminfo/capabilities.hpp"

namespace travo {

PaintingCapabilities PaintingCapabilities::of_current_terminal() {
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
  const std::string shape = string_capability("Ss");
  if (!shape.empty()) {
    // The PC's cursor blinks: a block in insert mode, an underline otherwise.
    c.cursor_shape_insert = parameterised(shape, 1);
    c.cursor_shape_normal = parameterised(shape, 3);
  }
  return c;
}

}  // namespace travo
