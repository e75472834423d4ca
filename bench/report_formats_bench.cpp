// `travo report` of one year as a whole process, to --format text and to --format pdf, each
// written with --output to a file on the disk folder (support/disk_folder.hpp), timed in turn
// (support/in_turn.hpp) with the text report as the floor; beside them `travo --version`, the
// same process started and ended with nothing read or written, to show how much of either is
// the start of the program alone. Wall time per run from fork to its end, and the program's own
// CPU time from wait4 (<name>_cpu_ms). The year is the argument: 0 the README's 1989 (its
// sample year, 1989BS of tests/fixtures/readme), 1 the 90-transaction year of the fuzz corpus.
// The program is the one built beside this benchmark, or the one TRAVO_BENCH_PROGRAM names
// (another build of it, to compare with).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/disk_folder.hpp"
#include "support/in_turn.hpp"
#include "support/spread.hpp"
#include "testkit/sandbox.hpp"

namespace travo {
namespace {

namespace fs = std::filesystem;

// The years, from the source tree beside this file.
const std::array<fs::path, 2> years{
    fs::path(__FILE__).parent_path() / "../tests/fixtures/readme/home/accounts/shares/1989BS",
    fs::path(__FILE__).parent_path() / "../fuzz/corpus/year_file_fuzzer/ninety"};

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
  int status = 0;
  rusage usage{};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return -1;
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

void BM_report(benchmark::State& state) {
  benchmarks::use_disk_folder();
  const testkit::TempDir dir;
  const fs::path year = fs::canonical(years.at(static_cast<std::size_t>(state.range(0))));
  benchmark::AddCustomContext("year", year.string());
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
  const auto report_to = [&](const std::string& format, const std::string& output) {
    return [&, format, output] {
      cpu = run_the_program(program,
                            {"report", "--format", format, "--output", output, year.string()});
    };
  };
  const std::vector<benchmarks::Way> ways{
      {"text", report_to("text", text), after("text")},
      {"pdf", report_to("pdf", pdf), after("pdf")},
      {"version", [&] { cpu = run_the_program(program, {"--version"}); }, after("version")},
  };
  benchmarks::run_in_turn(state, ways, "text", benchmarks::TimeUnit::milliseconds);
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
