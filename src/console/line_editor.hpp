#pragma once
// The line editor in which every answer is typed: overwrite and insert mode, the cursor keys,
// the word moves, and the 255-character limit. The answer is drawn on the screen from where the
// prompt left the cursor and redrawn after every change.

#include <string>

#include "keyboard/keys.hpp"
#include "output/screen.hpp"
#include "terminal/terminal.hpp"

namespace travo {

inline constexpr std::size_t max_answer_length = 255;

class LineEditor {
 public:
  LineEditor(Screen& screen, Terminal& terminal);

  // Edits until Enter and returns the whole text; leaves the screen cursor where the editing
  // cursor stood. Throws BreakRequested after writing "*Break*" for Ctrl+C or Ctrl+Break.
  std::string edit();

  // One key; returns true when it was Enter. Exposed for tests and the fuzzer.
  bool take(Key key);
  const std::string& text() const { return text_; }
  std::size_t position() const { return position_; }

 private:
  // What follows a key's action: the answer drawn again, drawn again and ended (Enter), or
  // the screen left as it is.
  enum class Then { draw, draw_and_end, leave };
  using Action = Then (LineEditor::*)();
  struct KeyAction {
    Key key;
    Action action;
  };
  // The action of a key that is no printable character.
  static Action action_of(Key key);
  Then act_on(Key key);

  Then end_answer();
  Then delete_before();
  Then delete_under();
  Then move_left();
  Then move_right();
  Then move_home();
  Then move_end();
  Then move_word_left();
  Then move_word_right();
  Then cut_to_end();
  Then clear_answer();
  Then switch_insert_mode();
  Then tab_to_next_stop();
  [[noreturn]] Then break_off();
  Then refuse();
  Then ignore();

  void enter_character(unsigned char c);
  void redraw();
  void place_cursor();
  // The screen row and column of the answer's character k, scrolling the text window when the
  // answer runs past row 24.
  void cell_of(std::size_t k, int& row, int& column);

  Screen& screen_;
  Terminal& terminal_;
  std::string text_;
  std::size_t position_ = 0;
  bool insert_ = false;
  // Where the answer begins: the offset of its first cell counted from row 1, column 1.
  int start_offset_;
  // Whether the prompt left the cursor in the pending column: the offset alone cannot tell that
  // from a cursor at the start of the next row.
  bool starts_in_pending_column_;
  // How many cells the last drawing covered, so that removed characters are blanked.
  std::size_t drawn_ = 0;
};

}  // namespace travo
