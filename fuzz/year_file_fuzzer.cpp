// Any bytes as the year file of 1990 on drive C, loaded into a fresh session. The load either
// fills the register or fails with the code of a damaged file, as read_year_file_bytes judges
// the same bytes; it never reaches past the 90 slots and never holds a text longer than the PC
// could. What loads is then listed, shown and printed for each portfolio, since every text of
// a loaded file reaches the report columns and their arithmetic.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <variant>

#include "base/failure.hpp"
#include "reports/list_transactions.hpp"
#include "reports/print_portfolio_report.hpp"
#include "reports/show_portfolio_report.hpp"
#include "session/session.hpp"
#include "shell/failure_trap.hpp"
#include "support/fuzz_check.hpp"
#include "testkit/dialogue.hpp"
#include "yearfile/load_year_file.hpp"
#include "yearfile/read_year_file.hpp"
#include "yearfile/year_file_format.hpp"

namespace {

using travo::Failure;
using travo::FailureCode;
using travo::Session;

// Keys left over from an operation that returned early would answer the next one's prompts.
void answer_with(travo::ScriptedTerminal& terminal, const std::string& typed) {
  while (terminal.keys_left() > 0) terminal.read_key();
  terminal.type(typed);
}

template <typename Operation>
void run_report(travo::testkit::DialogueSession& run, const std::string& typed,
                Operation operation) {
  answer_with(run.terminal, typed);
  try {
    operation(run.session);
  } catch (const Failure&) {
    // A figure beyond the range of a single (code 6) ends a report as it ends the program.
  } catch (const travo::InputExhausted&) {
    TRAVO_FUZZ_CHECK(false && "a report wanted more than its pauses");
  }
  TRAVO_FUZZ_CHECK(run.session.header.transaction_count <= travo::max_transactions);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  travo::testkit::DialogueSession run(
      {}, {.drives = "CD", .keep_screens = false, .starts_programs = false});
  {
    std::ofstream file(run.sandbox.drive('C') / "1990BS", std::ios::binary);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Session& session = run.session;
  session.data_dir = "C:";
  // The year, then the three portfolio names (P kept, R named, for without a name of its own
  // portfolio R has no report, RP kept) and the closing pause.
  answer_with(run.terminal, "1990\r\rSMITH\r\r\r");
  const auto judged =
      travo::read_year_file_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto* damage = std::get_if<travo::YearFileDamage>(&judged);
  try {
    travo::load_year_file(session);
  } catch (const Failure& failure) {
    // A damaged file is the only failure a load from a sound disk can meet.
    TRAVO_FUZZ_CHECK(failure.code == FailureCode::input_past_end_of_file);
    TRAVO_FUZZ_CHECK(failure.origin == travo::FailureOrigin::year_file_load);
    TRAVO_FUZZ_CHECK(damage != nullptr && failure.text == damage->failure.text);
    TRAVO_FUZZ_CHECK(damage->line >= 1);
    TRAVO_FUZZ_CHECK(session.header.transaction_count == 0);
    return 0;
  }
  TRAVO_FUZZ_CHECK(damage == nullptr);
  const auto& contents = std::get<travo::YearFileContents>(judged);
  const int count = session.header.transaction_count;
  TRAVO_FUZZ_CHECK(count >= 0 && count <= travo::max_transactions);
  TRAVO_FUZZ_CHECK(count == contents.header.transaction_count);
  for (int i = 1; i <= count; ++i) {
    const travo::Transaction& t = session.transactions.slot(i);
    TRAVO_FUZZ_CHECK(t == contents.transactions[static_cast<std::size_t>(i - 1)]);
    for (const travo::TransactionText text : travo::transaction_fields) {
      TRAVO_FUZZ_CHECK((t.*text).size() <= travo::max_text_length);
    }
  }
  TRAVO_FUZZ_CHECK(run.terminal.keys_left() == 0);

  const std::string pauses(200, '\r');
  run_report(run, pauses, travo::list_transactions);
  for (const char* portfolio : {"R\r", "P\r", "RP\r"}) {
    run_report(run, portfolio + pauses, travo::show_portfolio_report);
    run_report(run, portfolio + pauses, travo::print_portfolio_report);
  }
  return 0;
}
