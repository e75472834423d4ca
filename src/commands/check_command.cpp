#include "commands/check_command.hpp"

#include <algorithm>

#include "base/failure.hpp"
#include "base/printable_text.hpp"
#include "commands/year_file_on_host.hpp"
#include "numbers/numbers.hpp"
#include "register/indexation.hpp"

namespace travo {

namespace {

std::string quoted(const std::string& text) { return "\"" + utf8_of_text(text) + "\""; }

std::string without_leading_blank(const std::string& text) {
  return !text.empty() && text.front() == ' ' ? text.substr(1) : text;
}

// "transaction 2 (MARKS & SPENCER)": the event number as the list shows it, and the firm.
std::string name_of(const Transaction& transaction) {
  return "transaction " + utf8_of_text(without_leading_blank(transaction.event_no)) + " (" +
         utf8_of_text(transaction.firm) + ")";
}

std::string count_of(int transactions) {
  return std::to_string(transactions) + (transactions == 1 ? " transaction" : " transactions");
}

void compare(std::vector<FigureWarning>& warnings, const char* figure, const std::string& stored,
             single worked_out) {
  const std::string text = number_text(worked_out);
  if (text != stored) warnings.push_back(FigureWarning{figure, stored, text});
}

// "RPI "115.5" of 12 JUNE 1989, the series gives 115.4"
int rpi_warnings(std::ostream& out, const std::string& name, const Transaction& transaction,
                 const RpiSeries* series) {
  if (series == nullptr) return 0;
  const std::vector<RpiDifference> differences = rpi_differences(transaction, *series);
  for (const RpiDifference& d : differences) {
    out << name << ": warning: " << name_of(transaction) << ": " << d.figure << " "
        << quoted(d.typed) << " of " << utf8_of_text(d.date) << ", the series gives "
        << d.official.text(std::max(1, d.official.scale())) << '\n';
  }
  return static_cast<int>(differences.size());
}

}  // namespace

std::vector<FigureWarning> figure_warnings(const Transaction& transaction) {
  std::vector<FigureWarning> warnings;
  const std::string trans_rpi = transaction.trans_rpi.empty() ? "1" : transaction.trans_rpi;
  const std::string orig_rpi = transaction.orig_rpi.empty() ? trans_rpi : transaction.orig_rpi;
  try {
    const single trans_rpi_value = store_single(text_value(trans_rpi));
    const single orig_rpi_value = store_single(text_value(orig_rpi));
    const single index_allowance = index_allowance_of(trans_rpi_value, orig_rpi_value);
    const single indexed_cost = indexed_cost_of(index_allowance, transaction.orig_cost);
    const single gain = gain_of(transaction.value, indexed_cost);
    compare(warnings, "index allowance", transaction.index_allowance_text, index_allowance);
    compare(warnings, "indexed cost", transaction.indexed_cost_text, indexed_cost);
    compare(warnings, "gain", transaction.gain_text, gain);
  } catch (const Failure& failure) {
    // Amend would stop at the same figure with the same message.
    warnings.push_back(FigureWarning{"", "", standard_text(failure.code)});
  }
  return warnings;
}

std::string transaction_name(const Transaction& transaction) { return name_of(transaction); }

int check_year_files(const std::vector<std::string>& paths, bool strict, std::ostream& out,
                     std::ostream& err, StreamsOnTerminal terminals, const RpiSeries* series) {
  int status = 0;
  for (const std::string& path : paths) {
    const std::string name = printable(path, terminals.out);
    const YearOnHost year = read_year_on_host(path);
    if (!year.unreadable.empty()) {
      // The same prefix as the report's lines: the file's name, whichever stream it is on.
      err << printable(path, terminals.err) << ": cannot be read: " << year.unreadable << '\n';
      status = 1;
      continue;
    }
    if (year.damage) {
      out << name << ": " << damage_text(*year.damage) << '\n';
      status = 1;
      continue;
    }
    const YearHeader& header = year.header;
    out << name << ": year " << utf8_of_text(header.financial_year) << ", as at "
        << utf8_of_text(header.as_at_date) << ", " << count_of(header.transaction_count) << '\n';
    for (int j = 1; j <= header.transaction_count; ++j) {
      const Transaction& transaction = year.transactions.slot(j);
      for (const FigureWarning& warning : figure_warnings(transaction)) {
        out << name << ": warning: " << name_of(transaction) << ": ";
        if (warning.figure.empty()) {
          out << "its figures cannot be worked out: " << warning.worked_out << '\n';
        } else {
          out << warning.figure << " stored " << quoted(warning.stored) << ", worked out "
              << quoted(warning.worked_out) << '\n';
        }
        if (strict) status = 1;
      }
      if (rpi_warnings(out, name, transaction, series) > 0 && strict) status = 1;
    }
  }
  return status;
}

}  // namespace travo
