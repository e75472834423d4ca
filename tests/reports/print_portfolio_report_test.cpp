// The portfolio changes report on the printer (menu P): the bytes that reach the printer, the
// printer file around the sold heading and lines, a printer fault retried from the beginning
// of its output step, a printer that cannot be reached, and one spooler job per report.

#include "reports/print_portfolio_report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "reports/printer_step.hpp"
#include "reports/report_support.hpp"
#include "shell/failure_trap.hpp"
#include "testkit/recording_printer_port.hpp"

namespace travo {
namespace {

const std::string fixture = read_bytes(TRAVO_FIXTURES "/reports/print_portfolio_p_two_sold.prn");

class PrintPortfolioReport : public testing::Test {
 protected:
  PrintPortfolioReport() {
    name_portfolios(session, "SMITH", "JONES", "SMITH & JONES");
    hold(session, testkit::two_sold_lines_of_p());
  }
  void print(const std::string& keys) {
    dialogue.terminal.type(keys);
    dialogue.run(print_portfolio_report);
  }
  std::string printed() const { return read_bytes(dialogue.printer_file()); }

  DialogueSession dialogue;
  Session& session = dialogue.session;
};

TEST_F(PrintPortfolioReport, PortfolioPWithTwoSoldLinesByteForByte) {
  print("P\n");
  EXPECT_EQ(printed(), fixture);
  // Only the question is on the screen; the screen was not cleared before it.
  EXPECT_EQ(screen_text(dialogue.screen()), "WHICH PORTFOLIO R,P OR RP ? P\n");
}

TEST_F(PrintPortfolioReport, SoldHeadingAndLinesEachEndCarriageReturnThenCarriageReturnLineFeed) {
  print("P\n");
  const std::vector<std::string> lines = printed_lines(printed());
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[7].back(), '\r');
  // 119 columns on one line, and its CR.
  EXPECT_EQ(
      lines[8],
      "    1  101  ACME MINING    12/06/89    115.4   1000.00    100.00     80.00 01/01/85     "
      "94.6     .219     97.52      20\r");
  EXPECT_EQ(lines[10], "");
}

TEST_F(PrintPortfolioReport, GateSendsOneBlankLineAndAsksNothing) {
  name_portfolios(session, "R", "JONES", "BOTH");
  print("P\n");
  EXPECT_EQ(printed(), "\r\n");
  EXPECT_EQ(screen_text(dialogue.screen()), "");
  EXPECT_TRUE(dialogue.terminal.screens().empty());
}

TEST_F(PrintPortfolioReport, AnswerOtherThanALetterStillPrintsR) {
  print("X\n");
  const std::vector<std::string> lines = printed_lines(printed());
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::string(48, ' ') + "FINANCIAL YEAR 1989/90");
  EXPECT_EQ(lines[3], std::string(45, ' ') + "SMITH'S INVESTMENT CHANGES");
}

// The event numbers that the sold and the bought section of the printed report list.
struct Listed {
  std::vector<std::string> sold;
  std::vector<std::string> bought;
  friend bool operator==(const Listed&, const Listed&) = default;
};

Listed listed_in(const std::string& bytes) {
  Listed listed;
  bool in_bought = false;
  for (const std::string& line : printed_lines(bytes)) {
    if (line == "INVESTMENTS BOUGHT") in_bought = true;
    if (line.size() < 6 || line.starts_with("EVENT") || line.find("TOTALS") != std::string::npos ||
        line.find("NO TRANSACTIONS") != std::string::npos ||
        line.find("FINANCIAL") != std::string::npos ||
        line.find("INVESTMENT") != std::string::npos ||
        line.find("GAIN/LOSS") != std::string::npos || line.find(" TO ") != std::string::npos)
      continue;
    (in_bought ? listed.bought : listed.sold).push_back(line.substr(0, 5));
  }
  return listed;
}

