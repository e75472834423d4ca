#pragma once
// The screen painter's part of a terminal's description, read once when terminfo has set the
// description up.

#include <optional>
#include <string>

namespace travo {

// What the painter uses of a terminal's description; a string is empty, a number -1, where
// the description lacks it. Padding ("$<5>") is removed, since the bytes are written as they
// are.
struct PaintingCapabilities {
  std::string cursor_address;        // cup
  std::string scroll_region;         // csr
  std::string scroll_forward;        // ind
  std::string scroll_reverse;        // ri
  std::string carriage_return;       // cr
  std::string scroll_forward_n;      // indn
  std::string scroll_reverse_n;      // rin
  std::string cursor_left;           // cub1
  std::string cursor_right;          // cuf1
  std::string cursor_down;           // cud1
  std::string cursor_left_n;         // cub
  std::string cursor_right_n;        // cuf
  std::string column_address;        // hpa
  std::string row_address;           // vpa
  std::string cursor_home;           // home
  std::string delete_character;      // dch1
  std::string delete_characters;     // dch
  std::string insert_character;      // ich1
  std::string insert_characters;     // ich
  std::string delete_line;           // dl1
  std::string delete_lines;          // dl
  std::string insert_line;           // il1
  std::string insert_lines;          // il
  std::string clear_to_screen_end;   // ed
  std::string clear_screen;          // clear
  std::string clear_to_line_end;     // el
  std::string clear_to_line_start;   // el1
  std::string line_drawing_on;       // smacs
  std::string line_drawing_off;      // rmacs
  std::string line_drawing_chars;    // acsc
  std::string attributes;            // sgr
  std::string attributes_off;        // sgr0
  std::string bold;                  // bold
  std::string blink;                 // blink
  std::string reverse;               // rev
  std::string foreground;            // setaf
  std::string background;            // setab
  std::string old_foreground;        // setf
  std::string old_background;        // setb
  std::string original_colours;      // op
  std::string cursor_invisible;      // civis
  std::string cursor_normal;         // cnorm
  std::string cursor_very_visible;   // cvvis
  std::string margins_on;            // smam
  std::string margins_off;           // rmam
  int colours = -1;                  // colors
  int colour_pairs = -1;             // pairs
  int no_colour_video = -1;          // ncv
  bool auto_margins = false;         // am
  bool wraps_late = false;           // xenl
  bool erases_in_colour = false;     // bce
  bool moves_in_attributes = false;  // msgr
  // The sequences that make the cursor a block (insert mode) and an underline, both empty
  // where the terminal cannot shape it.
  std::string cursor_shape_insert;
  std::string cursor_shape_normal;
  // The sequence that makes the cursor light grey, the colour of the PC's text and cursor, and
  // the one that gives the terminal its own cursor colour back; both empty where the
  // terminal's cursor colour cannot be both set and given back.
  std::string cursor_colour;
  std::string cursor_colour_back;

  // The capabilities of the description set up last (setupterm), whose name is `type`;
  // `foreground_background` is COLORFGBG as the terminal set it, where it did.
  static PaintingCapabilities of_current_terminal(
      const std::string& type, const std::optional<std::string>& foreground_background);
};

// What a terminal understands of the cursor beyond what its description says, known by the
// description's name: kitty, foot, alacritty and WezTerm set the cursor's colour (OSC 12, and
// OSC 112 to give it back) and its shape (DECSCUSR) whatever their descriptions say; urxvt
// sets the colour but has no way to give it back, so that there the colour is given back as
// the palette colour its foreground is (COLORFGBG's first number), which is what urxvt draws
// its cursor in unless told otherwise.
struct CursorControls {
  bool colour_by_osc = false;
  bool shape_by_decscusr = false;
  bool colour_back_by_palette = false;
};
CursorControls cursor_controls_of(const std::string& type);

}  // namespace travo
