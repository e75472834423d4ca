// A whole run of the program on the scripted terminal, from the banner to L: two transactions
// added and saved, the year loaded again with portfolio R renamed (the report needs a name for
// it), the list, the report on the screen and on the printer. The memory check
// (tests/e2e/valgrind_test.sh) runs this test under valgrind.

#include <gtest/gtest.h>

#include <string>

#include "shell/start_up.hpp"
#include "testkit/dialogue.hpp"
#include "testkit/names.hpp"

namespace travo {
namespace {

// One transaction's answers, from the reference number to the pause after the gain.
std::string transaction(const std::string& ref, const std::string& firm, const std::string& sold) {
  return ref + "\r" + firm + "\r100\r12 MAY 1990\r130\r200\r100\r1 JAN 1985\r100\r" + sold +
         "\rR\r\r";
}

const std::string journey =
    "\r"                             // the banner
    "C:\r"                           // the data directory
    "A\r1990\r2\r31 MARCH 1991\r" +  // add a batch of two
    transaction("1234", "ACME", "S") +
    transaction("5678", "WIDGETS LTD", "B") +
    "\r"                      // that was the last one
    "1990\r\r"                // the save that ends the batch
    "N\r1990\r\rsmith\r\r\r"  // load it again, naming portfolio R
    "R\r\r"                   // the list
    "V\rR\r\r\r\r\r"          // the report on the screen, four pauses
    "P\rR\r"                  // the report on the printer
    "L\r";

TEST(ScriptedJourney, AddSaveListReportPrintLoadAndLeave) {
  DialogueSession d;
  d.terminal.type(journey);
  EXPECT_EQ(start_up(d.session), 0);
  EXPECT_EQ(d.terminal.keys_left(), 0u);
  EXPECT_EQ(d.session.header.transaction_count, 2);
  EXPECT_EQ(d.session.transactions.slot(2).firm, "WIDGETS LTD");
  const std::string year_file = read_bytes(d.drive_c() / "1990BS");
  EXPECT_EQ(year_file.substr(0, 39), "\"R\",\"P\",\"RP\",2,\"31 MARCH 1991\",\"1990\"\r\n");
  // The printed report has the name given at the load, and the sold line of ACME.
  const std::string printed = read_bytes(d.printer_file());
  EXPECT_NE(printed.find("SMITH'S INVESTMENT CHANGES"), std::string::npos);
  EXPECT_NE(printed.find("1234  ACME"), std::string::npos);
  // Leaving clears the screen.
  EXPECT_EQ(testkit::screen_text(d.screen()), "");
}

}  // namespace
}  // namespace travo