TEST_F(PrintPortfolioReport, MembershipAndSectionsByExactTexts) {
  hold(session, {
                    transaction({{field::bought_sold, "S"}, {field::investor, "P"}}),   // 1
                    transaction({{field::bought_sold, "B"}, {field::investor, "P"}}),   // 2
                    transaction({{field::bought_sold, ""}, {field::investor, "P"}}),    // 3
                    transaction({{field::bought_sold, "s"}, {field::investor, "P"}}),   // 4
                    transaction({{field::bought_sold, "S"}, {field::investor, "R"}}),   // 5
                    transaction({{field::bought_sold, "S"}, {field::investor, "RP"}}),  // 6
                    transaction({{field::bought_sold, "S"}, {field::investor, ""}}),    // 7
                    transaction({{field::bought_sold, "B"}, {field::investor, "p"}}),   // 8
                    transaction({{field::bought_sold, "b"}, {field::investor, "Q"}}),   // 9
                });
  struct Case {
    std::string answer;
    Listed listed;
  };
  const Case cases[] = {
      {"P",
       {{"    1", "    3", "    4", "    7", "    9"},
        {"    2", "    3", "    4", "    8", "    9"}}},
      {"R", {{"    5", "    7", "    9"}, {"    8", "    9"}}},
      {"RP", {{"    6", "    7", "    9"}, {"    8", "    9"}}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dialogue.printer_file());
    print(c.answer + "\n");
    EXPECT_EQ(listed_in(printed()), c.listed) << c.answer;
  }
}

// Sold and bought lines stand in slot order, each section on its own, whatever their numbers,
// firms and dates.
TEST_F(PrintPortfolioReport, LinesComeInSlotOrderUnsorted) {
  hold(session, {
                    transaction({{field::event_no, "9"},
                                 {field::firm, "ZETA"},
                                 {field::trans_date, "31/12/89"},
                                 {field::bought_sold, "S"},
                                 {field::investor, "P"}}),
                    transaction({{field::event_no, "7"},
                                 {field::firm, "YORK"},
                                 {field::trans_date, "30/11/89"},
                                 {field::bought_sold, "B"},
                                 {field::investor, "P"}}),
                    transaction({{field::event_no, "8"},
                                 {field::firm, "XRAY"},
                                 {field::trans_date, "01/05/89"},
                                 {field::bought_sold, "S"},
                                 {field::investor, "P"}}),
                    transaction({{field::event_no, "6"},
                                 {field::firm, "WEST"},
                                 {field::trans_date, "02/05/89"},
                                 {field::bought_sold, "B"},
                                 {field::investor, "P"}}),
                });
  print("P\n");
  EXPECT_EQ(listed_in(printed()), (Listed{{"    9", "    8"}, {"    7", "    6"}}));
}

// The year heading is on paper before the question is asked: the keys run out at the question.
TEST_F(PrintPortfolioReport, TheYearHeadingIsPrintedBeforeTheQuestion) {
  print("");
  EXPECT_EQ(printed(), std::string(48, ' ') + "FINANCIAL YEAR 1989/90\r\n" + std::string(53, ' ') +
                           "TO 5 APRIL 1990\r\n\r\n");
  EXPECT_EQ(screen_text(dialogue.screen()), "WHICH PORTFOLIO R,P OR RP ?\n");
}

TEST_F(PrintPortfolioReport, LayoutOfEmptySectionsAndOfTextsWiderThanTheirFields) {
  hold(session, {transaction({{field::ref_no, "1234567"},
                              {field::firm, "ABCDEFGHIJKLMNOP"},
                              {field::trans_date, "12/12/89"},
                              {field::shares, "12345678"},
                              {field::value, "1"},
                              {field::bought_sold, "B"},
                              {field::investor, "P"}})});
  print("P\n");
  const std::vector<std::string> lines = printed_lines(printed());
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[8], std::string(51, ' ') + "NO TRANSACTIONS");
  // The reference pushes the firm on; firm and date together leave put_spaces(-1): nothing.
  EXPECT_EQ(lines[13], "    11234567  ABCDEFGHIJKLMNOP12/12/89         %12345678.00      1.00");
  EXPECT_EQ(lines[15], std::string(42, ' ') + "TOTALS" + std::string(6, ' ') + "      1.00");
}

