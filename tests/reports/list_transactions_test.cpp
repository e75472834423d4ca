// The list of the register on the screen (menu R): every text of every transaction, a pause
// after every fifth, the END line and the last pause.

#include "reports/list_transactions.hpp"

#include <gtest/gtest.h>

#include "reports/report_support.hpp"

namespace travo {
namespace {

// Fills just the reference, the firm and the investor; the investor "P" ends the line, so the
// blanks left by the empty texts before it stay countable.
Transaction numbered(int n) {
  const std::string digit = std::to_string(n);
  return transaction(
      {{field::ref_no, "10" + digit}, {field::firm, "FIRM " + digit}, {field::investor, "P"}});
}

// list() fills the register, types the answers and runs the report; the tests then read the screen
// as it stood at each wait.
class ListTransactions : public testing::Test {
 protected:
  void list(int count) {
    std::vector<Transaction> transactions;
    for (int n = 1; n <= count; ++n) transactions.push_back(numbered(n));
    hold(dialogue.session, transactions);
    dialogue.session.header.as_at_date = "5 APRIL 1990";
    // One Enter for each full group of five and one for the last pause: 0 gives 1, 5 gives 2, 7
    // gives 2.
    dialogue.terminal.type(std::string(static_cast<std::size_t>(count / 5 + 1), '\n'));
    dialogue.run(list_transactions);
  }
  std::size_t waits() const { return dialogue.terminal.screens().size(); }
  // Counts from 0, so at_wait(0) is the screen at the first pause.
  const Screen& at_wait(int n) const { return dialogue.screen_at_wait(n); }

  // GoogleTest builds a new fixture for each test, so the waits and the screen start afresh every
  // time.
  DialogueSession dialogue;
};

// The date here must match the as_at_date each test puts in the session header.
const std::string heading =
    "THIS PROGRAM PRINTS ON SCREEN DATA\n"
    "ON INVESTMENTS BOUGHT AND SOLD\n"
    "\n"
    "BOUGHT AND SOLD DATA  AT 5 APRIL 1990\n"
    "\n";

// Right for one-digit numbers only: " 1" and "101" are each filled up to five columns by the 3 and
// 2 blanks written here, and a longer number would need fewer.
std::string line_of(int n) {
  const std::string digit = std::to_string(n);
  // Ten empty texts after the firm: its 2 blanks, the date's 2 and one after each of the rest.
  return " " + digit + "   10" + digit + "  FIRM " + digit + std::string(14, ' ') + "P\n";
}

TEST_F(ListTransactions, EmptyRegisterShowsTheHeadingTheEndAndOnePause) {
  list(0);
  ASSERT_EQ(waits(), 1u);
  EXPECT_EQ(screen_text(at_wait(0)), heading + "                       END\nPRESS ENTER\n");
  // The prompt keeps its trailing blank: the answer starts in column 13.
  EXPECT_EQ(at_wait(0).column(), 13);
}

TEST_F(ListTransactions, FiveTransactionsPauseAfterTheFifthAndAtTheEnd) {
  // Five is the edge case: the pause after the fifth comes even though no transaction follows, so
  // END stands between two prompts.
  list(5);
  ASSERT_EQ(waits(), 2u);
  std::string lines;
  for (int n = 1; n <= 5; ++n) lines += line_of(n);
  EXPECT_EQ(screen_text(at_wait(0)), heading + lines + "PRESS ENTER\n");
  // The second screen still holds the first one's text, as the list goes on below the answered
  // prompt without clearing.
  EXPECT_EQ(screen_text(at_wait(1)),
            heading + lines + "PRESS ENTER\n                       END\nPRESS ENTER\n");
  EXPECT_EQ(at_wait(0).column(), 13);
}

TEST_F(ListTransactions, SevenTransactionsPauseOnceInsideTheList) {
  list(7);
  ASSERT_EQ(waits(), 2u);
  std::string first_five;
  for (int n = 1; n <= 5; ++n) first_five += line_of(n);
  EXPECT_EQ(screen_text(at_wait(0)), heading + first_five + "PRESS ENTER\n");
  EXPECT_EQ(screen_text(at_wait(1)), heading + first_five + "PRESS ENTER\n" + line_of(6) +
                                         line_of(7) + "                       END\nPRESS ENTER\n");
}

// Mixed, lower-case, unknown and empty codes must all be listed, and the falling references and
// firm names would show up any sorting.
TEST_F(ListTransactions, EveryTransactionOfEveryPortfolioBoughtAndSoldInSlotOrder) {
  struct Kind {
    const char* ref_no;
    const char* firm;
    const char* bought_sold;
    const char* investor;
  };
  const Kind kinds[] = {
      {"906", "ZETA", "B", "RP"}, {"805", "YORK", "S", "R"}, {"704", "XRAY", "", "Q"},
      {"603", "WEST", "s", "p"},  {"502", "VALE", "S", "P"}, {"401", "UNIT", "B", ""},
  };
  std::vector<Transaction> transactions;
  std::vector<std::string> lines;
  int n = 0;
  for (const Kind& k : kinds) {
    // No event number is given, yet the expected lines run from 1 to 6 by position.
    transactions.push_back(transaction({{field::ref_no, k.ref_no},
                                        {field::firm, k.firm},
                                        {field::bought_sold, k.bought_sold},
                                        {field::investor, k.investor}}));
    std::string line = " " + std::to_string(++n) + "   " + k.ref_no + "  " + k.firm +
                       std::string(13, ' ') + k.bought_sold + " " + k.investor;
    // The expected line loses its trailing blanks: the sixth, with no investor, must end at "B".
    lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1) + "\n");
  }
  hold(dialogue.session, transactions);
  dialogue.session.header.as_at_date = "5 APRIL 1990";
  // Six transactions need two answers, one after the fifth and one after END.
  dialogue.terminal.type("\n\n");
  dialogue.run(list_transactions);
  std::string expected = heading;
  for (int i = 0; i < 5; ++i) expected += lines[static_cast<std::size_t>(i)];
  expected += "PRESS ENTER\n" + lines[5] + "                       END\nPRESS ENTER\n";
  EXPECT_EQ(screen_text(dialogue.screen()), expected);
}

