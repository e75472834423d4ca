// Any key sequence through the line editor and the two kinds of answer. The first byte says
// where on the screen the prompt stands (so that answers run past the last row and scroll) and
// which answer is asked; the second how long the prompt is; the rest are the keys, asked for
// again and again until they run out.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/failure.hpp"
#include "console/console.hpp"
#include "console/line_editor.hpp"
#include "shell/failure_trap.hpp"
#include "support/fuzz_check.hpp"
#include "support/fuzz_keys.hpp"
#include "testkit/scripted_terminal.hpp"

namespace {

using travo::Console;
using travo::QuestionMark;

void check_cursor(const travo::Screen& screen) {
  TRAVO_FUZZ_CHECK(screen.row() >= 1 && screen.row() <= travo::screen_rows);
  TRAVO_FUZZ_CHECK(screen.column() >= 1 && screen.column() <= travo::pending_column);
}

enum class Asked { text, text_with_mark, number, number_with_mark, key };

void ask(Console& console, Asked asked, const std::string& prompt) {
  switch (asked) {
    case Asked::text:
    case Asked::text_with_mark: {
      const std::string answer =
          console.ask_text(prompt, asked == Asked::text ? QuestionMark::no : QuestionMark::yes);
      TRAVO_FUZZ_CHECK(answer.size() <= travo::max_answer_length);
      break;
    }
    case Asked::number:
    case Asked::number_with_mark: {
      const travo::single answer =
          console.ask_number(prompt, asked == Asked::number ? QuestionMark::no : QuestionMark::yes);
      TRAVO_FUZZ_CHECK(std::isfinite(answer));
      break;
    }
    case Asked::key: console.wait_key(); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int lines_before = data[0] % 32;
  const auto asked = static_cast<Asked>((data[0] / 32) % 5);
  const std::string prompt(data[1] % 100, 'P');

  travo::ScriptedTerminal terminal;
  travo::fuzzing::press_bytes(terminal, data + 2, size - 2);
  Console console(terminal);
  for (int i = 0; i < lines_before; ++i) console.put_line("");
  try {
    for (;;) {
      try {
        ask(console, asked, prompt);
      } catch (const travo::BreakRequested&) {
        // The program would end here; the fuzzer asks again to reach further keys.
      }
      check_cursor(console.screen());
    }
  } catch (const travo::InputExhausted&) {
  }
  check_cursor(console.screen());
  return 0;
}
