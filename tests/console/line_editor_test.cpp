// The line editor: key sequences and the text they leave, the screen while typing, and the
// prompts around it.

#include <gtest/gtest.h>

#include <vector>

#include "base/failure.hpp"
#include "console/console.hpp"
#include "console/line_editor.hpp"
#include "testkit/names.hpp"
#include "testkit/scripted_terminal.hpp"

namespace travo {
namespace {

using Keys = std::vector<Key>;

Keys text(std::string_view s) {
  Keys keys;
  for (char c : s) keys.push_back(Key::character(static_cast<unsigned char>(c)));
  return keys;
}
Key ext(KeyKind kind) { return Key::extended(kind); }
Key ctrl(char letter) { return Key::character(static_cast<unsigned char>(letter - '@')); }
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Keys operator+(Keys a, Key b) {
  a.push_back(b);
  return a;
}

struct EditCase {
  const char* name;
  Keys keys;
  std::string text;
  std::size_t position;
  bool insert_mode;
  int bells;
};

TEST(LineEditor, KeySequences) {
  const Key left = ext(KeyKind::left), right = ext(KeyKind::right), home = ext(KeyKind::home),
            end = ext(KeyKind::end), ins = ext(KeyKind::insert), del = ext(KeyKind::del);
  const Key backspace = Key::character(8), tab = Key::character(9), esc = Key::character(27);
  const std::vector<EditCase> cases = {
      {"typing appends", text("ABC"), "ABC", 3, false, 0},
      {"overwrite replaces", text("ABC") + left + left + text("X"), "AXC", 2, false, 0},
      {"insert inserts", text("ABC") + left + left + ins + text("XY"), "AXYBC", 3, true, 0},
      {"backspace deletes before", text("ABC") + backspace, "AB", 2, false, 0},
      {"backspace at start deletes under", text("ABC") + home + backspace, "BC", 0, false, 0},
      {"backspace on empty text", Keys{backspace}, "", 0, false, 0},
      {"del deletes under", text("ABC") + home + del, "BC", 0, false, 0},
      {"del at end does nothing", text("ABC") + del, "ABC", 3, false, 0},
      {"left at start stays", Keys{left}, "", 0, false, 0},
      {"right moves", text("ABC") + home + right, "ABC", 1, false, 0},
      {"right at end appends a blank", text("AB") + right + text("C"), "AB C", 4, false, 0},
      {"home and end", text("ABC") + home + text("X") + end + text("Y"), "XBCY", 4, false, 0},
      {"ctrl+end cuts to the end", text("ABCDE") + left + left + ext(KeyKind::ctrl_end), "ABC", 3,
       false, 0},
      {"esc clears", text("ABC") + esc + text("D"), "D", 1, false, 0},
      {"tab to next multiple of 8", text("AB") + tab + text("C"), "AB      C", 9, false, 0},
      {"tab at a multiple of 8 gives 8 blanks", Keys{tab} + text("C"), "        C", 9, false, 0},
      {"word left", text("AB CD--EF") + ext(KeyKind::ctrl_left), "AB CD--EF", 7, false, 0},
      {"word left twice", text("AB CD--EF") + ext(KeyKind::ctrl_left) + ext(KeyKind::ctrl_left),
       "AB CD--EF", 3, false, 0},
      {"word right", text("AB CD--EF") + home + ext(KeyKind::ctrl_right), "AB CD--EF", 3, false, 0},
      {"word right to the end", text("AB--") + home + ext(KeyKind::ctrl_right), "AB--", 4, false,
       0},
      {"ins toggles", Keys{ins, ins}, "", 0, false, 0},
      {"insert survives backspace, del and tab",
       text("ABC") + left + ins + backspace + del + tab + text("X"),
       "A" + std::string(7, ' ') + "X", 9, true, 0},
      {"left switches insert off", text("ABC") + ins + left + text("X"), "ABX", 3, false, 0},
      {"up and down refused", text("A") + ext(KeyKind::up) + ext(KeyKind::down), "A", 1, false, 2},
      {"alt letter, ctrl+home, ctrl+pgdn refused",
       Keys{ext(KeyKind::alt_letter), ext(KeyKind::ctrl_home), ext(KeyKind::ctrl_page_down)}, "", 0,
       false, 3},
      {"ctrl+g and ctrl+l refused", Keys{ctrl('G'), ctrl('L')}, "", 0, false, 2},
      {"function keys, page keys, ctrl+j ignored",
       text("A") + ext(KeyKind::function) + ext(KeyKind::page_up) + ext(KeyKind::page_down) +
           ctrl('J'),
       "A", 1, false, 0},
      {"ctrl letters as their keys",
       text("AB CD") + ctrl('K') + ctrl('F') + ctrl('N') + ctrl('B') + ctrl('R') + text("X"),
       "AB XCD", 4, true, 0},
      {"ctrl+] and ctrl+backslash", text("AB") + ctrl(']') + ctrl(']') + ctrl('\\') + text("X"),
       "AX", 2, false, 0},
      {"ctrl+e and ctrl+u", text("ABC") + ctrl(']') + ctrl('E') + text("D") + ctrl('U'), "", 0,
       false, 0},
      {"ctrl+h is backspace", text("AB") + ctrl('H'), "A", 1, false, 0},
      {"code page 437 bytes are characters", Keys{Key::character(0x9C), Key::character(0xE1)},
       "\x9C\xE1", 2, false, 0},
  };
  for (const EditCase& c : cases) {
    Screen screen;
    ScriptedTerminal terminal;
    LineEditor editor(screen, terminal);
    for (Key key : c.keys) editor.take(key);
    EXPECT_EQ(editor.text(), c.text) << c.name;
    EXPECT_EQ(editor.position(), c.position) << c.name;
    EXPECT_EQ(screen.insert_cursor(), c.insert_mode) << c.name;
    EXPECT_EQ(terminal.bells(), c.bells) << c.name;
    // The screen shows the text, with blanks where characters were removed.
    EXPECT_EQ(row_text(screen, 1), editor.text().substr(0, editor.text().find_last_not_of(' ') + 1))
        << c.name;
  }
}

TEST(LineEditor, MovesAndCutsSwitchInsertModeOff) {
  const Key switch_off[] = {ext(KeyKind::left),
                            ext(KeyKind::right),
                            ext(KeyKind::home),
                            ext(KeyKind::end),
                            ext(KeyKind::ctrl_left),
                            ext(KeyKind::ctrl_right),
                            ext(KeyKind::ctrl_end),
                            Key::character(27),
                            ctrl('U'),
                            ctrl('K'),
                            ctrl('N'),
                            ctrl('B'),
                            ctrl('F'),
                            ctrl('E'),
                            ctrl(']'),
                            ctrl('\\'),
                            Key::character(13)};
  for (const Key key : switch_off) {
    Screen screen;
    ScriptedTerminal terminal;
    LineEditor editor(screen, terminal);
    for (Key typed : text("AB CD") + ext(KeyKind::left) + ext(KeyKind::insert)) editor.take(typed);
    ASSERT_TRUE(screen.insert_cursor());
    editor.take(key);
    EXPECT_FALSE(screen.insert_cursor()) << int{key.ch} << " " << static_cast<int>(key.kind);
    // Insert mode is off, not only its cursor: a character typed now overwrites.
    const std::size_t length = editor.text().size();
    if (editor.position() < length) {
      editor.take(Key::character('Z'));
      EXPECT_EQ(editor.text().size(), length) << int{key.ch} << " " << static_cast<int>(key.kind);
    }
  }
}

TEST(LineEditor, TheAnswerHoldsAtMost255Characters) {
  Screen screen;
  ScriptedTerminal terminal;
  LineEditor editor(screen, terminal);
  for (int i = 0; i < 256; ++i) editor.take(Key::character('A'));
  EXPECT_EQ(editor.text().size(), 255u);
  EXPECT_EQ(terminal.bells(), 1);
  editor.take(Key::extended(KeyKind::home));
  editor.take(Key::character('B'));  // overwriting does not lengthen
  EXPECT_EQ(editor.text()[0], 'B');
  EXPECT_EQ(terminal.bells(), 1);
}

TEST(LineEditor, InsertModeShowsTheBlockCursor) {
  Screen screen;
  ScriptedTerminal terminal;
  LineEditor editor(screen, terminal);
  editor.take(Key::extended(KeyKind::insert));
  EXPECT_TRUE(screen.insert_cursor());
  editor.take(Key::character(keys::escape));
  EXPECT_FALSE(screen.insert_cursor());
}

class Asking : public testing::Test {
 protected:
  ScriptedTerminal terminal;
  Console console{terminal};
  Screen& screen = console.screen();
};

TEST_F(Asking, QuestionMarkAndLineEnd) {
  terminal.type("1989\n");
  EXPECT_EQ(console.ask_text("WHICH FINANCIAL YEAR ", QuestionMark::yes), "1989");
  EXPECT_EQ(row_text(screen, 1), "WHICH FINANCIAL YEAR ? 1989");
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 1);
  terminal.type("\n");
  EXPECT_EQ(console.ask_text("PRESS ENTER ", QuestionMark::no), "");
  EXPECT_EQ(row_text(screen, 2), "PRESS ENTER");
  EXPECT_EQ(screen.row(), 3);
}

TEST_F(Asking, RefusedNumberSkipsARowAndAsksAgain) {
  terminal.type("ABC\n12 5\n");
  EXPECT_EQ(console.ask_number("HOW MANY ", QuestionMark::yes), 125.0f);
  EXPECT_EQ(row_text(screen, 1), "HOW MANY ? ABC");
  EXPECT_EQ(row_text(screen, 2), "");
  EXPECT_EQ(row_text(screen, 3), "Redo from start");
  EXPECT_EQ(row_text(screen, 4), "HOW MANY ? 12 5");
  EXPECT_EQ(screen.row(), 5);
}

TEST_F(Asking, OverflowIsShownBeforeRedo) {
  terminal.type("1E39\n7\n");
  EXPECT_EQ(console.ask_number("N", QuestionMark::yes), 7.0f);
  EXPECT_EQ(row_text(screen, 1), "N? 1E39");
  EXPECT_EQ(row_text(screen, 2), "");
  EXPECT_EQ(row_text(screen, 3), "Overflow");
  EXPECT_EQ(row_text(screen, 4), "Redo from start");
  EXPECT_EQ(row_text(screen, 5), "N? 7");
}

TEST_F(Asking, RefusedTextAndQuotedText) {
  terminal.type("SMITH, JONES\n\"SMITH, JONES\"\n");
  EXPECT_EQ(console.ask_text("NAME ", QuestionMark::yes), "SMITH, JONES");
  EXPECT_EQ(row_text(screen, 3), "Redo from start");
  EXPECT_EQ(row_text(screen, 4), "NAME ? \"SMITH, JONES\"");
}

// An answer asked with no prompt at the start of a row begins there, not in the pending column
// of the row above.
TEST_F(Asking, EmptyPromptAtTheStartOfARow) {
  console.put_line("FIRST");
  LineEditor editor(screen, terminal);
  editor.take(Key::extended(KeyKind::end));
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 1);

