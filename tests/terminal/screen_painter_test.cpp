// The screen painter against the descriptions of real terminals: what it sends, applied to
// what the terminal showed before by a tiny terminal of the test's own, must show the new
// model's characters, colours and cursor; and it must send little.

#include "terminal/screen_painter.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/code_page_437.hpp"
#include "emulated_terminal.hpp"
#include "terminfo/terminal_description.hpp"
#include "testkit/missing_tool.hpp"

namespace travo {
namespace {

using testkit::EmulatedCell;
using testkit::EmulatedTerminal;
using testkit::line_drawing;

// The description's capabilities, read as the tty terminal reads them; none where this system
// does not describe the terminal.
std::optional<PaintingCapabilities> capabilities_of(const char* type) {
  const DescriptionInUse described(type);
  if (!described.set_up()) return std::nullopt;
  return PaintingCapabilities::of_current_terminal(type, std::nullopt);
}

void write_text(Screen& screen, const std::string& text) {
  for (char c : text) screen.write_char(static_cast<unsigned char>(c));
}

// A screen of rows of text, row 1 in yellow on blue, as the program's screens are.
Screen screen_of_rows(const std::string& stem, int rows) {
  Screen screen;
  screen.set_colours(14, 1);
  write_text(screen, stem + " TITLE");
  screen.set_colours(7, 0);
  for (int row = 2; row <= rows; ++row) {
    screen.set_cursor(row, 1 + row % 5);
    write_text(screen, stem + " ROW " + std::to_string(row) +
                           std::string(static_cast<std::size_t>(row * 2), '.'));
  }
  return screen;
}

enum class Palette { sixteen, eight, none };

// What the terminal shows for a PC attribute: the PC's colours as the terminal's, bright ones 8
// higher where it has 16 or in bold where it has 8; without colours, bold for bright and reverse
// for a background that is not black.
EmulatedCell look_of(unsigned char attribute, Palette palette) {
  static constexpr int terminal_colour[] = {0, 4, 2, 6, 1, 5, 3, 7};
  EmulatedCell look;
  const int colour = colour_of(attribute);
  look.blink = blinks(attribute);
  if (palette == Palette::none) {
    look.bold = colour >= 8;
    look.reverse = background_of(attribute) != 0;
    return look;
  }
  look.foreground =
      terminal_colour[colour & 7] + (colour >= 8 && palette == Palette::sixteen ? 8 : 0);
  look.bold = colour >= 8 && palette == Palette::eight;
  look.background = terminal_colour[background_of(attribute)];
  return look;
}

struct Described {
  const char* type;
  Palette palette;
  // The cursor made light grey (OSC 12) while the painter has the screen, and the terminal's
  // own colour given back (OSC 112) when it leaves; else no OSC at all.
  bool cursor_coloured;
};

constexpr Described descriptions[] = {
    // bce, sgr with the line-drawing set, am with xenl
    {"xterm-256color", Palette::sixteen, true},
    // no colours, no bce, padding in smacs and sgr
    {"vt220", Palette::none, false},
    // no colours, padding nearly everywhere
    {"vt100", Palette::none, false},
    // bold for bright, ^N and ^O for the line drawing
    {"linux", Palette::eight, false},
    // colours without bce
    {"tmux-256color", Palette::sixteen, true},
    // am without xenl, no scrolling region, no cursor visibility, SGR 11 for the line drawing
    {"ansi", Palette::eight, false},
};

// The character the terminal shows for a PC byte: in UTF-8 its own; in Latin-1 its own where
// Latin-1 has it, else the box line or shade of the terminal's line-drawing set (the VT100's
// letter, which the description's acsc says how the terminal draws), else '?'.
char32_t shown_character(unsigned char byte, bool utf8, const std::string& acsc) {
  const char32_t code_point = code_point_of_cp437(byte);
  if (utf8 || code_point <= 0xFF) return code_point;
  char letter = 0;
  switch (code_point) {
    case 0x2554: letter = 'l'; break;
    case 0x2557: letter = 'k'; break;
    case 0x255A: letter = 'm'; break;
    case 0x255D: letter = 'j'; break;
    case 0x2550: letter = 'q'; break;
    case 0x2551: letter = 'x'; break;
    case 0x2592: letter = 'a'; break;
    default: return '?';
  }
  for (std::size_t at = 0; at + 1 < acsc.size(); at += 2) {
    if (acsc[at] == letter) return line_drawing + static_cast<unsigned char>(acsc[at + 1]);
  }
  return '?';
}

struct Painted {
  ScreenPainter painter;
  EmulatedTerminal terminal;
  PaintingCapabilities capabilities;
  Palette palette;
  bool utf8;
  std::string sent;

