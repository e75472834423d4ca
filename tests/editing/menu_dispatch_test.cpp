// The menu letters of the editing operations, in either case, start their dialogues.

#include <gtest/gtest.h>

#include <string>

#include "editing_support.hpp"
#include "shell/start_up.hpp"

namespace travo {
namespace {

using testing::DialogueSession;
using testing::fill_year_1989;
using testing::screen_text;

// Types one letter at the main menu for each editing dialogue and compares the first screen that
// dialogue shows, over a register of two transactions; two letters are capital and two small.
TEST(MenuDispatch, EditingLettersStartTheirDialogues) {
  struct Case {
    const char* letter;
    std::string first_screen;
  };
  const Case cases[] = {
      {"A", "THIS PROGRAM ACCEPTS DATA ON SHARES BOUGHT OR SOLD\n\nWHICH FINANCIAL YEAR ?\n"},
      {"c", "THIS PROGRAM AMENDS THE RECORDS\n\nTRANSACTION TO BE AMENDED ?\n"},
      {"D", "THIS PROGRAM DELETES DETAILS OF A TRANSACTION\n\nTRANSACTION NUMBER TO BE DELETED ?\n"},
      {"i", "                THIS PROGRAM INSERTS HOLDING IN TRANSACTION NUMERICAL ORDER\n\n"
            "TRANSACTION NUMBER OF DETAILS TO BE INSERTED ?\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    DialogueSession d;
    fill_year_1989(d.session, 2);
    d.terminal.type(std::string(c.letter) + "\n");
    d.run(main_menu);
    // Wait 0 is the menu asking for its letter, so wait 1 is the dialogue's first question, where
    // the run stops for lack of keys.
    EXPECT_EQ(screen_text(d.screen_at_wait(1)), c.first_screen);
  }
}

}  // namespace
}  // namespace travo