  terminal.type("\n");
  EXPECT_EQ(console.ask_text("", QuestionMark::no), "");
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.column(), 1);
}

// After a prompt that ends in column 80 an empty answer still waits in the pending column.
TEST_F(Asking, PromptFillingTheRowLeavesThePendingColumn) {
  console.put_text(std::string(80, 'P'));
  LineEditor editor(screen, terminal);
  editor.take(Key::extended(KeyKind::end));
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), pending_column);

  console.clear_screen();
  terminal.type("\n");
  EXPECT_EQ(console.ask_text(std::string(80, 'P'), QuestionMark::no), "");
  EXPECT_EQ(row_text(screen, 1), std::string(80, 'P'));
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 1);
}

TEST_F(Asking, PromptRunsOnWithoutTheFitRule) {
  console.put_spaces(75);
  terminal.type("X\n");
  console.ask_text("ABCDEFGH", QuestionMark::yes);
  EXPECT_EQ(row_bytes(screen, 1).substr(75), "ABCDE");
  EXPECT_EQ(row_text(screen, 2), "FGH? X");
}

TEST_F(Asking, AnswerEndingInColumn80TakesOneRow) {
  terminal.type(std::string(78, 'A') + "\n");
  console.ask_text("", QuestionMark::yes);
  EXPECT_EQ(row_text(screen, 1), "? " + std::string(78, 'A'));
  EXPECT_EQ(screen.row(), 2);
}

