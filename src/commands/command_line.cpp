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
#include "commands/output_guard.hpp"
#include "commands/report_command.hpp"
#include "commands/rpi_series_on_host.hpp"
#include "commands/summary_command.hpp"
#include "commands/summary_pdf.hpp"
#include "commands/year_file_on_host.hpp"
#include "files/host_disk.hpp"
#include "files/output_file.hpp"
#include "printer/paper_pdf.hpp"
#include "printer/printed_paper.hpp"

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
                    const std::vector<std::string>& paths) {
  return refuse_output_onto_years(command, output, paths, ::isatty(STDERR_FILENO) == 1, std::cerr);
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
  if (refused_output("summary", command.output, command.options.paths)) return wrong_command_line;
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

CLI::App* add_check(CLI::App& app, CheckOptions& options) {
  CLI::App* check = app.add_subcommand(
      "check",
      "Checks each year file by the rules of the load: one line per file with its year,\n"
      "as-at date and number of transactions, or the damage with its line; then a warning\n"
      "for each stored index allowance, indexed cost or gain that differs from what the\n"
      "arithmetic gives for the transaction's texts. Exit status 1 for a damaged or\n"
      "unreadable file.");
  check->set_help_flag("--help", "show this help and exit");
  check->add_option("FILE", options.files, "a year file, by its path")->required()->type_name("");
  check->add_flag("--strict", options.strict, "a warning makes the exit status 1");
  check
      ->add_option("--rpi", options.rpi,
                   "the ONS RPI series (CHAW) as CSV: warn of each RPI more than 0.05 from it\n"
                   "and of the months it lacks")
      ->type_name("SERIES");
  return check;
}

// --output FILE and the year file, as export and report both take them.
void add_output_and_year_file(CLI::App& command, std::optional<std::string>& output,
                              std::string& file) {
  command.add_option("--output", output, "the file to write (default: standard output)")
      ->type_name("FILE");
  command.add_option("FILE", file, "the year file, by its path")->required()->type_name("");
}

CLI::App* add_export(CLI::App& app, ExportOptions& options) {
  CLI::App* exporting = app.add_subcommand(
      "export",
      "Writes a year file as CSV (a header row, one row per transaction, UTF-8) or as\n"
      "JSON (the header and every text exactly as stored).");
  exporting->set_help_flag("--help", "show this help and exit");
  exporting->add_option("--format", options.format, "csv (the default) or json")
      ->type_name("FORMAT")
      ->check(CLI::IsMember({"csv", "json"}));
  add_output_and_year_file(*exporting, options.output, options.file);
  return exporting;
}

CLI::App* add_report(CLI::App& app, ReportOptions& options) {
  CLI::App* reporting = app.add_subcommand(
      "report",
      "Writes the portfolio changes report exactly as the printer gets it from P: as the\n"
      "text the paper shows (UTF-8) or as a PDF of the printed pages (TRAVO_PAPER=letter\n"
      "for US Letter, else A4).");
  reporting->set_help_flag("--help", "show this help and exit");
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
      "The tax years at a glance: for each year file and portfolio, and for all the years\n"
      "together, the disposals' proceeds, cost, indexation, gains, losses and net by the\n"
      "program's own figures, and beside them HMRC's indexation worked out afresh by the\n"
      "statutes' rules (a second opinion, not tax advice). A folder stands for its year files.");
  summary->set_help_flag("--help", "show this help and exit");
  summary->add_option("--format", options.format, "text (the default), csv, json or pdf")
      ->type_name("FORMAT")
      ->check(CLI::IsMember({"text", "csv", "json", "pdf"}));
  summary->add_option("--output", command.output, "the file to write (default: standard output)")
      ->type_name("FILE");
  summary->add_flag("--details", options.details, "every disposal, with the rule that changed it");
  summary
      ->add_option("--rpi", options.rpi,
                   "the ONS RPI series (CHAW) as CSV, for HMRC's figures in place of the typed")
      ->type_name("SERIES");
  summary->add_option("PATH", options.paths, "a year file or a folder of them")
      ->required()
      ->type_name("");
  return summary;
}

}  // namespace

bool names_a_command(std::string_view argument) {
  return argument == "check" || argument == "export" || argument == "report" ||
         argument == "summary";
}

int run_command(int argc, char** argv) {
  CLI::App app{"The year's data outside the dialogue.", "travo"};
  app.set_help_flag("--help", "show this help and exit");
  app.require_subcommand(1);
  CheckOptions checked;
  ExportOptions exported;
  ReportOptions reported;
  SummaryCommand summarised;
  const CLI::App* check = add_check(app, checked);
  const CLI::App* exporting = add_export(app, exported);
  add_report(app, reported);
  const CLI::App* summary = add_summary(app, summarised);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    std::cerr << "travo " << shown(argv[1]) << ": " << error.what() << " (see travo "
              << shown(argv[1]) << " --help)\n";
    return wrong_command_line;
  }
  if (check->parsed()) return check_years(checked);
  if (exporting->parsed()) return export_year(exported);
  if (summary->parsed()) return summarise_years(summarised);
  return report_year(reported);
}

}  // namespace travo
