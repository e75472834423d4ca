// The three printed reports of a year of 90 transactions (the portfolio changes report of R, of
// P and of RP) printed to a printer file on the disk folder (support/disk_folder.hpp). The
// argument is how many of the 90 are sold: 45 is testkit::portfolio_transaction's year, 15 sold
// and 15 bought lines in each portfolio; 20 gives the 9,266 bytes of the year the figures of
// the issue on printing were taken from. A port in front of the file port counts the writes
// and bytes that reach it; each is one write(2) on a file, which the strace command in
// README.md counts in the built program as well. Beside it the same reports to a port that
// takes every byte and drops it (the report's own work), the floor (the same bytes appended
// to the printer file in one write), and the built program as a whole process printing the
// three reports, against the same run without them.
//
// `printer_bench --write-year-file-in=FOLDER [SOLD]` saves the year instead, as the program
// saves it (FOLDER/1989BS), for the whole program to print it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "printer/printer_port.hpp"
#include "register/transaction_register.hpp"
#include "reports/print_portfolio_report.hpp"
#include "session/session.hpp"
#include "support/child_cpu.hpp"
#include "support/disk_folder.hpp"
#include "support/in_turn.hpp"
#include "support/spread.hpp"
#include "testkit/dialogue.hpp"
#include "testkit/sample_register.hpp"
#include "testkit/sandbox.hpp"
#include "testkit/scripted_terminal.hpp"
#include "yearfile/save_year_file.hpp"

namespace travo {
namespace {

using testkit::DialogueSession;

// What reached the port of one run.
struct PortCounts {
  long writes = 0;
  long bytes = 0;
  std::string printed;
};

// Counts and keeps what the printer hands over, and passes it on to the port behind, or drops
// it when there is none.
class CountingPort : public PrinterPort {
 public:
  CountingPort(std::unique_ptr<PrinterPort> behind, PortCounts& counts)
      : behind_(std::move(behind)), counts_(counts) {}
  void connect() override {
    if (behind_) behind_->connect();
  }
  void send(std::span<const unsigned char> bytes, std::size_t& sent) override {
    ++counts_.writes;
    counts_.bytes += static_cast<long>(bytes.size());
    counts_.printed.append(bytes.begin(), bytes.end());
    if (behind_) {
      behind_->send(bytes, sent);
    } else {
      sent += bytes.size();
    }
  }
  void disconnect() override {
    if (behind_) behind_->disconnect();
  }
  void end_of_report() override {
    if (behind_) behind_->end_of_report();
  }

 private:
  std::unique_ptr<PrinterPort> behind_;
  PortCounts& counts_;
};

// The three portfolios in turn; the first 2 * sold transactions alternately sold and bought, the
// rest bought.
void hold_the_year(Session& session, int sold) {
  testkit::fill_register(session, max_transactions, testkit::portfolio_transaction);
  for (int j = 1; j <= max_transactions; ++j) {
    session.transactions.slot(j).bought_sold = j % 2 == 1 && j <= 2 * sold ? "S" : "B";
  }
  session.header.portfolio_name_r = "SMITH";
  session.header.portfolio_name_p = "JONES";
  session.header.portfolio_name_rp = "SMITH & JONES";
  session.header.financial_year = "1989/90";
  session.header.as_at_date = "5 APRIL 1990";
}

void print_the_three_reports(DialogueSession& run) {
  for (const char* portfolio : {"R\r", "P\r", "RP\r"}) {
    run.terminal.type(portfolio);
    print_portfolio_report(run.session);
  }
}

// A session holding the year whose printer is the counting port, in front of the printer file
// or of nothing; the first report of a session is printed at 80 columns, so one round of the
// three is printed before any is timed.
struct PrintingSession {
  PrintingSession(int sold, bool to_the_file) {
    hold_the_year(run.session, sold);
    run.session.printer.use_port(std::make_unique<CountingPort>(
        to_the_file ? make_file_port(run.sandbox.printer_file().string()) : nullptr, counts));
    print_the_three_reports(run);
    counts = PortCounts{};
  }
  // The printer file is emptied between runs, so that every run appends the same bytes to a
  // file of the same size; what reached the port is counted once a run.
  void after_a_run(benchmarks::Recorded& recorded, const std::string& name) {
    ::truncate(run.sandbox.printer_file().c_str(), 0);
    recorded[name + "_writes"].push_back(static_cast<double>(counts.writes));
    recorded[name + "_bytes"].push_back(static_cast<double>(counts.bytes));
    counts = PortCounts{};
  }

