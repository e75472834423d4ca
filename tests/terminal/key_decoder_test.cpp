// The key decoder fed as the curses terminal feeds it: what each read gave (a character, or the
// code of a key curses recognised), in bursts that arrive together, so that what follows an
// Esc within the escape delay is already waiting and what comes later is not.

#include "terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "key_names.hpp"

namespace travo {
namespace {

using testing::key_name;

// Deliveries that arrive together: the first is read when it comes, the rest are already
// waiting behind it.
using Burst = std::vector<Delivery>;

Delivery ch(char32_t code_point) { return Delivery::character(static_cast<int>(code_point)); }
Delivery code(int key_code) { return Delivery::key_code(key_code); }

// The characters of one burst, as typed all at once or sent by the terminal for one key.
Burst together(std::u32string_view characters) {
  Burst burst;
  for (char32_t c : characters) burst.push_back(ch(c));
  return burst;
}

// Each character on its own, typed a while after the one before.
std::vector<Burst> apart(std::u32string_view characters) {
  std::vector<Burst> bursts;
  for (char32_t c : characters) bursts.push_back({ch(c)});
  return bursts;
}

std::vector<Burst> apart_codes(std::initializer_list<int> codes) {
  std::vector<Burst> bursts;
  for (int c : codes) bursts.push_back({code(c)});
  return bursts;
}

// Reads as the curses terminal does: the key left behind an Esc first, then the next delivery,
// with whatever arrived with it waiting. Keys by name; "bell" for a refused character,
// "resize" for the host terminal's new size.
std::string decoded(const std::vector<Burst>& bursts, LearntKeys learnt = {}) {
  struct Arrival {
    Delivery delivery;
    bool with_the_one_before;
  };
  std::deque<Arrival> input;
  for (const Burst& burst : bursts) {
    for (std::size_t i = 0; i < burst.size(); ++i) input.push_back({burst[i], i > 0});
  }
  const TakeWaiting waiting = [&input]() -> std::optional<Delivery> {
    if (input.empty() || !input.front().with_the_one_before) return std::nullopt;
    const Delivery next = input.front().delivery;
    input.pop_front();
    return next;
  };

  KeyDecoder decoder(std::move(learnt));
  std::string out;
  const auto say = [&out](const std::string& word) {
    if (!out.empty()) out += ' ';
    out += word;
  };
  for (;;) {
    if (const std::optional<Key> pending = decoder.take_pending_key()) {
      say(key_name(*pending));
      continue;
    }
    if (input.empty()) return out;
    const Delivery got = input.front().delivery;
    input.pop_front();
    const Decoded result = decoder.decode(got, waiting);
    switch (result.kind) {
      case Decoded::Kind::key: say(key_name(result.key)); break;
      case Decoded::Kind::refused: say("bell"); break;
      case Decoded::Kind::resized: say("resize"); break;
    }
  }
}

struct DecodeCase {
  const char* name;
  std::vector<Burst> bursts;
  std::string keys;
};

void expect_decoded(const std::vector<DecodeCase>& cases, const LearntKeys& learnt = {}) {
  for (const DecodeCase& c : cases) EXPECT_EQ(decoded(c.bursts, learnt), c.keys) << c.name;
}

TEST(KeyDecoder, CharactersAreTheKeysOfThePcSet) {
  expect_decoded({
      {"letters, digits, signs", apart(U"Az7~"), "A z 7 ~"},
      {"typed together they stay apart", {together(U"ab\r")}, "a b Enter"},
      {"CR is Enter", apart(U"\r"), "Enter"},
      {"LF is Ctrl+J, a character of its own", apart(U"\n"), "^J"},
      {"DEL and BS are Backspace", apart(U"\x7f\b"), "Backspace Backspace"},
      {"Tab", apart(U"\t"), "Tab"},
      {"Ctrl with a letter or sign is its control code, Ctrl+C too", apart(U"\x03\x0b\x11\x1a\x1c\x1d"),
       "^C ^K ^Q ^Z ^\\ ^]"},
      {"NUL is a key without a character", {{ch(0)}}, "other"},
      {"the pound sign is byte 156", apart(U"£"), "byte 156"},
      {"box drawing", apart(U"╔═"), "byte 201 byte 205"},
      {"an accented letter", apart(U"é"), "byte 130"},
      {"a character the PC lacks is refused with the bell", apart(U"€b"), "bell b"},
      {"the glyph of a control byte is refused, not taken for the control", apart(U"♪"), "bell"},
  });
}

TEST(KeyDecoder, KeysCursesRecognisedAreThePcKeys) {
  using namespace key_codes;
  expect_decoded({
      {"Enter and Backspace", apart_codes({enter, backspace}), "Enter Backspace"},
      {"arrows, shifted too",
       apart_codes({left, shifted_left, right, shifted_right, up, scroll_backward, down,
                    scroll_forward}),
       "left left right right up up down down"},
      {"Home, also as the keypad's, shifted, and Find",
       apart_codes({home, keypad_upper_left, shifted_home, find}), "home home home home"},
      {"End, also as the keypad's, shifted, and Select",
       apart_codes({end, keypad_lower_left, shifted_end, select}), "end end end end"},
      {"Insert and Delete, shifted too",
       apart_codes({insert_character, shifted_insert_character, delete_character,
                    shifted_delete_character}),
       "insert insert del del"},
      {"Page Up and Page Down, also as the keypad's",
       apart_codes({previous_page, keypad_upper_right, next_page, keypad_lower_right}),
       "page_up page_up page_down page_down"},
      {"Break is Ctrl+Break", apart_codes({break_key}), "ctrl_break"},
      {"function keys F0 to F63 by their number",
       apart_codes({function_0 + 1, function_0 + 5, function_0 + 12, function_0 + 24,
                    function_0 + 63, function_0}),
       "F1 F5 F12 F24 F63 F0"},
      {"the code after F63 is no function key", apart_codes({function_0 + 64}), "other"},
      {"a code of no key known", apart_codes({last + 1, 0x4000}), "other other"},
      {"a resize is no key", apart_codes({resize}), "resize"},
      {"what arrives behind a key is keys of its own", {{code(left), ch('x')}}, "left x"},
  });
}

TEST(KeyDecoder, CodesLearntFromTheTerminalGiveTheirKeys) {
  // As the curses terminal learns them: codes curses gave the terminal's kLFT5, kEND5 and the
  // like, and codes of our own for the sequences the description lacks.
  const LearntKeys learnt = {
      {0x222, Key::extended(KeyKind::ctrl_left)},
      {0x231, Key::extended(KeyKind::ctrl_right)},
      {0x4000, Key::extended(KeyKind::ctrl_end)},
      {0x4001, Key::extended(KeyKind::ctrl_home)},
      {0x4002, Key::extended(KeyKind::ctrl_page_down)},
      {0x4003, Key::character(keys::enter)},
      {0x4004, Key{KeyKind::function, 1}},
  };
  expect_decoded(
      {
          {"learnt codes", apart_codes({0x222, 0x231, 0x4000, 0x4001, 0x4002, 0x4003, 0x4004}),
           "ctrl_left ctrl_right ctrl_end ctrl_home ctrl_page_down Enter F1"},
          {"a code not learnt", apart_codes({0x4005}), "other"},
          {"after Esc at once", {{ch(0x1b), code(0x222)}}, "Esc ctrl_left"},
      },
      learnt);
}

TEST(KeyDecoder, WhatFollowsEscAtOnceDecidesWhatEscWas) {
  std::u32string endless_sequence = U"\x1b[";
  endless_sequence.append(40, U'1');
  expect_decoded({
      {"Esc alone", {together(U"\x1b")}, "Esc"},
      {"Esc, then a letter a while later", {together(U"\x1b"), together(U"x")}, "Esc x"},
      {"Esc with a letter at once is Alt with it", {together(U"\x1bx"), together(U"\x1bQ")},
       "alt-x alt-Q"},
      {"Esc with a digit at once is Esc and the digit", {together(U"\x1b" U"1")}, "Esc 1"},
      {"Esc with CR at once is Esc and Enter", {together(U"\x1b\r")}, "Esc Enter"},
      {"Esc Esc is two", {together(U"\x1b\x1b")}, "Esc Esc"},
      {"the second Esc of two starts nothing", {together(U"\x1b\x1b[D")}, "Esc Esc [ D"},
      {"Esc with NUL at once", {{ch(0x1b), ch(0)}}, "Esc other"},
      {"Esc with a character the PC lacks is Esc alone, without the bell",
       {together(U"\x1b€")}, "Esc"},
      {"Esc with a key curses recognised at once", {{ch(0x1b), code(key_codes::left)}},
       "Esc left"},
      {"Esc with a function key at once", {{ch(0x1b), code(key_codes::function_0 + 5)}},
       "Esc F5"},
      {"a resize at once behind Esc is lost", {{ch(0x1b), code(key_codes::resize)}}, "Esc"},
      {"a CSI sequence of no known key is one ignored key", {together(U"\x1b[99;9~")}, "other"},
      {"it ends at its final byte, @ to ~",
       {together(U"\x1b[99;9~A"), together(U"\x1b[1;3Pq"), together(U"\x1b[@x")},
       "other A other q other x"},
      {"cut short, it ends with what has come", {together(U"\x1b[12"), together(U"3")},
       "other 3"},
      {"a key curses recognised inside it ends it and is lost",
       {{ch(0x1b), ch('['), code(key_codes::left)}, together(U"x")}, "other x"},
      {"without a final byte it ends after 32 characters", {together(endless_sequence)},
       "other 1 1 1 1 1 1 1 1"},
      // O is a letter before it is the start of an SS3 sequence.
      {"Esc O at once is Alt with O", {together(U"\x1bOx")}, "alt-O x"},
  });
}

TEST(KeyDecoder, TheKeyBehindEscIsGivenOnceAndCanBeThrownAway) {
  KeyDecoder decoder;
  bool asked = false;
  const TakeWaiting digit_waiting = [&asked]() -> std::optional<Delivery> {
    if (asked) return std::nullopt;
    asked = true;
    return ch('1');
  };
  EXPECT_EQ(decoder.decode(ch(0x1b), digit_waiting).key, Key::character(keys::escape));
  EXPECT_EQ(decoder.take_pending_key(), std::optional<Key>(Key::character('1')));
  EXPECT_EQ(decoder.take_pending_key(), std::nullopt);

  asked = false;
  decoder.decode(ch(0x1b), digit_waiting);
  decoder.discard_pending_key();
  EXPECT_EQ(decoder.take_pending_key(), std::nullopt);
}

TEST(KeyDecoder, AsksForWaitingInputOnlyAfterEsc) {
  KeyDecoder decoder;
  int asked = 0;
  const TakeWaiting counting = [&asked]() -> std::optional<Delivery> {
    ++asked;
    return std::nullopt;
  };
  for (const Delivery got : {ch('a'), ch('\r'), ch(U'£'), ch(U'€'), code(key_codes::left),
                             code(key_codes::resize)}) {
    decoder.decode(got, counting);
  }
  EXPECT_EQ(asked, 0);
  decoder.decode(ch(0x1b), counting);
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace travo
