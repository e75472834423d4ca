#include "console/line_editor.hpp"

#include "base/failure.hpp"

namespace travo {

namespace {

bool is_word_character(char byte) {
  const auto c = static_cast<unsigned char>(byte);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The control code Ctrl gives with a letter or sign.
constexpr Key ctrl(char letter) { return Key::character(static_cast<unsigned char>(letter - '@')); }

// An extended key is named by its kind alone (a function key or Alt with a letter carries
// which in its code), a character by its code.
bool stands_for(Key entry, Key key) {
  return entry.kind == key.kind && (!key.is_character() || entry.ch == key.ch);
}

}  // namespace

LineEditor::LineEditor(Screen& screen, Terminal& terminal)
    : screen_(screen),
      terminal_(terminal),
      // A cursor in the pending column starts the answer at the beginning of the next row.
      start_offset_((screen.row() - 1) * screen_columns + (screen.column() - 1)),
      starts_in_pending_column_(screen.column() == pending_column) {}

std::string LineEditor::edit() {
  screen_.set_insert_cursor(false);
  place_cursor();
  for (;;) {
    if (take(terminal_.present_then_read_key(screen_))) break;
  }
  screen_.set_insert_cursor(false);
  return text_;
}

bool LineEditor::take(Key key) {
  const Then then = act_on(key);
  if (then == Then::leave) return false;
  redraw();
  return then == Then::draw_and_end;
}

LineEditor::Then LineEditor::act_on(Key key) {
  if (!key.is_character()) return (this->*action_of(key))();
  if (key.ch >= 32) {
    enter_character(key.ch);
    return Then::draw;
  }
  // The answer is drawn again after every control code, even one refused or ignored.
  const Then then = (this->*action_of(key))();
  return then == Then::leave ? Then::draw : then;
}

// The keys as the user's guide lists them, each with the control code that does the same,
// then those that sound the bell and those ignored. Any other control code sounds the bell.
LineEditor::Action LineEditor::action_of(Key key) {
  static constexpr KeyAction actions[] = {
      {Key::character(keys::enter), &LineEditor::end_answer},
      {Key::character(keys::backspace), &LineEditor::delete_before},  // also Ctrl+H
      {Key::extended(KeyKind::del), &LineEditor::delete_under},
      {Key::extended(KeyKind::left), &LineEditor::move_left},
      {ctrl(']'), &LineEditor::move_left},
      {Key::extended(KeyKind::right), &LineEditor::move_right},
      {ctrl('\\'), &LineEditor::move_right},
      {Key::extended(KeyKind::home), &LineEditor::move_home},
      {ctrl('K'), &LineEditor::move_home},
      {Key::extended(KeyKind::end), &LineEditor::move_end},
      {ctrl('N'), &LineEditor::move_end},
      {Key::extended(KeyKind::ctrl_left), &LineEditor::move_word_left},
      {ctrl('B'), &LineEditor::move_word_left},
      {Key::extended(KeyKind::ctrl_right), &LineEditor::move_word_right},
      {ctrl('F'), &LineEditor::move_word_right},
      {Key::extended(KeyKind::ctrl_end), &LineEditor::cut_to_end},
      {ctrl('E'), &LineEditor::cut_to_end},
      {Key::character(keys::escape), &LineEditor::clear_answer},
      {ctrl('U'), &LineEditor::clear_answer},
      {Key::extended(KeyKind::insert), &LineEditor::switch_insert_mode},
      {ctrl('R'), &LineEditor::switch_insert_mode},
      {Key::character(keys::tab), &LineEditor::tab_to_next_stop},  // also Ctrl+I
      {Key::character(keys::ctrl_c), &LineEditor::break_off},
      {Key::extended(KeyKind::ctrl_break), &LineEditor::break_off},
      {Key::extended(KeyKind::up), &LineEditor::refuse},
      {Key::extended(KeyKind::down), &LineEditor::refuse},
      {Key::extended(KeyKind::ctrl_home), &LineEditor::refuse},
      {Key::extended(KeyKind::ctrl_page_down), &LineEditor::refuse},
      {Key::extended(KeyKind::alt_letter), &LineEditor::refuse},
      {Key::extended(KeyKind::function), &LineEditor::ignore},
      {Key::extended(KeyKind::page_up), &LineEditor::ignore},
      {Key::extended(KeyKind::page_down), &LineEditor::ignore},
      {Key::extended(KeyKind::other), &LineEditor::ignore},
      {ctrl('J'), &LineEditor::ignore},
      // Ctrl+T would toggle function-key labels, which this program does not show.
      {ctrl('T'), &LineEditor::ignore},
  };
  for (const KeyAction& entry : actions) {
    if (stands_for(entry.key, key)) return entry.action;
  }
  // Ctrl+G, Ctrl+L and the other control codes would put a control character into an answer
  // that no field can use.
  return &LineEditor::refuse;
}

LineEditor::Then LineEditor::end_answer() {
  insert_ = false;
  return Then::draw_and_end;
}

// At the start of the answer, the character under the cursor goes.
LineEditor::Then LineEditor::delete_before() {
  if (position_ > 0) {
    --position_;
    text_.erase(position_, 1);
  } else if (!text_.empty()) {
    text_.erase(0, 1);
  }
  return Then::draw;
}

LineEditor::Then LineEditor::delete_under() {
  if (position_ < text_.size()) text_.erase(position_, 1);
  return Then::draw;
}

LineEditor::Then LineEditor::move_left() {
  insert_ = false;
  if (position_ > 0) --position_;
  return Then::draw;
}

// At the end of the answer, Right adds a blank.
LineEditor::Then LineEditor::move_right() {
  insert_ = false;
  if (position_ < text_.size()) {
    ++position_;
  } else {
    enter_character(' ');
  }
  return Then::draw;
}

LineEditor::Then LineEditor::move_home() {
  insert_ = false;
  position_ = 0;
  return Then::draw;
}

LineEditor::Then LineEditor::move_end() {
  insert_ = false;
  position_ = text_.size();
  return Then::draw;
}

LineEditor::Then LineEditor::move_word_left() {
  insert_ = false;
  while (position_ > 0 && !is_word_character(text_[position_ - 1])) --position_;
  while (position_ > 0 && is_word_character(text_[position_ - 1])) --position_;
  return Then::draw;
}

LineEditor::Then LineEditor::move_word_right() {
  insert_ = false;
  while (position_ < text_.size() && is_word_character(text_[position_])) ++position_;
  while (position_ < text_.size() && !is_word_character(text_[position_])) ++position_;
  return Then::draw;
}

LineEditor::Then LineEditor::cut_to_end() {
  insert_ = false;
  text_.erase(position_);
  return Then::draw;
}

LineEditor::Then LineEditor::clear_answer() {
  insert_ = false;
  text_.clear();
  position_ = 0;
  return Then::draw;
}

LineEditor::Then LineEditor::switch_insert_mode() {
  insert_ = !insert_;
  return Then::draw;
}

LineEditor::Then LineEditor::tab_to_next_stop() {
  const std::size_t blanks = 8 - position_ % 8;
  for (std::size_t i = 0; i < blanks; ++i) enter_character(' ');
  return Then::draw;
}

LineEditor::Then LineEditor::refuse() {
  terminal_.bell();
  return Then::leave;
}

// A member like every other action of the key table, though it needs nothing of the editor.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
LineEditor::Then LineEditor::ignore() { return Then::leave; }

void LineEditor::enter_character(unsigned char c) {
  if (insert_ || position_ == text_.size()) {
    if (text_.size() >= max_answer_length) {
      terminal_.bell();
      return;
    }
    text_.insert(position_, 1, static_cast<char>(c));
  } else {
    text_[position_] = static_cast<char>(c);
  }
  ++position_;
}

LineEditor::Then LineEditor::break_off() {
  insert_ = false;
  position_ = text_.size();
  redraw();
  terminal_.discard_waiting_keys();
  screen_.set_insert_cursor(false);
  // A transcript shows an answer only once Enter ends it; broken off, it shows what was typed.
  for (char c : text_) terminal_.wrote(static_cast<unsigned char>(c));
  for (char c : std::string_view("*Break*")) {
    screen_.write_char(static_cast<unsigned char>(c));
    terminal_.wrote(static_cast<unsigned char>(c));
  }
  throw BreakRequested{};
}

void LineEditor::cell_of(std::size_t k, int& row, int& column) {
  int offset = start_offset_ + static_cast<int>(k);
  while (offset / screen_columns >= text_window_rows) {
    screen_.scroll_up();
    start_offset_ -= screen_columns;
    offset -= screen_columns;
  }
  row = offset / screen_columns + 1;
  column = offset % screen_columns + 1;
}

void LineEditor::redraw() {
  int row = 0;
  int column = 0;
  const std::size_t cells = std::max(drawn_, text_.size());
  // Make room for the last cell first, so that scrolling does not move cells already drawn.
  if (cells > 0) cell_of(cells - 1, row, column);
  for (std::size_t k = 0; k < cells; ++k) {
    cell_of(k, row, column);
    const unsigned char c = k < text_.size() ? static_cast<unsigned char>(text_[k]) : ' ';
    screen_.put_cell(row, column, c);
  }
  drawn_ = text_.size();
  place_cursor();
}

void LineEditor::place_cursor() {
  screen_.set_insert_cursor(insert_);
  const int offset = start_offset_ + static_cast<int>(position_);
  // At the end of an answer that fills its row, the cursor waits in the pending column, as it
  // does after any output that reaches column 80; so does an empty answer after a prompt that
  // reached column 80.
  const bool after_column_80 = position_ > 0 || starts_in_pending_column_;
  if (position_ == text_.size() && after_column_80 && offset % screen_columns == 0 && offset > 0 &&
      (offset - 1) / screen_columns < text_window_rows) {
    screen_.set_cursor((offset - 1) / screen_columns + 1, pending_column);
    return;
  }
  int row = 0;
  int column = 0;
  cell_of(position_, row, column);
  screen_.set_cursor(row, column);
}

}  // namespace travo
