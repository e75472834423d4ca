// Start-up, the banner, the title screen, the data directory and the menu, on a scripted
// terminal.

#include <gtest/gtest.h>

#include "shell/start_up.hpp"
#include "testkit/dialogue.hpp"
#include "testkit/names.hpp"
#include "testkit/sample_register.hpp"

namespace travo {
namespace {

// The whole screens as the program shows them, one row a line.
const std::string banner_screen = read_bytes(TRAVO_FIXTURES "/screens/banner.txt");
const std::string title_screen = read_bytes(TRAVO_FIXTURES "/screens/title.txt");
const std::string menu_screen = read_bytes(TRAVO_FIXTURES "/screens/menu.txt");

int run_start_up(DialogueSession& d) { return start_up(d.session); }

TEST(StartUp, BannerRowsColoursAndBorder) {
  DialogueSession d;
  d.terminal.type("\n");
  run_start_up(d);
  const Screen& s = d.screen_at_wait(0);
  EXPECT_EQ(testkit::screen_text(s), banner_screen);
  EXPECT_EQ(s.row(), 24);
  EXPECT_EQ(s.column(), 13);
  // Solid blue bars around a blinking yellow band; the blanks before them stay white on black.
  for (int c = 21; c <= 63; ++c) {
    EXPECT_EQ(s.cell(11, c).attribute, attribute_of(1, 1));
    EXPECT_EQ(s.cell(12, c).attribute, attribute_of(30, 1));
    EXPECT_EQ(s.cell(13, c).attribute, attribute_of(1, 1));
  }
  EXPECT_TRUE(blinks(s.cell(12, 30).attribute));
  EXPECT_EQ(s.cell(12, 20).attribute, attribute_of(7, 0));
  EXPECT_EQ(s.border(), 8);
}

TEST(StartUp, TitleScreenAndDataDirectoryPrompt) {
  DialogueSession d;
  d.terminal.type("\n");
  run_start_up(d);
  const Screen& s = d.screen_at_wait(1);
  EXPECT_EQ(testkit::screen_text(s), title_screen);
  EXPECT_EQ(s.row(), 15);
  EXPECT_EQ(s.column(), 54);
  for (int c = 22; c <= 53; ++c) EXPECT_EQ(s.cell(6, c).attribute, attribute_of(14, 1)) << c;
  EXPECT_EQ(s.cell(6, 21).attribute, attribute_of(7, 0));
  EXPECT_EQ(s.cell(6, 54).attribute, attribute_of(7, 0));
}

void expect_menu(const Screen& s) {
  EXPECT_EQ(testkit::screen_text(s), menu_screen);
  EXPECT_EQ(s.row(), 22);
  EXPECT_EQ(s.column(), 40);
  for (int c = 28; c <= 49; ++c) EXPECT_EQ(s.cell(3, c).attribute, attribute_of(14, 1)) << c;
  EXPECT_EQ(s.cell(3, 27).attribute, attribute_of(7, 0));
}

TEST(StartUp, MenuScreenAndLeaving) {
  DialogueSession d;
  d.terminal.type("\na:\nL\n");
  EXPECT_EQ(run_start_up(d), 0);
  expect_menu(d.screen_at_wait(2));
  EXPECT_EQ(d.session.data_dir, "A:");
  EXPECT_EQ(d.session.header.portfolio_name_r, "R");
  EXPECT_EQ(d.session.header.portfolio_name_p, "P");
  EXPECT_EQ(d.session.header.portfolio_name_rp, "RP");
  EXPECT_EQ(d.terminal.keys_left(), 0u);
  // L clears the screen before the end.
  EXPECT_EQ(testkit::screen_text(d.screen()), "");
}

TEST(StartUp, OtherAnswersRedrawTheMenu) {
  DialogueSession d;
  d.terminal.type("\n\n\nX\nNS\nLL\nl\n");
  EXPECT_EQ(run_start_up(d), 0);
  // The banner, the title, then one menu for each of the five answers.
  ASSERT_EQ(d.terminal.screens().size(), 7u);
  for (int i = 2; i < 7; ++i) expect_menu(d.screen_at_wait(i));
  // The last answer, l, is taken as L: the run ends on a cleared screen.
  EXPECT_EQ(testkit::screen_text(d.screen()), "");
}

// L asks nothing about the transactions in memory and saves none of them.
TEST(StartUp, LeavingWithUnsavedTransactionsEndsAtOnce) {
  DialogueSession d;
  d.session.transactions.slot(1).firm = "UNSAVED";
  d.session.transactions.slot(1).event_no = " 1";
  d.session.header.transaction_count = 1;
  d.terminal.type("\nC:\nL\n");
  EXPECT_EQ(run_start_up(d), 0);
  // The banner, the title and one menu: nothing is asked after L.
  EXPECT_EQ(d.terminal.screens().size(), 3u);
  EXPECT_EQ(d.terminal.keys_left(), 0u);
  EXPECT_EQ(testkit::screen_text(d.screen()), "");
  EXPECT_TRUE(std::filesystem::is_empty(d.drive_c()));
}

// Whatever the session held before, the run begins with an empty register: the list shows
// nothing but its end.
TEST(StartUp, TheRunBeginsWithAnEmptyRegister) {
  DialogueSession d;
  testkit::fill_register(d.session, 3, testkit::figured_transaction);
  // Banner, data directory, R, the list's one pause, then L.
  d.terminal.type("\nC:\nR\n\nL\n");
  EXPECT_EQ(run_start_up(d), 0);
  EXPECT_EQ(testkit::screen_text(d.screen_at_wait(3)),
            "THIS PROGRAM PRINTS ON SCREEN DATA\n"
            "ON INVESTMENTS BOUGHT AND SOLD\n"
            "\n"
            "BOUGHT AND SOLD DATA  AT\n"
            "\n"
            "                       END\n"
            "PRESS ENTER\n");
  EXPECT_EQ(d.session.transactions.slot(1), Transaction{});
}

// An operation that returns brings the menu back on a cleared screen, and the same answer
// starts nothing else.
TEST(StartUp, TheMenuIsDrawnAgainAfterAnOperationReturns) {
  DialogueSession d;
  // Banner, data directory, R, the list's one pause, then L at the menu drawn again.
  d.terminal.type("\nC:\nR\n\nL\n");
  EXPECT_EQ(run_start_up(d), 0);
  ASSERT_EQ(d.terminal.screens().size(), 5u);
  EXPECT_EQ(row_text(d.screen_at_wait(3), 1), "THIS PROGRAM PRINTS ON SCREEN DATA");
  expect_menu(d.screen_at_wait(4));
  EXPECT_EQ(d.terminal.keys_left(), 0u);
}

// An empty directory is taken as it is: the year file is then named by itself, on drive C.
TEST(StartUp, AnEmptyDataDirectoryLeavesTheYearFileNameAlone) {
  DialogueSession d;
  d.terminal.type("\n\nS\n1989\n\nL\n");
  EXPECT_EQ(run_start_up(d), 0);
  EXPECT_EQ(d.session.data_dir, "");
  EXPECT_EQ(row_text(d.screen_at_wait(4), 5), "DATA SAVED AS \\1989BS");
  EXPECT_TRUE(std::filesystem::exists(d.drive_c() / "1989BS"));
}

TEST(StartUp, ExistingNamesKeepTheirValues) {
  DialogueSession d;
  d.session.header.portfolio_name_p = "SMITH";
  d.terminal.type("C:\\SHARES\nL\n");
  d.session.trap = TrapState::armed;
  ask_data_dir(d.session);
  EXPECT_EQ(d.session.header.portfolio_name_p, "SMITH");
  EXPECT_EQ(d.session.header.portfolio_name_r, "R");
  EXPECT_EQ(d.session.data_dir, "C:\\SHARES");
}

TEST(StartUp, CtrlCEndsTheRunWithBreak) {
  DialogueSession d;
  d.terminal.type(
      "\nAB\x03"
      "Z");
  EXPECT_EQ(run_start_up(d), 0);
  const Screen& s = d.screen();
  EXPECT_EQ(row_text(s, 15), "           WHICH DRIVE AND DIRECTORY ARE YOU USING ? AB*Break*");
  EXPECT_EQ(row_text(s, 16), "Hit any key to return to system");
  EXPECT_EQ(d.terminal.keys_left(), 0u);
}

TEST(StartUp, BreakWithRedirectedInputEndsWithoutWaiting) {
  DialogueSession d;
  d.terminal.set_console(false);
  d.terminal.type(
      "\nAB\x03"
      "Z");
  EXPECT_EQ(run_start_up(d), 0);
  EXPECT_EQ(d.terminal.keys_left(), 1u);
  EXPECT_EQ(row_text(d.screen(), 15),
            "           WHICH DRIVE AND DIRECTORY ARE YOU USING ? AB*Break*");
  EXPECT_EQ(row_text(d.screen(), 16), "");
}

}  // namespace
}  // namespace travo
