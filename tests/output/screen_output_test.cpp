// The screen model under the output operations: pending column, fit rule, put_spaces, scrolling
// and colours.

#include <gtest/gtest.h>

#include "base/failure.hpp"
#include "console/console.hpp"
#include "testkit/failures.hpp"
#include "testkit/names.hpp"
#include "testkit/scripted_terminal.hpp"

namespace travo {
namespace {

class ScreenOutput : public testing::Test {
 protected:
  // Puts the cursor at a column of row 1 with blanks written by put_spaces.
  void move_to_column(int column) { console.put_spaces(column - 1); }

  ScriptedTerminal terminal;
  Console console{terminal};
  Screen& screen = console.screen();
};

TEST_F(ScreenOutput, EightyCharacterLineTakesOneRow) {
  console.put_line(std::string(80, 'X'));
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 1);
  console.put_text("NEXT");
  EXPECT_EQ(row_text(screen, 2), "NEXT");
  EXPECT_EQ(row_text(screen, 3), "");
}

TEST_F(ScreenOutput, FitRuleAndItsExceptions) {
  move_to_column(79);
  console.put_text("ABC");
  EXPECT_EQ(row_text(screen, 1), "");
  EXPECT_EQ(row_text(screen, 2), "ABC");

  console.clear_screen();
  move_to_column(79);
  console.put_spaces(3);  // blanks ignore the fit rule and run on
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 2);

  console.clear_screen();
  console.put_text(std::string(100, 'Y'));  // longer than a row, from column 1: no line end first
  EXPECT_EQ(row_text(screen, 1), std::string(80, 'Y'));
  EXPECT_EQ(row_text(screen, 2), std::string(20, 'Y'));
}

TEST_F(ScreenOutput, NumberThatFitsExactlyLeavesThePendingColumn) {
  move_to_column(77);
  console.put_number(12);
  EXPECT_EQ(row_bytes(screen, 1).substr(76), " 12 ");
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), pending_column);
  console.put_text("A");  // nothing fits in the pending column
  EXPECT_EQ(row_text(screen, 2), "A");

  console.clear_screen();
  move_to_column(78);
  console.put_number(12);
  EXPECT_EQ(row_text(screen, 1), "");
  EXPECT_EQ(row_text(screen, 2), " 12");
}

TEST_F(ScreenOutput, PutSpacesCountsModuloTheWidth) {
  struct Case {
    int n;
    int column_after;
    int row_after;
  };
  for (const Case& c : {Case{-3, 1, 1}, Case{0, 1, 1}, Case{80, 1, 1}, Case{81, 2, 1},
                        Case{85, 6, 1}, Case{79, 80, 1}}) {
    console.clear_screen();
    console.put_spaces(c.n);
    EXPECT_EQ(screen.column(), c.column_after) << c.n;
    EXPECT_EQ(screen.row(), c.row_after) << c.n;
  }
}

TEST_F(ScreenOutput, LineEndOnRow24ScrollsTheTextWindowOnly) {
  for (int i = 1; i <= 24; ++i) console.put_line("ROW " + std::to_string(i));
  EXPECT_EQ(row_text(screen, 1), "ROW 2");
  EXPECT_EQ(row_text(screen, 23), "ROW 24");
  EXPECT_EQ(row_text(screen, 24), "");
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(row_text(screen, 25), "");
}

TEST_F(ScreenOutput, ColoursAndAttributes) {
  console.set_colour(14, 1);
  console.put_text("A");
  console.set_colour(30, 9);  // blink from 16, background modulo 8
  console.put_text("B");
  EXPECT_EQ(screen.cell(1, 1).attribute, 0x1E);
  EXPECT_EQ(screen.cell(1, 2).attribute, 0x80 | 0x10 | 0x0E);
  console.set_colour(7, 4);
  console.clear_screen();  // the background in force fills the screen
  EXPECT_EQ(screen.cell(25, 80).attribute, 0x47);

  console.set_colour(7, 0, 8);
  EXPECT_EQ(screen.border(), 8);
}

// A colour out of range is failure 5, and changes nothing.
TEST_F(ScreenOutput, ColourOutOfRangeIsIllegalFunctionCall) {
  const FailureCode illegal = FailureCode::illegal_function_call;
  EXPECT_EQ(failure_raised([&] { console.set_colour(31, 15, 15); }), std::nullopt);
  console.set_colour(7, 0, 8);
  EXPECT_EQ(failure_raised([&] { console.set_colour(32, 0); }), illegal);
  EXPECT_EQ(failure_raised([&] { console.set_colour(7, 16); }), illegal);
  EXPECT_EQ(failure_raised([&] { console.set_colour(-1, 0); }), illegal);
  EXPECT_EQ(failure_raised([&] { console.set_colour(7, 0, 16); }), illegal);
  EXPECT_EQ(failure_raised([&] { console.set_colour(40, 0, 2); }), illegal);
  EXPECT_EQ(screen.current_attribute(), attribute_of(7, 0));
  EXPECT_EQ(screen.border(), 8);
}

}  // namespace
}  // namespace travo