TEST_F(ListTransactions, EveryTextInItsPlaceAndLongLinesRunOn) {
  // The empty transaction only takes up slot 1. It is replaced after hold() has run, so that the
  // row has no event number either and starts with blanks alone.
  hold(dialogue.session, {
                             transaction({}),
                             transaction({{field::ref_no, "123456"},
                                          {field::firm, "INTERNATIONAL CO"},
                                          {field::trans_date, "12 MARCH 1990"},
                                          {field::shares, "1000"},
                                          {field::value, "12345.67"},
                                          {field::orig_cost, "9876.54"},
                                          {field::orig_date, "1 JAN 1982"},
                                          {field::gain_text, "-2627.17"},
                                          {field::bought_sold, "S"},
                                          {field::investor, "RP"},
                                          {field::orig_rpi, "79.44"},
                                          {field::indexed_cost_text, " 14972.84"},
                                          {field::trans_rpi, "120.5"},
                                          {field::index_allowance_text, "1.516"},
                                          {field::event_no, "12345"}}),
                         });
  // Empty texts leave only their blanks: 5 + 5 + 2 + 2 + 10 single blanks.
  dialogue.session.transactions.slot(1) = transaction({{field::investor, "R"}});
  dialogue.session.header.as_at_date = "5 APRIL 1990";
  dialogue.terminal.type("\n");
  dialogue.run(list_transactions);
  // The texts come in screen order, not field order: the transaction's RPI stands before the
  // value. The first row uses 5 + 6 + 18 + 15 + 5 + 6 + 9 + 8 = 72 of 80 columns, blanks included.
  // The indexed cost brings its own leading blank, hence the two blanks before 14972.84.
  EXPECT_EQ(screen_text(dialogue.screen()),
            heading + std::string(24, ' ') + "R\n" +
                // Five characters leave no blanks; "1 JAN 1982" does not fit in the 8 columns
                // left and starts the next row.
                "12345123456INTERNATIONAL CO  12 MARCH 1990  1000 120.5 12345.67 9876.54\n"
                "1 JAN 1982 79.44 1.516  14972.84 -2627.17 S RP\n"
                "                       END\nPRESS ENTER\n");
}

}  // namespace
}  // namespace travo
