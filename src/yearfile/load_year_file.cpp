#include "yearfile/load_year_file.hpp"

#include <cmath>
#include <limits>

#include "base/failure.hpp"
#include "base/upper_case.hpp"
#include "files/host_files.hpp"
#include "session/session.hpp"
#include "yearfile/year_file_format.hpp"

namespace travo {

namespace {

// The register holds 90 transactions, so a file that counts more cannot be taken, and a count
// that is not a whole number from 0 to 90 is no count at all.
int record_count_of(std::string_view field) {
  double value = 0;
  try {
    value = text_value(field);
  } catch (Failure& failure) {
    // A count that cannot even be read is as much no count as one above 90.
    failure.origin = FailureOrigin::year_file_load;
    throw;
  }
  // The count is held as a single; one too large for a single is still a count above 90, or
  // below 0.
  constexpr single beyond_any_single = std::numeric_limits<single>::infinity();
  const single count = std::fabs(value) <= std::numeric_limits<single>::max()
                           ? store_single(value)
                           : (value > 0 ? beyond_any_single : -beyond_any_single);
  if (count > max_transactions) {
    throw Failure{FailureCode::input_past_end_of_file, FailureOrigin::year_file_load,
                  "YEAR FILE HOLDS MORE THAN 90 TRANSACTIONS"};
  }
  if (count < 0 || count != std::floor(count)) {
    throw Failure{FailureCode::input_past_end_of_file, FailureOrigin::year_file_load,
                  "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"};
  }
  return static_cast<int>(count);
}

// Reads the header and the records into the given register and year header. The caller
// passes copies, so that a file that ends too soon leaves the real ones as they were.
void read_year_file(YearFileReader& reader, TransactionRegister& transactions, YearHeader& header) {
  header.portfolio_name_r = reader.read_field(FieldKind::text);
  header.portfolio_name_p = reader.read_field(FieldKind::text);
  header.portfolio_name_rp = reader.read_field(FieldKind::text);
  const int record_count = record_count_of(reader.read_field(FieldKind::number));
  header.as_at_date = reader.read_field(FieldKind::text);
  header.financial_year = reader.read_field(FieldKind::text);
  for (int i = 1; i <= record_count; ++i) reader.read_transaction(transactions.slot(i));
  header.transaction_count = record_count;
}

void read_year_file(std::string_view bytes, TransactionRegister& transactions, YearHeader& header) {
  YearFileReader reader(bytes);
  read_year_file(reader, transactions, header);
}

void offer_portfolio_name(Console& console, std::string_view label, std::string& name) {
  console.put_text(label);
  console.set_colour(colour::yellow, colour::blue);
  console.put_line(name);
  console.set_colour(colour::white, colour::black);
  const std::string answer = console.ask_text("AMEND TO ", QuestionMark::yes);
  if (!answer.empty()) name = upper_case(answer);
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
    TransactionRegister transactions = session.transactions;
    YearHeader loaded = header;
    {
      InputFile file = session.files.open_for_reading(year_file_path(session.data_dir, name));
      console.put_text(name);
      console.put_line(" BEING RECOVERED");
      read_year_file(file.read_all(), transactions, loaded);
    }
    // Slots above the new count keep their old texts; they are free and nothing shows them.
    session.transactions = std::move(transactions);
    header = std::move(loaded);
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

std::optional<YearFileDamage> read_year_file_bytes(std::string_view bytes,
                                                   TransactionRegister& transactions,
                                                   YearHeader& header) {
  YearFileReader reader(bytes);
  try {
    read_year_file(reader, transactions, header);
  } catch (const Failure& failure) {
    return YearFileDamage{failure, reader.line()};
  }
  return std::nullopt;
}

}  // namespace travo