  DialogueSession run{{}, {.keep_screens = false}};
  PortCounts counts;
};

// The three reports to the printer file; to a port that drops the bytes; and the floor, the
// same bytes appended to the printer file in one write, the file opened and closed once.
void BM_three_reports(benchmark::State& state) {
  const int sold = static_cast<int>(state.range(0));
  PrintingSession to_file(sold, true);
  PrintingSession dropped(sold, false);
  print_the_three_reports(dropped.run);
  const std::string bytes = dropped.counts.printed;
  dropped.counts = PortCounts{};
  const std::string floor_file = (to_file.run.sandbox.path() / "FLOOR.PRN").string();
  const std::vector<benchmarks::Way> ways{
      {"file", [&] { print_the_three_reports(to_file.run); },
       [&](benchmarks::Recorded& recorded) { to_file.after_a_run(recorded, "file"); }},
      {"dropped", [&] { print_the_three_reports(dropped.run); },
       [&](benchmarks::Recorded& recorded) { dropped.after_a_run(recorded, "dropped"); }},
      {"floor",
       [&] {
         const int fd = ::open(floor_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
         if (fd < 0 ||
             ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
           state.SkipWithError("the printer file refused the bytes");
         }
         if (fd >= 0) ::close(fd);
       },
       [&](benchmarks::Recorded&) { ::truncate(floor_file.c_str(), 0); }},
  };
  benchmarks::run_in_turn(state, ways, "floor", benchmarks::TimeUnit::microseconds);
  state.counters["file_per_dropped"] =
      state.counters["file_us"] / std::max(state.counters["dropped_us"].value, 1e-9);
}
BENCHMARK(BM_three_reports)
    ->ArgName("sold")
    ->Arg(45)
    ->Arg(20)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

// The year saved by the program's own save, as FOLDER/1989BS.
void write_year_file_in(const std::string& folder, int sold) {
  ScriptedTerminal terminal;
  Session session(terminal, testkit::settings_of({{"TRAVO_DRIVE_C", folder}}));
  hold_the_year(session, sold);
  session.data_dir = "C:";
  terminal.type("1989\r\r");
  save_year_file(session);
}

// The built program as a whole process, its keys from a file and its output to /dev/null (the
// stream terminal): it loads the year from drive C, prints the three reports when asked, and
// leaves. Wall time per run, and the program's own CPU time from wait4 (cpu_ms). The program is
// the one built beside this benchmark, or the one TRAVO_BENCH_PROGRAM names (another build of
// it, to compare with).
constexpr const char* load_the_year = "\nC:\nN\n1989\n\n\n\n\n";
constexpr const char* the_three_reports = "P\nR\nP\nP\nP\nRP\n";

// One run of the program with these keys; its CPU time in milliseconds, or a negative number
// when it did not run to its end.
double run_the_program(const std::string& program, const std::string& keys_path,
                       const std::string& drive_c, const std::string& printer) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int keys = ::open(keys_path.c_str(), O_RDONLY);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    ::dup2(keys, STDIN_FILENO);
    ::dup2(nowhere, STDOUT_FILENO);
    ::dup2(nowhere, STDERR_FILENO);
    ::setenv("TRAVO_DRIVE_C", drive_c.c_str(), 1);
    ::setenv("TRAVO_PRINTER", printer.c_str(), 1);
    ::execl(program.c_str(), "travo", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return benchmarks::cpu_ms_of_finished(pid);
}

// The program printing the three reports, and the same run without them (the floor).
void BM_program(benchmark::State& state) {
  const testkit::TempDir dir;
  const std::string drive_c = (dir.path() / "C").string();
  std::filesystem::create_directory(drive_c);
  write_year_file_in(drive_c, static_cast<int>(state.range(0)));
  const std::string printing_keys = (dir.path() / "PRINTING").string();
  const std::string without_keys = (dir.path() / "WITHOUT").string();
  testkit::write_bytes(printing_keys, std::string(load_the_year) + the_three_reports + "L\n");
  testkit::write_bytes(without_keys, std::string(load_the_year) + "L\n");
  const std::string printer = (dir.path() / "LPT1.PRN").string();
  const char* other_program = std::getenv("TRAVO_BENCH_PROGRAM");
  const std::string program = other_program != nullptr ? other_program : TRAVO_BINARY;
  double cpu = 0;
  const auto after = [&](const std::string& name) {
    return [&, name](benchmarks::Recorded& recorded) {
      if (cpu < 0) state.SkipWithError("the program did not run to its end");
      recorded[name + "_cpu_ms"].push_back(cpu);
      ::truncate(printer.c_str(), 0);
    };
  };
  const std::vector<benchmarks::Way> ways{
      {"printing", [&] { cpu = run_the_program(program, printing_keys, drive_c, printer); },
       after("printing")},
      {"without", [&] { cpu = run_the_program(program, without_keys, drive_c, printer); },
       after("without")},
  };
  benchmarks::run_in_turn(state, ways, "without", benchmarks::TimeUnit::milliseconds);
}
BENCHMARK(BM_program)
    ->ArgName("sold")
    ->Arg(45)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

}  // namespace
}  // namespace travo

int main(int argc, char** argv) {
  constexpr std::string_view year_file_option = "--write-year-file-in=";
  if ((argc == 2 || argc == 3) && std::string_view(argv[1]).starts_with(year_file_option)) {
    travo::write_year_file_in(std::string(argv[1] + year_file_option.size()),
                              argc == 3 ? std::atoi(argv[2]) : 45);
    return 0;
  }
  travo::benchmarks::use_disk_folder();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
