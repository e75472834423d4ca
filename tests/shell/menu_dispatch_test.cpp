// Each menu letter, in either case, starts its operation; the screen it opens with tells which.

#include <gtest/gtest.h>

#include "shell/start_up.hpp"
#include "testkit/dialogue.hpp"
#include "testkit/names.hpp"
#include "testkit/sample_register.hpp"

namespace travo {
namespace {

TEST(MainMenu, LettersStartTheirOperations) {
  struct Case {
    const char* answer;
    std::string heading;   // row 1 of the operation's first screen
    std::string question;  // the row on which it first waits
  };
  const Case cases[] = {
      {"n", "THIS PROGRAM RECOVERS FROM DISK BOUGHT AND SOLD DATA", "WHICH FINANCIAL YEAR ?"},
      {"N", "THIS PROGRAM RECOVERS FROM DISK BOUGHT AND SOLD DATA", "WHICH FINANCIAL YEAR ?"},
      {"s", "THIS PROGRAM PRINTS TO DISK BUYING AND SELLING DATA", "WHICH FINANCIAL YEAR?"},
      {"r", "THIS PROGRAM PRINTS ON SCREEN DATA", "PRESS ENTER"},
      {"v", std::string(32, ' ') + "FINANCIAL YEAR", "WHICH PORTFOLIO R,P OR RP ?"},
      {"a", "THIS PROGRAM ACCEPTS DATA ON SHARES BOUGHT OR SOLD", "WHICH FINANCIAL YEAR ?"},
      {"A", "THIS PROGRAM ACCEPTS DATA ON SHARES BOUGHT OR SOLD", "WHICH FINANCIAL YEAR ?"},
      {"c", "THIS PROGRAM AMENDS THE RECORDS", "TRANSACTION TO BE AMENDED ?"},
      {"D", "THIS PROGRAM DELETES DETAILS OF A TRANSACTION", "TRANSACTION NUMBER TO BE DELETED ?"},
      {"i", "                THIS PROGRAM INSERTS HOLDING IN TRANSACTION NUMERICAL ORDER",
       "TRANSACTION NUMBER OF DETAILS TO BE INSERTED ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    DialogueSession d;
    testkit::fill_register(d.session, 2, testkit::figured_transaction);
    d.session.header.portfolio_name_r = "SMITH";  // lets the report through its gate
    d.terminal.type(std::string(c.answer) + "\n");
    d.run(main_menu);
    const Screen& opening = d.screen_at_wait(1);
    EXPECT_EQ(row_text(opening, 1), c.heading);
    EXPECT_EQ(row_text(opening, opening.row()), c.question);
  }
}

TEST(MainMenu, PrintAsksOnTheScreenBelowTheMenu) {
  DialogueSession d;
  d.session.header.portfolio_name_r = "SMITH";
  d.terminal.type("p\n");
  d.run(main_menu);
  const Screen& s = d.screen_at_wait(1);
  EXPECT_EQ(row_text(s, 22), std::string(37, ' ') + "? p");
  EXPECT_EQ(row_text(s, 23), "WHICH PORTFOLIO R,P OR RP ?");
}

}  // namespace
}  // namespace travo
