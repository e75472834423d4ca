// Inserting a transaction: those from its number on move down one slot, the new one gets its
// reference number, and the amend dialogue fills in the rest.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/insert_transaction.hpp"
#include "editing_support.hpp"
#include "testkit/transcript_session.hpp"

namespace travo {
namespace {

// Every test types its answers ahead, runs the insert dialogue and compares screens or transcript,
// the slots and, where a save is reached, the year file. The dialogue seeks the record numbered
// one less than the number typed and opens the slot behind it, so a number without such a
// predecessor is refused. Once the slot is open and the reference typed, control passes to the
// amend dialogue, which asks for a transaction number of its own and does the saving. When the
// typed answers run out the run stops at the open prompt, which lets tests look at the register
// halfway.
const std::string heading =
    "               "
    " THIS PROGRAM INSERTS HOLDING IN TRANSACTION NUMERICAL ORDER";

void run_insert(DialogueSession& d) { d.run(insert_transaction); }

// Sample record `from` as it should look in slot j: its own texts with the slot's number, so
// moved_to(4, 3) is sample 3 carrying " 4".
Transaction moved_to(int j, int from) {
  Transaction t = figured_transaction(from);
  t.event_no = number_text(static_cast<single>(j));
  return t;
}

// The new record before any amending: a reference and a number, with every other text left as a
// fresh Transaction has it.
Transaction opened(int j, const std::string& ref_no) {
  Transaction t;
  t.ref_no = ref_no;
  t.event_no = number_text(static_cast<single>(j));
  return t;
}

TEST(InsertTransaction, HeadingInYellowOnBlue) {
  DialogueSession d;
  fill_year_1989(d.session, 5);
  // Nothing was typed, so the run goes no further than its first prompt, wait 0.
  run_insert(d);
  const Screen& s = d.screen_at_wait(0);
  EXPECT_EQ(screen_text(s), heading + "\n\nTRANSACTION NUMBER OF DETAILS TO BE INSERTED ?\n");
  EXPECT_EQ(up_to_cursor(s), "TRANSACTION NUMBER OF DETAILS TO BE INSERTED ? ");
  // The fifteen blanks keep the colours in force; the heading's own blanks take the new ones.
  for (int c = 1; c <= 15; ++c) EXPECT_EQ(s.cell(1, c).attribute, attribute_of(7, 0)) << c;
  // The coloured stretch is 61 cells: a blank in column 16, 59 characters of heading in 17 to 75,
  // and a closing blank in 76. Column 77 must be back in the old colours.
  for (int c = 16; c <= 76; ++c) EXPECT_EQ(s.cell(1, c).attribute, attribute_of(14, 1)) << c;
  EXPECT_EQ(s.cell(1, 77).attribute, attribute_of(7, 0));
  EXPECT_EQ(s.cell(3, 1).attribute, attribute_of(7, 0));
}

TEST(InsertTransaction, AtThreeOfFiveThroughTheWholeAmendDialogue) {
  DialogueSession d;
  fill_year_1989(d.session, 5);
  // The first line pair answers the insert dialogue (number, reference), the second the amend
  // dialogue (number, date). Eleven empty lines then answer its eleven AMEND TO questions, and one
  // more ENTER comes before the save's answers.
  d.terminal.type(
      "3\n9999\n"
      "3\n31 march 1990\n" +
      std::string(11, '\n') + "\n" + save_answers);
  run_insert(d);

  const Screen& asked = d.screen_at_wait(1);
  EXPECT_EQ(screen_text(asked), heading +
                                    "\n"
                                    "\n"
                                    "TRANSACTION NUMBER OF DETAILS TO BE INSERTED ? 3\n"
                                    "\n"
                                    "COMPANY REFERENCE NUMBER\n");
  EXPECT_EQ(up_to_cursor(asked), "COMPANY REFERENCE NUMBER ");
  // Wait 5 is the second AMEND TO question: waits 2 and 3 took number and date, and the empty
  // answer at wait 4 kept the reference 9999.
  EXPECT_EQ(screen_text(d.screen_at_wait(2)),
            "THIS PROGRAM AMENDS THE RECORDS\n"
            "\n"
            "TRANSACTION TO BE AMENDED ?\n");
  // The new record is offered with its empty texts.
  EXPECT_EQ(screen_text(d.screen_at_wait(5)),
            "DETAILS OF TRANSACTION   3 ARE AS FOLLOWS\n"
            "\n"
            "REFERENCE 9999\n"
            "AMEND TO ?\n"
            "NAME\n"
            "AMEND TO ?\n");

  // No answer supplied these five texts; the amend dialogue fills them in itself even when all its
  // questions get empty lines. The three with a leading blank must keep it, since records and file
  // are compared exactly.
  Transaction third = opened(3, "9999");
  third.trans_rpi = "1";
  third.orig_rpi = "1";
  third.index_allowance_text = " 1";
  third.indexed_cost_text = " 0";
  third.gain_text = " 0";
  const std::vector<Transaction> expected = {
      figured_transaction(1), figured_transaction(2), third,
      moved_to(4, 3),         moved_to(5, 4),         moved_to(6, 5)};
  EXPECT_EQ(d.terminal.keys_left(), 0u);
  EXPECT_EQ(d.session.header.transaction_count, 6);
  EXPECT_EQ(used_slots(d.session), expected);
  EXPECT_EQ(d.session.header.as_at_date, "31 MARCH 1990");
  EXPECT_EQ(testkit::read_bytes(d.drive_c() / "1989BS"),
            year_file_of(expected, "31 MARCH 1990", "1989"));
}

// The register as it stands when the amend dialogue begins.
TEST(InsertTransaction, TheSlotIsOpenedBeforeTheAmendDialogue) {
  struct Case {
    const char* typed;
    std::vector<Transaction> expected;
  };
  // Typing 6 with five held appends: its predecessor 5 exists and no record has to move. Typing 2
  // moves four records.
  const Case cases[] = {
      {"3",
       {figured_transaction(1), figured_transaction(2), opened(3, "NEW"), moved_to(4, 3),
        moved_to(5, 4), moved_to(6, 5)}},
      {"6",
       {figured_transaction(1), figured_transaction(2), figured_transaction(3),
        figured_transaction(4), figured_transaction(5), opened(6, "NEW")}},
      {"2",
       {figured_transaction(1), opened(2, "NEW"), moved_to(3, 2), moved_to(4, 3), moved_to(5, 4),
        moved_to(6, 5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    DialogueSession d;
    fill_year_1989(d.session, 5);
    // There are no keys for the amend dialogue, so the run halts at its first prompt with the slot
    // open and nothing amended yet.
    d.terminal.type(std::string(c.typed) + "\nNEW\n");
    run_insert(d);
    EXPECT_EQ(up_to_cursor(d.screen_at_wait(-1)), "TRANSACTION TO BE AMENDED ? ");
    EXPECT_EQ(d.session.header.transaction_count, 6);
    EXPECT_EQ(used_slots(d.session), c.expected);
  }
}

// Every one of the fourteen texts moves with its record; only the number stays with the slot.
TEST(InsertTransaction, EachMovedRecordKeepsAllItsOwnTexts) {
  DialogueSession d;
  fill_year_1989(d.session, 5);
  for (int j = 1; j <= 5; ++j) d.session.transactions.slot(j) = testkit::distinct_transaction(j);
  d.terminal.type("3\nNEW\n");
  run_insert(d);
  std::vector<Transaction> expected = {testkit::distinct_transaction(1),
                                       testkit::distinct_transaction(2), opened(3, "NEW")};
  // Records 3, 4 and 5 are expected in slots 4, 5 and 6, each with its new slot's number and
  // otherwise untouched.
  for (int from = 3; from <= 5; ++from) {
    expected.push_back(testkit::distinct_transaction(from));
    expected.back().event_no = number_text(static_cast<single>(from + 1));
  }
  EXPECT_EQ(up_to_cursor(d.screen_at_wait(-1)), "TRANSACTION TO BE AMENDED ? ");
  EXPECT_EQ(used_slots(d.session), expected);
}

// The number typed at the amend prompt decides: an older transaction is amended, and the new
// one is saved with nothing but its reference number.
TEST(InsertTransaction, AnOlderNumberAtTheAmendPromptAmendsThatOneAndSavesTheNewOneBare) {
  DialogueSession d;
  fill_year_1989(d.session, 5);
  // Transaction 6 is opened, but 2 is named at the amend prompt. "CHANGED" replaces its reference,
  // and the ten empty lines leave the other ten answers as they were.
  d.terminal.type(
      "6\nNEW\n"
      "2\n31 march 1990\n"
      "CHANGED\n" +
      std::string(10, '\n') + "\n" + save_answers);
  run_insert(d);
  Transaction second = figured_transaction(2);
  second.ref_no = "CHANGED";
  std::vector<Transaction> expected;
  for (int j = 1; j <= 5; ++j) expected.push_back(j == 2 ? second : figured_transaction(j));
  // The new record gets none of the worked-out texts that amending would have given it, and is
  // saved like that.
  expected.push_back(opened(6, "NEW"));
  EXPECT_EQ(d.terminal.keys_left(), 0u);
  EXPECT_EQ(d.session.header.transaction_count, 6);
  EXPECT_EQ(used_slots(d.session), expected);
  EXPECT_EQ(testkit::read_bytes(d.drive_c() / "1989BS"),
            year_file_of(expected, "31 MARCH 1990", "1989"));
}

TEST(InsertTransaction, AnotherNumberAtTheAmendPromptLeavesTheNewRecordBare) {
  DialogueSession d;
  fill_year_1989(d.session, 5);
  d.terminal.type(
      "6\nNEW\n"
      "9\n31 march 1990\n\n");
  run_insert(d);
  // Row 7 belongs to the amend dialogue's screen; its message has one blank after the number,
  // where the delete dialogue writes two.
  EXPECT_EQ(row_text(d.screen_at_wait(-1), 7), " 9 IS NOT ON THE LIST");
  EXPECT_EQ(d.terminal.keys_left(), 0u);
  EXPECT_EQ(d.session.header.transaction_count, 6);
  // The opened slot is not taken back when the amend dialogue finds no match: it stays in the
  // session, while no year file is written.
  EXPECT_EQ(d.session.transactions.slot(6), opened(6, "NEW"));
  EXPECT_FALSE(std::filesystem::exists(d.drive_c() / "1989BS"));
}

// Every text as it is written, with the blanks at the ends of lines that the screen cannot
// show: the heading's own blank, and the pause prompt of the message that has none.
TEST(InsertTransaction, TheWholeDialogueWithTheBlanksAtTheEndsOfLines) {
  struct Case {
    const char* keys;
    std::string transcript;
  };
  // The two pause prompts differ: the amend dialogue's ends in a blank, the one after the insert
  // dialogue's own refusal does not.
  const Case cases[] = {
      {"6\nNEW\n9\n31 march 1990\n\n",
       testkit::lines(
           {"                THIS PROGRAM INSERTS HOLDING IN TRANSACTION NUMERICAL ORDER ", "",
            "TRANSACTION NUMBER OF DETAILS TO BE INSERTED ? 6", "", "COMPANY REFERENCE NUMBER NEW",
            "THIS PROGRAM AMENDS THE RECORDS", "", "TRANSACTION TO BE AMENDED ? 9", "",
            "AT WHAT DATE? 31 march 1990", "", " 9 IS NOT ON THE LIST", "PRESS ENTER ", "", ""})},
      {"8\n\n", testkit::lines(
                    {"                THIS PROGRAM INSERTS HOLDING IN TRANSACTION NUMERICAL ORDER ",
                     "", "TRANSACTION NUMBER OF DETAILS TO BE INSERTED ? 8", "",
                     " 7 IS ALREADY ON THE LIST OR IS OUTSIDE THE RANGE OF MEMBERSHIP NUMBERS", "",
                     "PRESS ENTER", ""})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    testkit::TranscriptSession t(c.keys);
    fill_year_1989(t.session, 5);
    EXPECT_EQ(t.run(insert_transaction), c.transcript);
  }
}

TEST(InsertTransaction, TwoEqualNumbersCountFromTheEarlier) {
  DialogueSession d;
  fill_year_1989(d.session, 3);
  // Slots 2 and 3 both carry the number 2. Typing 3 seeks 2 and stops at slot 2, so the new record
  // opens in slot 3 and the old slot 3 moves to 4; counting from the later match would have opened
  // slot 4.
  d.session.transactions.slot(3).event_no = " 2";
  d.terminal.type("3\nNEW\n");
  run_insert(d);
  EXPECT_EQ(d.session.transactions.slot(3).ref_no, "NEW");
  EXPECT_EQ(d.session.transactions.slot(4).ref_no, "REF3");
}

TEST(InsertTransaction, ANumberWhosePredecessorIsNotOnTheListChangesNothing) {
  struct Case {
    int held;
    const char* typed;
    const char* shown;  // the number sought, one less than typed
  };
  // Number 1 is refused too, because its predecessor 0 is on no record, so nothing can be inserted
  // ahead of the first transaction. With an empty register the message carries no number at all,
  // hence the empty text.
  for (const Case& c :
       {Case{5, "1", " 0"}, Case{5, "8", " 7"}, Case{5, "3.5", " 2.5"}, Case{0, "1", ""}}) {
    SCOPED_TRACE(c.typed);
    DialogueSession d;
    fill_year_1989(d.session, c.held);
    d.terminal.type(std::string(c.typed) + "\n\n");
    run_insert(d);
    const Screen& told = d.screen_at_wait(-1);
    EXPECT_EQ(rows_text(told, 3, 7),
              "TRANSACTION NUMBER OF DETAILS TO BE INSERTED ? " + std::string(c.typed) + "\n\n" +
                  c.shown +
                  " IS ALREADY ON THE LIST OR IS OUTSIDE THE RANGE OF MEMBERSHIP NUMBERS\n"
                  "\n"
                  "PRESS ENTER\n");
    // No blank follows this prompt, unlike the one shown for a full register.
    EXPECT_EQ(up_to_cursor(told), "PRESS ENTER");
    EXPECT_EQ(d.terminal.keys_left(), 0u);
    EXPECT_EQ(d.session.header.transaction_count, c.held);
    // The refusal comes before any record moves, so all slots must still equal their samples.
    for (int j = 1; j <= c.held; ++j)
      EXPECT_EQ(d.session.transactions.slot(j), figured_transaction(j));
    EXPECT_FALSE(std::filesystem::exists(d.drive_c() / "1989BS"));
  }
}

TEST(InsertTransaction, AFullRegisterIsRefusedBeforeAnythingIsAsked) {
  DialogueSession d;
  fill_year_1989(d.session, 90);
  // One ENTER is enough, for the pause under the refusal: with 90 held, wait 0 is already that
  // pause and no number is asked for.
  d.terminal.type("\n");
  run_insert(d);
  const Screen& refusal = d.screen_at_wait(0);
  EXPECT_EQ(screen_text(refusal),
            heading +
                "\n"
                "\n"
                "\n"
                "THE REGISTER HOLDS 90 TRANSACTIONS: NO MORE CAN BE INSERTED\n"
                "PRESS ENTER\n");
  EXPECT_EQ(up_to_cursor(refusal), "PRESS ENTER ");
  EXPECT_EQ(d.terminal.keys_left(), 0u);
  EXPECT_EQ(d.session.header.transaction_count, 90);
  // The last slots matter most here, since a move down by one would have pushed record 90 past the
  // limit.
  for (int j = 1; j <= 90; ++j) EXPECT_EQ(d.session.transactions.slot(j), figured_transaction(j));
  EXPECT_FALSE(std::filesystem::exists(d.drive_c() / "1989BS"));
}

}  // namespace
}  // namespace travo
