#include "commands/check_command.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <thread>

#include "base/failure.hpp"
#include "base/printable_text.hpp"
#include "commands/checks_in_order.hpp"
#include "commands/year_file_on_host.hpp"
#include "history/tax_date.hpp"
#include "history/year_history.hpp"
#include "numbers/numbers.hpp"
#include "register/indexation.hpp"

namespace travo {

namespace {

// The report of a run goes to its stream in blocks of at least this much: a run over
// thousands of years writes a few hundred blocks, not a stream call for every piece of a line.
constexpr std::size_t report_block = std::size_t{64} * 1024;

// A run of this many files or more is checked on several threads at once; a shorter one is
// done before the threads would have started.
constexpr std::size_t files_for_threads = 8;
// The processors a check takes at most: enough to bring the time of a large run near the
// time of reading its files, without taking a whole machine.
constexpr unsigned most_threads = 4;
// Files checked ahead of the report: every thread kept busy while one file's lines are written.
constexpr std::size_t files_ahead = 64;

// The lines of a run's report, gathered and handed to their stream in blocks; on a terminal
// after every file, where someone watches them come.
class Report {
 public:
  Report(std::ostream& out, bool on_terminal) : out_(out), on_terminal_(on_terminal) {
    text_.reserve(report_block * 2);
  }
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;
  ~Report() { hand_over(); }

  std::string& text() { return text_; }
  void end_of_file() {
    if (on_terminal_ || text_.size() >= report_block) hand_over();
  }
  // Before anything is told on the other stream, so that the two keep their order.
  void hand_over() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

 private:
  std::ostream& out_;
  bool on_terminal_;
  std::string text_;
};

std::string count_of(int transactions) {
  return std::to_string(transactions) + (transactions == 1 ? " transaction" : " transactions");
}

// A figure of the transaction as amend works it out, beside the text the file stores for it.
struct WorkedOutFigure {
  const char* figure;
  const std::string* stored;
  single worked_out;
};

// The index allowance, the indexed cost and the gain worked out again from the transaction's
// texts. Raises the failure amend would stop at.
std::array<WorkedOutFigure, 3> worked_out_figures(const Transaction& transaction) {
  const WorkedFigures figures = figures_of_texts(transaction);
  return {WorkedOutFigure{"index allowance", &transaction.index_allowance_text,
                          figures.index_allowance},
          WorkedOutFigure{"indexed cost", &transaction.indexed_cost_text, figures.indexed_cost},
          WorkedOutFigure{"gain", &transaction.gain_text, figures.gain}};
}

// The warnings of one transaction on the report, each line after "NAME: warning: transaction 2
// (FIRM): "; how many there were.
class TransactionWarnings {
 public:
  TransactionWarnings(std::string& report, std::string_view name, const Transaction& transaction)
      : report_(report), name_(name), transaction_(transaction) {}

  std::string& start_line() {
    if (prefix_.empty()) {
      prefix_.append(name_).append(": warning: ");
      append_transaction_name(prefix_, transaction_);
      prefix_ += ": ";
    }
    ++count_;
    return report_.append(prefix_);
  }
  int count() const { return count_; }