// Enter moves to the row below the editing cursor, even when the answer runs on below it.
TEST_F(Asking, EnterLeavesBelowTheRowOfTheEditingCursor) {
  terminal.type(std::string(100, 'Z')).press(Key::extended(KeyKind::home)).type("\n");
  EXPECT_EQ(console.ask_text("Q", QuestionMark::no), std::string(100, 'Z'));
  EXPECT_EQ(row_text(screen, 2), std::string(21, 'Z'));
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 1);
}

TEST_F(Asking, LongAnswerScrollsTheWindow) {
  for (int i = 0; i < 23; ++i) console.put_line("LINE");
  console.put_text("TOP");
  terminal.type(std::string(100, 'Z') + "\n");
  console.ask_text("Q", QuestionMark::no);
  // The answer ran onto a new row 24, then Enter scrolled once more.
  EXPECT_EQ(row_text(screen, 21), "LINE");
  EXPECT_EQ(row_text(screen, 22), "TOPQ" + std::string(76, 'Z'));
  EXPECT_EQ(row_text(screen, 23), std::string(24, 'Z'));
  EXPECT_EQ(row_text(screen, 24), "");
  EXPECT_EQ(screen.row(), 24);
}

TEST_F(Asking, CtrlCWritesBreakAtTheEndOfTheText) {
  terminal.type("ABC").press(Key::extended(KeyKind::home)).press(Key::character(3));
  EXPECT_THROW(console.ask_text("X ", QuestionMark::yes), BreakRequested);
  EXPECT_EQ(row_text(screen, 1), "X ? ABC*Break*");
}

TEST_F(Asking, WaitKeyIgnoresKeysWithoutACharacter) {
  terminal.press(Key::extended(KeyKind::up))
      .press(Key::extended(KeyKind::ctrl_break))
      .type("\x03Z");
  console.wait_key();
  EXPECT_EQ(terminal.keys_left(), 1u);  // Ctrl+C counted as an ordinary key
}

}  // namespace
}  // namespace travo
