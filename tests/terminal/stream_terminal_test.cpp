/*
 * Runs a terminal built on two plain streams through string streams and checks both directions:
 * input bytes become keys, and written characters become a UTF-8 transcript. Each test builds its
 * own streams before the terminal that uses them, so nothing is shared between tests. Two small
 * stream buffers stand in where a string stream is not enough, one to observe when flushes happen
 * and one to make writes fail. The end of the keys is signalled by the InputExhausted exception,
 * which the tests either catch to stop reading or expect.
 */
#include "terminal/stream_terminal.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.hpp"
#include "console/console.hpp"
#include "keyboard/key_names.hpp"

namespace travo {
namespace {

// The bytes of a text, as the screen and the transcript take them.
std::vector<unsigned char> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

using testkit::key_names;

// InputExhausted is the only way out of the loop, so the result covers the whole input. Refused
// bytes leave no entry: a euro sign followed by A gives just "A".
std::string keys_of(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  StreamTerminal terminal(in, out);
  std::vector<Key> keys;
  try {
    for (;;) keys.push_back(terminal.read_key());
  } catch (const InputExhausted&) {
  }
  return key_names(keys);
}

Key ch(unsigned char c) { return Key::character(c); }

struct KeysCase {
  const char* name;
  std::string input;
  const char* keys;
};

TEST(StreamTerminal, KeysAreTheBytesOfTheInput) {
  // A CR takes a directly following LF with it, so CR CR LF is one Enter for the first CR and one
  // for the pair. Some literals are split because a hex escape swallows every hex digit after it:
  // "\xA35" would be one escape, not A3 and then 5.
  const KeysCase cases[] = {
      {"letters then CR LF", "AB\r\n", "A B Enter"},
      {"LF alone is Enter", "x\ny\n", "x Enter y Enter"},
      {"CR alone is Enter", "x\ry", "x Enter y"},
      {"CR CR LF is two", "\r\r\n", "Enter Enter"},
      {"LF CR is two", "\n\r", "Enter Enter"},
      {"LF LF is two", "\n\n", "Enter Enter"},
      {"empty lines with CR LF", "\r\n\r\nL\r\n", "Enter Enter L Enter"},
      {"control codes stay", "\x1b\x08\x03\t\x7f", "Esc Backspace ^C Tab \x7f"},
      {"pound sign",
       "\xC2\xA3"
       "5",
       "byte 156 5"},
      {"box drawing", "\xE2\x95\x94", "byte 201"},
      {"no such character: refused",
       "\xE2\x82\xAC"
       "A",
       "A"},
      {"cut short: refused",
       "\xC3"
       "A",
       "A"},
      {"stray continuation: refused",
       "\x80\xBF"
       "A",
       "A"},
      {"typographic quotes and dashes: their plain forms",
       "\xE2\x80\x9C"
       "A\xE2\x80\x99"
       "B\xE2\x80\x93"
       "\xC2\xA0"
       "\xE2\x80\x9D",
       "\" A ' B -   \""},
      {"nothing", "", ""},
  };
  for (const KeysCase& c : cases) {
    EXPECT_EQ(keys_of(c.input), c.keys) << c.name;
  }
}

TEST(StreamTerminal, EndOfInputEndsTheKeys) {
  std::istringstream in("A");
  std::ostringstream out;
  StreamTerminal terminal(in, out);
  EXPECT_EQ(terminal.read_key(), ch('A'));
  EXPECT_THROW(terminal.read_key(), InputExhausted);
  // The end is lasting: asking again throws again.
  EXPECT_THROW(terminal.read_key(), InputExhausted);
}

TEST(StreamTerminal, TranscriptIsUtf8TextWithANewlineAtEveryLineEnd) {
  std::istringstream in;
  std::ostringstream out;
  StreamTerminal terminal(in, out);
  terminal.cleared();
  for (unsigned char c : bytes_of("COST \x9C"
                                  "5"))
    terminal.wrote(c);
  terminal.wrote_line_end();
  terminal.wrote_line_end();
  // The two line ends leave the transcript at the start of a line, so this clear adds nothing. The
  // one after MENU comes in mid-line and adds the newline.
  terminal.cleared();
  for (unsigned char c : bytes_of("MENU")) terminal.wrote(c);
  terminal.cleared();
  terminal.wrote('?');
  terminal.wrote(' ');
  terminal.wrote_line_end();
  EXPECT_EQ(out.str(), "COST £5\n\nMENU\n? \n");
}

// Records what had been written when the stream was flushed.
class FlushRecorder : public std::stringbuf {
 public:
  std::vector<std::string> flushed;