 private:
  std::string& report_;
  std::string_view name_;
  const Transaction& transaction_;
  std::string prefix_;
  int count_ = 0;
};

void report_figures(TransactionWarnings& warnings, const Transaction& transaction) {
  std::array<WorkedOutFigure, 3> figures{};
  try {
    figures = worked_out_figures(transaction);
  } catch (const Failure& failure) {
    // Amend would stop at the same figure with the same message.
    warnings.start_line()
        .append("its figures cannot be worked out: ")
        .append(standard_text(failure.code))
        .append("\n");
    return;
  }
  for (const WorkedOutFigure& f : figures) {
    const std::string text = number_text(f.worked_out);
    if (text == *f.stored) continue;
    std::string& line = warnings.start_line().append(f.figure).append(" stored ");
    append_quoted_text(line, *f.stored);
    line += ", worked out ";
    append_quoted_text(line, text);
    line += '\n';
  }
}

// "RPI "115.5" of 12 JUNE 1989, the series gives 115.4"
void report_rpi(TransactionWarnings& warnings, const Transaction& transaction,
                const RpiSeries& series, std::optional<FinancialYear> financial_year) {
  for (const RpiDifference& d : rpi_differences(transaction, series, financial_year)) {
    std::string& line = warnings.start_line().append(d.figure).append(" ");
    append_quoted_text(line, d.typed);
    line += " of ";
    append_utf8_of_text(line, d.date);
    line.append(", the series gives ").append(d.official.text(std::max(1, d.official.scale())));
    line += '\n';
  }
}

// "1989BS: warning: the series lacks 1985-01, 1989-06": the months of the file's dates whose
// RPI texts the series cannot check, once for the file; how many lines (0 or 1).
int report_months_lacking(std::string& report, std::string_view name, const YearFileContents& year,
                          const RpiSeries& series, std::optional<FinancialYear> financial_year) {
  const std::vector<RpiMonth> lacking = months_lacking(year.transactions, series, financial_year);
  if (lacking.empty()) return 0;
  report.append(name).append(": warning: the series lacks ");
  for (std::size_t i = 0; i < lacking.size(); ++i) {
    report.append(i == 0 ? "" : ", ").append(month_text(lacking[i]));
  }
  report += '\n';
  return 1;
}

// The file's line and its warnings; how many warnings.
int report_year(std::string& report, std::string_view name, const YearFileContents& year,
                const RpiSeries* series) {
  const YearHeader& header = year.header;
  report.append(name).append(": year ");
  append_utf8_of_text(report, header.financial_year);
  report += ", as at ";
  append_utf8_of_text(report, header.as_at_date);
  report.append(", ").append(count_of(header.transaction_count)).append("\n");
  const std::optional<FinancialYear> financial_year = financial_year_of(header);
  int warnings = 0;
  for (const Transaction& transaction : year.transactions) {
    TransactionWarnings of_transaction(report, name, transaction);
    report_figures(of_transaction, transaction);
    if (series != nullptr) report_rpi(of_transaction, transaction, *series, financial_year);
    warnings += of_transaction.count();
  }
  if (series != nullptr) {
    warnings += report_months_lacking(report, name, year, *series, financial_year);
  }
  return warnings;
}

// One file's lines, or why it cannot be read.
FileCheck check_file(const std::string& path, bool strict, StreamsOnTerminal terminals,
                     const RpiSeries* series, ReadingHolds& holds) {
  FileCheck checked;
  YearContentsOnHost year = read_year_contents_on_host(path, holds);
  checked.notes = std::move(year.notes);
  if (!year.unreadable.empty()) {
    checked.unreadable = year.unreadable;
    checked.fails = true;
    return checked;
  }
  const std::string name = printable(path, terminals.out);
  if (year.damage) {
    checked.lines.append(name).append(": ").append(damage_text(*year.damage)).append("\n");
    checked.fails = true;
  } else {
    checked.fails = report_year(checked.lines, name, year.contents, series) > 0 && strict;
  }
  return checked;
}

}  // namespace

int check_year_files(const std::vector<std::string>& paths, bool strict, std::ostream& out,
                     std::ostream& err, StreamsOnTerminal terminals, const RpiSeries* series) {
  int status = 0;
  Report report(out, terminals.out);
  ReadingHolds holds("check", terminals.err);
  const auto tell = [&](const std::string& path, const FileCheck& checked) {
    if (checked.fails) status = 1;
    if (!checked.notes.empty()) {
      report.hand_over();
      for (const std::string& note : checked.notes) err << note << '\n';
    }
    if (!checked.unreadable.empty()) {
      // The same prefix as the report's lines: the file's name, whichever stream it is on.
      report.hand_over();
      err << printable(path, terminals.err) << ": cannot be read: " << checked.unreadable << '\n';
      return;
    }
    report.text() += checked.lines;
    report.end_of_file();
  };
  const auto check = [&](std::size_t i) {
    return check_file(paths[i], strict, terminals, series, holds);
  };
  if (paths.size() < files_for_threads) {
    for (std::size_t i = 0; i < paths.size(); ++i) tell(paths[i], check(i));
    return status;
  }
  const unsigned processors = std::thread::hardware_concurrency();
  ChecksInOrder checks(paths.size(), check, std::clamp(processors, 1U, most_threads), files_ahead);
  for (std::size_t i = 0; i < paths.size(); ++i) tell(paths[i], checks.take(i));
  return status;
}

}  // namespace travo
