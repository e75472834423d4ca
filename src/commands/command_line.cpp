#include "commands/command_line.hpp"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.hpp"
#include "base/printable_text.hpp"
#include "commands/check_command.hpp"
#include "commands/export_command.hpp"
#include "commands/holdings_command.hpp"
#include "commands/holdings_pdf.hpp"
#include "commands/output_guard.hpp"
#include "commands/report_command.hpp"
#include "commands/rpi_series_on_host.hpp"
#include "commands/summary_command.hpp"
#include "commands/summary_pdf.hpp"
#include "commands/tax_return_command.hpp"
#include "commands/tax_return_pdf.hpp"
#include "commands/year_file_on_host.hpp"
#include "files/host_disk.hpp"
#include "files/output_file.hpp"
#include "printer/paper_pdf.hpp"
#include "printer/printed_paper.hpp"
#include "tax/opening_holdings.hpp"

namespace travo {

namespace {

constexpr int done = 0;
// A year file damaged or unreadable, or an output that cannot be written.
constexpr int file_trouble = 1;
constexpr int wrong_command_line = 2;

// A name in a message on standard error, which may be the user's terminal.
std::string shown(std::string_view name) { return printable(name, ::isatty(STDERR_FILENO) == 1); }

struct CheckOptions {
  std::vector<std::string> files;
  bool strict = false;
  std::optional<std::string> rpi;
};

struct ExportOptions {
  std::string format = "csv";
  std::optional<std::string> output;
  std::string file;
};

struct ReportOptions {
  std::string portfolio = "R";
  std::string format = "text";
  std::optional<std::string> output;
  std::string file;
};

// Writes what was made to the output file, or to standard output without one. The year files
// are never written: an output onto one was refused before anything was read
// (refuse_output_onto_years).
int write_output(const char* command, const std::optional<std::string>& output,
                 const std::vector<std::string_view>& pieces) {
  if (!output) {
    for (const std::string_view piece : pieces) std::cout << piece;
    std::cout << std::flush;
    if (!std::cout) {
      std::cerr << "travo " << command << ": standard output cannot be written\n";
      return file_trouble;
    }
    return done;
  }
  try {
    // Whole or not at all: a full disk leaves the file that was there as it was.
    write_file_whole(std::make_shared<HostDisk>(), *output, pieces);
  } catch (const Failure& failure) {
    std::cerr << "travo " << command << ": " << shown(*output)
              << ": cannot be written: " << failure.detail << '\n';
    return file_trouble;
  }
  return done;
}

int write_output(const char* command, const std::optional<std::string>& output,
                 const std::string& bytes) {
  return write_output(command, output, std::vector<std::string_view>{bytes});
}

// An output onto a year file, told; the command then ends with wrong_command_line.
bool refused_output(const char* command, const std::optional<std::string>& output,
                    const std::vector<std::string>& paths,
                    const std::vector<std::optional<std::string>>& also_read = {}) {
  std::vector<std::string> files;
  for (const std::optional<std::string>& file : also_read) {
    if (file) files.push_back(*file);
  }
  return refuse_output_onto_years(command, output, paths, ::isatty(STDERR_FILENO) == 1, std::cerr,
                                  files);
}

// The year file, sound, or nothing after its trouble has been told.
std::optional<YearOnHost> sound_year(const char* command, const std::string& path) {
  ReadingHolds holds(command, ::isatty(STDERR_FILENO) == 1);
  YearOnHost year = read_year_on_host(path, holds);
  for (const std::string& note : year.notes) std::cerr << note << '\n';
  if (!year.unreadable.empty()) {
    std::cerr << "travo " << command << ": " << shown(path)
              << ": cannot be read: " << year.unreadable << '\n';
    return std::nullopt;
  }
  if (year.damage) {
    std::cerr << "travo " << command << ": " << shown(path) << ": " << damage_text(*year.damage)
              << '\n';
    return std::nullopt;
  }
  return year;
}

int export_year(const ExportOptions& options) {
  if (refused_output("export", options.output, {options.file})) return wrong_command_line;
  const std::optional<YearOnHost> year = sound_year("export", options.file);
  if (!year) return file_trouble;
  const bool to_terminal = !options.output && ::isatty(STDOUT_FILENO) == 1;
  const std::string bytes = options.format == "json"
                                ? json_of(year->header, year->transactions)
                                : csv_of(year->header, year->transactions, to_terminal);
  return write_output("export", options.output, bytes);
}

// A PDF goes to a file or a pipe, never to the terminal.
bool refused_pdf_to_terminal(const char* command, const std::optional<std::string>& output) {
  if (output || ::isatty(STDOUT_FILENO) != 1) return false;
  std::cerr << "travo " << command
            << ": a PDF is not for the terminal: give --output FILE or redirect standard output\n";
  return true;
}

// The printer's failure to make a PDF, told by its cause.
void tell_no_pdf(const char* command, const Failure& failure) {
  std::cerr << "travo " << command << ": no PDF can be made: "
            << (failure.detail.empty() ? failure_text(failure) : failure.detail) << '\n';
}

int report_year(const ReportOptions& options) {
  const bool pdf = options.format == "pdf";
  if (pdf && refused_pdf_to_terminal("report", options.output)) return wrong_command_line;
  if (refused_output("report", options.output, {options.file})) return wrong_command_line;
  const std::optional<YearOnHost> year = sound_year("report", options.file);
  if (!year) return file_trouble;
  std::string bytes;
  try {
    PrintedPaper paper;
    std::string title;
    paper.feed(printed_report(year->header, year->transactions,
                              portfolio_of_answer(options.portfolio), &title));
    bytes =
        pdf ? pdf_of(paper, paper_size_of(Settings::from_environment()), title) : paper_text(paper);
  } catch (const Failure& failure) {
    if (failure.origin == FailureOrigin::printer) {
      // The printer says why it has no font (no PDF module, or no such font) off the screen.
      tell_no_pdf("report", failure);
    } else {
      std::cerr << "travo report: " << shown(options.file)
                << ": the report cannot be worked out: " << failure_text(failure) << '\n';
    }
    return file_trouble;
  }
  if (year->header.portfolio_name_r == "R") {
    std::cerr << "travo report: " << shown(options.file)
              << ": portfolio R has no name of its own yet, so the report is the one blank line "
                 "P prints\n";
  }
  return write_output("report", options.output, bytes);
}

int check_years(const CheckOptions& options) {
  RpiSeriesRead read;
  if (options.rpi) {
    read = read_rpi_series_on_host(*options.rpi);
    tell_rpi_series_read(std::cerr, "check", *options.rpi, read, ::isatty(STDERR_FILENO) == 1);
    if (!read.series) return file_trouble;
  }
  const int status = check_year_files(options.files, options.strict, std::cout, std::cerr,
                                      {::isatty(STDOUT_FILENO) == 1, ::isatty(STDERR_FILENO) == 1},
                                      read.series ? &*read.series : nullptr);
  // With --strict a doubtful series is a warning like any other.
  return options.strict && !read.warnings.empty() ? file_trouble : status;
}

struct SummaryCommand {
  SummaryOptions options;
  std::optional<std::string> output;
};

int summarise_years(const SummaryCommand& command) {
  const bool pdf = command.options.format == "pdf";
  if (pdf && refused_pdf_to_terminal("summary", command.output)) return wrong_command_line;
  if (refused_output("summary", command.output, command.options.paths, {command.options.rpi})) {
    return wrong_command_line;
  }
  // Its messages name files and transactions, whose texts a terminal must not obey.
  std::ostringstream messages;
  SummaryMade made = make_summary(command.options, messages);
  if (::isatty(STDERR_FILENO) == 1) {
    std::cerr << printable_lines_on_terminal(messages.str());
  } else {
    // Moved out of the stream, not copied: over many years the messages are many.
    std::cerr << std::move(messages).str();
  }
  if (!made.series_read) return file_trouble;
  if (pdf) {
    try {
      made.pieces.clear();
      made.pieces.push_back(summary_pdf(made.summary, command.options.details,
                                        paper_size_of(Settings::from_environment())));
    } catch (const Failure& failure) {
      tell_no_pdf("summary", failure);
      return file_trouble;
    }
  }
  if (!pdf && !command.output && ::isatty(STDOUT_FILENO) == 1) {
    // Each piece ends at the end of a line.
    for (std::string& piece : made.pieces) piece = printable_lines_on_terminal(piece);
  }
  const std::vector<std::string_view> pieces(made.pieces.begin(), made.pieces.end());
  const int written = write_output("summary", command.output, pieces);
  return written != done ? written : made.status;
}

struct HoldingsCommand {
  HoldingsCommandOptions options;
  std::optional<std::string> output;
};

// Its messages go out, made safe for a terminal, before anything is written.
void tell_messages(const std::string& messages) {
  if (::isatty(STDERR_FILENO) == 1) {
    std::cerr << printable_lines_on_terminal(messages);
  } else {
    std::cerr << messages;
  }
}

int follow_holdings(const HoldingsCommand& command) {
  const std::string& format = command.options.format;
  if (format == "pdf" && refused_pdf_to_terminal("holdings", command.output)) {
    return wrong_command_line;
  }
  if (refused_output("holdings", command.output, command.options.paths,
                     {command.options.rpi, command.options.opening})) {
    return wrong_command_line;
  }
  HoldingsCommandOptions options = command.options;
  const std::string refusal = handed_over_refusal(options);
  if (!refusal.empty()) {
    std::cerr << "travo holdings: " << refusal << '\n';
    return wrong_command_line;
  }
  std::ostringstream messages;
  const HoldingsMade made = make_holdings(options, messages);
  std::string bytes;
  try {
    if (made.made && format != "pdf") {
      bytes = holdings_in_format(made, format, messages, options.portfolio);
    }
  } catch (const Failure& failure) {
    // A figure beyond what exact decimal holds once it is divided into a price.
    messages << "travo holdings: the holdings cannot be written as " << format << ": "
             << failure_text(failure) << '\n';
    tell_messages(messages.str());
    return file_trouble;
  }
  tell_messages(messages.str());
  if (!made.made) return file_trouble;
  if (format == "pdf") {
    try {
      bytes = holdings_pdf(made.holdings, made.names, paper_size_of(Settings::from_environment()));
    } catch (const Failure& failure) {
      tell_no_pdf("holdings", failure);
      return file_trouble;
    }
  } else if (!command.output && ::isatty(STDOUT_FILENO) == 1) {
    bytes = printable_lines_on_terminal(bytes);
  }
  const int written = write_output("holdings", command.output, bytes);
  return written != done ? written : made.status;
}

struct TaxReturnCommand {
  TaxReturnCommandOptions options;
  std::optional<std::string> output;
};

int file_tax_return(const TaxReturnCommand& command) {
  const std::string& format = command.options.holdings.format;
  if (format == "pdf" && refused_pdf_to_terminal("tax-return", command.output)) {
    return wrong_command_line;
  }
  const HoldingsCommandOptions& read = command.options.holdings;
  if (refused_output("tax-return", command.output, read.paths, {read.rpi, read.opening})) {
    return wrong_command_line;
  }
  std::ostringstream messages;
  const TaxReturnMade made = make_tax_return(command.options, messages);
  tell_messages(messages.str());
  if (!made.made) return file_trouble;
  std::string bytes;
  if (format == "pdf") {
    try {
      bytes = tax_return_pdf(made.tax_return, paper_size_of(Settings::from_environment()));
    } catch (const Failure& failure) {
      tell_no_pdf("tax-return", failure);
      return file_trouble;
    }
  } else {
    bytes = tax_return_in_format(made.tax_return, format);
    if (!command.output && ::isatty(STDOUT_FILENO) == 1) bytes = printable_lines_on_terminal(bytes);
  }
  const int written = write_output("tax-return", command.output, bytes);
  return written != done ? written : made.status;
}

CLI::App* add_check(CLI::App& app, CheckOptions& options) {
  CLI::App* check = app.add_subcommand(
      "check",
      "Checks each year file by the rules of the load: one line per file with its\n"
      "year, as-at date and number of transactions, or the damage with its line; then\n"
      "a warning for each stored index allowance, indexed cost or gain that differs\n"
      "from what the arithmetic gives for the transaction's texts. Exit status 1 for\n"
      "a damaged or unreadable file.");
  check->add_option("FILE", options.files, "a year file, by its path")->required()->type_name("");
  check->add_flag("--strict", options.strict, "a warning makes the exit status 1");
  check
      ->add_option("--rpi", options.rpi,
                   "the ONS RPI series (CHAW) as CSV: warn of each RPI\n"
                   "more than 0.05 from it and of the months it lacks")
      ->type_name("SERIES");
  return check;
}

// --output FILE, as every sub-command that writes a file takes it.
void add_output(CLI::App& command, std::optional<std::string>& output) {
  command.add_option("--output", output, "the file to write (default: standard output)")
      ->type_name("FILE");
}

// --output FILE and the year file, as export and report both take them.
void add_output_and_year_file(CLI::App& command, std::optional<std::string>& output,
                              std::string& file) {
  add_output(command, output);
  command.add_option("FILE", file, "the year file, by its path")->required()->type_name("");
}

// PATH..., the years of the sub-commands that read many.
void add_year_paths(CLI::App& command, std::vector<std::string>& paths) {
  command.add_option("PATH", paths, "a year file or a folder of them")->required()->type_name("");
}

// --rpi SERIES, as the holdings and the tax return read it.
void add_rpi_in_place_of_typed(CLI::App& command, std::optional<std::string>& rpi) {
  command
      .add_option("--rpi", rpi,
                  "the ONS RPI series (CHAW) as CSV, in place of\n"
                  "the typed RPIs")
      ->type_name("SERIES");
}

CLI::App* add_export(CLI::App& app, ExportOptions& options) {
  CLI::App* exporting = app.add_subcommand(
      "export",
      "Writes a year file as CSV (a header row, one row per transaction, UTF-8) or as\n"
      "JSON (the header and every text exactly as stored).");
  exporting->add_option("--format", options.format, "csv (the default) or json")
      ->type_name("FORMAT")
      ->check(CLI::IsMember({"csv", "json"}));
  add_output_and_year_file(*exporting, options.output, options.file);
  return exporting;
}

CLI::App* add_report(CLI::App& app, ReportOptions& options) {
  CLI::App* reporting = app.add_subcommand(
      "report",
      "Writes the portfolio changes report exactly as the printer gets it from P: as\n"
      "the text the paper shows (UTF-8) or as a PDF of the printed pages\n"
      "(TRAVO_PAPER=letter for US Letter, else A4).");
  reporting->add_option("--portfolio", options.portfolio, "R (the default), P or RP")
      ->type_name("LETTER")
      ->check(CLI::IsMember({"R", "P", "RP"}, CLI::ignore_case));
  reporting->add_option("--format", options.format, "text (the default) or pdf")
      ->type_name("FORMAT")
      ->check(CLI::IsMember({"text", "pdf"}));
  add_output_and_year_file(*reporting, options.output, options.file);
  return reporting;
}

CLI::App* add_summary(CLI::App& app, SummaryCommand& command) {
  SummaryOptions& options = command.options;
  CLI::App* summary = app.add_subcommand(
      "summary",
      "The tax years at a glance: for each year file and portfolio, and for all the\n"
      "years together, the disposals' proceeds, cost, indexation, gains, losses and\n"
      "net by the program's own figures, and beside them HMRC's indexation worked out\n"
      "afresh by the statutes' rules (a second opinion, not tax advice). A folder\n"
      "stands for its year files.");
  summary->add_option("--format", options.format, "text (the default), csv, json or pdf")
      ->type_name("FORMAT")
      ->check(CLI::IsMember({"text", "csv", "json", "pdf"}));
  add_output(*summary, command.output);
  summary->add_flag("--details", options.details, "every disposal, with the rule that changed it");
  summary
      ->add_option("--rpi", options.rpi,
                   "the ONS RPI series (CHAW) as CSV: each month's RPI\n"
                   "from it, for HMRC's figures, in place of the one\n"
                   "typed")
      ->type_name("SERIES");
  add_year_paths(*summary, options.paths);
  return summary;
}

CLI::App* add_holdings(CLI::App& app, HoldingsCommand& command) {
  HoldingsCommandOptions& options = command.options;
  CLI::App* holdings = app.add_subcommand(
      "holdings",
      "Each company held in each portfolio across the years: every buy and sale in\n"
      "date order, each sale matched and pooled by HMRC's rules of its day (same day,\n"
      "10 or 30 days, the section 104 pool, the 1982 holding, the pool of 2008), the\n"
      "pool after each event, and what is held at the date: a second opinion, not tax\n"
      "advice. A folder stands for its year files.");
  holdings
      ->add_option("--format", options.format,
                   "text (the default), csv, json or pdf; or for\n"
                   "another program: cgtcalc, cgt-calc, beancount\n"
                   "or ledger (Ledger 3 and hledger)")
      ->type_name("FORMAT")
      ->check(CLI::IsMember(
          {"text", "csv", "json", "pdf", "cgtcalc", "cgt-calc", "beancount", "ledger"}));
  holdings
      ->add_option_function<std::string>(
          "--portfolio",
          [&options](const std::string& letter) {
            options.portfolio = portfolio_of_answer(letter);
          },
          "R, P or RP: that portfolio's holdings alone\n"
          "(cgtcalc and cgt-calc need one)")
      ->type_name("LETTER")
      ->check(CLI::IsMember({"R", "P", "RP"}, CLI::ignore_case));
  add_output(*holdings, command.output);
  holdings
      ->add_option_function<std::string>(
          "--at", [&options](const std::string& text) { options.at = date_of_iso_text(text); },
          "the date of the holdings, YYYY-MM-DD (default:\n"
          "the day after the last transaction read)")
      ->type_name("DATE")
      ->check(CLI::Validator(
          [](const std::string& text) {
            return date_of_iso_text(text) ? std::string() : "'" + text + "' is no date YYYY-MM-DD";
          },
          "", "date"));
  add_rpi_in_place_of_typed(*holdings, options.rpi);
  holdings
      ->add_option("--opening", options.opening,
                   "holdings before the first year, as CSV rows of\n"
                   "date,portfolio,company,shares,cost and an\n"
                   "indexed_cost where it differs")
      ->type_name("FILE");
  add_year_paths(*holdings, options.paths);
  return holdings;
}

// A value of the command line read by `read`, refused with `why` where it gives none.
template <typename Value>
CLI::Validator read_by(std::optional<Value> (*read)(std::string_view), const char* why) {
  return CLI::Validator(
      [read, why](const std::string& text) {
        return read(text) ? std::string() : "'" + text + "' " + why;
      },
      "", why);
}

// Whose return, the share of each joint disposal, the losses brought in and --couple.
void add_whose_figures(CLI::App& command, TaxReturnOptions& figures) {
  command
      .add_option_function<std::string>(
          "--person",
          [&figures](const std::string& text) { figures.person = *person_of_text(text); },
          "whose return: R or P, each with their share of RP")
      ->type_name("R|P")
      ->required()
      ->check(read_by(person_of_text, "is neither R nor P"));
  command
      .add_option_function<std::string>(
          "--joint-share",
          [&figures](const std::string& text) { figures.joint_share = *joint_share_of_text(text); },
          "the person's percent of each RP disposal (default\n"
          "50, a presumption where the shares differ)")
      ->type_name("PERCENT")
      ->check(read_by(joint_share_of_text, "is no percentage from 0 to 100"));
  command
      .add_option_function<std::string>(
          "--losses-brought-forward",
          [&figures](const std::string& text) {
            figures.losses_brought_forward = *sum_of_money_of_text(text);
          },
          "the losses brought into the first year read\n"
          "(default 0)")
      ->type_name("AMOUNT")
      ->check(
          read_by(sum_of_money_of_text, "is no sum of money of nought or more, such as 1500.00"));
  command.add_flag("--couple", figures.couple,
                   "before 1990-91, R, P and RP together as a married\n"
                   "couple with one exempt amount");
}

CLI::App* add_tax_return(CLI::App& app, TaxReturnCommand& command) {
  TaxReturnCommandOptions& options = command.options;
  TaxReturnOptions& figures = options.tax_return;
  CLI::App* tax_return = app.add_subcommand(
      "tax-return",
      "Each tax year's figures for one person's capital gains pages: the disposals,\n"
      "proceeds, allowable costs, gains and losses of listed shares, then the losses\n"
      "brought forward, used and carried forward, taper (1998-99 to 2007-08), the\n"
      "annual exempt amount and the chargeable gains, from the pooled gains of travo\n"
      "holdings: a second opinion, not tax advice. A folder stands for its year files.");
  add_whose_figures(*tax_return, figures);
  tax_return
      ->add_option("--format", options.holdings.format, "text (the default), csv, json or pdf")
      ->type_name("FORMAT")
      ->check(CLI::IsMember({"text", "csv", "json", "pdf"}));
  add_output(*tax_return, command.output);
  add_rpi_in_place_of_typed(*tax_return, options.holdings.rpi);
  tax_return
      ->add_option("--opening", options.holdings.opening,
                   "holdings before the first year, as travo\n"
                   "holdings --opening reads them")
      ->type_name("FILE");
  add_year_paths(*tax_return, options.holdings.paths);
  return tax_return;
}

// The usage line names every option, as the manual page's synopsis does, and is broken before
// an option that would pass the 80th column, carried on under the sub-command's first option.
class UsageNamingOptions : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App* app, std::string name) const override {
    const std::string head = "Usage: " + name;
    std::string usage = head;
    std::size_t line_start = 0;
    for (const std::string& word : usage_words(*app)) {
      if (usage.size() - line_start + 1 + word.size() > help_width) {
        usage += '\n';
        line_start = usage.size();
        usage += std::string(head.size(), ' ');
      }
      usage += ' ' + word;
    }
    return usage + '\n';
  }

