// Adding a batch of transactions: one screen per transaction, the figures as they are worked
// out, and the save at the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/add_transactions.hpp"
#include "editing_support.hpp"
#include "shell/start_up.hpp"
#include "testkit/transcript_session.hpp"

namespace travo {
namespace {

// The eleven answers of one transaction screen, in the order they are asked.
struct Answers {
  std::string ref_no = "1234";
  std::string firm = "acme";
  std::string shares = "100";
  std::string trans_date = "12 may 1989";
  std::string trans_rpi = "130";
  std::string value = "200";
  std::string orig_cost = "100";
  std::string orig_date = "1 jan 1985";
  std::string orig_rpi = "100";
  std::string bought_sold = "s";
  std::string investor = "r";

  // The first `count` answers, each ended by Enter; the twelfth is the empty answer to the
  // closing "PRESS ENTER ".
  std::string keys(int count = 12) const {
    // The order here must match the order of the prompts, because the answers go to the terminal
    // as bare lines with nothing to tie each to its question. A `count` above 12 would read past
    // the end of this array.
    const std::string in_order[] = {ref_no,    firm,      shares,   trans_date,  trans_rpi, value,
                                    orig_cost, orig_date, orig_rpi, bought_sold, investor,  ""};
    std::string typed;
    // With count 9 the typing stops after the original RPI and with 11 after the investor, which
    // lets a test break off at the very answer where a failure is due.
    for (int k = 0; k < count; ++k) typed += in_order[static_cast<std::size_t>(k)] + "\n";
    return typed;
  }
};

// Prompts before the first transaction screen, and prompts on each.
constexpr int opening_prompts = 3;
// Waits are numbered from 0, so the opening prompts are waits 0 to 2, the first transaction takes
// 3 to 14 and the second 15 to 26. Eleven of the twelve are questions, the last is the closing
// pause. A prompt added to the screen shifts every wait number worked out from this.
constexpr int prompts_per_transaction = 12;

// Runs the dialogue to its end, the save included, so every key it will ask for has to be typed
// into the terminal beforehand.
void run_add(DialogueSession& d) { d.run(add_transactions); }

// Follows one batch from the keys through the screens to the header, the slots and the bytes of
// the year file. The first transaction has both RPIs, the second leaves both empty, so the two
// ways of getting an index allowance are both covered.
TEST(AddTransactions, TwoTransactionsIntoARegisterOfFive) {
  DialogueSession d;
  // Five transactions are already held, so the new ones must be numbered 6 and 7 and the first
  // five must come through untouched.
  fill_year_1989(d.session, 5);
  Answers second;
  second.ref_no = "5678";
  second.firm = "beta plc";
  second.shares = "50";
  second.trans_date = "3 june 1989";
  // With both RPIs left empty the allowance is 1, and the register ends up holding "1" for each of
  // them, not an empty text.
  second.trans_rpi = "";
  // 99.99 is held just below itself, so the loss of a hundredth floors to two.
  second.value = "99.99";
  second.orig_date = "2 feb 1986";
  second.orig_rpi = "";
  // A purchase goes through the same figures as a sale: the indexed cost and the gain are worked
  // out for "b" too.
  second.bought_sold = "b";
  second.investor = "p";
  // The lone Enter after the two screens answers the pause at "THAT WAS THE LAST ONE."; the save's
  // own answers come after it.
  d.terminal.type("1989\n2\n31 march 1990\n" + Answers{}.keys() + second.keys() + "\n" +
                  save_answers);
  run_add(d);

  // A screen is looked at as it stood while the dialogue waited, so the date question is there but
  // its answer is not.
  EXPECT_EQ(screen_text(d.screen_at_wait(2)),
            "THIS PROGRAM ACCEPTS DATA ON SHARES BOUGHT OR SOLD\n"
            "\n"
            "WHICH FINANCIAL YEAR ? 1989\n"
            "\n"
            "HOW MANY TRANSACTIONS ? 2\n"
            "\n"
            "AT WHAT DATE ?\n");
  // The text up to the cursor keeps the blank after the question mark, which the text of the whole
  // screen drops.
  const Screen& heading = d.screen_at_wait(opening_prompts);
  EXPECT_EQ(up_to_cursor(heading), "COMPANY REFERENCE NUMBER ? ");

  // 3 + 12 - 1 = wait 14, the closing pause, when all eleven answers and the three figures are on
  // the screen.
  const Screen& first = d.screen_at_wait(opening_prompts + prompts_per_transaction - 1);
  // 130 / 100 is 1.3, which a single holds just below 1.3, so cutting it down to thousandths gives
  // 1.299. The later figures start from that shortened allowance: 100 * 1.299 = 129.9 and 200 -
  // 129.9 = 70.1.
  EXPECT_EQ(screen_text(first),
            "THIS IS TRANSACTION   6\n"
            "COMPANY REFERENCE NUMBER ? 1234\n"
            "NAME OF FIRM ? acme\n"
            "QTY SHARES BOUGHT/SOLD ? 100\n"
            "DATE OF TRANSACTION ? 12 may 1989\n"
            "TRANSACTION RPI? 130\n"
            "VALUE OF TRANSACTION? 200\n"
            "ORIGINAL COST? 100\n"
            "DATE OF ORIGINAL COST? 1 jan 1985\n"
            "ORIGINAL RPI ? 100\n"
            "INDEX ALLOWANCE =  1.299\n"
            "SHARES BOUGHT(B) OR SOLD(S) ? s\n"
            "INDEXED COST  129.9\n"
            "INVESTOR R,P OR RP ? r\n"
            "CAPITAL GAIN =  70.1\n"
            "PRESS ENTER\n");
  EXPECT_EQ(up_to_cursor(first), "PRESS ENTER ");

  // 3 + 2 * 12 - 1 = wait 26, the closing pause of the second screen. Its heading is at the top
  // again, so the first transaction has been cleared away.
  const Screen& second_screen = d.screen_at_wait(opening_prompts + 2 * prompts_per_transaction - 1);
  EXPECT_EQ(screen_text(second_screen),
            "THIS IS TRANSACTION   7\n"
            "COMPANY REFERENCE NUMBER ? 5678\n"
            "NAME OF FIRM ? beta plc\n"
            "QTY SHARES BOUGHT/SOLD ? 50\n"
            "DATE OF TRANSACTION ? 3 june 1989\n"
            "TRANSACTION RPI?\n"
            "VALUE OF TRANSACTION? 99.99\n"
            "ORIGINAL COST? 100\n"
            "DATE OF ORIGINAL COST? 2 feb 1986\n"
            "ORIGINAL RPI ?\n"
            "INDEX ALLOWANCE =  1\n"
            "SHARES BOUGHT(B) OR SOLD(S) ? b\n"
            "INDEXED COST  100\n"
            "INVESTOR R,P OR RP ? p\n"
            "CAPITAL GAIN = -.02\n"
            "PRESS ENTER\n");

  // Wait 27, the first one after both transactions have had their twelve answers.
  const int last_one = opening_prompts + 2 * prompts_per_transaction;
  EXPECT_EQ(screen_text(d.screen_at_wait(last_one)), "\nTHAT WAS THE LAST ONE.\nPRESS ENTER\n");
  // The pause is wait 27, the save's question 28, and the screen that reports the save 29.
  EXPECT_EQ(screen_text(d.screen_at_wait(last_one + 2)), lines(saved_rows()));

  EXPECT_EQ(d.session.header.transaction_count, 7);
  // The date was typed in small letters; the header holds it in capitals, and the year file is
  // compared with the same spelling.
  EXPECT_EQ(d.session.header.as_at_date, "31 MARCH 1990");
  // The typed fields are expected as typed apart from the capitals, so "200" has no blank in
  // front. The figures are numbers turned into text and keep a leading blank where a minus sign
  // would stand.
  Transaction sixth;
  sixth.ref_no = "1234";
  sixth.firm = "ACME";  // upper-cased by the save, in the register too
  sixth.trans_date = "12 MAY 1989";
  sixth.shares = "100";
  sixth.value = "200";
  sixth.orig_cost = "100";
  sixth.orig_date = "1 JAN 1985";
  sixth.gain_text = " 70.1";
  sixth.bought_sold = "S";
  sixth.investor = "R";
  sixth.orig_rpi = "100";
  sixth.indexed_cost_text = " 129.9";
  sixth.trans_rpi = "130";
  sixth.index_allowance_text = " 1.299";
  // The number is stored as text with the same leading blank as the figures, and it is the
  // transaction's place in the register: 5 held + 1.
  sixth.event_no = " 6";
  Transaction seventh;
  seventh.ref_no = "5678";
  seventh.firm = "BETA PLC";
  seventh.trans_date = "3 JUNE 1989";
  seventh.shares = "50";
  seventh.value = "99.99";
  seventh.orig_cost = "100";
  seventh.orig_date = "2 FEB 1986";
  // The minus sign takes the place of the leading blank, and no zero is written before the point.
  seventh.gain_text = "-.02";
  seventh.bought_sold = "B";
  seventh.investor = "P";
  seventh.orig_rpi = "1";
  seventh.indexed_cost_text = " 100";
  seventh.trans_rpi = "1";
  seventh.index_allowance_text = " 1";
  seventh.event_no = " 7";
  std::vector<Transaction> expected;
  // The five old transactions come first and in their old order; the batch is added behind them.
  for (int j = 1; j <= 5; ++j) expected.push_back(figured_transaction(j));
  expected.push_back(sixth);
  expected.push_back(seventh);
  EXPECT_EQ(used_slots(d.session), expected);
  // The save writes the whole register, not just the batch, so the file is compared with all seven
  // transactions.
  EXPECT_EQ(testkit::read_bytes(d.drive_c() / "1989BS"),
            year_file_of(expected, "31 MARCH 1990", "1989"));
}

// Every text as it is written, with the blanks at the ends of lines that the screen cannot
// show: the heading's, each figure's after put_number_line, the pause prompts'.
TEST(AddTransactions, TheWholeDialogueWithTheBlanksAtTheEndsOfLines) {
  // The first attempt has a name of 20 characters and is refused. The two empty lines after the
  // name answer the two pauses of a refusal, "PRESS ANY KEY" and "PRESS ENTER".
  testkit::TranscriptSession t(
      "1989\n1\n31 march 1990\n"
      "1111\nABCDEFGHIJKLMNOPQRST\n\n\n" +
      Answers{}.keys() + "\n" + save_answers);
  fill_year_1989(t.session, 5);
  // A transcript runs on where the screen is cleared, so the refused attempt and the good one
  // stand one after the other. Both are headed 6, since a refusal does not use up a number. The
  // empty line at the very end is the closing blank line after the save.
  EXPECT_EQ(t.run(add_transactions), testkit::lines({
                                         "THIS PROGRAM ACCEPTS DATA ON SHARES BOUGHT OR SOLD ",
                                         "",
                                         "WHICH FINANCIAL YEAR ? 1989",
                                         "",
                                         "HOW MANY TRANSACTIONS ? 1",
                                         "",
                                         "AT WHAT DATE ? 31 march 1990",
                                         "THIS IS TRANSACTION   6 ",
                                         "COMPANY REFERENCE NUMBER ? 1111",
                                         "NAME OF FIRM ? ABCDEFGHIJKLMNOPQRST",
                                         "LENGTH OF NAME TOO LONG BY  4  LETTERS",
                                         "PRESS ANY KEY AND RE-ENTER DETAILS OF FIRM ",
                                         "PRESS ENTER ",
                                         "THIS IS TRANSACTION   6 ",
                                         "COMPANY REFERENCE NUMBER ? 1234",
                                         "NAME OF FIRM ? acme",
                                         "QTY SHARES BOUGHT/SOLD ? 100",
                                         "DATE OF TRANSACTION ? 12 may 1989",
                                         "TRANSACTION RPI? 130",
                                         "VALUE OF TRANSACTION? 200",
                                         "ORIGINAL COST? 100",
                                         "DATE OF ORIGINAL COST? 1 jan 1985",
                                         "ORIGINAL RPI ? 100",
                                         "INDEX ALLOWANCE =  1.299 ",
                                         "SHARES BOUGHT(B) OR SOLD(S) ? s",
                                         "INDEXED COST  129.9 ",
                                         "INVESTOR R,P OR RP ? r",
                                         "CAPITAL GAIN =  70.1 ",
                                         "PRESS ENTER ",
                                         "",
                                         "THAT WAS THE LAST ONE.",
                                         "PRESS ENTER ",
                                     }) + saved_transcript() +
                                         lines({""}));
  // 5 held + 1: the refused attempt is not counted.
  EXPECT_EQ(t.session.header.transaction_count, 6);
}

// ".4" rounds to 0 and an empty answer counts as 0, so both end the dialogue just as "0" and "-2"
// do. The year has been taken by then, the date has not.
TEST(AddTransactions, ACountBelowOneReturnsAtOnceWithNothingSaved) {
  for (const char* count : {"0", "-2", ".4", ""}) {
    SCOPED_TRACE(count);
    DialogueSession d;
    fill_year_1989(d.session, 5);
    // The answer is 1990 and not 1989 so that the check of the financial year below can tell that
    // it was taken. The date is typed only to show that it is left over.
    d.terminal.type(std::string("1990\n") + count + "\n" + "31 march 1990\n");
    run_add(d);
    // The screen text drops blanks at the ends of lines, so the blank after the question mark is
    // expected only when an answer follows it.
    EXPECT_EQ(screen_text(d.screen()),
              "THIS PROGRAM ACCEPTS DATA ON SHARES BOUGHT OR SOLD\n"
              "\n"
              "WHICH FINANCIAL YEAR ? 1990\n"
              "\n"
              "HOW MANY TRANSACTIONS ?" +
                  std::string(*count ? " " : "") + count + "\n");
    // The count is answered on row 5, which takes the cursor to row 6, and the blank line takes it
    // to row 7.
    EXPECT_EQ(d.screen().row(), 7);          // the closing blank line
    // "31 march 1990" is 13 characters and its Enter makes 14.
    EXPECT_EQ(d.terminal.keys_left(), 14u);  // the date is never asked
    EXPECT_EQ(d.session.header.financial_year, "1990");
    // The date that came with the filled register still stands, because the dialogue ended before
    // asking for a new one.
    EXPECT_EQ(d.session.header.as_at_date, "30 APRIL 1990");
    EXPECT_EQ(d.session.header.transaction_count, 5);
    EXPECT_FALSE(std::filesystem::exists(d.drive_c() / "1990BS"));
  }
}

// The batch is as long as the rounded count: after that many transactions comes the last one.
TEST(AddTransactions, AFractionalCountIsRoundedHalvesToEven) {
  struct Case {
    const char* count;
    int batch;
  };
  // Only 2.5 tells halves to even from halves up, which would give 3. The others rule out cutting
  // the fraction off, which would give 3, 1 and 0 where 4, 2 and 1 are wanted.
  for (const Case& c : {Case{"2.5", 2}, Case{"3.5", 4}, Case{"1.5", 2}, Case{".6", 1}}) {
    SCOPED_TRACE(c.count);
    DialogueSession d;
    std::string keys = std::string("1989\n") + c.count + "\n31 march 1990\n";
    // Keys are typed for exactly the expected number of screens, so a batch of another length
    // would meet the wrong keys and miss the screen checked below.
    for (int k = 0; k < c.batch; ++k) keys += Answers{}.keys();
    d.terminal.type(keys + "\n" + save_answers);
    run_add(d);
    // For a batch of two this is wait 3 + 2 * 12 = 27, for a batch of four wait 51.
    EXPECT_EQ(screen_text(d.screen_at_wait(opening_prompts + c.batch * prompts_per_transaction)),
              "\nTHAT WAS THE LAST ONE.\nPRESS ENTER\n");
    EXPECT_EQ(d.terminal.keys_left(), 0u);
    // The register started empty, so its count equals the batch.
    EXPECT_EQ(d.session.header.transaction_count, c.batch);
  }
}

// The refusal comes straight after the count, before the date is asked, so a batch that cannot fit
// costs no typing and leaves the register and its date alone.
TEST(AddTransactions, ABatchBeyondNinetyIsRefusedBeforeItStarts) {
  struct Case {
    int held;
    const char* count;
    const char* message;
  };
  // 85 + 6 = 91 is one too many, a full register has room for none, and a count as large as 100000
  // gets the same message as any other that does not fit.
  const Case cases[] = {
      {85, "6", "THE REGISTER HOLDS 90 TRANSACTIONS: ONLY 5 MORE CAN BE ADDED"},
      {90, "1", "THE REGISTER HOLDS 90 TRANSACTIONS: ONLY 0 MORE CAN BE ADDED"},
      {0, "100000", "THE REGISTER HOLDS 90 TRANSACTIONS: ONLY 90 MORE CAN BE ADDED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    DialogueSession d;
    fill_year_1989(d.session, c.held);
    // The last Enter answers the pause below the message; no date is typed because none is asked.
    d.terminal.type(std::string("1989\n") + c.count + "\n\n");
    run_add(d);
    // A wait of -1 is the last one of the dialogue.
    const Screen& refusal = d.screen_at_wait(-1);
    // Row 5 holds the count and its answer, row 7 the message and row 8 the pause, where the
    // cursor is left.
    EXPECT_EQ(rows_text(refusal, 5, 8), "HOW MANY TRANSACTIONS ? " + std::string(c.count) + "\n\n" +
                                            c.message + "\nPRESS ENTER\n");
    EXPECT_EQ(up_to_cursor(refusal), "PRESS ENTER ");
    EXPECT_EQ(d.terminal.keys_left(), 0u);
    EXPECT_EQ(d.session.header.transaction_count, c.held);
    EXPECT_EQ(d.session.header.as_at_date, "30 APRIL 1990");
    EXPECT_FALSE(std::filesystem::exists(d.drive_c() / "1989BS"));
  }
}

// The other side of the limit: 85 + 5 = 90 is exactly full and must go through, where 85 + 6 is
// refused.
TEST(AddTransactions, ABatchThatFillsTheRegisterIsTaken) {
  DialogueSession d;
  fill_year_1989(d.session, 85);
  std::string keys = "1989\n5\n31 march 1990\n";
  for (int k = 0; k < 5; ++k) keys += Answers{}.keys();
  d.terminal.type(keys + "\n" + save_answers);
  run_add(d);
  // The date question shows that the count was accepted.
  EXPECT_EQ(up_to_cursor(d.screen_at_wait(2)), "AT WHAT DATE ? ");
  // Wait 3 + 4 * 12 = 51 is the first question of the fifth transaction. The number 90 follows the
  // same three blanks as a single digit, so it is not lined up on the right.
  EXPECT_EQ(screen_text(d.screen_at_wait(opening_prompts + 4 * prompts_per_transaction)),
            "THIS IS TRANSACTION   90\nCOMPANY REFERENCE NUMBER ?\n");
  EXPECT_EQ(d.terminal.keys_left(), 0u);
  EXPECT_EQ(d.session.header.transaction_count, 90);
}

TEST(AddTransactions, ANameTooLongAsksTheTransactionAgain) {
  DialogueSession d;
  Answers answers;
  answers.firm = "ABCDEFGHIJKLMNOP";  // 16 characters pass
  // A refused attempt takes four answers: the reference, the name and the two pauses. The attempts
  // therefore begin at waits 3, 7 and 11.
  d.terminal.type(
      "1989\n1\n31 march 1990\n"
      "1111\nABCDEFGHIJKLMNOPQRST\n\n\n"
      "2222\nABCDEFGHIJKLMNOPQ\n\n\n" +
      answers.keys() + "\n" + save_answers);
  run_add(d);

  struct Refusal {
    // The wait at the second pause of the refusal; the one before it is "PRESS ANY KEY" and the
    // one after it the new start.
    int wait;
    std::string screen;
  };
  // The excess is counted from 16: 20 - 16 = 4 and 17 - 16 = 1, the shortest name that is refused.
  const Refusal refusals[] = {
      {opening_prompts + 3,
       "THIS IS TRANSACTION   1\n"
       "COMPANY REFERENCE NUMBER ? 1111\n"
       "NAME OF FIRM ? ABCDEFGHIJKLMNOPQRST\n"
       "LENGTH OF NAME TOO LONG BY  4  LETTERS\n"
       "PRESS ANY KEY AND RE-ENTER DETAILS OF FIRM\n"
       "PRESS ENTER\n"},
      {opening_prompts + 7,
       "THIS IS TRANSACTION   1\n"
       "COMPANY REFERENCE NUMBER ? 2222\n"
       "NAME OF FIRM ? ABCDEFGHIJKLMNOPQ\n"
       "LENGTH OF NAME TOO LONG BY  1  LETTERS\n"
       "PRESS ANY KEY AND RE-ENTER DETAILS OF FIRM\n"
       "PRESS ENTER\n"},
  };
  for (const Refusal& r : refusals) {
    EXPECT_EQ(screen_text(d.screen_at_wait(r.wait)), r.screen);
    EXPECT_EQ(up_to_cursor(d.screen_at_wait(r.wait - 1)),
              "PRESS ANY KEY AND RE-ENTER DETAILS OF FIRM ");
    EXPECT_EQ(up_to_cursor(d.screen_at_wait(r.wait)), "PRESS ENTER ");
    // The screen is cleared and the same slot asked again from its reference number.
    EXPECT_EQ(screen_text(d.screen_at_wait(r.wait + 1)),
              "THIS IS TRANSACTION   1\nCOMPANY REFERENCE NUMBER ?\n");
  }
  EXPECT_EQ(d.session.header.transaction_count, 1);
  // The references 1111 and 2222 of the refused attempts leave nothing behind in the slot.
  EXPECT_EQ(d.session.transactions.slot(1).ref_no, "1234");
  EXPECT_EQ(d.session.transactions.slot(1).firm, "ABCDEFGHIJKLMNOP");
}

// A save into a directory that does not exist gives up the save, not the batch: after the
// new directory the register, the new transaction counted, is saved whole with S.
TEST(AddTransactions, ABatchWhoseSaveFindsNoDirectoryCanBeSavedWithS) {
  DialogueSession d;
  // The keys go through the whole program: the opening screen, a directory that does not exist, A
  // for adding, the batch, the save's question, one key without Enter for the failure, the new
  // directory, S, and L to leave.
  d.terminal.type(
      "\n"
      "C:\\NOPE\n"
      "A\n"
      "1989\n1\n31 march 1990\n" +
      Answers{}.keys() + "\n" +
      "1989\n"
      "k"
      "C:\n"
      "S\n" +
      save_answers + "L\n");
  EXPECT_EQ(start_up(d.session), 0);
  // 3 waits before the batch, 3 + 12 in it, then the last-one pause and the save's question: 3 + 3
  // + 12 + 2 = wait 20, where the failure is told.
  const int failed_save = 3 + opening_prompts + prompts_per_transaction + 2;
  EXPECT_EQ(rows_text(d.screen_at_wait(failed_save), 1, 8),
            lines(save_asked_rows()) +
                "\n"
                "                      YOU HAVE SELECTED A BAD FILE NAME\n"
                "\n"
                "             PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY\n"
                "\n");
  EXPECT_EQ(row_text(d.screen_at_wait(failed_save + 1), 8),
            "           WHICH DRIVE AND DIRECTORY ARE YOU USING ?");
  // The new directory leads back to the menu and the save is not tried again by itself, which is
  // why S has to be chosen.
  EXPECT_EQ(row_text(d.screen_at_wait(failed_save + 2), 5), std::string(36, ' ') + "MENU");
  EXPECT_EQ(d.terminal.keys_left(), 0u);
  // The missing directory must not be created by the failed save.
  EXPECT_FALSE(std::filesystem::exists(d.drive_c() / "NOPE"));
  // Stops the test here if the transaction was lost, since the lines below read slot 1.
  ASSERT_EQ(d.session.header.transaction_count, 1);
  EXPECT_EQ(d.session.transactions.slot(1).ref_no, "1234");
  EXPECT_EQ(d.session.transactions.slot(1).event_no, " 1");
  // The date typed for the batch is in the file too, so it outlived the failed save along with the
  // transaction.
  EXPECT_EQ(testkit::read_bytes(d.drive_c() / "1989BS"),
            year_file_of(used_slots(d.session), "31 MARCH 1990", "1989"));
}

// An RPI of 0 or a figure too large for a single: the failure is told and the same
// transaction is asked again, with the register as it was.
TEST(AddTransactions, FiguresThatCannotBeWorkedOutOfferTheTransactionAgain) {
  struct Case {
    const char* name;
    Answers bad;
    int answers_given;  // the failure comes right after this many answers
    // The last row before the failure, which shows how far the screen had come when the dialogue
    // broke off.
    std::string failed_answer_row;
    const char* failure;
  };
  std::vector<Case> cases;
  Answers a;
  a.orig_rpi = "0";
  // The allowance is worked out as soon as the original RPI is given, so 130 / 0 fails after the
  // ninth answer.
  cases.push_back({"orig rpi 0", a, 9, "ORIGINAL RPI ? 0", "Division by zero"});
  a = Answers{};
  a.trans_rpi = "0";
  a.orig_rpi = "";
  // A transaction RPI of 0 is accepted by itself. With the original RPI left empty the failure
  // comes at the ninth answer, and as "Overflow", not "Division by zero".
  cases.push_back({"both rpi 0", a, 9, "ORIGINAL RPI ?", "Overflow"});
  a = Answers{};
  a.trans_rpi = "1E39";
  // A single ends near 3.4E38, so 1E39 fails as soon as it is typed, at the fifth answer.
  cases.push_back({"trans rpi too large", a, 5, "TRANSACTION RPI? 1E39", "Overflow"});
  a = Answers{};
  a.trans_rpi = "40000%";
  // The % marks a whole number of 16 bits, which ends at 32767. 40000 does not fit, and this is
  // told as a mismatch, not as an overflow.
  cases.push_back({"trans rpi out of its type", a, 5, "TRANSACTION RPI? 40000%", "Type mismatch"});
  a = Answers{};
  a.orig_cost = "1E300";
  // The cost is accepted when typed and fails only after the tenth answer, where the indexed cost
  // is worked out.
  cases.push_back({"cost too large", a, 10, "SHARES BOUGHT(B) OR SOLD(S) ? s", "Overflow"});
  a = Answers{};
  a.value = "1E39";
  // The value is first used for the gain, so this failure comes after the eleventh answer, where
  // the gain would have been shown.
  cases.push_back({"value too large", a, 11, "INVESTOR R,P OR RP ? r", "Overflow"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueSession d;
    fill_year_1989(d.session, 5);
    // The Enter after the bad answers is for the pause below the failure; then all twelve answers
    // are given again from the reference number.
    d.terminal.type("1989\n1\n31 march 1990\n" + c.bad.keys(c.answers_given) + "\n" +
                    Answers{}.keys() + "\n" + save_answers);
    run_add(d);

    // The bad answers use up their own waits, so the next one is the pause: 3 + 9 = wait 12 for a
    // failure at the original RPI.
    const Screen& told = d.screen_at_wait(opening_prompts + c.answers_given);
    const int row = told.row();
    EXPECT_EQ(rows_text(told, row - 4, row),
              c.failed_answer_row + "\n\n" + c.failure + "\n\nPRESS ENTER\n");
    EXPECT_EQ(up_to_cursor(told), "PRESS ENTER ");
    // The screen is cleared and the number is still 6, so the failed attempt has taken no place in
    // the register.
    EXPECT_EQ(screen_text(d.screen_at_wait(opening_prompts + c.answers_given + 1)),
              "THIS IS TRANSACTION   6\nCOMPANY REFERENCE NUMBER ?\n");

    EXPECT_EQ(d.terminal.keys_left(), 0u);
    ASSERT_EQ(d.session.header.transaction_count, 6);
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(d.session.transactions.slot(j), figured_transaction(j));
    // Every figure comes from the second attempt; a value of 1E39 or an RPI of 0 left over from
    // the first would show here.
    const Transaction& sixth = d.session.transactions.slot(6);
    EXPECT_EQ(sixth.value, "200");
    EXPECT_EQ(sixth.orig_rpi, "100");
    EXPECT_EQ(sixth.index_allowance_text, " 1.299");
    EXPECT_EQ(sixth.indexed_cost_text, " 129.9");
    EXPECT_EQ(sixth.gain_text, " 70.1");
    EXPECT_EQ(testkit::read_bytes(d.drive_c() / "1989BS"),
              year_file_of(used_slots(d.session), "31 MARCH 1990", "1989"));
  }
}

}  // namespace
}  // namespace travo
