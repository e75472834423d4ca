#include "yearfile/load_year_file.hpp"

#include <optional>
#include <string>
#include <variant>

#include "base/failure.hpp"
#include "base/upper_case.hpp"
#include "files/host_files.hpp"
#include "session/session.hpp"
#include "yearfile/read_year_file.hpp"
#include "yearfile/year_file_format.hpp"

namespace travo {

namespace {

void offer_portfolio_name(Console& console, std::string_view label, std::string& name) {
  console.put_text(label);
  console.set_colour(colour::yellow, colour::blue);
  console.put_line(name);
  console.set_colour(colour::white, colour::black);
  const std::string answer = console.ask_text("AMEND TO ", QuestionMark::yes);
  if (!answer.empty()) name = upper_case(answer);
}

// The year file read whole into the register and the header, or its failure raised. A file
// refused is one the session no longer knows as its own, so that a save over it asks first.
void take_year_file(Session& session, InputFile& file) {
  try {
    // The file as it was when it was read, for a later save to tell whether it has changed.
    const FileIdentity seen = file.identity();
    // A file larger than any year file is turned away unread: reading it whole could take
    // all the memory, and the register with it.
    const std::optional<std::string> bytes = file.read_at_most(max_year_file_bytes);
    if (!bytes) throw year_file_too_large().failure;
    std::variant<YearFileContents, YearFileDamage> read = read_year_file_bytes(*bytes);
    if (const auto* damage = std::get_if<YearFileDamage>(&read)) throw damage->failure;
    auto& contents = std::get<YearFileContents>(read);
    // Slots above the new count keep their old texts; they are free and nothing shows them.
    for (int i = 1; i <= contents.header.transaction_count; ++i) {
      session.transactions.slot(i) =
          std::move(contents.transactions[static_cast<std::size_t>(i - 1)]);
    }
    session.header = std::move(contents.header);
    session.year_files_seen.remember(file.path(), seen);
  } catch (const Failure&) {
    session.year_files_seen.forget(file.path());
    throw;
  }
}

}  // namespace

void load_year_file(Session& session) {
  Console& console = session.console;
  YearHeader& header = session.header;
  console.clear_screen();
  console.put_line("THIS PROGRAM RECOVERS FROM DISK BOUGHT AND SOLD DATA ");
  console.put_line("");
  do {
    header.financial_year = console.ask_text("WHICH FINANCIAL YEAR ", QuestionMark::yes);
  } while (header.financial_year.empty());
  console.put_line("");
  const std::string name = year_file_name(header.financial_year);
  try {
    InputFile file = session.files.open_for_reading(year_file_path(session.data_dir, name));
    console.put_text(name);
    console.put_line(" BEING RECOVERED");
    take_year_file(session, file);
  } catch (Failure& failure) {
    // A file that cannot be read whole, damaged or on a failing disk, changes nothing: back to
    // the menu with the register whole, so that no unsaved change is lost to a bad disk.
    failure.origin = FailureOrigin::year_file_load;
    throw;
  }
  console.put_text(name);
  console.put_line(" LOADED");
  offer_portfolio_name(console, "PORTFOLIO P IS ", header.portfolio_name_p);
  offer_portfolio_name(console, "PORTFOLIO R IS ", header.portfolio_name_r);
  offer_portfolio_name(console, "PORTFOLIO RP IS ", header.portfolio_name_rp);
  console.ask_text("PRESS ENTER ", QuestionMark::no);
  console.clear_screen();
}

}  // namespace travo
