#include "console/console.hpp"

#include "base/failure.hpp"
#include "console/answer_reading.hpp"
#include "console/line_editor.hpp"

namespace travo {

void Console::write_char(unsigned char c) {
  screen_.write_char(c);
  terminal_.wrote(c);
}

void Console::line_end() {
  screen_.line_end();
  terminal_.wrote_line_end();
}

void Console::clear_screen() {
  screen_.clear();
  terminal_.cleared();
}

void Console::set_colour(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    throw Failure{FailureCode::illegal_function_call};
  }
  screen_.set_colours(foreground, background);
}

void Console::set_colour(int foreground, int background, int border) {
  if (border < 0 || border > 15) throw Failure{FailureCode::illegal_function_call};
  set_colour(foreground, background);
  screen_.set_border(border);
}

void Console::show_notice(std::string_view text) {
  for (int column = 1; column <= screen_columns; ++column) {
    const auto k = static_cast<std::size_t>(column - 1);
    screen_.put_cell(screen_.row(), column,
                     k < text.size() ? static_cast<unsigned char>(text[k]) : ' ');
  }
  for (char c : text) terminal_.wrote(static_cast<unsigned char>(c));
  terminal_.wrote_line_end();
  show();
}

void Console::clear_notice() {
  for (int column = 1; column <= screen_columns; ++column) {
    screen_.put_cell(screen_.row(), column, ' ');
  }
}

void Console::write_raw(std::string_view text) {
  for (char c : text) write_char(static_cast<unsigned char>(c));
}

std::string Console::prompt_and_edit(std::string_view prompt, QuestionMark question_mark) {
  write_raw(prompt);
  if (question_mark == QuestionMark::yes) write_raw("? ");
  terminal_.input_started(screen_);
  LineEditor editor(screen_, terminal_);
  std::string line = editor.edit();
  // The transcript shows the answer as typed, then the line end that Enter gives.
  for (char c : line) terminal_.wrote(static_cast<unsigned char>(c));
  line_end();
  return line;
}

void Console::refuse_answer(std::string_view failure_text) {
  line_end();
  if (!failure_text.empty()) {
    write_raw(failure_text);
    line_end();
  }
  write_raw("Redo from start");
  line_end();
}

std::string Console::ask_text(std::string_view prompt, QuestionMark question_mark) {
  for (;;) {
    std::string line = prompt_and_edit(prompt, question_mark);
    if (auto answer = read_text_answer(line)) return *answer;
    refuse_answer("");
  }
}

single Console::ask_number(std::string_view prompt, QuestionMark question_mark) {
  for (;;) {
    std::string line = prompt_and_edit(prompt, question_mark);
    try {
      if (auto answer = read_number_answer(line)) return *answer;
      refuse_answer("");
    } catch (const Failure& failure) {
      refuse_answer(failure_text(failure));
    }
  }
}

Key Console::next_key() { return terminal_.present_then_read_key(screen_); }

Key Console::wait_key() {
  terminal_.input_started(screen_);
  for (;;) {
    const Key key = next_key();
    if (key.is_character()) return key;
  }
}

}  // namespace travo
