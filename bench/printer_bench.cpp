// The three printed reports of a year of 90 transactions (the portfolio changes report of R, of
// P and of RP) printed to a printer file on the disk folder (support/disk_folder.hpp). The
// argument is how many of the 90 are sold: 45 is testing::portfolio_transaction's year, 15 sold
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
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "printer/printer_port.hpp"
#include "register/transaction_register.hpp"
#include "reports/print_portfolio_report.hpp"
#include "session/session.hpp"
#include "support/disk_folder.hpp"
#include "support/spread.hpp"
#include "support/temporary_session.hpp"
#include "testing/sample_register.hpp"
#include "testing/sandbox.hpp"
#include "testing/scripted_terminal.hpp"
#include "yearfile/save_year_file.hpp"

namespace travo {
namespace {

using benchmarks::TemporarySession;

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
  testing::fill_register(session, max_transactions, testing::portfolio_transaction);
  for (int j = 1; j <= max_transactions; ++j) {
    session.transactions.slot(j).bought_sold = j % 2 == 1 && j <= 2 * sold ? "S" : "B";
  }
  session.header.portfolio_name_r = "SMITH";
  session.header.portfolio_name_p = "JONES";
  session.header.portfolio_name_rp = "SMITH & JONES";
  session.header.financial_year = "1989/90";
  session.header.as_at_date = "5 APRIL 1990";
}

void print_the_three_reports(TemporarySession& run) {
  for (const char* portfolio : {"R\r", "P\r", "RP\r"}) {
    run.terminal.type(portfolio);
    print_portfolio_report(run.session);
  }
}

void report_counts(benchmark::State& state, const PortCounts& counts) {
  const auto runs = static_cast<double>(state.iterations());
  state.counters["writes"] = static_cast<double>(counts.writes) / runs;
  state.counters["bytes"] = static_cast<double>(counts.bytes) / runs;
}

// The printer file is emptied between runs, outside the timing, so that every run appends the
// same bytes to a file of the same size.
void empty_the_printer_file(benchmark::State& state, const TemporarySession& run) {
  state.PauseTiming();
  ::truncate(run.sandbox.printer_file().c_str(), 0);
  state.ResumeTiming();
}

void BM_three_reports_to_the_printer_file(benchmark::State& state) {
  TemporarySession run;
  hold_the_year(run.session, static_cast<int>(state.range(0)));
  PortCounts counts;
  run.session.printer.use_port(std::make_unique<CountingPort>(
      make_file_port(run.sandbox.printer_file().string()), counts));
  print_the_three_reports(run);  // the first report of a run is printed at 80 columns
  counts = PortCounts{};
  for (auto _ : state) {
    print_the_three_reports(run);
    empty_the_printer_file(state, run);
  }
  report_counts(state, counts);
}
BENCHMARK(BM_three_reports_to_the_printer_file)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->ArgName("sold")
    ->Arg(45)
    ->Arg(20)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

void BM_three_reports_to_a_port_that_drops_them(benchmark::State& state) {
  TemporarySession run;
  hold_the_year(run.session, static_cast<int>(state.range(0)));
  PortCounts counts;
  run.session.printer.use_port(std::make_unique<CountingPort>(nullptr, counts));
  print_the_three_reports(run);
  counts = PortCounts{};
  for (auto _ : state) {
    print_the_three_reports(run);
    empty_the_printer_file(state, run);
  }
  report_counts(state, counts);
}
BENCHMARK(BM_three_reports_to_a_port_that_drops_them)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->ArgName("sold")
    ->Arg(45)
    ->Arg(20)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

// The floor: the bytes of the three reports appended to the printer file in one write, the
// file opened and closed once.
void BM_floor_the_same_bytes_in_one_write(benchmark::State& state) {
  TemporarySession run;
  hold_the_year(run.session, static_cast<int>(state.range(0)));
  PortCounts counts;
  run.session.printer.use_port(std::make_unique<CountingPort>(nullptr, counts));
  print_the_three_reports(run);
  counts = PortCounts{};
  print_the_three_reports(run);
  const std::string bytes = counts.printed;
  const std::string path = run.sandbox.printer_file().string();
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      state.SkipWithError("the printer file refused the bytes");
      break;
    }
    ::close(fd);
    empty_the_printer_file(state, run);
  }
  state.counters["writes"] = 1;
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_floor_the_same_bytes_in_one_write)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->ArgName("sold")
    ->Arg(45)
    ->Arg(20)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

// The year saved by the program's own save, as FOLDER/1989BS.
void write_year_file_in(const std::string& folder, int sold) {
  ScriptedTerminal terminal;
  Session session(terminal, Settings::from_map({{"TRAVO_DRIVE_C", folder}}));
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

void run_the_program(benchmark::State& state, bool printing) {
  const testing::TempDir dir;
  const std::string drive_c = (dir.path() / "C").string();
  std::filesystem::create_directory(drive_c);
  write_year_file_in(drive_c, static_cast<int>(state.range(0)));
  const std::string keys_path = (dir.path() / "KEYS").string();
  testing::write_bytes(keys_path, std::string(load_the_year) + (printing ? the_three_reports : "") +
                                      "L\n");
  const std::string printer = (dir.path() / "LPT1.PRN").string();
  const char* other_program = std::getenv("TRAVO_BENCH_PROGRAM");
  const std::string program = other_program != nullptr ? other_program : TRAVO_BINARY;
  double cpu_seconds = 0;
  for (auto _ : state) {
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
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program did not run to its end");
      break;
    }
    cpu_seconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    state.PauseTiming();
    ::truncate(printer.c_str(), 0);
    state.ResumeTiming();
  }
  state.counters["cpu_ms"] = cpu_seconds * 1000.0 / static_cast<double>(state.iterations());
}

void BM_program_printing_the_three_reports(benchmark::State& state) {
  run_the_program(state, true);
}
BENCHMARK(BM_program_printing_the_three_reports)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ArgName("sold")
    ->Arg(45)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

void BM_program_the_same_run_without_printing(benchmark::State& state) {
  run_the_program(state, false);
}
BENCHMARK(BM_program_the_same_run_without_printing)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ArgName("sold")
    ->Arg(45)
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
