// The key decoder fed as the tty terminal feeds it: the bytes of each burst arrive together,
// and after each burst the escape delay passes with nothing more. No terminal is involved: the
// tables are the bytes xterm, tmux, screen, the Linux console and the VT220 send, and the key
// names their terminfo entries give those bytes.

#include "keyboard/key_decoder.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "key_names.hpp"

namespace travo {
namespace {

using testkit::key_name;

// A std::string and not a literal, so that esc + "[D" joins text. Octal escapes end after three
// digits, so a letter or digit written behind one is not drawn into it.
const std::string esc = "\033";

// A terminal's description as terminfo gives it: capability name to bytes.
using Description = std::map<std::string, std::string>;

// Builds the table by answering key_table's questions about capability names. A name the
// description lacks is answered with an empty string, which is how a small description such as
// rxvt's leaves the other keys to the common forms.
KeyTable table_of(const Description& description) {
  return key_table([&description](const std::string& name) {
    const auto found = description.find(name);
    return found == description.end() ? std::string() : found->second;
  });
}

// Takes until the decoder has nothing ready, so a second call gives only what was decoded since.
// Bytes still held as the start of a sequence add nothing to the text. For a refusal the key is
// not looked at.
std::string names_of(KeyDecoder& decoder) {
  std::string out;
  while (const std::optional<Decoded> next = decoder.take()) {
    if (!out.empty()) out += ' ';
    out += next->kind == Decoded::Kind::refused ? "bell" : key_name(next->key);
  }
  return out;
}

// Keys by name, "bell" for a refusal. Feeding a burst a byte at a time (as reads may split
// it) must give the same keys as feeding it whole.
std::string decoded(const std::vector<std::string>& bursts,
                    const KeyTable& table = common_key_table(),
                    const Codeset& codeset = Codeset::utf8()) {
  // Both decoders live through all the bursts, so anything wrongly kept from one burst shows up in
  // the keys of the next.
  KeyDecoder whole(table, codeset);
  KeyDecoder bytewise(table, codeset);
  std::string out;
  std::string out_bytewise;
  // A burst may give no key at all, such as a mouse report cut short. The blank is added only
  // between two texts that are not empty, so that case followed by x reads "x" and not " x".
  const auto append = [](std::string& to, const std::string& names) {
    if (!to.empty() && !names.empty()) to += ' ';
    to += names;
  };
  for (const std::string& burst : bursts) {
    whole.feed(burst);
    // Stands for the escape delay running out: what is held must now be settled. Without this call
    // the bursts Esc and x would run together and read as alt-x instead of "Esc x".
    whole.no_more_bytes_for_now();
    append(out, names_of(whole));
    // The delay is not signalled between the bytes, only after the last one. Signalling it after
    // each byte would turn Esc [ D into three keys instead of left.
    for (char byte : burst) bytewise.feed(std::string(1, byte));
    bytewise.no_more_bytes_for_now();
    append(out_bytewise, names_of(bytewise));
  }
  // The difference is recorded as a failure of its own, and the keys of the whole feed are still
  // returned for the caller to compare.
  if (out != out_bytewise) {
    ADD_FAILURE() << "fed a byte at a time: " << out_bytewise << "; fed whole: " << out;
  }
  return out;
}

// The characters typed, as one text: refused characters as '!', other keys as '#'.
std::string typed_text(const std::string& bytes, const Codeset& codeset = Codeset::utf8()) {
  KeyDecoder decoder(common_key_table(), codeset);
  decoder.feed(bytes);
  decoder.no_more_bytes_for_now();
  std::string text;
  // A typed '!' or '#' would look like a refusal or another key, so the texts given to this helper
  // must not contain them.
  while (const std::optional<Decoded> next = decoder.take()) {
    if (next->kind == Decoded::Kind::refused) {
      text += '!';
    } else if (next->key.is_character()) {
      // The texts expected from this helper are plain ASCII, so narrowing the character to a char
      // loses nothing that the tests compare.
      text += static_cast<char>(next->key.ch);
    } else {
      text += '#';
    }
  }
  return text;
}

// How the bytes are divided into bursts is part of the case: {esc + "x"} is Alt with x, while
// {esc, "x"} is Esc and then x.
struct DecodeCase {
  const char* name;
  std::vector<std::string> bursts;
  std::string keys;
};

void expect_decoded(const std::vector<DecodeCase>& cases,
                    const KeyTable& table = common_key_table(),
                    const Codeset& codeset = Codeset::utf8()) {
  // The checks do not stop at the first mismatch, so one run lists all the cases that went wrong,
  // by name.
  for (const DecodeCase& c : cases) EXPECT_EQ(decoded(c.bursts, table, codeset), c.keys) << c.name;
}

// Each character in a burst of its own, typed a while after the one before.
std::vector<std::string> apart(const std::string& characters) {
  // Suits single characters only. A sequence passed through here would fall apart, because the
  // escape delay runs out after its first byte.
  std::vector<std::string> bursts;
  for (char c : characters) bursts.emplace_back(1, c);
  return bursts;
}

TEST(KeyDecoder, CharactersAreTheKeysOfThePcSet) {
  // The names are bytes of code page 437, not Unicode numbers: the pound sign arrives as C2 A3 and
  // becomes byte 156. The note sign is how that code page draws byte 13, so a plain lookup would
  // turn it into Enter; it has to be refused instead.
  expect_decoded({
      {"letters, digits, signs", apart("Az7~"), "A z 7 ~"},
      {"typed together they stay apart", {"ab\r"}, "a b Enter"},
      {"CR is Enter", {"\r"}, "Enter"},
      {"LF is Ctrl+J, a character of its own", {"\n"}, "^J"},
      {"DEL and BS are Backspace", apart("\x7f\b"), "Backspace Backspace"},
      {"Tab", {"\t"}, "Tab"},
      {"Ctrl with a letter or sign is its control code, Ctrl+C too",
       apart("\x03\x0b\x11\x1a\x1c\x1d"), "^C ^K ^Q ^Z ^\\ ^]"},
      {"NUL is a key without a character", {std::string(1, '\0')}, "other"},
      {"the pound sign is byte 156", {"£"}, "byte 156"},
      {"box drawing", {"╔", "═"}, "byte 201 byte 205"},
      {"an accented letter", {"é"}, "byte 130"},
      {"a character the PC lacks is refused with the bell", {"€", "b"}, "bell b"},
      {"the glyph of a control byte is refused, not taken for the control", {"♪"}, "bell"},
  });
}

// The issue's case: one byte of a Latin-1 terminal at a UTF-8 prompt swallowed what followed.
TEST(KeyDecoder, BytesThatAreNoCharacterAreOneRefusedKeyAndNothingAfterThemIsLost) {
  std::string long_run = "\xA3";
  std::string long_run_keys = "bell";
  // Letters run from A to Z and start again, ending with T for i = 149. With the refusal before
  // them and Enter and Ctrl+C behind, 153 keys are expected, so a single lost key shows.
  for (int i = 0; i < 150; ++i) {
    long_run += static_cast<char>('A' + i % 26);
    long_run_keys += std::string(" ") + static_cast<char>('A' + i % 26);
  }
  long_run += "\r\x03";
  long_run_keys += " Enter ^C";
  // Bytes that could still begin a character are refused together, others one by one. E2 82 is a
  // valid start, so x behind it gives one bell. ED allows only 80 to 9F next, so ED A0 80 gives
  // three bells. The octal \243 is needed before CDEF, since a hex escape would take those letters
  // as digits.
  expect_decoded({
      {"a Latin-1 pound sign", {"AB\243CDEF\r"}, "A B bell C D E F Enter"},
      {"a Latin-1 e acute", {"\351C"}, "bell C"},
      {"a continuation byte alone", {"\x80x"}, "bell x"},
      {"the overlong C0 80: two bytes that can begin nothing", {"\xC0\x80x"}, "bell bell x"},
      {"a character cut short by the next one", {"\xE2\x82x"}, "bell x"},
      {"a character cut short by Esc", {"\xE2" + esc + "[D"}, "bell left"},
      {"a surrogate", {"\xED\xA0\x80x"}, "bell bell bell x"},
      {"beyond U+10FFFF", {"\xF4\x90\x80\x80x"}, "bell bell bell bell x"},
      {"a character whose rest never came", {"\xE2\x82", "x"}, "bell x"},
      {"Enter and Ctrl+C behind it", {"\xA3\r\x03"}, "bell Enter ^C"},
      {"a hundred and fifty keys behind it", {long_run}, long_run_keys},
  });
}

TEST(KeyDecoder, TheLocalesCharacterSetIsRead) {
  const std::optional<Codeset> latin_1 = Codeset::named("ISO-8859-1");
  const std::optional<Codeset> latin_9 = Codeset::named("ISO-8859-15");
  const std::optional<Codeset> pc = Codeset::named("CP437");
  // The sets are dereferenced below, so the test must stop here if one of the names gave no value.
  ASSERT_TRUE(latin_1 && latin_9 && pc);
  // C2 A3 is one pound sign in UTF-8 but two characters here: the first is a letter the PC lacks,
  // hence the bell, and the second is the pound sign. Escape sequences are ASCII and must decode
  // the same in this set.
  expect_decoded(
      {
          {"the pound sign is one byte, and byte 156 of the PC", {"\xA3"}, "byte 156"},
          {"e acute", {"\xE9"}, "byte 130"},
          {"micro sign", {"\xB5"}, "byte 230"},
          {"the currency sign the PC lacks", {"\xA4", "b"}, "bell b"},
          {"a non-breaking space is a blank", {"\xA0"}, " "},
          {"what a UTF-8 terminal sends is two characters here", {"\xC2\xA3"}, "bell byte 156"},
          {"the keys' sequences are read as ever",
           {esc + "[D" + esc + "OP\x7f"},
           "left F1 Backspace"},
      },
      common_key_table(), *latin_1);
  // BD tells the two sets apart. In Latin-1 it is one half, which code page 437 has, while here it
  // is a ligature that code page 437 lacks. A4 is refused under both sets, though it stands for a
  // different character in each.
  expect_decoded(
      {
          {"the pound sign", {"\xA3"}, "byte 156"},
          {"the euro sign where Latin-1 has the currency sign", {"\xA4", "b"}, "bell b"},
          {"oe where Latin-1 has one half", {"\xBD"}, "bell"},
      },
      common_key_table(), *latin_9);
  // The bytes pass through with their values unchanged: 9C is 156, C9 is 201 and 82 is 130.
  expect_decoded(
      {
          {"the PC's own bytes", {"\x9C\xC9\x82"}, "byte 156 byte 201 byte 130"},
      },
      common_key_table(), *pc);
  // A set whose characters take one to four bytes.
  const std::optional<Codeset> chinese = Codeset::named("GB18030");
  ASSERT_TRUE(chinese);
  // In the four-byte pound sign the second and fourth bytes, 30 and 35, are the ASCII digits 0 and
  // 5. A byte below 80 therefore cannot be taken as a key while a character is unfinished, yet
  // Enter must still break off a first byte that it cannot continue.
  expect_decoded(
      {
          {"e acute in two bytes", {"\xA8\xA6"}, "byte 130"},
          {"the pound sign in four", {"\x81\x30\x84\x35"}, "byte 156"},
          {"arriving a byte at a time", {"\x81\x30\x84\x35x"}, "byte 156 x"},
          {"a first byte that Enter cuts short", {"\x81\r"}, "bell Enter"},
          {"a first byte whose rest never came", {"\x81", "x"}, "bell x"},
      },
      common_key_table(), *chinese);
  EXPECT_FALSE(Codeset::named("NO-SUCH-CHARACTER-SET"));
  // UTF-8 by another spelling is UTF-8.
  const std::optional<Codeset> utf8 = Codeset::named("utf8");
  ASSERT_TRUE(utf8);
  expect_decoded(
      {
          {"the pound sign in two bytes", {"\xC2\xA3"}, "byte 156"},
          {"a double corner in three", {"\xE2\x95\x94"}, "byte 201"},
      },
      common_key_table(), *utf8);
}

TEST(KeyDecoder, TypographicPunctuationIsTypedAsItsPlainForm) {
  // Code page 437 has neither curly quotes nor the long dashes, so without the replacement each of
  // them would come out as '!' here.
  EXPECT_EQ(typed_text("O’NEIL – “A, B”"), "O'NEIL - \"A, B\"");
  EXPECT_EQ(typed_text("‘A’ — B\u00A0C"), "'A' - B C");
  // Other characters the PC lacks are refused as before.
  EXPECT_EQ(typed_text("A„B…C"), "A!B!C");
  const std::optional<Codeset> latin_9 = Codeset::named("ISO-8859-15");
  ASSERT_TRUE(latin_9);
  // A0 is written in octal because the B behind it would count as another digit of a hex escape.
  EXPECT_EQ(typed_text("A\240B", *latin_9), "A B");
}

TEST(KeyDecoder, MouseAndOtherReportsTypeNothing) {
  // A report leaves no key at all, unlike an unknown sequence, which leaves "other". After Esc [ M
  // exactly three bytes belong to the report, whatever they are: 377 300 200 is not valid UTF-8
  // but must not ring the bell. In the first X10 case the three are a blank and two exclamation
  // marks, so B is typed.
  expect_decoded({
      {"an SGR click, pressed and released", {"A" + esc + "[<0;10;5M" + esc + "[<0;10;5mB"}, "A B"},
      {"an X10 click", {"A" + esc + "[M !!B"}, "A B"},
      {"an X10 report's bytes may be any", {esc + "[M\377\300\200x"}, "x"},
      {"an X10 report cut short", {esc + "[M !", "x"}, "x"},
      {"an urxvt click", {esc + "[32;10;5Mx"}, "x"},
      {"focus in and out", {esc + "[I" + esc + "[Ox"}, "x"},
      {"a bracketed paste: its text is typed, its marks are not",
       {esc + "[200~AB" + esc + "[201~"},
       "A B"},
      {"a wheel turned", {esc + "[<64;3;4M" + esc + "[<65;3;4Mx"}, "x"},
  });
}

TEST(KeyDecoder, WhatFollowsEscAtOnceDecidesWhatEscWas) {
  std::string endless_sequence = esc + "[";
  // Forty characters follow the bracket. The sequence is given up after 32 of them, so the
  // remaining eight come out as typed digits.
  endless_sequence.append(40, '1');
  // A letter joins Esc as Alt, but a digit, Enter or a second Esc leaves Esc a key of its own. The
  // two kinds of refusal differ here: a valid character the PC lacks vanishes behind Esc without a
  // bell, while bytes that form no character still ring it. An unknown sequence counts as one key
  // up to its final byte, so none of its characters are typed.
  expect_decoded({
      {"Esc alone", {esc}, "Esc"},
      {"Esc, then a letter a while later", {esc, "x"}, "Esc x"},
      {"Esc with a letter at once is Alt with it", {esc + "x", esc + "Q"}, "alt-x alt-Q"},
      {"Esc with a digit at once is Esc and the digit", {esc + "1"}, "Esc 1"},
      {"Esc with CR at once is Esc and Enter", {esc + "\r"}, "Esc Enter"},
      {"Esc Esc is two", {esc + esc}, "Esc Esc"},
      {"the second Esc of two starts a key's sequence", {esc + esc + "[D"}, "Esc left"},
      {"Esc with NUL at once", {esc + std::string(1, '\0')}, "Esc other"},
      {"Esc with a character the PC lacks is Esc alone, without the bell", {esc + "€"}, "Esc"},
      {"Esc with bytes that are no character: Esc, and those refused",
       {esc + "\xA3x"},
       "Esc bell x"},
      {"Esc with a key's sequence at once", {esc + esc + "OD"}, "Esc left"},
      {"Esc with a function key at once", {esc + esc + "[15~"}, "Esc F5"},
      {"a CSI sequence of no known key is one ignored key", {esc + "[99;9~"}, "other"},
      {"it ends at its final byte, @ to ~",
       {esc + "[99;9~A", esc + "[1;3Pq", esc + "[@x"},
       "other A other q other x"},
      {"cut short, it ends with what has come", {esc + "[12", "3"}, "other 3"},
      {"Esc [ alone", {esc + "["}, "other"},
      {"a key's sequence inside it ends it, and is a key of its own",
       {esc + "[" + esc + "[D", "x"},
       "other left x"},
      {"a control character inside it ends it, and is a key of its own",
       {esc + "[1\r"},
       "other Enter"},
      {"without a final byte it ends after 32 characters",
       {endless_sequence},
       "other 1 1 1 1 1 1 1 1"},
      // SS3 takes the byte behind it whole: Esc O with more at once is a sequence, so Alt+O
      // is told from it only when nothing follows within the escape delay.
      {"an SS3 sequence of no known key is one ignored key", {esc + "Ox"}, "other"},
      {"Esc O alone is Alt with O", {esc + "O"}, "alt-O"},
      {"Esc O, then a letter a while later", {esc + "O", "x"}, "alt-O x"},
      {"Esc O with a byte no sequence ends with", {esc + "O\r"}, "alt-O Enter"},
      {"an SS3 sequence with parameters", {esc + "O5Dx"}, "other x"},
  });
}

TEST(KeyDecoder, TheTerminalsDescriptionGivesItsOwnSequences) {
  // rxvt's Shift and Ctrl forms, which the common forms lack.
  const Description rxvt = {
      {"kLFT", esc + "[d"}, {"kRIT", esc + "[c"}, {"kHOM", esc + "[7$"},  {"kEND", esc + "[8$"},
      {"kIC", esc + "[2$"}, {"kDC", esc + "[3$"}, {"kf13", esc + "[25~"}, {"kbs", "\x7f"},
  };
  // The $ forms end with a byte outside the range @ to ~, so the general rule for a final byte
  // would not end them there; they have to be recognised from the table. The description also
  // names 7F as kbs, yet Backspace keeps its meaning as a character.
  expect_decoded(
      {
          {"its sequences",
           {esc + "[d", esc + "[c", esc + "[7$", esc + "[8$", esc + "[2$", esc + "[3$",
            esc + "[25~"},
           "left right home end insert del F13"},
          {"with the common forms beside them", {esc + "[D" + esc + "[1;5D"}, "left ctrl_left"},
          {"a sequence it does not name", {esc + "[1;5A"}, "other"},
          {"Backspace is a character, not a sequence", {"\x7f"}, "Backspace"},
          {"after Esc at once", {esc + esc + "[d"}, "Esc left"},
      },
      table_of(rxvt));
  // Where the description and a common form differ, the description wins.
  const Description odd = {{"kf1", esc + "[D"}};
  // The common forms call this sequence left, so F1 can come only from the description.
  EXPECT_EQ(decoded({esc + "[D"}, table_of(odd)), "F1");
}

TEST(KeyDecoder, EveryNamedKeyOfTheDescriptionIsItsKey) {
  Description every;
  // Several capabilities stand for one key, such as kend, kc1, kEND and kslt for end. Shifted
  // cursor keys give the plain key, while those ending in 5 give the Ctrl forms.
  const std::pair<const char*, const char*> named[] = {
      {"kcub1", "left"},     {"kLFT", "left"},       {"kcuf1", "right"},
      {"kRIT", "right"},     {"kcuu1", "up"},        {"kri", "up"},
      {"kcud1", "down"},     {"kind", "down"},       {"khome", "home"},
      {"ka1", "home"},       {"kHOM", "home"},       {"kfnd", "home"},
      {"kend", "end"},       {"kc1", "end"},         {"kEND", "end"},
      {"kslt", "end"},       {"kich1", "insert"},    {"kIC", "insert"},
      {"kdch1", "del"},      {"kDC", "del"},         {"kpp", "page_up"},
      {"ka3", "page_up"},    {"knp", "page_down"},   {"kc3", "page_down"},
      {"kent", "Enter"},     {"kLFT5", "ctrl_left"}, {"kRIT5", "ctrl_right"},
      {"kEND5", "ctrl_end"}, {"kHOM5", "ctrl_home"}, {"kNXT5", "ctrl_page_down"},
      {"kf0", "F0"},         {"kf1", "F1"},          {"kf12", "F12"},
      {"kf24", "F24"},       {"kf63", "F63"},
  };
  // The sequences are numbered from 100, so kcub1 gets Esc [100~ and kLFT gets Esc [101~. No two
  // names share one, and they stay clear of common forms such as Esc [15~, so a right answer can
  // come only from the name being tested.
  int number = 0;
  for (const auto& [name, key] : named) {
    every[name] = esc + "[" + std::to_string(100 + number++) + "~";
  }
  const KeyTable table = table_of(every);
  // Both loops must walk the list in the same order from the same start, because the number alone
  // links a name to its sequence.
  number = 0;
  for (const auto& [name, key] : named) {
    // The x behind the sequence shows that all of it was consumed and nothing more.
    EXPECT_EQ(decoded({esc + "[" + std::to_string(100 + number++) + "~x"}, table),
              std::string(key) + " x")
        << name;
  }
  // No description names a 65th function key.
  every["kf64"] = esc + "[99~";
  EXPECT_EQ(decoded({esc + "[99~"}, table_of(every)), "other");
}

// The bytes one terminal sends for the keys of the README's table, and what they are.
struct Typed {
  // A label for failure messages that is not compared with the result, so it may appear twice, as
  // Left does where a key has two forms.
  const char* key;
  std::string bytes;
  const char* decoded;
};

// The description fills the key table, and the keys are what is then fed. Keys may hold sequences
// that the description does not name; those have to be found among the common forms.
struct TerminalCase {
  const char* terminal;
  Description description;
  std::vector<Typed> keys;
};

// What every terminal sends alike: characters and control codes, Esc, Alt with a letter.
std::vector<Typed> keys_every_terminal_sends() {
  // These are joined to the keys of all the terminals tested, so they must decode alike whatever
  // the description says. Ctrl+H shares its byte with Backspace and is therefore the same key.
  return {
      {"Enter", "\r", "Enter"},      {"Backspace", "\x7f", "Backspace"},
      {"Ctrl+H", "\b", "Backspace"}, {"Ctrl+]", "\x1d", "^]"},
      {"Ctrl+\\", "\x1c", "^\\"},    {"Ctrl+K", "\x0b", "^K"},
      {"Ctrl+N", "\x0e", "^N"},      {"Ctrl+B", "\x02", "^B"},
      {"Ctrl+F", "\x06", "^F"},      {"Ctrl+E", "\x05", "^E"},
      {"Esc", esc, "Esc"},           {"Ctrl+U", "\x15", "^U"},
      {"Ctrl+R", "\x12", "^R"},      {"Tab", "\t", "Tab"},
      {"Ctrl+C", "\x03", "^C"},      {"Ctrl+G", "\x07", "^G"},
      {"Ctrl+L", "\x0c", "^L"},      {"Ctrl+J", "\n", "^J"},
      {"Ctrl+T", "\x14", "^T"},      {"Alt+X", esc + "x", "alt-x"},
      {"a letter", "a", "a"},
  };
}

// xterm's keys in the keypad mode the program sets (application cursor keys), and in the
// normal mode a terminal may be left in.
std::vector<Typed> xterm_keys() {
  // Cursor keys appear in both forms, Esc O and Esc [, although xterm's description names only the
  // first, so the second has to come from the common forms. Ctrl+Up has no key in the table and
  // must be ignored as a whole.
  return {
      {"Left", esc + "OD", "left"},
      {"Left", esc + "[D", "left"},
      {"Right", esc + "OC", "right"},
      {"Right", esc + "[C", "right"},
      {"Up", esc + "OA", "up"},
      {"Up", esc + "[A", "up"},
      {"Down", esc + "OB", "down"},
      {"Down", esc + "[B", "down"},
      {"Home", esc + "OH", "home"},
      {"Home", esc + "[H", "home"},
      {"End", esc + "OF", "end"},
      {"End", esc + "[F", "end"},
      {"Ins", esc + "[2~", "insert"},
      {"Del", esc + "[3~", "del"},
      {"PgUp", esc + "[5~", "page_up"},
      {"PgDn", esc + "[6~", "page_down"},
      {"Ctrl+Left", esc + "[1;5D", "ctrl_left"},
      {"Ctrl+Right", esc + "[1;5C", "ctrl_right"},
      {"Ctrl+End", esc + "[1;5F", "ctrl_end"},
      {"Ctrl+Home", esc + "[1;5H", "ctrl_home"},
      {"Ctrl+PgDn", esc + "[6;5~", "ctrl_page_down"},
      {"F1", esc + "OP", "F1"},
      {"F4", esc + "OS", "F4"},
      {"F5", esc + "[15~", "F5"},
      {"F12", esc + "[24~", "F12"},
      {"keypad Enter", esc + "OM", "Enter"},
      {"Ctrl+Up", esc + "[1;5A", "other"},
  };
}

// The Shift forms xterm's and tmux's descriptions name (screen's names none: there they are
// keys of no known sequence, ignored).
std::vector<Typed> xterm_shift_keys() {
  // Shift is dropped for the cursor and editing keys, so Shift+Left is plain left. Shift+F1 is
  // instead counted on as F13, the name the description gives its sequence.
  return {
      {"Shift+Left", esc + "[1;2D", "left"}, {"Shift+Up", esc + "[1;2A", "up"},
      {"Shift+Home", esc + "[1;2H", "home"}, {"Shift+Del", esc + "[3;2~", "del"},
      {"Shift+F1", esc + "[1;2P", "F13"},
  };
}

TEST(KeyDecoder, EveryKeyOfTheReadmeUnderEachTerminal) {
  const Description xterm = {
      {"kcub1", esc + "OD"},    {"kcuf1", esc + "OC"},    {"kcuu1", esc + "OA"},
      {"kcud1", esc + "OB"},    {"khome", esc + "OH"},    {"kend", esc + "OF"},
      {"kich1", esc + "[2~"},   {"kdch1", esc + "[3~"},   {"kpp", esc + "[5~"},
      {"knp", esc + "[6~"},     {"kent", esc + "OM"},     {"kLFT", esc + "[1;2D"},
      {"kRIT", esc + "[1;2C"},  {"kri", esc + "[1;2A"},   {"kind", esc + "[1;2B"},
      {"kHOM", esc + "[1;2H"},  {"kEND", esc + "[1;2F"},  {"kIC", esc + "[2;2~"},
      {"kDC", esc + "[3;2~"},   {"ka1", esc + "Ow"},      {"ka3", esc + "Oy"},
      {"kc1", esc + "Oq"},      {"kc3", esc + "Os"},      {"kf1", esc + "OP"},
      {"kf2", esc + "OQ"},      {"kf3", esc + "OR"},      {"kf4", esc + "OS"},
      {"kf5", esc + "[15~"},    {"kf6", esc + "[17~"},    {"kf10", esc + "[21~"},
      {"kf11", esc + "[23~"},   {"kf12", esc + "[24~"},   {"kf13", esc + "[1;2P"},
      {"kf63", esc + "[1;4R"},  {"kLFT5", esc + "[1;5D"}, {"kRIT5", esc + "[1;5C"},
      {"kEND5", esc + "[1;5F"}, {"kHOM5", esc + "[1;5H"}, {"kNXT5", esc + "[6;5~"},
  };
  // Starts as a copy and is then changed. With kent erased, the keypad Enter that is still among
  // tmux's keys has to be recognised from the common forms.
  Description tmux = xterm;
  tmux["khome"] = esc + "[1~";
  tmux["kend"] = esc + "[4~";
  for (const char* keypad : {"ka1", "ka3", "kc1", "kc3", "kent"}) tmux.erase(keypad);
  // The Ctrl forms are not named here, but the keys tested with this description include them, so
  // Esc [1;5D must still give ctrl_left through the common forms.
  const Description screen = {
      {"kcub1", esc + "OD"},  {"kcuf1", esc + "OC"},  {"kcuu1", esc + "OA"},
      {"kcud1", esc + "OB"},  {"khome", esc + "[1~"}, {"kend", esc + "[4~"},
      {"kich1", esc + "[2~"}, {"kdch1", esc + "[3~"}, {"kpp", esc + "[5~"},
      {"knp", esc + "[6~"},   {"kf1", esc + "OP"},    {"kf4", esc + "OS"},
      {"kf5", esc + "[15~"},  {"kf12", esc + "[24~"},
  };
  // F1 to F5 have a second bracket, which itself lies in the range of final bytes. Unless the
  // table is matched first, Esc [[A would end at that bracket and the A would be typed.
  const Description linux_console = {
      {"kcub1", esc + "[D"},  {"kcuf1", esc + "[C"},  {"kcuu1", esc + "[A"},
      {"kcud1", esc + "[B"},  {"khome", esc + "[1~"}, {"kend", esc + "[4~"},
      {"kich1", esc + "[2~"}, {"kdch1", esc + "[3~"}, {"kpp", esc + "[5~"},
      {"knp", esc + "[6~"},   {"kf1", esc + "[[A"},   {"kf2", esc + "[[B"},
      {"kf3", esc + "[[C"},   {"kf4", esc + "[[D"},   {"kf5", esc + "[[E"},
      {"kf6", esc + "[17~"},  {"kf12", esc + "[24~"}, {"kf13", esc + "[25~"},
  };
  // Home and End are named here by kfnd and kslt, not by khome and kend. The keypad Enter is not
  // named at all and rests on the common forms.
  const Description vt220 = {
      {"kcub1", esc + "[D"}, {"kcuf1", esc + "[C"},  {"kcuu1", esc + "[A"},  {"kcud1", esc + "[B"},
      {"kfnd", esc + "[1~"}, {"kslt", esc + "[4~"},  {"kich1", esc + "[2~"}, {"kdch1", esc + "[3~"},
      {"kpp", esc + "[5~"},  {"knp", esc + "[6~"},   {"kf1", esc + "OP"},    {"kf4", esc + "OS"},
      {"kf6", esc + "[17~"}, {"kf12", esc + "[24~"}, {"kf13", esc + "[25~"},
  };

  std::vector<Typed> xterm_and_shift_keys = xterm_keys();
  for (const Typed& shifted : xterm_shift_keys()) xterm_and_shift_keys.push_back(shifted);
  // tmux and screen send Home and End as the VT220's editing keys.
  std::vector<Typed> screen_keys = xterm_keys();
  screen_keys.push_back({"Home", esc + "[1~", "home"});
  screen_keys.push_back({"End", esc + "[4~", "end"});
  // Copied only after Home and End have been added to screen's keys; copied earlier, tmux would be
  // tested without them.
  std::vector<Typed> tmux_keys = screen_keys;
  for (const Typed& shifted : xterm_shift_keys()) tmux_keys.push_back(shifted);
  // The Linux console and the VT220 send Ctrl with a cursor key as the key alone: their Ctrl
  // keys of the README are the ones in its Also column, which every terminal sends.
  const std::vector<Typed> linux_keys = {
      {"Left", esc + "[D", "left"},
      {"Right", esc + "[C", "right"},
      {"Up", esc + "[A", "up"},
      {"Down", esc + "[B", "down"},
      {"Left in keypad mode", esc + "OD", "left"},
      {"Home", esc + "[1~", "home"},
      {"End", esc + "[4~", "end"},
      {"Ins", esc + "[2~", "insert"},
      {"Del", esc + "[3~", "del"},
      {"PgUp", esc + "[5~", "page_up"},
      {"PgDn", esc + "[6~", "page_down"},
      {"F1", esc + "[[A", "F1"},
      {"F5", esc + "[[E", "F5"},
      {"F6", esc + "[17~", "F6"},
      {"F12", esc + "[24~", "F12"},
      {"Shift+F1", esc + "[25~", "F13"},
  };
  const std::vector<Typed> vt220_keys = {
      {"Left", esc + "[D", "left"},
      {"Right", esc + "[C", "right"},
      {"Up", esc + "[A", "up"},
      {"Down", esc + "[B", "down"},
      {"Left in keypad mode", esc + "OD", "left"},
      {"Find (Home)", esc + "[1~", "home"},
      {"Select (End)", esc + "[4~", "end"},
      {"Insert Here", esc + "[2~", "insert"},
      {"Remove", esc + "[3~", "del"},
      {"Prev Screen", esc + "[5~", "page_up"},
      {"Next Screen", esc + "[6~", "page_down"},
      {"PF1", esc + "OP", "F1"},
      {"PF4", esc + "OS", "F4"},
      {"F6", esc + "[17~", "F6"},
      {"F12", esc + "[24~", "F12"},
      {"keypad Enter", esc + "OM", "Enter"},
  };
  const TerminalCase terminals[] = {
      {"xterm", xterm, xterm_and_shift_keys}, {"tmux", tmux, tmux_keys},
      {"screen", screen, screen_keys},        {"linux", linux_console, linux_keys},
      {"vt220", vt220, vt220_keys},
  };
  for (const TerminalCase& terminal : terminals) {
    const KeyTable table = table_of(terminal.description);
    std::vector<Typed> keys = keys_every_terminal_sends();
    keys.insert(keys.end(), terminal.keys.begin(), terminal.keys.end());
    // A digit follows each key in the second check because a digit does not combine with Esc. A
    // letter there would turn the plain Esc entry into an Alt key.
    for (const Typed& typed : keys) {
      EXPECT_EQ(decoded({typed.bytes}, table), typed.decoded)
          << terminal.terminal << ": " << typed.key;
      // Typed together with a digit behind it, the key ends where it should.
      EXPECT_EQ(decoded({typed.bytes + "1"}, table), std::string(typed.decoded) + " 1")
          << terminal.terminal << ": " << typed.key << " and 1";
    }
  }
}

// Whatever came before, once the escape delay has passed a plain x is x.
TEST(KeyDecoder, NoPrefixSwallowsTheKeyAfterIt) {
  std::vector<std::string> prefixes;
  // Taking the prefixes from the table itself means that a sequence added to the common forms is
  // tested here without further work.
  for (const KeySequence& sequence : common_key_table()) prefixes.push_back(sequence.bytes);
  for (const std::string& report : {esc + "[<0;10;5M", esc + "[M !!", esc + "[200~", esc + "O5D",
                                    std::string("\xF0\x9F\x98\x80")}) {
    prefixes.push_back(report);
  }
  for (const std::string& whole : prefixes) {
    // Runs from the first byte to the whole length, so complete sequences are tried as well as
    // those cut short at any point.
    for (std::size_t length = 1; length <= whole.size(); ++length) {
      const std::string prefix = whole.substr(0, length);
      const std::string keys = decoded({prefix, "x"});
      // Stops before the size is used below: with no keys, size minus one would wrap round to a
      // huge index.
      ASSERT_GE(keys.size(), 1u);
      EXPECT_EQ(keys.substr(keys.size() - 1), "x") << testing::PrintToString(prefix);
      // The last letter alone is not enough, since "alt-x" ends with x too. A plain x must be the
      // whole text or have a blank before it.
      EXPECT_TRUE(keys.size() == 1 || keys[keys.size() - 2] == ' ')
          << testing::PrintToString(prefix) << " gave " << keys;
    }
  }
}

TEST(KeyDecoder, TheKeysDecodedAreGivenOnceAndCanBeThrownAway) {
  const auto key = [](Key k) { return std::optional<Decoded>(Decoded{Decoded::Kind::key, k}); };
  KeyDecoder decoder;
  decoder.feed(esc + "1");
  // Both keys are ready without the delay being signalled, because the digit has already settled
  // what Esc was.
  EXPECT_EQ(decoder.take(), key(Key::character(keys::escape)));
  EXPECT_EQ(decoder.take(), key(Key::character('1')));
  EXPECT_EQ(decoder.take(), std::nullopt);

  decoder.feed(esc + "1");
  decoder.take();
  // One key has been taken and the 1 is still waiting, so this shows that keys already decoded are
  // dropped.
  decoder.discard();
  EXPECT_EQ(decoder.take(), std::nullopt);

  // What is held of a sequence goes too: the next byte starts afresh.
  decoder.feed(esc + "[1");
  // If the held bytes stayed, the D fed next would complete Esc [1D instead of being typed as a
  // letter.
  decoder.discard();
  EXPECT_FALSE(decoder.waits_for_more());
  decoder.feed("D");
  EXPECT_EQ(decoder.take(), key(Key::character('D')));
}

TEST(KeyDecoder, WaitsForMoreOnlyWhenWhatCameMayGoOn) {
  // Being complete does not depend on being accepted: the euro sign and the stray A3 are refused,
  // yet nothing more is awaited and a result is ready at once.
  for (const std::string& complete :
       {std::string("a"), std::string("\r"), std::string("£"), std::string("€"),
        std::string("\xA3"), esc + "[D", esc + "x"}) {
    KeyDecoder decoder;
    decoder.feed(complete);
    EXPECT_FALSE(decoder.waits_for_more()) << testing::PrintToString(complete);
    EXPECT_TRUE(decoder.take().has_value()) << testing::PrintToString(complete);
  }
  // These are unfinished in different ways: an escape sequence, a mouse report lacking two of its
  // three bytes, and UTF-8 characters each short of one byte.
  for (const std::string& begun : {esc, esc + "[", esc + "[1;5", esc + "O", esc + "[M !",
                                   std::string("\xC2"), std::string("\xE2\x82")}) {
    KeyDecoder decoder;
    decoder.feed(begun);
    EXPECT_TRUE(decoder.waits_for_more()) << testing::PrintToString(begun);
    EXPECT_EQ(decoder.take(), std::nullopt) << testing::PrintToString(begun);
    // After the delay only the waiting is checked, not the keys, since the unfinished mouse report
    // ends without giving one.
    decoder.no_more_bytes_for_now();
    EXPECT_FALSE(decoder.waits_for_more()) << testing::PrintToString(begun);
  }
}

TEST(KeyDecoder, EscapeDelayFromTheSetting) {
  // A setting counts only if all of it is digits and the number fits. A sign, a leading blank, a
  // unit behind the digits or a value too large for an int gives 25. Zero is a valid delay and
  // must not be mistaken for a missing setting.
  const std::pair<std::optional<std::string>, int> cases[] = {
      {std::nullopt, 25}, {"", 25},   {"80", 80},   {"0", 0},    {"1000", 1000},
      {"abc", 25},        {"-5", 25}, {"12ms", 25}, {" 12", 25}, {"99999999999", 25},
  };
  for (const auto& [setting, delay] : cases) {
    EXPECT_EQ(escape_delay_ms(setting), delay) << setting.value_or("(not set)");
  }
}

}  // namespace
}  // namespace travo
