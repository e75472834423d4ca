// Amending a transaction: each field offered in turn, the figures worked out again, the save.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/amend_transaction.hpp"
#include "editing_support.hpp"
#include "testkit/transcript_session.hpp"

namespace travo {
namespace {

// Each field is one wait. After the number and the date, waits 0 and 1, the fields take waits 2 to
// 12 and the closing pause is wait 13.
constexpr int fields_offered = 11;

// The answers to the "AMEND TO " prompts, Enter for every one not given.
std::string amendments(std::vector<std::pair<int, std::string>> changes,
                       int count = fields_offered) {
  // A smaller `count` serves when only some of the prompts are left to answer, or when a failure
  // cuts the round short.
  std::vector<std::string> answers(static_cast<std::size_t>(count));
  // Fields are numbered from 1 and the list from 0. `at` throws for a field outside 1 to `count`,
  // so a wrong number stops the test instead of shifting the answers. If a field is given twice,
  // the later answer stands.
  for (auto& [field, answer] : changes) answers.at(static_cast<std::size_t>(field - 1)) = answer;
  std::string typed;
  for (const std::string& answer : answers) typed += answer + "\n";
  return typed;
}

// Field numbers in the order they are offered.
constexpr int reference = 1;
// The gaps in the numbers are fields that are not amended by number here: the name is 2, the
// transaction RPI 5, the date of the original cost 8.
constexpr int value = 6;
constexpr int original_cost = 7;
// Also serves as the number of answers given when the index allowance fails, because the allowance
// is worked out right after this field.
constexpr int original_rpi = 9;

// Runs the dialogue through to its end, so the answers to the save must be typed beforehand as
// well.
void run_amend(DialogueSession& d) { d.run(amend_transaction); }

// The search comes after both questions, so a number that is not found still changes the date held
// in memory, but no file is written.
TEST(AmendTransaction, ANumberNotOnTheListIsToldAndNothingIsSaved) {
  struct Case {
    int held;
    const char* typed;
    const char* message;
  };
  // An empty register, a number past the end, a fraction and 0. The 2.5 is not rounded to 2, which
  // is on the list. The message writes the number with the blank that stands for its sign.
  for (const Case& c :
       {Case{0, "1", " 1 IS NOT ON THE LIST"}, Case{5, "7", " 7 IS NOT ON THE LIST"},
        Case{5, "2.5", " 2.5 IS NOT ON THE LIST"}, Case{5, "0", " 0 IS NOT ON THE LIST"}}) {
    SCOPED_TRACE(c.typed);
    DialogueSession d;
    fill_year_1989(d.session, c.held);
    // The number, the date, and an Enter for the pause below the message.
    d.terminal.type(std::string(c.typed) + "\n31 march 1990\n\n");
    run_amend(d);
    const Screen& told = d.screen_at_wait(-1);
    EXPECT_EQ(screen_text(told),
              "THIS PROGRAM AMENDS THE RECORDS\n"
              "\n"
              "TRANSACTION TO BE AMENDED ? " +
                  std::string(c.typed) +
                  "\n"
                  "\n"
                  "AT WHAT DATE? 31 march 1990\n"
                  "\n" +
                  c.message +
                  "\n"
                  "PRESS ENTER\n");
    EXPECT_EQ(up_to_cursor(told), "PRESS ENTER ");
    EXPECT_EQ(d.terminal.keys_left(), 0u);
    // The pause is on row 8, its Enter moves to row 9 and the blank line to row 10.
    EXPECT_EQ(d.screen().row(), 10);  // the closing blank line
    // The date is taken before the search.
    EXPECT_EQ(d.session.header.as_at_date, "31 MARCH 1990");
    EXPECT_EQ(d.session.header.transaction_count, c.held);
    EXPECT_FALSE(std::filesystem::exists(d.drive_c() / "1989BS"));
  }
}

// Keeping every field does not mean keeping the figures: they are worked out from the fields each
// time, so stale ones are put right by going through the prompts with Enter.
TEST(AmendTransaction, EnterAtEveryPromptKeepsTheFieldsAndWorksTheFiguresOutAgain) {
  DialogueSession d;
  fill_year_1989(d.session, 3);
  // As read from a year file: empty RPI texts, figures that do not follow from the fields.
  Transaction& second = d.session.transactions.slot(2);
  // `second` refers to the slot itself, so these lines change the register that the dialogue will
  // read.
  second.trans_rpi = "";
  second.orig_rpi = "";
  second.value = "250";
  // The half hundredth shows the rounding: the indexed cost is expected as 200, not 200.01, and
  // the gain follows from the rounded cost.
  second.orig_cost = "200.005";
  // A figure that cannot come from these fields, so it would be noticed if the old text were kept.
  second.gain_text = " 999";
  // Eleven Enters for the fields, one for the closing pause, then the answers to the save.
  d.terminal.type("2\n31 march 1990\n" + amendments({}) + "\n" + save_answers);
  run_amend(d);

  const Screen& first_field = d.screen_at_wait(2);
  EXPECT_EQ(screen_text(first_field),
            "DETAILS OF TRANSACTION   2 ARE AS FOLLOWS\n"
            "\n"
            "REFERENCE REF2\n"
            "AMEND TO ?\n");
  EXPECT_EQ(up_to_cursor(first_field), "AMEND TO ? ");

  // 2 + 11 = wait 13, the pause after the last field. The index allowance stands between the
  // original RPI and the next field, as it is worked out in the middle of the round.
  const Screen& last = d.screen_at_wait(2 + fields_offered);
  // Twenty-six lines have been written: the heading and its blank line have scrolled away.
  EXPECT_EQ(screen_text(last),
            "REFERENCE REF2\n"
            "AMEND TO ?\n"
            "NAME FIRM 2\n"
            "AMEND TO ?\n"
            "DATE SHARES BOUGHT/SOLD 1 MAY 1989\n"
            "AMEND TO ?\n"
            "QTY SHARES BOUGHT/SOLD 100\n"
            "AMEND TO ?\n"
            "TRANSACTION RPI\n"
            "AMEND TO ?\n"
            "VALUE OF TRANSACTION 250\n"
            "AMEND TO ?\n"
            "ORIGINAL COST 200.005\n"
            "AMEND TO ?\n"
            "DATE OF ORIGINAL COST 1 JAN 1985\n"
            "AMEND TO ?\n"
            "ORIGINAL RPI\n"
            "AMEND TO ?\n"
            "INDEX ALLOWANCE  1\n"
            "SHARES BOUGHT(B) OR SOLD(S) S\n"
            "AMEND TO ?\n"
            "INVESTOR R,P OR RP R\n"
            "AMEND TO ?\n"
            "PRESS ENTER\n");
  EXPECT_EQ(up_to_cursor(last), "PRESS ENTER ");
  EXPECT_EQ(screen_text(d.screen_at_wait(-1)), lines(saved_rows()));

  // Starts from the sample and lists only what differs, so any other field changed by the round
  // would fail the comparison.
  Transaction expected = figured_transaction(2);
  expected.value = "250";
  expected.orig_cost = "200.005";
  // Empty RPIs are filled in with "1" in the register, which gives an allowance of 1 / 1 = 1.
  expected.trans_rpi = "1";
  expected.orig_rpi = "1";
  expected.index_allowance_text = " 1";
  expected.indexed_cost_text = " 200";
  // 250 - 200 = 50, with a blank for the sign.
  expected.gain_text = " 50";
  EXPECT_EQ(d.session.transactions.slot(2), expected);
  // The transactions on both sides of the amended one must stay as they were.
  EXPECT_EQ(d.session.transactions.slot(1), figured_transaction(1));
  EXPECT_EQ(d.session.transactions.slot(3), figured_transaction(3));
  EXPECT_EQ(d.session.header.as_at_date, "31 MARCH 1990");
  // All three transactions are written again, although only one was amended.
  EXPECT_EQ(testkit::read_bytes(d.drive_c() / "1989BS"),
            year_file_of(used_slots(d.session), "31 MARCH 1990", "1989"));
}

// Every text as it is written, with the blanks at the ends of lines that the screen cannot
// show: the labels' before an empty field, the index allowance's, the pause prompts'.
TEST(AmendTransaction, TheWholeDialogueWithTheBlanksAtTheEndsOfLines) {
  // The first round is Enter at the reference, a name of 20 characters and Enter at the pause. A
  // refusal has one pause here, where the adding dialogue has two. The second round gives a name
  // that fits.
  testkit::TranscriptSession t(
      "2\n31 march 1990\n"
      "\nABCDEFGHIJKLMNOPQRST\n\n"
      "\nSHORT\n" +
      amendments({}, fields_offered - 2) + "\n" + save_answers);
  fill_year_1989(t.session, 3);
  // Empty RPIs make the labels end in a blank with nothing behind it, which only a transcript can
  // show.
  t.session.transactions.slot(2).trans_rpi = "";
  t.session.transactions.slot(2).orig_rpi = "";
  // The second offer of the name shows the refused one, not FIRM 2, so a typed name goes into the
  // slot before its length is judged. This message has three blanks before the number, the one for
  // adding has two.
  EXPECT_EQ(t.run(amend_transaction), testkit::lines({
                                          "THIS PROGRAM AMENDS THE RECORDS",
                                          "",
                                          "TRANSACTION TO BE AMENDED ? 2",
                                          "",
                                          "AT WHAT DATE? 31 march 1990",
                                          "DETAILS OF TRANSACTION   2 ARE AS FOLLOWS",
                                          "",
                                          "REFERENCE REF2",
                                          "AMEND TO ? ",
                                          "NAME FIRM 2",
                                          "AMEND TO ? ABCDEFGHIJKLMNOPQRST",
                                          "LENGTH OF NAME TOO LONG BY   4  LETTERS",
                                          "",
                                          "PRESS ENTER AND RE ENTER DETAILS OF FIRM ",
                                          "DETAILS OF TRANSACTION   2 ARE AS FOLLOWS",
                                          "",
                                          "REFERENCE REF2",
                                          "AMEND TO ? ",
                                          "NAME ABCDEFGHIJKLMNOPQRST",
                                          "AMEND TO ? SHORT",
                                          "DATE SHARES BOUGHT/SOLD 1 MAY 1989",
                                          "AMEND TO ? ",
                                          "QTY SHARES BOUGHT/SOLD 100",
                                          "AMEND TO ? ",
                                          "TRANSACTION RPI ",
                                          "AMEND TO ? ",
                                          "VALUE OF TRANSACTION 200",
                                          "AMEND TO ? ",
                                          "ORIGINAL COST 100",
                                          "AMEND TO ? ",
                                          "DATE OF ORIGINAL COST 1 JAN 1985",
                                          "AMEND TO ? ",
                                          "ORIGINAL RPI ",
                                          "AMEND TO ? ",
                                          "INDEX ALLOWANCE  1 ",
                                          "SHARES BOUGHT(B) OR SOLD(S) S",
                                          "AMEND TO ? ",
                                          "INVESTOR R,P OR RP R",
                                          "AMEND TO ? ",
                                          "PRESS ENTER ",
                                      }) + saved_transcript() +
                                          lines({""}));
  EXPECT_EQ(t.session.transactions.slot(2).firm, "SHORT");
}

// Only the cost changes, so the allowance must come out as before while the indexed cost and the
// gain move with it.
TEST(AmendTransaction, AmendingTheCostWorksOutTheIndexedCostAndTheGain) {
  DialogueSession d;
  fill_year_1989(d.session, 3);
  d.terminal.type("1\n31 march 1990\n" + amendments({{original_cost, "200"}}) + "\n" +
                  save_answers);
  run_amend(d);
  // Two lines have scrolled away by this wait. Nine fields with two rows each then fill rows 1 to
  // 18, and the allowance comes on row 19.
  EXPECT_EQ(row_text(d.screen_at_wait(2 + fields_offered), 19), "INDEX ALLOWANCE  1.299");
  const Transaction& first = d.session.transactions.slot(1);
  EXPECT_EQ(first.orig_cost, "200");
  EXPECT_EQ(first.index_allowance_text, " 1.299");
  // 200 * 1.299 = 259.8, and the value of 200 less that is -59.8. The minus sign takes the place
  // of the leading blank.
  EXPECT_EQ(first.indexed_cost_text, " 259.8");
  EXPECT_EQ(first.gain_text, "-59.8");
}

// The number typed is looked up among the stored event numbers, not used as a slot position. When
// two are equal the last one is taken.
TEST(AmendTransaction, TwoEqualNumbersAmendTheLater) {
  DialogueSession d;
  fill_year_1989(d.session, 3);
  // Slot 3 now carries the number of slot 2, and no transaction is numbered 3.
  d.session.transactions.slot(3).event_no = " 2";
  d.terminal.type("2\n31 march 1990\n" + amendments({{reference, "NEW"}}) + "\n" + save_answers);
  run_amend(d);
  EXPECT_EQ(d.session.transactions.slot(2).ref_no, "REF2");
  EXPECT_EQ(d.session.transactions.slot(3).ref_no, "NEW");
}

// A name of more than 16 characters is told and every field is offered again below a new
// heading, whether it was typed (Enter then keeps the refused name, and it is refused again) or
// read from a year file (Enter cannot keep it), until a name that fits is given.
TEST(AmendTransaction, ANameTooLongIsOfferedAgainBelowANewHeading) {
  struct Case {
    const char* what;
    const char* stored_firm;  // empty: the sample's own
    std::string answers;      // from the first reference to the name that passes
    std::string twice;        // the screen at the second refusal
    // A refused round takes three waits: the reference, the name and the pause. After the two
    // opening waits the pauses are therefore 4, 7 and 10.
    int last_refusal;         // the wait at the pause of the last refusal
    std::string last_refusal_rows;
    const char* saved_firm;
  };
  // Both cases refuse the name twice with plain Enter in the second round, then differ: the typed
  // one is refused a third time with 17 characters, one over the limit, and passes with 16. The
  // stored one passes on the third round.
  const Case cases[] = {
      {"typed", "",
       "\nABCDEFGHIJKLMNOPQRST\n\n"  // 20 characters
       "\n\n\n"                      // Enter keeps the refused name
       "\nABCDEFGHIJKLMNOPQ\n\n"     // 17 characters
       "\nABCDEFGHIJKLMNOP\n",       // 16 characters pass
       "DETAILS OF TRANSACTION   1 ARE AS FOLLOWS\n"
       "\n"
       "REFERENCE REF1\n"
       "AMEND TO ?\n"
       "NAME FIRM 1\n"
       "AMEND TO ? ABCDEFGHIJKLMNOPQRST\n"
       "LENGTH OF NAME TOO LONG BY   4  LETTERS\n"
       "\n"
       "PRESS ENTER AND RE ENTER DETAILS OF FIRM\n"
       "DETAILS OF TRANSACTION   1 ARE AS FOLLOWS\n"
       "\n"
       "REFERENCE REF1\n"
       "AMEND TO ?\n"
       "NAME ABCDEFGHIJKLMNOPQRST\n"
       "AMEND TO ?\n"
       "LENGTH OF NAME TOO LONG BY   4  LETTERS\n"
       "\n"
       "PRESS ENTER AND RE ENTER DETAILS OF FIRM\n",
       10,
       "NAME ABCDEFGHIJKLMNOPQRST\n"
       "AMEND TO ? ABCDEFGHIJKLMNOPQ\n"
       "LENGTH OF NAME TOO LONG BY   1  LETTERS\n"
       "\n"
       "PRESS ENTER AND RE ENTER DETAILS OF FIRM\n",
       "ABCDEFGHIJKLMNOP"},
      {"stored",
       "ABCDEFGHIJKLMNOPQR",  // 18 characters
       "\n\n\n"               // Enter at the reference and at the name, then the pause
       "\n\n\n"               // the same again
       "\nSHORTER NAME\n",
       "DETAILS OF TRANSACTION   1 ARE AS FOLLOWS\n"
       "\n"
       "REFERENCE REF1\n"
       "AMEND TO ?\n"
       "NAME ABCDEFGHIJKLMNOPQR\n"
       "AMEND TO ?\n"
       "LENGTH OF NAME TOO LONG BY   2  LETTERS\n"
       "\n"
       "PRESS ENTER AND RE ENTER DETAILS OF FIRM\n"
       "DETAILS OF TRANSACTION   1 ARE AS FOLLOWS\n"
       "\n"
       "REFERENCE REF1\n"
       "AMEND TO ?\n"
       "NAME ABCDEFGHIJKLMNOPQR\n"
       "AMEND TO ?\n"
       "LENGTH OF NAME TOO LONG BY   2  LETTERS\n"
       "\n"
       "PRESS ENTER AND RE ENTER DETAILS OF FIRM\n",
       7,
       "NAME ABCDEFGHIJKLMNOPQR\n"
       "AMEND TO ?\n"
       "LENGTH OF NAME TOO LONG BY   2  LETTERS\n"
       "\n"
       "PRESS ENTER AND RE ENTER DETAILS OF FIRM\n",
       "SHORTER NAME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogueSession d;
    fill_year_1989(d.session, 3);
    // An empty text leaves the sample's own name in the slot, so the case begins with a name that
    // fits.
    if (*c.stored_firm != '\0') d.session.transactions.slot(1).firm = c.stored_firm;
    // The case's answers end with the name that passes; the nine fields after it are kept with
    // Enter.
    d.terminal.type("1\n31 march 1990\n" + c.answers + amendments({}, fields_offered - 2) + "\n" +
                    save_answers);
    run_amend(d);

    EXPECT_EQ(up_to_cursor(d.screen_at_wait(4)), "PRESS ENTER AND RE ENTER DETAILS OF FIRM ");
    // The screen is not cleared between rounds, so both refusals of nine rows each are still on
    // it.
    EXPECT_EQ(screen_text(d.screen_at_wait(7)), c.twice);
    const Screen& last = d.screen_at_wait(c.last_refusal);
    const int row = last.row();
    // The third refusal would end on row 27, so the screen has scrolled by then. Counting back
    // from the cursor finds its five rows in either case.
    EXPECT_EQ(rows_text(last, row - 4, row), c.last_refusal_rows);

    EXPECT_EQ(d.terminal.keys_left(), 0u);
    // Only the name that passed is saved; the refused ones were in the slot for a while but never
    // reach the file.
    EXPECT_EQ(d.session.transactions.slot(1).firm, c.saved_firm);
    EXPECT_EQ(testkit::read_bytes(d.drive_c() / "1989BS"),
              year_file_of(used_slots(d.session), "31 MARCH 1990", "1989"));
  }
}

// An RPI of 0 or a figure too large for a single: the failure is told and every field is
// offered again below a new heading, as it now stands; the figures are left as they were.
TEST(AmendTransaction, FiguresThatCannotBeWorkedOutOfferTheFieldsAgain) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> bad;
    // The number of prompts answered before the failure, which cuts the first round short and also
    // gives the wait where it is told.
    int answers_given;
    const char* rows_before;
    const char* failure;
    // The answers of the second round. They need only repair what is wrong, because the other
    // fields keep what the first round gave them.
    std::vector<std::pair<int, std::string>> good;
    const char* index_allowance_text;
    const char* indexed_cost_text;
    const char* gain_text;
  };
  // In the first case the RPI is put back to 100 and the cost amended in the second round. In the
  // second case the cost of 200 stays from the failed round and only the value is replaced, so the
  // gain is 300 - 259.8 = 40.2.
  const Case cases[] = {
      {"orig rpi 0",
       {{original_rpi, "0"}},
       original_rpi,
       "ORIGINAL RPI 100\nAMEND TO ? 0\n",
       "Division by zero",
       {{original_rpi, "100"}, {original_cost, "200"}},
       " 1.299",
       " 259.8",
       "-59.8"},
      {"gain too large",
       {{original_cost, "200"}, {value, "1E39"}},
       fields_offered,
       "INVESTOR R,P OR RP R\nAMEND TO ?\n",
       "Overflow",
       {{value, "300"}},
       " 1.299",
       " 259.8",
       " 40.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueSession d;
    fill_year_1989(d.session, 3);
    // Two opening waits and one for each answer given: 2 + 9 = 11 for the RPI, 2 + 11 = 13 for the
    // gain.
    const int told_at = 2 + c.answers_given;
    int waits = 0;
    Transaction when_told;
    // By the end of the run the good answers have replaced the figures, so slot 1 is copied at the
    // moment the failure is told. The counter starts at 0 like the numbers of the waits, and it
    // has to be set up before the dialogue runs.
    d.terminal.on_wait([&](const Screen&) {
      if (waits++ == told_at) when_told = d.session.transactions.slot(1);
    });
    // The first round stops at the failing answer and the Enter after it is for the failure's
    // pause; the second round answers all eleven fields.
    d.terminal.type("1\n31 march 1990\n" + amendments(c.bad, c.answers_given) + "\n" +
                    amendments(c.good) + "\n" + save_answers);
    run_amend(d);

    const Screen& told = d.screen_at_wait(told_at);
    const int row = told.row();
    // Six rows end at the cursor: the field, its answer, a blank, the failure, a blank and the
    // pause.
    EXPECT_EQ(rows_text(told, row - 5, row),
              std::string(c.rows_before) + "\n" + c.failure + "\n\nPRESS ENTER\n");
    EXPECT_EQ(up_to_cursor(told), "PRESS ENTER ");
    // The figures stay as they were; the fields keep what was typed.
    EXPECT_EQ(when_told.index_allowance_text, " 1.299");
    // In the second case the new cost of 200 would give 259.8, and only the gain fails. The old
    // 129.9 is still there, so no figure is stored until all three have been worked out.
    EXPECT_EQ(when_told.indexed_cost_text, " 129.9");
    EXPECT_EQ(when_told.gain_text, " 70.1");

    const Screen& again = d.screen_at_wait(told_at + 1);
    const int again_row = again.row();
    // The new heading follows right below the pause, where the adding dialogue would clear the
    // screen. These are the last eight rows up to the first prompt.
    EXPECT_EQ(rows_text(again, again_row - 7, again_row),
              "\n" + std::string(c.failure) +
                  "\n\nPRESS ENTER\n"
                  "DETAILS OF TRANSACTION   1 ARE AS FOLLOWS\n\nREFERENCE REF1\nAMEND TO ?\n");

    EXPECT_EQ(d.terminal.keys_left(), 0u);
    const Transaction& first = d.session.transactions.slot(1);
    // In the first case this shows that the 0, which had gone into the slot, was replaced in the
    // second round.
    EXPECT_EQ(first.orig_rpi, "100");
    EXPECT_EQ(first.index_allowance_text, c.index_allowance_text);
    EXPECT_EQ(first.indexed_cost_text, c.indexed_cost_text);
    EXPECT_EQ(first.gain_text, c.gain_text);
    // The file holds the repaired transaction and the new date, with the other two transactions
    // around it unchanged in number and order.
    EXPECT_EQ(testkit::read_bytes(d.drive_c() / "1989BS"),
              year_file_of(used_slots(d.session), "31 MARCH 1990", "1989"));
  }
}

}  // namespace
}  // namespace travo