// The first report of a run prints its title while the printer is still 80 columns wide; the
// sold heading sets 255 for the rest of the run, so the second report's title comes out whole.
TEST_F(PrintPortfolioReport, TitleOfTheFirstReportOfTheRunIsPrintedAtEightyColumns) {
  struct Case {
    std::string name;
    std::vector<std::string> first_report_title;
  };
  const std::string changes = "'S INVESTMENT CHANGES";
  const std::string name_23(23, 'N');
  const std::string name_24(24, 'N');
  const Case cases[] = {
      // 36 blanks and 44 characters fill the line: it ends at once, then put_line ends another.
      {name_23, {std::string(36, ' ') + name_23 + changes, "", ""}},
      // 45 characters do not fit in the 44 left after 36 blanks: the title starts a new line.
      {name_24, {std::string(36, ' '), name_24 + changes, ""}},
  };
  for (const Case& c : cases) {
    DialogueSession fresh;
    name_portfolios(fresh.session, c.name, "JONES", "BOTH");
    fresh.terminal.type("R\nR\n");
    fresh.run(print_portfolio_report);
    fresh.run(print_portfolio_report);
    const std::vector<std::string> lines = printed_lines(read_bytes(fresh.printer_file()));
    const std::string year = std::string(48, ' ') + "FINANCIAL YEAR 1989/90";
    const auto second = std::find(lines.begin() + 1, lines.end(), year);
    ASSERT_NE(second, lines.end()) << c.name;
    std::vector<std::string> first_title(lines.begin() + 3, lines.begin() + 6);
    first_title.push_back(lines[6]);
    std::vector<std::string> expected = c.first_report_title;
    expected.push_back("INVESTMENTS SOLD");
    EXPECT_EQ(first_title, expected) << c.name;
    const std::vector<std::string> second_title(second + 3, second + 6);
    EXPECT_EQ(second_title, (std::vector<std::string>{std::string(36, ' ') + c.name + changes, "",
                                                      "INVESTMENTS SOLD"}))
        << c.name;
  }
}

// Each number of a line is a single before it is shown or summed, and each total is held as a
// single: 16777217 is shown as 16777216, and 16777216 + 1 stays 16777216.
TEST_F(PrintPortfolioReport, NumbersAndTotalsInSinglePrecision) {
  hold(session,
       {transaction({{field::shares, "16777217"},
                     {field::value, "16777217"},
                     {field::bought_sold, "B"},
                     {field::investor, "P"}}),
        transaction({{field::value, "1"}, {field::bought_sold, "B"}, {field::investor, "P"}})});
  print("P\n");
  const std::vector<std::string> lines = printed_lines(printed());
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[13], "    1" + std::string(39, ' ') + "%16777216.00%16777216.00");
  EXPECT_EQ(lines[16], std::string(42, ' ') + "TOTALS" + std::string(6, ' ') + "%16777216.00");
}