 private:
  static constexpr std::size_t help_width = 80;
  static constexpr std::size_t longest_choice = 40;

  // CLI11 names a choice's members after the value's name: FORMAT:{csv,json} is csv|json; a
  // choice of more than a line can hold is named, and its members are listed below.
  static std::string value_in_usage(const CLI::Option& option) {
    std::string type = option.get_type_name();
    const std::size_t members = type.find(":{");
    if (members == std::string::npos || type.back() != '}') return type;
    if (type.size() - members > longest_choice) return type.substr(0, members);
    type = type.substr(members + 2, type.size() - members - 3);
    std::replace(type.begin(), type.end(), ',', '|');
    return type;
  }

  std::vector<std::string> usage_words(const CLI::App& app) const {
    std::vector<std::string> words;
    for (const CLI::Option* option : app.get_options()) {
      if (option == app.get_help_ptr() || !option->nonpositional()) continue;
      std::string word = option->get_name(false, true);
      if (!option->get_lnames().empty()) word = "--" + option->get_lnames().front();
      const std::string value = value_in_usage(*option);
      if (!value.empty()) word += ' ' + value;
      words.push_back(option->get_required() ? word : "[" + word + "]");
    }
    for (const CLI::Option* option : app.get_options()) {
      if (option->get_positional()) words.push_back(make_option_usage(option));
    }
    return words;
  }
};

