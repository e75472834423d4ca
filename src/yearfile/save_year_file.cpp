#include "yearfile/save_year_file.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "base/failure.hpp"
#include "base/upper_case.hpp"
#include "files/host_files.hpp"
#include "session/session.hpp"
#include "yearfile/year_file_format.hpp"

namespace travo {

namespace {

// A double quote would end its field early when the file is read back, so it is written as an
// apostrophe, and held as one, so that the register and the file agree.
void drop_double_quotes(std::string& text) { std::replace(text.begin(), text.end(), '"', '\''); }

void prepare_for_writing(TransactionRegister& transactions, YearHeader& header) {
  for (int i = 1; i <= header.transaction_count; ++i) {
    Transaction& t = transactions.slot(i);
    t.firm = upper_case(t.firm);
    t.trans_date = upper_case(t.trans_date);
    t.orig_date = upper_case(t.orig_date);
    t.bought_sold = upper_case(t.bought_sold);
    t.investor = upper_case(t.investor);
    for (const TransactionText text : transaction_fields) drop_double_quotes(t.*text);
  }
  // The financial year keeps a double quote: it names the file, and a name holding one is a
  // bad file name before anything is written.
  for (std::string* text : {&header.portfolio_name_r, &header.portfolio_name_p,
                            &header.portfolio_name_rp, &header.as_at_date}) {
    drop_double_quotes(*text);
  }
}

// What stands where the save would go and that the user has not seen: a year file another
// session (or another program) has saved since this one loaded or saved it, whose work the save
// would undo without a word; or one this session has neither loaded nor saved (never loaded, or
// refused as damaged), which the save would replace without the user ever having seen it. The
// question tells which; nothing for a new file or the one the session last knew.
const char* unseen_year_file(const FilesSeen& seen, const ReplacementFile& file) {
  const std::optional<FileIdentity> standing = file.replaced();
  if (!standing) return nullptr;
  const std::optional<FileIdentity> known = seen.seen(file.file());
  if (!known) return "THERE IS ALREADY A YEAR FILE OF THAT NAME";
  if (*known != *standing) return "YEAR FILE HAS BEEN CHANGED SINCE IT WAS LOADED";
  return nullptr;
}

// Only Y replaces it (its backup keeps it all the same); any other answer refuses the save, and
// the register can be saved elsewhere.
void ask_to_replace(Console& console, const char* why) {
  console.put_line(why);
  const std::string answer = upper_case(console.ask_text("REPLACE IT ? (Y/N) ", QuestionMark::no));
  if (answer != "Y") throw Failure{FailureCode::file_already_exists};
}

// The notice on the row below the answer while the save waits for another program that holds
// the year's folder; cleared once the wait is over, whichever way it ends, so that the row then
// reads what the save goes on to write ("BEING SAVED", the question, the trap's message).
class WaitingNotice {
 public:
  explicit WaitingNotice(Console& console) : console_(console) {}
  WaitingNotice(const WaitingNotice&) = delete;
  WaitingNotice& operator=(const WaitingNotice&) = delete;
  ~WaitingNotice() {
    if (shown_) console_.clear_notice();
  }

  void show() {
    if (shown_) return;
    console_.show_notice("WAITING FOR ANOTHER PROGRAM TO FINISH SAVING");
    shown_ = true;
  }

 private:
  Console& console_;
  bool shown_ = false;
};

// The replacement of the year file, holding its folder, the wait for it told on the screen.
ReplacementFile open_replacement(Session& session, const std::string& pc_path) {
  WaitingNotice notice(session.console);
  return session.files.open_for_replacing(pc_path, [&notice] { notice.show(); });
}

// The replacement of the year file, holding its folder, once the user has agreed to replace
// what stands there. The folder is let go while the question waits for its answer, so that the
// user's thinking holds no other session's save; the file is then looked at again, and a file
// changed once more while the question was asked is asked about once more.
ReplacementFile open_agreed_replacement(Session& session, const std::string& pc_path) {
  std::optional<FileIdentity> agreed;
  for (;;) {
    const char* why = nullptr;
    std::optional<FileIdentity> standing;
    {
      ReplacementFile file = open_replacement(session, pc_path);
      why = unseen_year_file(session.year_files_seen, file);
      standing = file.replaced();
      if (why == nullptr || (agreed && agreed == standing)) return file;
    }
    ask_to_replace(session.console, why);
    agreed = standing;
  }
}

}  // namespace

void save_year_file(Session& session) {
  Console& console = session.console;
  YearHeader& header = session.header;
  console.clear_screen();
  console.put_line("THIS PROGRAM PRINTS TO DISK BUYING AND SELLING DATA ");
  console.put_line("");
  header.financial_year = console.ask_text("WHICH FINANCIAL YEAR", QuestionMark::yes);
  prepare_for_writing(session.transactions, header);
  const std::string name = year_file_name(header.financial_year);
  try {
    ReplacementFile file = open_agreed_replacement(session, year_file_path(session.data_dir, name));
    console.put_text(name);
    console.put_line(" BEING SAVED");
    // On the screen before the first byte goes, however slow the disk.
    console.show();
    file.write(year_file_bytes(session.transactions, header));
    file.commit();
    session.year_files_seen.remember(file.file(), file.written());
  } catch (Failure& failure) {
    // Whatever the disk refused, the register is still whole in memory: the trap sends the
    // user to give another drive and directory instead of ending the run.
    failure.origin = FailureOrigin::year_file_save;
    throw;
  }
  console.put_text("DATA SAVED AS ");
  console.put_line(name);
  console.ask_text("PRESS ENTER ", QuestionMark::no);
}

}  // namespace travo
