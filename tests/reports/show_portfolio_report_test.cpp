// The portfolio changes report on the screen (menu V): the gate, the question, the layout of
// the screen's columns, and the pauses before every third line, between the sections and at
// the end.

#include "reports/show_portfolio_report.hpp"

#include <gtest/gtest.h>

#include "reports/report_support.hpp"

namespace travo {
namespace {

// A sold line whose gain is given on its own, apart from value less cost (10 - 5). The gain is the
// last word of the line's row, so distinct gains show which line a pause follows. The section's
// total adds up these texts: 1.11 + 2.22 + 3.33 + 4.44 gives the 11.1 expected below, where value
// less cost would give 20.
Transaction sold(std::string gain_text, std::string investor) {
  // The event number stays empty, so hold() fills in the slot's number.
  return transaction({{field::value, "10"},
                      {field::orig_cost, "5"},
                      {field::gain_text, std::move(gain_text)},
                      {field::bought_sold, "S"},
                      {field::investor, std::move(investor)}});
}

// A bought line's last column is its value, shown with two decimals, so "200" is read back as
// 200.00. Cost and gain stay empty.
Transaction bought(std::string value, std::string investor) {
  return transaction({{field::value, std::move(value)},
                      {field::bought_sold, "B"},
                      {field::investor, std::move(investor)}});
}

// One dialogue for a test that needs a single run. The tests that loop over cases build a
// DialogueSession for each case instead, so that screens and waits are counted from zero each
// time.
class ShowPortfolioReport : public testing::Test {
 protected:
  void show(const std::string& keys) {
    dialogue.terminal.type(keys);
    dialogue.run(show_portfolio_report);
  }
  DialogueSession dialogue;
  // Bound to a member of dialogue, so it has to stay declared after it: members are initialised in
  // order of declaration.
  Session& session = dialogue.session;
};

// With R still named "R" there is neither question nor report, even though the register holds
// lines of R. Only pauses appear, and a P still named "P" adds one more in front.
TEST_F(ShowPortfolioReport, GateOnTheDefaultNameOfR) {
  struct Case {
    std::string name_p;
    std::string screen;
  };
  const Case cases[] = {
      {"P", "PRESS ENTER\nPRESS ENTER\n\nPRESS ENTER\n"},
      {"JONES", "PRESS ENTER\n\nPRESS ENTER\n"},
  };
  for (const Case& c : cases) {
    DialogueSession fresh;
    name_portfolios(fresh.session, "R", c.name_p, "RP");
    hold(fresh.session, {sold(" 20", "R"), bought("100", "R")});
    // The expected screens lack this line, which shows that the report clears the screen even when
    // the gate stops it.
    fresh.session.console.put_line("WHAT THE MENU LEFT");
    fresh.terminal.type("\n\n\n");
    fresh.run(show_portfolio_report);
    EXPECT_EQ(screen_text(fresh.screen()), c.screen) << c.name_p;
    // No trailing blank after the pause prompt.
    EXPECT_EQ(fresh.screen_at_wait(0).column(), 12);
  }
}

// Wait 0 is the question and wait 1 the pause between the sections. Two sold lines of P are too
// few for a pause before a third, and the line of R must not count as one, or wait 1 would come
// too early.
TEST_F(ShowPortfolioReport, ScreenOfPortfolioPAtThePauseBetweenTheSections) {
  name_portfolios(session, "SMITH", "JONES", "SMITH & JONES");
  hold(session, testkit::two_sold_lines_of_p());
  show("P\n");
  EXPECT_EQ(screen_text(dialogue.screen_at_wait(1)),
            read_bytes(TRAVO_FIXTURES "/reports/show_portfolio_p_two_sold.txt"));
}

// Each expected entry pairs a prompt with the last word above it. "FOR" is the end of the bought
// section's column heading, and "ENTER" means that the pause directly follows another pause.
TEST_F(ShowPortfolioReport, PausesOfEachPortfolio) {
  struct Case {
    std::string name;
    std::string name_p;
    std::vector<Transaction> transactions;
    std::string answer;
    std::vector<std::string> pauses;
  };
  // 1990 is the last word of the as-at date set by name_portfolios, the nearest text above the
  // question.
  const std::string question = "WHICH PORTFOLIO R,P OR RP ? after 1990";
  // For R and P the count starts again at the bought lines: after five sold lines of P, the bought
  // one would otherwise be the sixth and get a pause before it. For RP it runs on: two sold lines
  // make the first bought line the third, so the pause comes right under the heading, before any
  // bought line.
  const Case cases[] = {
      {"R: the count restarts for the bought lines",
       "JONES",
       {sold("1.11", "R"), sold("2.22", "R"), sold("3.33", "R"), sold("4.44", "R"),
        bought("100", "R"), bought("200", "R"), bought("300", "R")},
       "R",
       {question, "PRESS ENTER after 2.22", "PRESS ENTER after 11.1", "PRESS ENTER after 200.00",
        "PRESS ENTER after 600.00", "PRESS ENTER after ENTER"}},
      {"R with the name of P at its default",
       "P",
       {sold("1.11", "R"), bought("100", "R")},
       "R",
       {question, "PRESS ENTER after 1.11", "PRESS ENTER after 100.00", "PRESS ENTER after ENTER",
        "PRESS ENTER after ENTER"}},
      {"P: five sold lines and one bought",
       "JONES",
       {sold("1.11", "P"), sold("2.22", "P"), sold("3.33", "P"), sold("4.44", "P"),
        sold("5.55", "P"), bought("100", "P")},
       "P",
       {question, "PRESS ENTER after 2.22", "PRESS ENTER after 16.65", "PRESS ENTER after 100.00",
        "PRESS ENTER after ENTER"}},
      {"RP: the bought lines go on counting",
       "JONES",
       {sold("1.11", "RP"), sold("2.22", "RP"), bought("100", "RP"), bought("200", "RP")},
       "RP",
       {question, "PRESS ENTER after 3.33", "PRESS ENTER after FOR", "PRESS ENTER after 300.00"}},
      {"sections without lines take no pause",
       "JONES",
       {},
       "P",
       {question, "PRESS ENTER after TRANSACTIONS", "PRESS ENTER after TRANSACTIONS",
        "PRESS ENTER after ENTER"}},
  };
  for (const Case& c : cases) {
    DialogueSession fresh;
    name_portfolios(fresh.session, "SMITH", c.name_p, "BOTH");
    hold(fresh.session, c.transactions);
    // One Enter ends the answer and one goes to each later pause; the question is itself an entry
    // of pauses, hence the - 1.
    fresh.terminal.type(c.answer + "\n" + std::string(c.pauses.size() - 1, '\n'));
    fresh.run(show_portfolio_report);
    EXPECT_EQ(pauses(fresh), c.pauses) << c.name;
    // Keys left over would mean fewer waits than expected.
    EXPECT_EQ(fresh.terminal.keys_left(), 0u) << c.name;
  }
}

// The rows under the question of a report of an empty register: the title, then the sold
// section's "NO TRANSACTIONS"; and the bought section's at the end.
TEST_F(ShowPortfolioReport, AnswersTitlesAndEmptySections) {
  struct Case {
    std::string name_r;
    std::string answer;
    std::string title_row;
    std::string sold_none;
    std::string bought_none;
  };
  const std::string none = "NO TRANSACTIONS";
  // Anything but P or RP, in either case, reports R, the empty answer included. Titles are centred
  // with halves rounded to even: SMITH's 26 characters in the 58 of R leave (58 - 26) / 2 = 16
  // blanks. The 40-letter name makes a title of 61, wider than 58.
  const Case cases[] = {
      {"SMITH", "R", std::string(16, ' ') + "SMITH'S INVESTMENT CHANGES",
       std::string(24, ' ') + none, std::string(51, ' ') + none},
      {"SMITH", "", std::string(16, ' ') + "SMITH'S INVESTMENT CHANGES",
       std::string(24, ' ') + none, std::string(51, ' ') + none},
      {"SMITH", "X", std::string(16, ' ') + "SMITH'S INVESTMENT CHANGES",
       std::string(24, ' ') + none, std::string(51, ' ') + none},
      {"SMITH", "PR", std::string(16, ' ') + "SMITH'S INVESTMENT CHANGES",
       std::string(24, ' ') + none, std::string(51, ' ') + none},
      // The answer is never compared with the names.
      {"SMITH", "SMITH", std::string(16, ' ') + "SMITH'S INVESTMENT CHANGES",
       std::string(24, ' ') + none, std::string(51, ' ') + none},
      {"SMITH", "p", std::string(26, ' ') + "JONES'S INVESTMENT CHANGES",
       std::string(34, ' ') + none, std::string(51, ' ') + none},
      // (116 - 25) / 2 = 45.5, to the even 46.
      {"SMITH", "RP", std::string(46, ' ') + "BOTH'S INVESTMENT CHANGES",
       std::string(24, ' ') + none, std::string(24, ' ') + none},
      {"SMITH", "rp", std::string(46, ' ') + "BOTH'S INVESTMENT CHANGES",
       std::string(24, ' ') + none, std::string(24, ' ') + none},
      {"SMITH", "Rp", std::string(46, ' ') + "BOTH'S INVESTMENT CHANGES",
       std::string(24, ' ') + none, std::string(24, ' ') + none},
      // Titles of 22, 23 and 25 characters in the 58 of R: 18, 17.5 to 18, 16.5 to 16.
      {"A", "R", std::string(18, ' ') + "A'S INVESTMENT CHANGES", std::string(24, ' ') + none,
       std::string(51, ' ') + none},
      {"AB", "R", std::string(18, ' ') + "AB'S INVESTMENT CHANGES", std::string(24, ' ') + none,
       std::string(51, ' ') + none},
      {"ABCD", "R", std::string(16, ' ') + "ABCD'S INVESTMENT CHANGES", std::string(24, ' ') + none,
       std::string(51, ' ') + none},
      // A title wider than its field gets no blanks.
      {std::string(40, 'N'), "R", std::string(40, 'N') + "'S INVESTMENT CHANGES",
       std::string(24, ' ') + none, std::string(51, ' ') + none},
  };
  for (const Case& c : cases) {
    DialogueSession fresh;
    name_portfolios(fresh.session, c.name_r, "JONES", "BOTH");
    // The first Enter ends the answer, the other three serve the pauses after it.
    fresh.terminal.type(c.answer + "\n\n\n\n");
    fresh.run(show_portfolio_report);
    const Screen& between = fresh.screen_at_wait(1);
    // An empty answer leaves the question's trailing blank at the end of the row, so the expected
    // text is cut after its last character that is not blank, as row_text gives it.
    const std::string question_row = "WHICH PORTFOLIO R,P OR RP ? " + c.answer;
    EXPECT_EQ(row_text(between, 4), question_row.substr(0, question_row.find_last_not_of(' ') + 1));
    EXPECT_EQ(row_text(between, 5), c.title_row) << c.name_r << " " << c.answer;
    EXPECT_EQ(row_text(between, 10), "              DATE      RPI INDX ALLCE EQUIVCOST  GAIN");
    EXPECT_EQ(row_text(between, 12), c.sold_none) << c.answer;
    EXPECT_EQ(row_text(between, 13), "");
    EXPECT_EQ(row_text(between, 14), "PRESS ENTER");
    // Wait 2 follows the bought section. Its heading stands on row 15, just below the prompt on
    // row 14, because the screen is not cleared between the sections.
    const Screen& end = fresh.screen_at_wait(2);
    EXPECT_EQ(row_text(end, 15), "INVESTMENTS BOUGHT");
    EXPECT_EQ(row_text(end, 17), "EVENT  REFNO       FIRM      DATE      RPI      SHARES     FOR");
    EXPECT_EQ(row_text(end, 18), c.bought_none) << c.answer;
  }
}

}  // namespace
}  // namespace travo