// The parser of the sub-commands and the options each fills in.
struct CommandLine {
  CommandLine() {
    app.formatter(std::make_shared<UsageNamingOptions>());
    // The sub-commands take the same help flag.
    app.set_help_flag("-h,--help", "show this help and exit");
    app.require_subcommand(1);
    check = add_check(app, checked);
    exporting = add_export(app, exported);
    add_report(app, reported);
    summary = add_summary(app, summarised);
    holdings = add_holdings(app, held);
    tax_return = add_tax_return(app, filed);
  }

  CLI::App app{"The year's data outside the dialogue.", "travo"};
  CheckOptions checked;
  ExportOptions exported;
  ReportOptions reported;
  SummaryCommand summarised;
  HoldingsCommand held;
  TaxReturnCommand filed;
  const CLI::App* check = nullptr;
  const CLI::App* exporting = nullptr;
  const CLI::App* summary = nullptr;
  const CLI::App* holdings = nullptr;
  const CLI::App* tax_return = nullptr;
};

}  // namespace

bool names_a_command(std::string_view argument) {
  return argument == "check" || argument == "export" || argument == "report" ||
         argument == "summary" || argument == "holdings" || argument == "tax-return";
}

std::vector<std::string> command_names() {
  const CommandLine line;
  std::vector<std::string> names;
  for (const CLI::App* command : line.app.get_subcommands({})) names.push_back(command->get_name());
  return names;
}

int run_command(int argc, char** argv) {
  CommandLine line;
  try {
    line.app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return line.app.exit(help);
  } catch (const CLI::ParseError& error) {
    std::cerr << "travo " << shown(argv[1]) << ": " << error.what() << " (see travo "
              << shown(argv[1]) << " --help)\n";
    return wrong_command_line;
  }
  if (line.check->parsed()) return check_years(line.checked);
  if (line.exporting->parsed()) return export_year(line.exported);
  if (line.summary->parsed()) return summarise_years(line.summarised);
  if (line.holdings->parsed()) return follow_holdings(line.held);
  if (line.tax_return->parsed()) return file_tax_return(line.filed);
  return report_year(line.reported);
}

}  // namespace travo