  void paint(const Screen& screen) {
    sent.clear();
    painter.paint(screen, sent);
    terminal.feed(sent);
  }
};

Painted painted_with(const PaintingCapabilities& capabilities, Palette palette, int rows,
                     int columns, bool utf8) {
  const Codeset characters = utf8 ? Codeset::utf8() : *Codeset::named("ISO-8859-1");
  EmulatedTerminal::Kind kind;
  kind.auto_margins = capabilities.auto_margins;
  kind.wraps_late = capabilities.wraps_late;
  kind.erases_in_colour = capabilities.erases_in_colour;
  kind.utf8 = utf8;
  Painted painted{ScreenPainter(capabilities, characters),
                  EmulatedTerminal(rows, columns, kind),
                  capabilities,
                  palette,
                  utf8,
                  {}};
  painted.painter.set_size(rows, columns);
  return painted;
}

std::optional<Painted> painted_on(const Described& described, int rows, int columns, bool utf8) {
  std::optional<PaintingCapabilities> capabilities = capabilities_of(described.type);
  if (!capabilities) return std::nullopt;
  return painted_with(*capabilities, described.palette, rows, columns, utf8);
}

// What the terminal shows is the screen, its border and its cursor.
void expect_shows(const Painted& painted, const Screen& screen, const std::string& what) {
  const EmulatedTerminal& terminal = painted.terminal;
  const PaintingCapabilities& capabilities = painted.capabilities;
  EXPECT_EQ(terminal.not_understood(), std::vector<std::string>{}) << what;
  EXPECT_EQ(terminal.whole_screen_scrolls(), 0) << what << ": the auto margin scrolled";
  // Where writing the terminal's last cell would scroll it and it cannot turn the margin off,
  // that cell is left.
  const bool last_cell_left =
      capabilities.auto_margins && !capabilities.wraps_late && capabilities.margins_off.empty();
  int wrong = 0;
  for (int row = 0; row < terminal.rows(); ++row) {
    for (int column = 0; column < terminal.columns(); ++column) {
      if (last_cell_left && row == terminal.rows() - 1 && column == terminal.columns() - 1)
        continue;
      const EmulatedCell& shown = terminal.cell(row, column);
      EmulatedCell wanted;
      if (row < screen_rows && column < screen_columns) {
        const Cell& cell = screen.cell(row + 1, column + 1);
        wanted = look_of(cell.attribute, painted.palette);
        wanted.ch = shown_character(cell.ch, painted.utf8, capabilities.line_drawing_chars);
        // Without colours, text in its background's colour stays hidden: a blank.
        if (painted.palette == Palette::none &&
            colour_of(cell.attribute) == background_of(cell.attribute)) {
          wanted.ch = ' ';
        }
      } else {
        // The border: blanks in its colour.
        const int border = screen.border();
        wanted = look_of(0x07, painted.palette);
        if (painted.palette != Palette::none) {
          wanted.background =
              look_of(static_cast<unsigned char>((border & 7) << 4), painted.palette).background +
              (border >= 8 && painted.palette == Palette::sixteen ? 8 : 0);
        }
      }
      const bool same =
          shown.ch == wanted.ch && shown.background == wanted.background &&
          shown.reverse == wanted.reverse &&
          (wanted.ch == ' ' || (shown.foreground == wanted.foreground &&
                                shown.bold == wanted.bold && shown.blink == wanted.blink));
      if (!same && ++wrong <= 5) {
        ADD_FAILURE() << what << ": row " << row + 1 << " column " << column + 1 << " shows "
                      << static_cast<std::uint32_t>(shown.ch) << " in " << shown.foreground << "/"
                      << shown.background << (shown.bold ? " bold" : "")
                      << (shown.blink ? " blink" : "") << (shown.reverse ? " reverse" : "")
                      << ", not " << static_cast<std::uint32_t>(wanted.ch) << " in "
                      << wanted.foreground << "/" << wanted.background
                      << (wanted.bold ? " bold" : "") << (wanted.blink ? " blink" : "")
                      << (wanted.reverse ? " reverse" : "");
      }
    }
  }
  EXPECT_EQ(wrong, 0) << what << " (cells wrong)";
  EXPECT_EQ(terminal.cursor_row(), std::clamp(screen.row(), 1, screen_rows) - 1) << what;
  EXPECT_EQ(terminal.cursor_column(), std::clamp(screen.column(), 1, screen_columns) - 1) << what;
  // Where the description can show and hide the cursor (insert mode is the very visible
  // cursor where it cannot shape it).
  const bool insert_shown = !capabilities.cursor_shape_insert.empty() ||
                            !capabilities.cursor_very_visible.empty() || !screen.insert_cursor();
  if (!capabilities.cursor_invisible.empty() && !capabilities.cursor_normal.empty() &&
      insert_shown) {
    EXPECT_TRUE(terminal.cursor_visible()) << what;
  }
  if (!capabilities.cursor_shape_insert.empty()) {
    EXPECT_EQ(terminal.cursor_shape(), screen.insert_cursor() ? 1 : 3) << what;
  }
}

// Box lines, a shade, a pound sign, an e acute and an alpha, in colour and not.
void draw_boxes(Screen& screen) {
  screen.set_cursor(8, 10);
  screen.set_colours(11, 1);
  write_text(screen, "\xC9\xCD\xCD\xBB\x9C\x82\xE0");
  screen.set_cursor(9, 10);
  write_text(screen, "\xBA\xB1\xB1\xBA");
  screen.set_colours(7, 0);
  screen.set_cursor(10, 10);
  write_text(screen,
             "\xC8\xCD"
             "A"
             "\xCD\xBC");
}

// One change of the model: the screen before, the screen after, on a terminal of a size.
struct Change {
  const char* name;
  std::function<Screen()> before;
  std::function<void(Screen&)> change;
  int rows = screen_rows;
  int columns = screen_columns;
  bool utf8 = true;
  // The terminal is given back and taken over again between the two: what it shows then is
  // not what the painter painted.
  bool taken_over_again = false;
};

// The text window scrolled by `lines` lines, each new one written at its foot.
std::function<void(Screen&)> scrolled_by(int lines) {
  return [lines](Screen& screen) {
    screen.set_cursor(24, 1);
    for (int line = 1; line <= lines; ++line) {
      screen.line_end();
      write_text(screen, "NEW LINE " + std::to_string(line) +
                             std::string(static_cast<std::size_t>(line % 7), '*'));
    }
  };
}

// A screen asking a question on row 15, answered with "ABCDEF" so far, the cursor after the
// answer's `at`th character.
constexpr int answer_row = 15;
constexpr int answer_column = 39;
Screen screen_asking(int at) {
  Screen screen = screen_of_rows("QUESTION", 14);
  screen.set_cursor(answer_row, 20);
  write_text(screen, "WHICH FIRM IS IT ? ABCDEF");
  screen.set_cursor(answer_row, answer_column + at);
  return screen;
}

// The answer's cells from `column` on, moved by `shift` (a deletion, more than 0, or an
// insertion), `inserted` put in at the cursor for an insertion.
void shift_answer(Screen& screen, int column, int shift, unsigned char inserted) {
  std::vector<unsigned char> row;
  for (int at = 1; at <= screen_columns; ++at) row.push_back(screen.cell(answer_row, at).ch);
  for (int at = column; at <= screen_columns; ++at) {
    const int from = at + shift;
    screen.put_cell(
        answer_row, at,
        from >= 1 && from <= screen_columns ? row[static_cast<std::size_t>(from - 1)] : ' ');
  }
  if (shift < 0) screen.put_cell(answer_row, column, inserted);
}

// The keys of the line editor: Backspace after the answer, Delete at its third character,
// a character inserted there.
void press_backspace(Screen& screen) {
  screen.put_cell(answer_row, answer_column + 5, ' ');
  screen.set_cursor(answer_row, answer_column + 5);
}
void press_delete(Screen& screen) {
  shift_answer(screen, answer_column + 2, 1, ' ');
  screen.set_cursor(answer_row, answer_column + 2);
}
void press_insert(Screen& screen) {
  shift_answer(screen, answer_column + 2, -1, 'X');
  screen.set_cursor(answer_row, answer_column + 3);
}

// A page of a list in the text window: 23 rows of items, the pause on row 24.
Screen list_page(int first) {
  Screen screen;
  for (int row = 1; row <= 23; ++row) {
    screen.set_cursor(row, 2);
    write_text(screen, "ITEM " + std::to_string(first + row) + "  FIRM " +
                           std::to_string(first + row) + "  1 MAY 1990  125.1");
  }
  screen.set_cursor(24, 1);
  write_text(screen, "PRESS ENTER ");
  return screen;
}

// The next page after the pause: the window scrolled up by `lines`, the pause going up with
// it, the new rows written (the last one `last`) and the pause again on row 24.
std::function<void(Screen&)> next_page(int lines, const std::string& last) {
  return [lines, last](Screen& screen) {
    Screen page;
    for (int row = 1; row <= 24 - lines; ++row) {
      for (int column = 1; column <= screen_columns; ++column)
        page.put_cell(row, column, screen.cell(row + lines, column).ch);
    }
    for (int row = 25 - lines; row <= 22; ++row) {
      page.set_cursor(row, 4);
      write_text(page, "NEW ITEM " + std::to_string(row));
    }
    page.set_cursor(23, 24);
    write_text(page, last);
    page.set_cursor(24, 1);
    write_text(page, "PRESS ENTER ");
    screen = page;
  };
}

// Rows 5 to 15 moved up by two, the rows below them kept.
void move_middle_rows_up(Screen& screen) {
  for (int row = 5; row <= 13; ++row) {
    for (int column = 1; column <= screen_columns; ++column)
      screen.put_cell(row, column, screen.cell(row + 2, column).ch);
  }
  for (int row = 14; row <= 15; ++row) {
    for (int column = 1; column <= screen_columns; ++column) screen.put_cell(row, column, ' ');
  }
  screen.set_cursor(14, 1);
  write_text(screen, "CAME IN");
}

const std::vector<Change>& changes() {
  static const std::vector<Change> table = {
      {"the text window scrolled by 2 lines", [] { return screen_of_rows("FULL", 24); },
       scrolled_by(2)},
      {"the text window scrolled by 3 lines", [] { return screen_of_rows("FULL", 24); },
       scrolled_by(3)},
      {"the text window scrolled by 11 lines", [] { return screen_of_rows("FULL", 24); },
       scrolled_by(11)},
      {"the text window scrolled by 24 lines", [] { return screen_of_rows("FULL", 24); },
       scrolled_by(24)},
      {"the text window scrolled by 3 lines on a larger terminal",
       [] {
         Screen screen = screen_of_rows("BORDERED", 24);
         screen.set_border(2);
         return screen;
       },
       scrolled_by(3), 30, 100},
      {"the END page of a list", [] { return list_page(0); }, next_page(2, "END")},
      {"a report page: the window scrolled by 4 lines, its pause going up",
       [] { return list_page(0); }, next_page(4, "TOTALS")},
      {"the END page of a list on a larger terminal", [] { return list_page(0); },
       next_page(2, "END"), 30, 100},
      {"rows moved up in the middle, the rows below kept",
       [] { return screen_of_rows("MIDDLE", 24); }, move_middle_rows_up},
      {"Backspace after an answer", [] { return screen_asking(6); }, press_backspace},
      {"Delete in an answer", [] { return screen_asking(2); }, press_delete},
      {"a character inserted in an answer", [] { return screen_asking(2); }, press_insert},
      {"a character inserted in an answer on a larger terminal", [] { return screen_asking(2); },
       press_insert, 30, 100},
      {"one typed character",
       [] {
         Screen screen;
         write_text(screen, "HOW MANY TRANSACTIONS ? ");
         return screen;
       },
       [](Screen& screen) { screen.write_char('7'); }},
      {"a whole new screen", [] { return screen_of_rows("MENU", 22); },
       [](Screen& screen) {
         screen.clear();
         screen = screen_of_rows("LIST OF THE TRANSACTIONS", 24);
       }},
      {"a menu of centred and indented lines over a full screen",
       [] { return screen_of_rows("FULL OF TEXT TO BE ERASED", 24); },
       [](Screen& screen) {
         screen.clear();
         screen.set_cursor(3, 28);
         screen.set_colours(14, 1);
         write_text(screen, "ITEMS BOUGHT AND SOLD ");
         screen.set_colours(7, 0);
         for (int row = 5; row <= 20; row += 3) {
           screen.set_cursor(row, 8 + row);
           write_text(screen, "TO DO THIS...........X");
         }
         screen.set_cursor(22, 38);
       }},
      {"the text window scrolled up", [] { return screen_of_rows("FULL", 24); },
       [](Screen& screen) {
         screen.set_cursor(24, 1);
         screen.line_end();
         write_text(screen, "NEW LINE AT THE FOOT");
       }},
      {"rows moved down", [] { return screen_of_rows("BLOCK", 24); },
       [](Screen& screen) {
         for (int row = 23; row >= 5; --row) {
           for (int column = 1; column <= screen_columns; ++column)
             screen.put_cell(row + 1, column, screen.cell(row, column).ch);
         }
         for (int column = 1; column <= screen_columns; ++column) screen.put_cell(5, column, ' ');
         screen.set_cursor(5, 3);
         write_text(screen, "INSERTED");
       }},
      {"a colour change", [] { return screen_of_rows("PLAIN", 10); },
       [](Screen& screen) {
         screen.set_cursor(4, 1);
         screen.set_colours(30, 1);  // blinking yellow on blue
         write_text(screen, "BLINKING");
         screen.set_colours(15, 0);
         write_text(screen, " BRIGHT");
         screen.set_colours(0, 7);
         write_text(screen, " BLACK ON GREY ");
         screen.set_colours(7, 0);
         write_text(screen, "PLAIN AGAIN");
         screen.set_colours(9, 4);
         screen.set_cursor(12, 70);
         write_text(screen, "RED ON RED");
       }},
      {"hidden text: a banner's line and its shadows in blue on blue",
       [] { return screen_of_rows("PLAIN", 8); },
       [](Screen& screen) {
         for (int row = 11; row <= 13; ++row) {
           screen.set_cursor(row, 5);
           screen.set_colours(row == 12 ? 14 : 1, 1);
           write_text(screen, "  TRAVO  A SHARE REGISTER  ");
         }
         screen.set_colours(7, 0);
         screen.set_cursor(24, 30);
         write_text(screen, "PRESS ENTER");
       }},
      {"cells of other colours between two changes",
       [] {
         Screen screen = screen_of_rows("GAPS", 10);
         screen.set_colours(14, 1);
         screen.put_cell(5, 4, 'C');
         screen.put_cell(6, 3, 'C');
         screen.set_colours(7, 0);
         return screen;
       },
       [](Screen& screen) {
         screen.put_cell(5, 2, 'B');
         screen.put_cell(5, 5, 'E');
         screen.put_cell(6, 2, 'B');
         screen.put_cell(6, 4, 'E');
       }},
      {"line-drawing characters in UTF-8", [] { return screen_of_rows("BOX", 6); }, draw_boxes},
      {"line-drawing characters in Latin-1", [] { return screen_of_rows("BOX", 6); }, draw_boxes,
       screen_rows, screen_columns, false},
      {"the bottom-right cell", [] { return screen_of_rows("CORNER", 20); },
       [](Screen& screen) {
         screen.set_colours(14, 1);
         screen.put_cell(25, 79, 'Y');
         screen.put_cell(25, 80, 'Z');
         screen.set_cursor(25, 81);
       }},
      {"the border on a larger terminal",
       [] {
         Screen screen = screen_of_rows("BORDERED", 12);
         screen.set_border(1);
         return screen;
       },
       [](Screen& screen) {
         screen.set_border(12);
         screen.set_cursor(24, 1);
         screen.line_end();
         write_text(screen, "SCROLLED WITH ITS BORDER");
       },
       30, 100},
      {"a first paint after a take-over", [] { return screen_of_rows("BEFORE", 24); },
       [](Screen& screen) {
         screen.set_cursor(3, 3);
         write_text(screen, "AFTER");
         screen.set_insert_cursor(true);
       },
       screen_rows, screen_columns, true, true},
      {"the cursor moved", [] { return screen_of_rows("CURSOR", 3); },
       [](Screen& screen) { screen.set_cursor(10, 10); }},
  };
  return table;
}

// What a terminal may show when the painter begins: anything, in any attribute and in its
// line-drawing set, the cursor hidden or not.
void show_rubbish(EmulatedTerminal& terminal, const PaintingCapabilities& capabilities,
                  bool cursor_hidden) {
  std::string rubbish = "\x1b[5;7m\x1b[31;42m" + capabilities.line_drawing_on;
  for (int row = 1; row <= terminal.rows(); row += 3)
    rubbish += "\x1b[" + std::to_string(row) + ";2Hlqqqk rubbish x";
  if (cursor_hidden) rubbish += "\x1b[?25l";
  terminal.feed(rubbish);
}

class ScreenPainterOn : public testing::TestWithParam<Described> {};

TEST_P(ScreenPainterOn, ShowsEveryChangeOfTheTable) {
  for (const Change& change : changes()) {
    std::optional<Painted> painted =
        painted_on(GetParam(), change.rows, change.columns, change.utf8);
    if (!painted) TRAVO_SKIP_FOR_MISSING(std::string("the description of ") + GetParam().type);
    const std::string what = std::string(GetParam().type) + ", " + change.name;
    show_rubbish(painted->terminal, painted->capabilities, true);
    Screen screen = change.before();
    painted->paint(screen);
    expect_shows(*painted, screen, what + " (before)");
    EXPECT_EQ(painted->terminal.cursor_colour(), GetParam().cursor_coloured ? "rgb:aa/aa/aa" : "")
        << what;
    if (change.taken_over_again) {
      // Given back as the host had it, the terminal shows the host's programs meanwhile.
      std::string left;
      painted->painter.leave(left);
      painted->terminal.feed(left);
      EXPECT_EQ(painted->terminal.cursor_colour(), "") << what << ": the terminal's own colour";
      EXPECT_TRUE(painted->terminal.cursor_visible() || painted->capabilities.cursor_normal.empty())
          << what;
      show_rubbish(painted->terminal, painted->capabilities, false);
    }
    change.change(screen);
    painted->paint(screen);
    expect_shows(*painted, screen, what);
    // Nothing changed, nothing sent.
    painted->paint(screen);
    EXPECT_EQ(painted->sent, "") << what;
    // Set once a take-over, given back once at its end: two, or none at all.
    std::string left;
    painted->painter.leave(left);
    painted->terminal.feed(left);
    EXPECT_EQ(painted->terminal.cursor_colour(), "") << what << ": given back";
    EXPECT_EQ(painted->terminal.operating_system_commands(),
              GetParam().cursor_coloured ? (change.taken_over_again ? 4 : 2) : 0)
        << what;
  }
}

TEST_P(ScreenPainterOn, ShowsTheNoticeOfATooSmallTerminalAndThenTheScreen) {
  std::optional<Painted> painted = painted_on(GetParam(), 24, 80, true);
  if (!painted) TRAVO_SKIP_FOR_MISSING(std::string("the description of ") + GetParam().type);
  show_rubbish(painted->terminal, painted->capabilities, true);
  std::string sent;
  painted->painter.paint_notice({"TRAVO needs a terminal of at least 80 columns and 25 rows",
                                 "This terminal has 80 columns and 24 rows."},
                                sent);
  painted->terminal.feed(sent);
  EXPECT_EQ(painted->terminal.not_understood(), std::vector<std::string>{});
  std::u32string first_row;
  for (int column = 0; column < 80; ++column) {
    first_row += painted->terminal.cell(0, column).ch;
    EXPECT_EQ(painted->terminal.cell(5, column).ch, U' ');
    EXPECT_EQ(painted->terminal.cell(5, column).background,
              look_of(0x07, painted->palette).background);
  }
  EXPECT_EQ(first_row.substr(0, 57), U"TRAVO needs a terminal of at least 80 columns and 25 rows");
  EXPECT_EQ(painted->terminal.cell(1, 0).ch, U'T');
  if (!painted->capabilities.cursor_normal.empty()) {
    EXPECT_FALSE(painted->terminal.cursor_visible());
  }

  // Made larger, the terminal shows the screen, the cursor too.
  painted->painter.set_size(25, 80);
  EmulatedTerminal larger(
      25, 80,
      EmulatedTerminal::Kind{painted->capabilities.auto_margins, painted->capabilities.wraps_late,
                             painted->capabilities.erases_in_colour, true});
  show_rubbish(larger, painted->capabilities, true);
  painted->terminal = larger;
  const Screen screen = screen_of_rows("RESIZED", 24);
  painted->paint(screen);
  expect_shows(*painted, screen, std::string(GetParam().type) + ", after the notice");
}

INSTANTIATE_TEST_SUITE_P(Descriptions, ScreenPainterOn, testing::ValuesIn(descriptions),
                         [](const auto& instance) {
                           std::string name = instance.param.type;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

// The bytes a present costs on xterm, against the least that could show the change.
class ScreenPainterBytes : public testing::Test {
 protected:
  void SetUp() override {
    painted_ = painted_on(descriptions[0], screen_rows, screen_columns, true);
    if (!painted_) TRAVO_SKIP_FOR_MISSING("the description of xterm-256color");
  }
  std::optional<Painted> painted_;
};

TEST_F(ScreenPainterBytes, ATypedCharacterAfterAnotherIsOneByte) {
  Screen screen;
  write_text(screen, "HOW MANY TRANSACTIONS ? ");
  painted_->paint(screen);
  for (char c : std::string("1234")) {
    screen.write_char(static_cast<unsigned char>(c));
    painted_->paint(screen);
    EXPECT_EQ(painted_->sent, std::string(1, c));
  }
}

TEST_F(ScreenPainterBytes, AWholeNewScreenIsNearItsFloor) {
  Screen screen = screen_of_rows("MENU OF THE PROGRAM", 22);
  painted_->paint(screen);
  const Screen before = screen;
  screen = screen_of_rows("LIST OF THE TRANSACTIONS", 24);
  // The floor: each changed cell's byte and a colour sequence for each change of colour; the
  // rows changed here in two runs each, with two cursor moves.
  int changed = 0;
  int colour_changes = 0;
  int last_attribute = 0x07;
  for (int row = 1; row <= screen_rows; ++row) {
    for (int column = 1; column <= screen_columns; ++column) {
      if (before.cell(row, column) == screen.cell(row, column)) continue;
      ++changed;
      if (screen.cell(row, column).attribute != last_attribute) ++colour_changes;
      last_attribute = screen.cell(row, column).attribute;
    }
  }
  painted_->paint(screen);
  const std::size_t floor = static_cast<std::size_t>(changed + 8 * colour_changes);
  EXPECT_LE(painted_->sent.size(), floor + 2 * 8 * screen_rows)
      << changed << " cells changed: " << testing::PrintToString(painted_->sent);
}

// Each key of the line editor costs the bytes a terminal's own editing sequences take.
TEST_F(ScreenPainterBytes, AKeyInAnAnswerIsItsFewestBytes) {
  struct Key {
    const char* name;
    int cursor_at;
    std::function<void(Screen&)> press;
    std::string sent;
  };
  const Key keys[] = {
      {"Backspace", 6, press_backspace, "\b \b"},
      {"Delete", 2, press_delete, "\x1b[P"},
      {"a character inserted", 2, press_insert, "\x1b[1@X"},
  };
  for (const Key& key : keys) {
    Screen screen = screen_asking(key.cursor_at);
    painted_->paint(screen);
    key.press(screen);
    painted_->paint(screen);
    EXPECT_EQ(painted_->sent, key.sent) << key.name;
  }
}

// xterm's description without the lines deleted and inserted: rows are moved within a
// scrolling region.
PaintingCapabilities without_line_moves(PaintingCapabilities capabilities) {
  capabilities.delete_line.clear();
  capabilities.delete_lines.clear();
  capabilities.insert_line.clear();
  capabilities.insert_lines.clear();
  return capabilities;
}

TEST_F(ScreenPainterBytes, TheTextWindowScrolledBySeveralLinesIsMovedAtOnce) {
  for (const int lines : {2, 3, 11}) {
    // The rows below the window are blank: the lines are deleted at the top, and the new
    // ones written where they come in (the region set first, where not known).
    Screen screen = screen_of_rows("WINDOW", 24);
    Painted painted = painted_with(painted_->capabilities, Palette::sixteen, 25, 80, true);
    painted.paint(screen);
    scrolled_by(lines)(screen);
    painted.paint(screen);
    // Home, the lines deleted, the row's address of the first new line.
    std::string expected = "\x1b[1;25r\x1b[H\x1b[" + std::to_string(lines) + "M\x1b[" +
                           std::to_string(25 - lines) + "d";
    for (int line = 1; line <= lines; ++line) {
      if (line > 1) expected += "\r\n";
      expected +=
          "NEW LINE " + std::to_string(line) + std::string(static_cast<std::size_t>(line % 7), '*');
    }
    EXPECT_EQ(painted.sent, expected) << lines;
  }
  for (const int lines : {2, 3, 11}) {
    Painted painted =
        painted_with(without_line_moves(painted_->capabilities), Palette::sixteen, 25, 80, true);
    Screen screen = screen_of_rows("WINDOW", 24);
    painted.paint(screen);
    scrolled_by(lines)(screen);
    painted.paint(screen);
    // The region, one scroll of the count (or as many line feeds, where shorter), the new
    // lines, the region undone, the cursor.
    const std::string scroll = lines <= 3 ? std::string(static_cast<std::size_t>(lines), '\n')
                                          : "\x1b[" + std::to_string(lines) + "S";
    EXPECT_NE(painted.sent.find("\x1b[1;24r" + std::string("\x1b[24;1H") + scroll),
              std::string::npos)
        << lines << ": " << testing::PrintToString(painted.sent);
    EXPECT_LE(painted.sent.size(), static_cast<std::size_t>(30 + 30 * lines))
        << lines << ": " << testing::PrintToString(painted.sent);
  }
}

// The pages of a list or of a report after a pause: the window scrolled, the pause moved up
// with it, the new rows written below it and the pause again at the foot, the screen's last
// row blank. The lines are deleted at the top and the pause kept where it came. The END page
// is within curses' 39 bytes.
TEST_F(ScreenPainterBytes, APageAfterAPauseIsTheLinesDeletedAndItsNewRows) {
  struct Page {
    int lines;
    const char* last;
    std::string sent;
  };
  const Page pages[] = {
      {2, "END", "\x1b[1;25r\x1b[H\x1b[2M\x1b[23;24HEND\r\nPRESS ENTER "},
      {4, "TOTALS",
       "\x1b[1;25r\x1b[H\x1b[4M\x1b[21;4HNEW ITEM 21\r\n   NEW ITEM 22\r\n\x1b[23CTOTALS"
       "\r\nPRESS ENTER "},
  };
  for (const Page& page : pages) {
    for (const bool by_lines : {true, false}) {
      Painted painted = painted_with(
          by_lines ? painted_->capabilities : without_line_moves(painted_->capabilities),
          Palette::sixteen, 25, 80, true);
      Screen screen = list_page(0);
      painted.paint(screen);
      next_page(page.lines, page.last)(screen);
      painted.paint(screen);
      const std::string what = std::string(page.last) + (by_lines ? " by lines" : " in a region");
      expect_shows(painted, screen, what);
      if (by_lines) {
        EXPECT_EQ(painted.sent, page.sent) << what;
      } else {
        // Within a region: the region to the row above the pause, as many line feeds.
        const std::string region =
            "\x1b[1;23r\x1b[23;1H" + std::string(static_cast<std::size_t>(page.lines), '\n');
        EXPECT_NE(painted.sent.find(region), std::string::npos)
            << what << ": " << testing::PrintToString(painted.sent);
      }
    }
  }
  // The END page's bytes, as curses sent them for the same step.
  Painted painted = painted_with(painted_->capabilities, Palette::sixteen, 25, 80, true);
  Screen screen = list_page(0);
  painted.paint(screen);
  next_page(2, "END")(screen);
  painted.paint(screen);
  EXPECT_LE(painted.sent.size(), 39u);
}

TEST_F(ScreenPainterBytes, BlankRowsToTheFootAreErasedAtOnce) {
  Screen screen = screen_of_rows("LIST", 24);
  painted_->paint(screen);
  for (int row = 6; row <= screen_rows; ++row) {
    for (int column = 1; column <= screen_columns; ++column) screen.put_cell(row, column, ' ');
  }
  screen.set_cursor(6, 1);
  painted_->paint(screen);
  // The cursor to the row's start by a carriage return and the row's address, then ed.
  EXPECT_EQ(painted_->sent, "\r\x1b[6d\x1b[J");
}

TEST_F(ScreenPainterBytes, AScrolledTextWindowIsMovedNotPaintedAgain) {
  struct Way {
    const char* name;
    bool by_lines;
    // What moves the rows, once the region is known.
    std::string move;
  };
  const Way ways[] = {
      {"by lines deleted", true, "\x1b[H\x1b[M\x1b[24d"},
      {"within a region", false, "\x1b[1;24r\x1b[24;1H\n"},
  };
  for (const Way& way : ways) {
    Painted painted = painted_with(
        way.by_lines ? painted_->capabilities : without_line_moves(painted_->capabilities),
        Palette::sixteen, 25, 80, true);
    Screen screen = screen_of_rows("WINDOW", 24);
    screen.set_cursor(24, 1);
    painted.paint(screen);
    for (int line = 0; line < 3; ++line) {
      screen.line_end();
      write_text(screen, "LINE " + std::to_string(line) + " WRITTEN AT THE FOOT OF THE WINDOW");
      painted.paint(screen);
      // The move, the line itself (and the region undone, the cursor).
      EXPECT_LE(painted.sent.size(), way.by_lines ? 63u : 75u)
          << way.name << ": " << testing::PrintToString(painted.sent);
      EXPECT_NE(painted.sent.find(way.move), std::string::npos)
          << way.name << ": " << testing::PrintToString(painted.sent);
    }
  }
}

}  // namespace
}  // namespace travo
