#pragma once
// The console: the 80 by 25 screen and the keyboard, with the operations every dialogue is
// written in. Output changes the screen model; the terminal shows it whenever a key is awaited.

#include <string>
#include <string_view>

#include "numbers/numbers.hpp"
#include "output/colours.hpp"
#include "output/output_target.hpp"
#include "output/screen.hpp"
#include "terminal/terminal.hpp"

namespace travo {

enum class QuestionMark { no, yes };

class Console : public OutputTarget {
 public:
  explicit Console(Terminal& terminal) : terminal_(terminal) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Terminal& terminal() { return terminal_; }

  // The screen as an output target: 80 columns, the pending column counting as full.
  int line_width() const override { return screen_columns; }
  int columns_used() const override { return screen_.column() - 1; }
  void write_char(unsigned char c) override;
  void line_end() override;

  void clear_screen();
  // Colours by their PC numbers (colour::yellow and so on; colour::blinking for 16 to 31).
  // Raises illegal_function_call for a foreground above 31, a background or border above 15.
  void set_colour(int foreground, int background);
  void set_colour(int foreground, int background, int border);

  void put_text(std::string_view text) { travo::put_text(*this, text); }
  void put_line(std::string_view text) { travo::put_line(*this, text); }
  void put_number(single x) { travo::put_number(*this, x); }
  void put_number_line(single x) { travo::put_number_line(*this, x); }
  void put_spaces(int n) { travo::put_spaces(*this, n); }
  void put_report_amount(single x) { travo::put_report_amount(*this, x); }

  // Shows the screen as it stands, before a wait that reads no key (a slow disk, another
  // program's save), so that what was written last is seen while it lasts.
  void show() { terminal_.present(screen_); }
  // A notice over the whole of the cursor's row, shown at once, for a wait that reads no key;
  // the cursor stays where it is, and clear_notice blanks the row again, so that what comes
  // after the wait is written where it would have been. The transcript of a stream terminal
  // takes the notice as a line of its own.
  void show_notice(std::string_view text);
  void clear_notice();

  std::string ask_text(std::string_view prompt, QuestionMark question_mark);
  single ask_number(std::string_view prompt, QuestionMark question_mark);
  // Waits for a key that gives a character code and returns it; nothing is shown.
  Key wait_key();
  // The next key of any kind, with the screen presented before the wait for it (keys that have
  // already arrived are taken without showing the screens between them).
  Key next_key();

 private:
  // Writes characters at the cursor without the fit rule (prompts, "? ").
  void write_raw(std::string_view text);
  // One prompt and the typed line, up to the line end after Enter.
  std::string prompt_and_edit(std::string_view prompt, QuestionMark question_mark);
  void refuse_answer(std::string_view failure_text);

  Terminal& terminal_;
  Screen screen_;
};

}  // namespace travo