// The constants of the printer that the two-sold-lines fixture of P does not show.
TEST_F(PrintPortfolioReport, NetGainAndEmptySectionsOfEachPortfolio) {
  struct Case {
    std::string answer;
    std::string net_gain;
    std::string bought_none;
    std::vector<std::string> tail;  // after the bought TOTALS line
  };
  const Case cases[] = {
      {"R",
       std::string(28, ' ') + "NET GAIN/LOSS=  20 ",
       std::string(51, ' ') + "NO TRANSACTIONS",
       {"", ""}},
      {"P",
       std::string(24, ' ') + "NET GAIN/LOSS=  20 ",
       std::string(51, ' ') + "NO TRANSACTIONS",
       {""}},
      {"RP",
       std::string(24, ' ') + "NET GAIN/LOSS=  20 ",
       std::string(24, ' ') + "NO TRANSACTIONS",
       {""}},
  };
  for (const Case& c : cases) {
    DialogueSession fresh;
    name_portfolios(fresh.session, "SMITH", "JONES", "BOTH");
    // One sold line of the portfolio (an investor naming none of the three belongs to all).
    hold(fresh.session, {transaction({{field::value, "100"},
                                      {field::gain_text, " 20"},
                                      {field::bought_sold, "S"},
                                      {field::investor, "ALL"}})});
    fresh.terminal.type(c.answer + "\n");
    fresh.run(print_portfolio_report);
    const std::vector<std::string> lines = printed_lines(read_bytes(fresh.printer_file()));
    ASSERT_EQ(lines.size(), 18u) << c.answer;
    EXPECT_EQ(lines[11], c.net_gain) << c.answer;
    EXPECT_EQ(lines[16], c.bought_none) << c.answer;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 17, lines.end()),
              (std::vector<std::string>{""}))
        << c.answer;

    // The same with one bought line: R alone leaves a blank line under its bought TOTALS.
    DialogueSession bought;
    name_portfolios(bought.session, "SMITH", "JONES", "BOTH");
    hold(bought.session,
         {transaction(
             {{field::value, "100"}, {field::bought_sold, "B"}, {field::investor, "ALL"}})});
    bought.terminal.type(c.answer + "\n");
    bought.run(print_portfolio_report);
    const std::vector<std::string> bought_lines = printed_lines(read_bytes(bought.printer_file()));
    const auto totals =
        std::find(bought_lines.begin(), bought_lines.end(),
                  std::string(42, ' ') + "TOTALS" + std::string(6, ' ') + "    100.00");
    ASSERT_NE(totals, bought_lines.end()) << c.answer;
    EXPECT_EQ(std::vector<std::string>(totals + 1, bought_lines.end()), c.tail) << c.answer;
  }
}

// Each output step reaches the printer in one write, and no write holds more than one step: a
// line of its own, a sold line's CR on the printer file apart from the CR LF on the channel
// after it, the texts of the TOTALS lines and of the bought heading apart from the line end
// that follows them.
TEST_F(PrintPortfolioReport, EveryOutputStepReachesThePrinterInOneWrite) {
  auto record = record_printer(session.printer);
  print("P\n");
  ASSERT_EQ(record->bytes, fixture);
  std::vector<std::string> steps;
  std::size_t start = 0;
  for (std::size_t end; (end = fixture.find('\r', start)) != std::string::npos;) {
    const bool channel = fixture.compare(end, 2, "\r\n") == 0;
    std::string line = fixture.substr(start, end - start);
    start = end + (channel ? 2 : 1);
    const bool text_then_line_end =
        line.find("TOTALS") != std::string::npos || line.starts_with("EVENT  REFNO       FIRM");
    if (channel && text_then_line_end) {
      steps.push_back(line);
      steps.push_back("\r\n");
    } else {
      steps.push_back(line + (channel ? "\r\n" : "\r"));
    }
  }
  EXPECT_EQ(record->hand_overs, steps);
}

TEST_F(PrintPortfolioReport, DeviceFaultRetriesTheStepFromItsBeginningAsOftenAsItFails) {
  auto record = record_printer(session.printer);
  // Twenty bytes into the first sold line, on the printer file.
  const std::size_t sold_line_starts = fixture.find("    1  101");
  record->fail_at(sold_line_starts + 20, FailureCode::device_fault, 2);
  print("P\nxy");
  EXPECT_EQ(record->failures_raised, 2);
  EXPECT_EQ(record->bytes,
            fixture.substr(0, sold_line_starts + 20) + fixture.substr(sold_line_starts));
  EXPECT_EQ(screen_text(dialogue.screen()),
            "WHICH PORTFOLIO R,P OR RP ? P\n"
            "TURN PRINTER ON, THEN PRESS ANY KEY TO CONTINUE\n"
            "TURN PRINTER ON, THEN PRESS ANY KEY TO CONTINUE\n");
  EXPECT_EQ(dialogue.terminal.keys_left(), 0u);
}

