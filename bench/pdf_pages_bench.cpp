// The PDF of a long document, as the summary of thousands of years makes one: pages of 30
// lines of 80 characters, the count of pages the argument. Made whole (`pdf_of` of a paper fed
// every page first) and part by part (`pdf_of_parts`, a page a part, each drawn as it is made
// and let go), each in a process of its own forked for it, with that process's peak resident
// memory (ru_maxrss from wait4, <name>_peak_mb) beside its time. Beside them, where the whole
// way's memory goes: the same paper fed whole with no PDF made (`paper`), and with its pages
// copied out as `pdf_of` copies them (`paper_and_pages`); and a process that does nothing
// (`floor`: what a process forked from the benchmark holds from its start). `pdf_mb` is the
// size of the document made part by part. Timed in turn (support/in_turn.hpp).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "printer/paper_pdf.hpp"
#include "printer/printed_paper.hpp"
#include "support/in_turn.hpp"

namespace travo {
namespace {

constexpr int lines_a_page = 30;
constexpr std::size_t characters_a_line = 80;

// One page of the printer's bytes, each line its own text, ended by a form feed.
std::string page_bytes(int page) {
  std::string bytes;
  for (int n = 0; n < lines_a_page; ++n) {
    std::string line = "PAGE " + std::to_string(page) + " LINE " + std::to_string(n) + " ";
    line.resize(characters_a_line, static_cast<char>('A' + (page + n) % 26));
    bytes += line + "\r\n";
  }
  return bytes + "\f";
}

PrintedPaper whole_paper(int pages) {
  PrintedPaper paper;
  for (int page = 0; page < pages; ++page) paper.feed(page_bytes(page));
  return paper;
}

std::string pdf_by_parts(int pages) {
  int next = 0;
  return pdf_of_parts(
      [&next, pages](PrintedPaper& paper) {
        if (next == pages) return false;
        paper.feed(page_bytes(next++));
        return true;
      },
      static_cast<int>(characters_a_line), {}, PaperSize::a4);
}

// What a child process found: its peak resident memory in megabytes and the number it sent
// back; a negative peak when it did not end with status 0.
struct ChildRun {
  double peak_mb = -1;
  double told = 0;
};

// Runs the work in a process of its own, which sends back the number the work gives.
ChildRun in_a_child(const std::function<double()>& work) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_ends[0]);
    const double told = work();
    const bool sent = ::write(pipe_ends[1], &told, sizeof told) == sizeof told;
    ::_exit(sent ? 0 : 1);
  }
  ::close(pipe_ends[1]);
  ChildRun run;
  if (::read(pipe_ends[0], &run.told, sizeof run.told) != sizeof run.told) run.told = 0;
  ::close(pipe_ends[0]);
  int status = 0;
  rusage usage{};
  if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) &&
      WEXITSTATUS(status) == 0)
    run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024;
  return run;
}

// A way of the benchmark that runs the work in a child and records its peak as <name>_peak_mb.
benchmarks::Way child_way(benchmark::State& state, const std::string& name,
                          const std::function<double()>& work, const std::string& told_as = {}) {
  auto last = std::make_shared<ChildRun>();
  return benchmarks::Way{name,
                         [&state, work, last] {
                           *last = in_a_child(work);
                           if (last->peak_mb < 0) state.SkipWithError("a child process failed");
                         },
                         [name, told_as, last](benchmarks::Recorded& recorded) {
                           recorded[name + "_peak_mb"].push_back(last->peak_mb);
                           if (!told_as.empty()) recorded[told_as].push_back(last->told);
                         }};
}

void BM_long_pdf(benchmark::State& state) {
  const auto pages = static_cast<int>(state.range(0));
  const std::vector<benchmarks::Way> ways = {
      child_way(
          state, "parts",
          [pages] { return static_cast<double>(pdf_by_parts(pages).size()) / (1024 * 1024); },
          "pdf_mb"),
      child_way(state, "whole",
                [pages] {
                  return static_cast<double>(pdf_of(whole_paper(pages), PaperSize::a4).size());
                }),
      child_way(state, "paper",
                [pages] { return static_cast<double>(whole_paper(pages).widest_line()); }),
      child_way(state, "paper_and_pages",
                [pages] { return static_cast<double>(whole_paper(pages).pages().size()); }),
      child_way(state, "floor", [] { return 0.0; }),
  };
  benchmarks::run_in_turn(state, ways, "floor", benchmarks::TimeUnit::milliseconds);
}
BENCHMARK(BM_long_pdf)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace travo
