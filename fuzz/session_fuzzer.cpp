// Any key sequence through the whole program, from the banner on, with every drive and the
// printer in a temporary directory; the run ends when the keys run out. Whatever is typed, the
// program ends with status 0 and the register never holds more than its 90 transactions.

#include <cstddef>
#include <cstdint>

#include "session/session.hpp"
#include "shell/start_up.hpp"
#include "support/fuzz_check.hpp"
#include "support/fuzz_keys.hpp"
#include "testkit/dialogue.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Drives C and D, every other letter a drive without a disk.
  travo::testkit::DialogueSession run(
      {}, {.drives = "CD", .keep_screens = false, .starts_programs = false});
  travo::fuzzing::press_bytes(run.terminal, data, size);
  const int status = travo::start_up(run.session);
  TRAVO_FUZZ_CHECK(status == 0);
  TRAVO_FUZZ_CHECK(run.session.header.transaction_count >= 0);
  TRAVO_FUZZ_CHECK(run.session.header.transaction_count <= travo::max_transactions);
  const travo::Screen& screen = run.session.console.screen();
  TRAVO_FUZZ_CHECK(screen.row() >= 1 && screen.row() <= travo::screen_rows);
  TRAVO_FUZZ_CHECK(screen.column() >= 1 && screen.column() <= travo::pending_column);
  return 0;
}
