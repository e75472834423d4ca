#include "console/line_editor.hpp"

#include "base/failure.hpp"

namespace travo {

namespace {

bool is_word_character(char byte) {
  const auto c = static_cast<unsigned char>(byte);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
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
  bool done = false;
  switch (key.kind) {
    case KeyKind::character:
      if (key.ch < 32) {
        take_control_code(key.ch, done);
      } else {
        enter_character(key.ch);
      }
      break;
    case KeyKind::left:
      insert_ = false;
      if (position_ > 0) --position_;
      break;
    case KeyKind::right:
      insert_ = false;
      if (position_ < text_.size()) {
        ++position_;
      } else {
        enter_character(' ');
      }
      break;
    case KeyKind::home:
      insert_ = false;
      position_ = 0;
      break;
    case KeyKind::end:
      insert_ = false;
      position_ = text_.size();
      break;
    case KeyKind::ctrl_left:
      insert_ = false;
      while (position_ > 0 && !is_word_character(text_[position_ - 1])) --position_;
      while (position_ > 0 && is_word_character(text_[position_ - 1])) --position_;
      break;
    case KeyKind::ctrl_right:
      insert_ = false;
      while (position_ < text_.size() && is_word_character(text_[position_])) ++position_;
      while (position_ < text_.size() && !is_word_character(text_[position_])) ++position_;
      break;
    case KeyKind::ctrl_end:
      insert_ = false;
      text_.erase(position_);
      break;
    case KeyKind::insert: insert_ = !insert_; break;
    case KeyKind::del:
      if (position_ < text_.size()) text_.erase(position_, 1);
      break;
    case KeyKind::ctrl_break: break_off(); break;
    case KeyKind::up:
    case KeyKind::down:
    case KeyKind::ctrl_home:
    case KeyKind::ctrl_page_down:
    case KeyKind::alt_letter: terminal_.bell(); return false;
    case KeyKind::function:
    case KeyKind::page_up:
    case KeyKind::page_down:
    case KeyKind::other: return false;
  }
  redraw();
  return done;
}

void LineEditor::take_control_code(unsigned char c, bool& done) {
  switch (c) {
    case keys::enter:
      insert_ = false;
      done = true;
      break;
    case keys::backspace:
      if (position_ > 0) {
        --position_;
        text_.erase(position_, 1);
      } else if (!text_.empty()) {
        text_.erase(0, 1);
      }
      break;
    case keys::tab: {
      const std::size_t blanks = 8 - position_ % 8;
      for (std::size_t i = 0; i < blanks; ++i) enter_character(' ');
      break;
    }
    case keys::escape:
    case 21:  // Ctrl+U
      insert_ = false;
      text_.clear();
      position_ = 0;
      break;
    case keys::ctrl_c: break_off(); break;
    case 2:  // Ctrl+B
      take(Key::extended(KeyKind::ctrl_left));
      break;
    case 5:  // Ctrl+E
      take(Key::extended(KeyKind::ctrl_end));
      break;
    case 6:  // Ctrl+F
      take(Key::extended(KeyKind::ctrl_right));
      break;
    case 11:  // Ctrl+K
      take(Key::extended(KeyKind::home));
      break;
    case 14:  // Ctrl+N
      take(Key::extended(KeyKind::end));
      break;
    case 18:  // Ctrl+R
      take(Key::extended(KeyKind::insert));
      break;
    case 28:  // Ctrl+backslash
      take(Key::extended(KeyKind::right));
      break;
    case 29:  // Ctrl+]
      take(Key::extended(KeyKind::left));
      break;
    case 10:  // Ctrl+J
    case 20:  // Ctrl+T would toggle function-key labels, which this program does not show
      break;
    default:
      // Ctrl+G, Ctrl+L and the other control codes would put a control character into an
      // answer that no field can use: refused.
      terminal_.bell();
      break;
  }
}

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

void LineEditor::break_off() {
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