 protected:
  // Flushing the ostream ends up here. The buffer is never emptied, so each entry holds everything
  // written since the start, not just the latest part.
  int sync() override {
    flushed.push_back(str());
    return 0;
  }
};

TEST(StreamTerminal, ThePromptIsOutBeforeAKeyIsAwaited) {
  std::istringstream in("\n");
  FlushRecorder recorder;
  std::ostream out(&recorder);
  StreamTerminal terminal(in, out);
  for (unsigned char c : bytes_of("PRESS ENTER ")) terminal.wrote(c);
  // Writing alone must not flush, so the flush found below can only come from read_key.
  ASSERT_TRUE(recorder.flushed.empty());
  terminal.read_key();
  ASSERT_FALSE(recorder.flushed.empty());
  EXPECT_EQ(recorder.flushed.back(), "PRESS ENTER ");
}

TEST(StreamTerminal, EverythingWrittenIsOutBeforeTheHandOver) {
  std::istringstream in;
  FlushRecorder recorder;
  std::ostream out(&recorder);
  StreamTerminal terminal(in, out);
  for (unsigned char c : bytes_of("? B")) terminal.wrote(c);
  terminal.wrote_line_end();
  terminal.restore();
  ASSERT_FALSE(recorder.flushed.empty());
  EXPECT_EQ(recorder.flushed.back(), "? B\n");
}

TEST(StreamTerminal, BreakStandsAfterTheTextTypedSoFar) {
  std::istringstream in("AB\x03");
  std::ostringstream out;
  StreamTerminal terminal(in, out);
  Console console(terminal);
  EXPECT_THROW(console.ask_text("X ", QuestionMark::yes), BreakRequested);
  // The byte 03 arrives as a key and makes ask_text throw; the echoed AB stays, and no newline
  // follows the break mark.
  EXPECT_EQ(out.str(), "X ? AB*Break*");
}

TEST(StreamTerminal, IsNoConsoleAndNeedsNoPresenting) {
  std::istringstream in;
  std::ostringstream out;
  StreamTerminal terminal(in, out);
  EXPECT_FALSE(terminal.is_console());
  Screen screen;
  screen.write_char('X');
  // The transcript grows only through the wrote calls, so the X on the screen must not appear in
  // it.
  terminal.present(screen);
  terminal.bell();
  terminal.discard_waiting_keys();
  EXPECT_EQ(out.str(), "");
}

// An output whose reader has gone (travo | head): every write fails, and the next key ends the
// run as the end of the input does, though the input has more.
TEST(StreamTerminal, OutputThatNobodyReadsEndsTheKeys) {
  class BrokenPipe : public std::streambuf {
   protected:
    // The buffer has no put area, so every character written lands here, and eof makes the ostream
    // record the failure.
    int overflow(int) override { return traits_type::eof(); }
  };
  std::istringstream in("A\nB\n");
  BrokenPipe broken;
  std::ostream out(&broken);
  StreamTerminal terminal(in, out);
  EXPECT_EQ(terminal.read_key(), ch('A'));
  for (unsigned char c : bytes_of("? A")) terminal.wrote(c);
  // The input still holds a newline and B, so only the failed output can end the keys here. The
  // first key came through because nothing had been written yet.
  EXPECT_THROW(terminal.read_key(), InputExhausted);
}

}  // namespace
}  // namespace travo
