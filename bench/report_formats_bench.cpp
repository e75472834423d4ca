// `travo report` of one year as a whole process, to --format text and to --format pdf, each
// written with --output to a file on the disk folder (support/disk_folder.hpp), timed in turn
// (support/in_turn.hpp) with the text report as the floor; beside them `travo --version`, the
// same process started and ended with nothing read or written, to show how much of either is
// the start of the program alone. Wall time per run from fork to its end, and the program's own
// CPU time from wait4 (<name>_cpu_ms). The year is the argument: 0 the README's 1989 (its
// sample year, 1989BS of tests/fixtures/readme), 1 a year of 90 transactions.
// The program is the one built beside this benchmark, or the one TRAVO_BENCH_PROGRAM names
// (another build of it); TRAVO_BENCH_BEFORE names an earlier build to time in the same turns
// (before_text, before_pdf, and its own ratio before_pdf_per_before_text).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "register/transaction_register.hpp"
#include "session/session.hpp"
#include "support/child_cpu.hpp"
#include "support/disk_folder.hpp"
#include "support/in_turn.hpp"
#include "support/spread.hpp"
#include "testkit/sample_register.hpp"
#include "testkit/sandbox.hpp"
#include "testkit/scripted_terminal.hpp"
#include "yearfile/save_year_file.hpp"

namespace travo {
namespace {

namespace fs = std::filesystem;

// The README's sample year, from the source tree beside this file.
const fs::path readme_year =
    fs::path(__FILE__).parent_path() / "../tests/fixtures/readme/home/accounts/shares/1989BS";

// A year of 90 transactions, 45 of them sold, saved by the program's own save as FOLDER/1989BS
// (printer_bench's year): the longest report a year can give.
fs::path write_a_full_year_in(const fs::path& folder) {
  ScriptedTerminal terminal;
  Session session(terminal, testkit::settings_of({{"TRAVO_DRIVE_C", folder.string()}}));
  testkit::fill_register(session, max_transactions, testkit::portfolio_transaction);
  for (int j = 1; j <= max_transactions; ++j) {
    session.transactions.slot(j).bought_sold = j % 2 == 1 ? "S" : "B";
  }
  session.header.portfolio_name_r = "SMITH";
  session.header.portfolio_name_p = "JONES";
  session.header.portfolio_name_rp = "SMITH & JONES";
  session.header.financial_year = "1989/90";
  session.header.as_at_date = "5 APRIL 1990";
  session.data_dir = "C:";
  terminal.type("1989\r\r");
  save_year_file(session);
  return folder / "1989BS";
}

// One run of the program with these arguments, its output to /dev/null; its CPU time in
// milliseconds, or a negative number when it did not end with status 0.
double run_the_program(const std::string& program, const std::vector<std::string>& arguments) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int nowhere = ::open("/dev/null", O_RDWR);
    ::dup2(nowhere, STDIN_FILENO);
    ::dup2(nowhere, STDOUT_FILENO);
    ::dup2(nowhere, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>("travo")};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  return benchmarks::cpu_ms_of_finished(pid);
}

void BM_report(benchmark::State& state) {
  benchmarks::use_disk_folder();
  const testkit::TempDir dir;
  const fs::path year =
      state.range(0) == 0 ? fs::canonical(readme_year) : write_a_full_year_in(dir.path());
  const char* other_program = std::getenv("TRAVO_BENCH_PROGRAM");
  const std::string program = other_program != nullptr ? other_program : TRAVO_BINARY;
  const std::string text = (dir.path() / "report.txt").string();
  const std::string pdf = (dir.path() / "report.pdf").string();
  double cpu = 0;
  const auto after = [&](const std::string& name) {
    return [&, name](benchmarks::Recorded& recorded) {
      if (cpu < 0) state.SkipWithError(("the " + name + " run did not end well").c_str());
      recorded[name + "_cpu_ms"].push_back(cpu);
    };
  };
  const auto report_to = [&](const std::string& by, const std::string& format,
                             const std::string& output) {
    return [&, by, format, output] {
      cpu = run_the_program(by, {"report", "--format", format, "--output", output, year.string()});
    };
  };
  std::vector<benchmarks::Way> ways{
      {"text", report_to(program, "text", text), after("text")},
      {"pdf", report_to(program, "pdf", pdf), after("pdf")},
      {"version", [&] { cpu = run_the_program(program, {"--version"}); }, after("version")},
  };
  const char* before = std::getenv("TRAVO_BENCH_BEFORE");
  if (before != nullptr) {
    ways.push_back({"before_text", report_to(before, "text", text), after("before_text")});
    ways.push_back({"before_pdf", report_to(before, "pdf", pdf), after("before_pdf")});
  }
  benchmarks::run_in_turn(state, ways, "text", benchmarks::TimeUnit::milliseconds);
  if (before != nullptr) {
    state.counters["before_pdf_per_before_text"] =
        state.counters["before_pdf_ms"] / state.counters["before_text_ms"];
  }
  std::error_code error;
  state.counters["pdf_bytes"] = static_cast<double>(fs::file_size(pdf, error));
  state.counters["text_bytes"] = static_cast<double>(fs::file_size(text, error));
}
BENCHMARK(BM_report)
    ->ArgName("year")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

}  // namespace
}  // namespace travo
