// Each menu letter, in either case, starts its operation; the screen it opens with tells which.

#include <gtest/gtest.h>

#include "shell/start_up.hpp"
#include "testing/dialogue.hpp"

namespace travo {
namespace {

using testing::DialogueSession;

TEST(MainMenu, LettersStartTheirOperations) {
  struct Case {
    const char* answer;
    int row;
    std::string text;
  };
  const Case cases[] = {
      {"n", 1, "THIS PROGRAM RECOVERS FROM DISK BOUGHT AND SOLD DATA"},
      {"N", 1, "THIS PROGRAM RECOVERS FROM DISK BOUGHT AND SOLD DATA"},
      {"s", 1, "THIS PROGRAM PRINTS TO DISK BUYING AND SELLING DATA"},
      {"r", 1, "THIS PROGRAM PRINTS ON SCREEN DATA"},
      {"v", 1, std::string(32, ' ') + "FINANCIAL YEAR"},
      {"a", 1, "THIS PROGRAM ACCEPTS DATA ON SHARES BOUGHT OR SOLD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    DialogueSession d;
    d.session.state.portfolio_name_r = "SMITH";  // lets the report through its gate
    d.terminal.type(std::string(c.answer) + "\n");
    d.run(main_menu);
    EXPECT_EQ(d.screen_at_wait(1).row_text(c.row), c.text);
  }
}

TEST(MainMenu, PrintAsksOnTheScreenBelowTheMenu) {
  DialogueSession d;
  d.session.state.portfolio_name_r = "SMITH";
  d.terminal.type("p\n");
  d.run(main_menu);
  const Screen& s = d.screen_at_wait(1);
  EXPECT_EQ(s.row_text(22), std::string(37, ' ') + "? p");
  EXPECT_EQ(s.row_text(23), "WHICH PORTFOLIO R,P OR RP ?");
}

}  // namespace
}  // namespace travo
