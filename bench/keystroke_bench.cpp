// The program's own work for one keystroke on the scripted terminal: the line editor takes the
// key, redraws the answer into the screen model and places the cursor.

#include <benchmark/benchmark.h>

#include <string>

#include "console/console.hpp"
#include "console/line_editor.hpp"
#include "support/spread.hpp"
#include "terminal/keys.hpp"
#include "testkit/scripted_terminal.hpp"

namespace travo {
namespace {

// An answer of state.range(0) characters already typed after a prompt; each iteration types one
// character at its end and takes it back with Backspace, so the answer keeps its length.
void BM_keystroke_at_end_of_answer(benchmark::State& state) {
  ScriptedTerminal terminal;
  Console console(terminal);
  console.put_text("NAME OF FIRM ? ");
  LineEditor editor(console.screen(), terminal);
  for (int i = 0; i < state.range(0); ++i) {
    editor.take(Key::character(static_cast<unsigned char>('A' + i % 26)));
  }
  for (auto _ : state) {
    editor.take(Key::character('X'));
    editor.take(Key::character(keys::backspace));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(2 * state.iterations());
  state.SetLabel("two keys per iteration");
}
BENCHMARK(BM_keystroke_at_end_of_answer)
    ->Arg(0)
    ->Arg(20)
    ->Arg(80)
    ->Arg(254)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

// A character inserted at the start of the answer, which moves and redraws all the rest: Ins,
// the character, Home, and Del to take it out again.
void BM_keystroke_inserted_at_start(benchmark::State& state) {
  ScriptedTerminal terminal;
  Console console(terminal);
  console.put_text("NAME OF FIRM ? ");
  LineEditor editor(console.screen(), terminal);
  for (int i = 0; i < state.range(0); ++i) {
    editor.take(Key::character(static_cast<unsigned char>('A' + i % 26)));
  }
  editor.take(Key::extended(KeyKind::home));
  const std::string answer = editor.text();
  for (auto _ : state) {
    editor.take(Key::extended(KeyKind::insert));
    editor.take(Key::character('X'));
    editor.take(Key::extended(KeyKind::home));
    editor.take(Key::extended(KeyKind::del));
    benchmark::ClobberMemory();
  }
  if (editor.text() != answer) state.SkipWithError("the answer changed");
  state.SetItemsProcessed(4 * state.iterations());
  state.SetLabel("four keys per iteration");
}
BENCHMARK(BM_keystroke_inserted_at_start)
    ->Arg(20)
    ->Arg(200)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

// A whole answer of twenty characters and Enter through ask_text: the prompt, the editor, the
// echo of every key, the line end and the reading of the answer.
void BM_answer_of_twenty_characters(benchmark::State& state) {
  ScriptedTerminal terminal;
  Console console(terminal);
  for (auto _ : state) {
    terminal.type("ACME WIDGETS LIMITED\r");
    benchmark::DoNotOptimize(console.ask_text("NAME OF FIRM ", QuestionMark::yes));
  }
  state.SetItemsProcessed(21 * state.iterations());
  state.SetLabel("21 keys per iteration");
}
BENCHMARK(BM_answer_of_twenty_characters)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

}  // namespace
}  // namespace travo
