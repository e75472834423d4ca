#include "yearfile/save_year_file.hpp"

#include <algorithm>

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

void prepare_for_writing(TransactionRegister& transactions, SharedState& state) {
  for (int i = 1; i <= state.transaction_count; ++i) {
    Transaction& t = transactions.slot(i);
    t.firm = upper_case(t.firm);
    t.trans_date = upper_case(t.trans_date);
    t.orig_date = upper_case(t.orig_date);
    t.bought_sold = upper_case(t.bought_sold);
    t.investor = upper_case(t.investor);
    for (std::string* text :
         {&t.event_no, &t.ref_no, &t.firm, &t.trans_date, &t.shares, &t.value, &t.orig_cost,
          &t.orig_date, &t.gain_text, &t.bought_sold, &t.investor, &t.orig_rpi,
          &t.indexed_cost_text, &t.trans_rpi, &t.index_allowance_text}) {
      drop_double_quotes(*text);
    }
  }
  // The financial year keeps a double quote: it names the file, and a name holding one is a
  // bad file name before anything is written.
  for (std::string* text : {&state.portfolio_name_r, &state.portfolio_name_p,
                            &state.portfolio_name_rp, &state.as_at_date}) {
    drop_double_quotes(*text);
  }
}

void write_year_file(ReplacementFile& file, const TransactionRegister& transactions,
                     const SharedState& state) {
  write_record(file, {state.portfolio_name_r, state.portfolio_name_p, state.portfolio_name_rp,
                      static_cast<single>(state.batch_count), state.as_at_date,
                      state.financial_year});
  for (int i = 1; i <= state.batch_count; ++i) {
    const Transaction& t = transactions.slot(i);
    write_record(file, {t.event_no, t.ref_no, t.firm, t.trans_date, t.shares, t.value,
                        t.orig_cost, t.orig_date, t.gain_text});
    write_record(file, {t.bought_sold, t.investor, t.orig_rpi, t.indexed_cost_text, t.trans_rpi,
                        t.index_allowance_text});
  }
}

}  // namespace

void save_year_file(Session& session) {
  Console& console = session.console;
  SharedState& state = session.state;
  console.clear_screen();
  console.put_line("THIS PROGRAM PRINTS TO DISK BUYING AND SELLING DATA ");
  console.put_line("");
  state.financial_year = console.ask_text("WHICH FINANCIAL YEAR", QuestionMark::yes);
  prepare_for_writing(session.transactions, state);
  state.batch_count = state.transaction_count;
  const std::string name = year_file_name(state.financial_year);
  try {
    ReplacementFile file = session.files.open_for_replacing(year_file_path(state.data_dir, name));
    console.put_text(name);
    console.put_line(" BEING SAVED");
    write_year_file(file, session.transactions, state);
    file.commit();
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