TEST_F(PrintPortfolioReport, NotReadyAndOutOfPaperRetryWithTheirTextFirst) {
  struct Case {
    FailureCode code;
    std::string text;
  };
  const Case cases[] = {{FailureCode::device_timeout, "Device timeout"},
                        {FailureCode::out_of_paper, "Out of paper"}};
  for (const Case& c : cases) {
    DialogueSession fresh;
    name_portfolios(fresh.session, "SMITH", "JONES", "BOTH");
    hold(fresh.session, testkit::two_sold_lines_of_p());
    auto record = record_printer(fresh.session.printer);
    record->fail_at(0, c.code, 1);  // at the first byte of the year heading
    fresh.terminal.type(
        "x"
        "P\n");
    fresh.run(print_portfolio_report);
    EXPECT_EQ(record->bytes, fixture) << c.code;
    EXPECT_EQ(
        screen_text(fresh.screen()),
        c.text +
            "\nTURN PRINTER ON, THEN PRESS ANY KEY TO CONTINUE\nWHICH PORTFOLIO R,P OR RP ? P\n");
  }
}

// At the retry prompt every key but Esc tries again (Enter, a letter, Ctrl+C and Ctrl+\ among
// them); Esc abandons the report as a printer that cannot be reached does: the trap tells the
// failure and the run goes back to the menu, with the register as it was.
TEST_F(PrintPortfolioReport, EscAtThePrinterPromptAbandonsTheReport) {
  struct Case {
    FailureCode code;
    std::string told;  // before each prompt
  };
  const Case cases[] = {{FailureCode::device_timeout, "Device timeout\n"},
                        {FailureCode::device_fault, ""},
                        {FailureCode::out_of_paper, "Out of paper\n"}};
  const std::string prompt = "TURN PRINTER ON, THEN PRESS ANY KEY TO CONTINUE\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(failure_text(Failure{c.code}));
    DialogueSession fresh;
    name_portfolios(fresh.session, "SMITH", "JONES", "BOTH");
    hold(fresh.session, testkit::two_sold_lines_of_p());
    const TransactionRegister before = fresh.session.transactions;
    auto record = record_printer(fresh.session.printer);
    record->fail_at(0, c.code, 1000);  // a printer that does not come back
    fresh.session.trap = TrapState::armed;
    // Enter, q, Ctrl+C and Ctrl+\ try again; Esc gives up; x for the trap's screen.
    fresh.terminal.type("\rq\x03\x1c\x1bx");
    std::optional<FailureCode> code;
    try {
      print_portfolio_report(fresh.session);
    } catch (const Failure& failure) {
      code = failure.code;
      EXPECT_EQ(failure_trap(fresh.session, failure), Resume::main_menu);
    }
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(record->failures_raised, 5);
    EXPECT_EQ(fresh.terminal.keys_left(), 0u);
    EXPECT_TRUE(testkit::printer_file_closed(fresh.session.printer));
    EXPECT_TRUE(record->transcript.ends_with("<disconnect><end>"));
    std::string expected;
    for (int i = 0; i < 5; ++i) expected += c.told + prompt;
    expected += "\n" + failure_text(Failure{c.code}) + "\n\nPRESS ANY KEY TO CONTINUE\n";
    EXPECT_EQ(screen_text(fresh.screen()), expected);
    for (int j = 1; j <= max_transactions; ++j)
      EXPECT_EQ(fresh.session.transactions.slot(j), before.slot(j)) << j;
  }
}

