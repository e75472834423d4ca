// Deleting a transaction: those behind it move up and take the numbers of their new slots.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/delete_transaction.hpp"
#include "editing_support.hpp"
#include "testkit/transcript_session.hpp"

namespace travo {
namespace {

// Each test fills a register, types all its answers in advance as one string, runs the whole
// dialogue and then checks what it left behind: screens kept from the waits for input, the
// session's header and slots, and the year file 1989BS. The answers must stand in the order the
// dialogue asks for them: number, date, ENTER at the pause, the save's own answers and a last
// ENTER. When no record has the number, a try-again loop takes the place of removal and save, and
// no file is written.
void run_delete(DialogueSession& d) { d.run(delete_transaction); }

// A sample transaction that has moved to slot j.
Transaction moved_to(int j, int from) {
  Transaction t = figured_transaction(from);
  // Only the number changes after the copy, so moved_to(3, 4) is sample 4 with " 3" as its
  // event_no.
  t.event_no = number_text(static_cast<single>(j));
  return t;
}

TEST(DeleteTransaction, TheRecordsBehindMoveUpAndTakeTheirNewNumbers) {
  struct Case {
    int held;
    int deleted;
    std::vector<int> left;  // which sample records stand in slots 1, 2, ...
  };
  // A middle record, the last and the first: deleting 5 of 5 moves nothing, deleting 1 of 5 moves
  // all four others.
  const Case cases[] = {
      {5, 3, {1, 2, 4, 5}},
      {5, 5, {1, 2, 3, 4}},
      {5, 1, {2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.deleted) + " of " + std::to_string(c.held));
    DialogueSession d;
    fill_year_1989(d.session, c.held);
    // Waits count from 0: number and date answer waits 0 and 1, the empty line the pause at 2,
    // save_answers waits 3 and 4, and the final ENTER wait 5.
    d.terminal.type(std::to_string(c.deleted) + "\n31 march 1990\n\n" + save_answers + "\n");
    run_delete(d);

    const Screen& removed = d.screen_at_wait(2);
    EXPECT_EQ(screen_text(removed),
              "THIS PROGRAM DELETES DETAILS OF A TRANSACTION\n"
              "\n"
              "TRANSACTION NUMBER TO BE DELETED ? " +
                  std::to_string(c.deleted) +
                  "\n"
                  "AT WHAT DATE ? 31 march 1990\n"
                  "\n"
                  "DETAILS OF TRANSACTION FIRM " +
                  std::to_string(c.deleted) +
                  " REMOVED\n"
                  "PRESS ENTER\n");
    // screen_text shows no blanks at the ends of rows, so the prompt's trailing blank is checked
    // by way of the cursor's column.
    EXPECT_EQ(up_to_cursor(removed), "PRESS ENTER ");
    // The delete's own last prompt comes after the save's.
    const Screen& closing = d.screen_at_wait(5);
    EXPECT_EQ(screen_text(closing), lines(followed_by(saved_rows(), {"PRESS ENTER"})));
    EXPECT_EQ(up_to_cursor(closing), "PRESS ENTER ");
    // Leftover keys would mean that the dialogue asked fewer questions than were answered here.
    EXPECT_EQ(d.terminal.keys_left(), 0u);

    std::vector<Transaction> expected;
    // Slots count from 1 and k from 0. For 3 of 5, k = 2 gives moved_to(3, 4) and k = 3 gives
    // moved_to(4, 5).
    for (std::size_t k = 0; k < c.left.size(); ++k)
      expected.push_back(moved_to(static_cast<int>(k + 1), c.left[k]));
    EXPECT_EQ(d.session.header.transaction_count, c.held - 1);
    EXPECT_EQ(used_slots(d.session), expected);
    // used_slots stops at the lowered count, so a second copy of the last record left in this slot
    // would show only here.
    EXPECT_EQ(d.session.transactions.slot(c.held), Transaction{});  // the old last slot
    // The date is typed in small letters but kept in capitals, in place of the 30 APRIL 1990 that
    // fill_year_1989 set.
    EXPECT_EQ(d.session.header.as_at_date, "31 MARCH 1990");
    EXPECT_EQ(testkit::read_bytes(d.drive_c() / "1989BS"),
              year_file_of(expected, "31 MARCH 1990", "1989"));
  }
}

// Every one of the fourteen texts moves with its record; only the number stays with the slot.
TEST(DeleteTransaction, EachMovedRecordKeepsAllItsOwnTexts) {
  DialogueSession d;
  fill_year_1989(d.session, 5);
  // The fill must come first: it sets the header and the count of 5, and would overwrite these
  // records if it ran later.
  for (int j = 1; j <= 5; ++j) d.session.transactions.slot(j) = testkit::distinct_transaction(j);
  d.terminal.type("3\n31 march 1990\n\n" + save_answers + "\n");
  run_delete(d);
  Transaction fourth = testkit::distinct_transaction(4);
  // The expected numbers are written out as literal texts, leading blank included, so this check
  // does not lean on number_text for them.
  fourth.event_no = " 3";
  Transaction fifth = testkit::distinct_transaction(5);
  fifth.event_no = " 4";
  const std::vector<Transaction> expected = {testkit::distinct_transaction(1),
                                             testkit::distinct_transaction(2), fourth, fifth};
  EXPECT_EQ(d.session.header.transaction_count, 4);
  EXPECT_EQ(used_slots(d.session), expected);
  EXPECT_EQ(d.session.transactions.slot(5), Transaction{});
  EXPECT_EQ(testkit::read_bytes(d.drive_c() / "1989BS"),
            year_file_of(expected, "31 MARCH 1990", "1989"));
}

TEST(DeleteTransaction, TheOnlyTransactionLeavesAFileWithoutRecords) {
  DialogueSession d;
  fill_year_1989(d.session, 1);
  d.terminal.type("1\n31 march 1990\n\n" + save_answers + "\n");
  run_delete(d);
  EXPECT_EQ(d.session.header.transaction_count, 0);
  // With no records the file is the header line alone: the three portfolio names, the count 0
  // without quotes, the date and the year.
  EXPECT_EQ(testkit::read_bytes(d.drive_c() / "1989BS"),
            "\"R\",\"P\",\"RP\",0,\"31 MARCH 1990\",\"1989\"\r\n");
}

TEST(DeleteTransaction, TwoEqualNumbersDeleteTheLater) {
  DialogueSession d;
  fill_year_1989(d.session, 3);
  // Slots 2 and 3 now both carry the number 2, so the search has two matches.
  d.session.transactions.slot(3).event_no = " 2";
  d.terminal.type("2\n31 march 1990\n\n" + save_answers + "\n");
  run_delete(d);
  // The firm's name tells which match went: FIRM 3 stood in slot 3, although the number typed was
  // 2.
  EXPECT_EQ(row_text(d.screen_at_wait(2), 6), "DETAILS OF TRANSACTION FIRM 3 REMOVED");
  EXPECT_EQ(used_slots(d.session),
            (std::vector<Transaction>{figured_transaction(1), figured_transaction(2)}));
}

TEST(DeleteTransaction, ANumberNotFoundOffersToTryAgain) {
  DialogueSession d;
  fill_year_1989(d.session, 5);
  // "YES" is not taken as an answer and the question comes again; "y" leads back to the number
  // prompt. 2.5 is sought as typed, not rounded to 2 or 3, and "N" ends the loop.
  d.terminal.type("7\n1 april 1990\nYES\ny\n2.5\n2 april 1990\nN\n\n");
  run_delete(d);

  const Screen& last = d.screen_at_wait(-1);
  EXPECT_EQ(screen_text(last),
            "THIS PROGRAM DELETES DETAILS OF A TRANSACTION\n"
            "\n"
            "TRANSACTION NUMBER TO BE DELETED ? 7\n"
            "AT WHAT DATE ? 1 april 1990\n"
            "\n"
            " 7  IS NOT ON THE LIST\n"
            "\n"
            "DO YOU WISH TO TRY AGAIN? (Y/N) ? YES\n"
            "\n"
            "TRY AGAIN\n"
            "DO YOU WISH TO TRY AGAIN? (Y/N) ? y\n"
            "TRANSACTION NUMBER TO BE DELETED ? 2.5\n"
            "AT WHAT DATE ? 2 april 1990\n"
            "\n"
            " 2.5  IS NOT ON THE LIST\n"
            "\n"
            "DO YOU WISH TO TRY AGAIN? (Y/N) ? N\n"
            "PRESS ENTER\n");
  EXPECT_EQ(up_to_cursor(last), "PRESS ENTER ");
  EXPECT_EQ(d.terminal.keys_left(), 0u);
  EXPECT_EQ(d.session.header.transaction_count, 5);
  // The date of the last attempt stays in the header even though nothing was deleted.
  EXPECT_EQ(d.session.header.as_at_date, "2 APRIL 1990");
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(d.session.transactions.slot(j), figured_transaction(j));
  // The save runs only after a removal, so giving up leaves no year file behind.
  EXPECT_FALSE(std::filesystem::exists(d.drive_c() / "1989BS"));
}

// Every text as it is written, with the blanks at the ends of lines that the screen cannot
// show: "TRY AGAIN ", the pause prompts'.
TEST(DeleteTransaction, TheWholeDialogueWithTheBlanksAtTheEndsOfLines) {
  testkit::TranscriptSession t("7\n1 april 1990\nYES\ny\n3\n2 april 1990\n\n" + save_answers +
                               "\n");
  fill_year_1989(t.session, 5);
  // The save's own transcript stands between the pause after the removal and the closing pause, so
  // the expected text is joined from three pieces.
  EXPECT_EQ(t.run(delete_transaction), testkit::lines({
                                           "THIS PROGRAM DELETES DETAILS OF A TRANSACTION",
                                           "",
                                           "TRANSACTION NUMBER TO BE DELETED ? 7",
                                           "AT WHAT DATE ? 1 april 1990",
                                           "",
                                           " 7  IS NOT ON THE LIST",
                                           "",
                                           "DO YOU WISH TO TRY AGAIN? (Y/N) ? YES",
                                           "",
                                           "TRY AGAIN ",
                                           "DO YOU WISH TO TRY AGAIN? (Y/N) ? y",
                                           "TRANSACTION NUMBER TO BE DELETED ? 3",
                                           "AT WHAT DATE ? 2 april 1990",
                                           "",
                                           "DETAILS OF TRANSACTION FIRM 3 REMOVED",
                                           "PRESS ENTER ",
                                       }) + saved_transcript() +
                                           lines({"PRESS ENTER "}));
  EXPECT_EQ(t.session.header.transaction_count, 4);
}

TEST(DeleteTransaction, AnEmptyRegisterFindsNothingUntilTheAnswerIsN) {
  DialogueSession d;
  fill_year_1989(d.session, 0);
  d.terminal.type("1\n1 april 1990\nn\n\n");
  run_delete(d);
  // The last wait is the closing pause, so -2 is the try-again question, with the message already
  // on row 6.
  EXPECT_EQ(row_text(d.screen_at_wait(-2), 6), " 1  IS NOT ON THE LIST");
  EXPECT_EQ(d.terminal.keys_left(), 0u);
  EXPECT_EQ(d.session.header.transaction_count, 0);
  EXPECT_FALSE(std::filesystem::exists(d.drive_c() / "1989BS"));
}

}  // namespace
}  // namespace travo