// The same on the host's /dev/full, whose every write is "Out of paper"; and when the keys run
// out at the prompt (the end of redirected input), the run ends, nothing more is asked.
TEST_F(PrintPortfolioReport, PrinterThatStaysOutOfPaperLeavesByEscOrByTheEndOfTheKeys) {
  struct Case {
    std::string keys;
    bool abandoned;  // by Esc; else the keys ran out
  };
  for (const Case& c : {Case{"\r\x1b", true}, Case{"\rq\r", false}}) {
    DialogueSession full(std::map<std::string, std::string>{{"TRAVO_PRINTER", "/dev/full"}});
    name_portfolios(full.session, "SMITH", "JONES", "BOTH");
    full.terminal.type(c.keys);
    bool ran_out = false;
    std::optional<FailureCode> code;
    try {
      print_portfolio_report(full.session);
    } catch (const Failure& failure) {
      code = failure.code;
    } catch (const InputExhausted&) {
      ran_out = true;
    }
    EXPECT_EQ(code, c.abandoned ? std::optional(FailureCode::out_of_paper) : std::nullopt)
        << c.keys;
    EXPECT_EQ(ran_out, !c.abandoned) << c.keys;
    EXPECT_EQ(full.terminal.keys_left(), 0u);
    EXPECT_TRUE(testkit::printer_file_closed(full.session.printer));
  }
}

TEST_F(PrintPortfolioReport, PrinterThatFailsAbandonsTheReportAndTheNextStartsAfresh) {
  auto record = record_printer(session.printer);
  const std::size_t sold_line_starts = fixture.find("    1  101");
  record->fail_at(sold_line_starts + 20, FailureCode::device_io_error, 1);
  session.trap = TrapState::armed;
  dialogue.terminal.type("P\nx");
  std::optional<FailureCode> code;
  try {
    print_portfolio_report(session);
  } catch (const Failure& failure) {
    code = failure.code;
    EXPECT_EQ(failure_trap(session, failure), Resume::main_menu);
  }
  EXPECT_EQ(code, FailureCode::device_io_error);
  EXPECT_TRUE(testkit::printer_file_closed(session.printer));
  EXPECT_TRUE(record->transcript.ends_with("<disconnect><end>"));
  EXPECT_EQ(screen_text(dialogue.screen()),
            "WHICH PORTFOLIO R,P OR RP ? P\n\nDevice I/O error\n\nPRESS ANY KEY TO CONTINUE\n");

  const std::string before = record->bytes;
  print("P\n");
  EXPECT_EQ(record->bytes, before + fixture);
}

TEST_F(PrintPortfolioReport, PrinterThatCannotBeReachedKeepsTheRun) {
  TempDir elsewhere;
  DialogueSession missing({{"TRAVO_PRINTER", (elsewhere.path() / "NO-DIR" / "LPT1.PRN").string()}});
  name_portfolios(missing.session, "SMITH", "JONES", "BOTH");
  missing.session.trap = TrapState::armed;
  missing.terminal.type("x");
  try {
    print_portfolio_report(missing.session);
    ADD_FAILURE() << "the report went through";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, FailureCode::device_unavailable);
    EXPECT_EQ(failure_trap(missing.session, failure), Resume::main_menu);
  }
  EXPECT_EQ(screen_text(missing.screen()), "\nDevice unavailable\n\nPRESS ANY KEY TO CONTINUE\n");
}

TEST_F(PrintPortfolioReport, SpoolerReceivesOneJobPerReport) {
  TempDir spool;
  DialogueSession spooled(
      {{"TRAVO_PRINTER", "|cat > \"$(mktemp -p '" + spool.path().string() + "' job.XXXXXX)\""}});
  name_portfolios(spooled.session, "SMITH", "JONES", "BOTH");
  hold(spooled.session, testkit::two_sold_lines_of_p());
  spooled.terminal.type("P\nP\n");
  spooled.run(print_portfolio_report);
  spooled.run(print_portfolio_report);

  std::multiset<std::string> jobs;
  for (const auto& entry : std::filesystem::directory_iterator(spool.path()))
    jobs.insert(read_bytes(entry.path()));
  EXPECT_EQ(jobs, (std::multiset<std::string>{fixture, fixture}));
}

}  // namespace
}  // namespace travo
