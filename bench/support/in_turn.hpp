#pragma once
// Several ways of doing one piece of work timed in turn within one benchmark: every iteration
// runs each of them once, the order rotating, so that all of them meet the machine as it is at
// that moment. The shared machine swings too much between passes for figures taken apart to be
// set against each other; taken in turn, their ratio holds.
//
// Each way has a part that is timed and, optionally, a part before it and a part after it that
// are not (emptying a file, ending a process, reading the terminal), which may record figures
// of their own. Reported
// as counters, for each way, the median of its times over the iterations (<name>_us or
// <name>_ms), the median of every figure recorded, and the ratio of each way's median to the
// floor's (<name>_per_floor). The benchmark's own time is the first way's (manual time).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace travo::benchmarks {

// Figures recorded by the untimed parts, by name.
using Recorded = std::map<std::string, std::vector<double>>;

struct Way {
  std::string name;
  std::function<void()> timed;
  std::function<void(Recorded&)> after = {};
  // Untimed, straight before the timed part (the start of a figure `after` records).
  std::function<void()> before = {};
};

inline double median_of(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

enum class TimeUnit { microseconds, milliseconds };

// Runs the ways in turn for as long as the benchmark runs; `floor` names the way the others
// are measured against. A way that fails says so with state.SkipWithError and stops the loop.
inline void run_in_turn(benchmark::State& state, const std::vector<Way>& ways,
                        const std::string& floor, TimeUnit unit) {
  const double scale = unit == TimeUnit::microseconds ? 1e6 : 1e3;
  const std::string suffix = unit == TimeUnit::microseconds ? "_us" : "_ms";
  std::vector<std::vector<double>> times(ways.size());
  Recorded recorded;
  std::size_t iteration = 0;
  for (auto _ : state) {
    double first_way_seconds = 0;
    for (std::size_t k = 0; k < ways.size(); ++k) {
      const std::size_t w = (iteration + k) % ways.size();
      if (ways[w].before) ways[w].before();
      const auto start = std::chrono::steady_clock::now();
      ways[w].timed();
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      times[w].push_back(seconds);
      if (w == 0) first_way_seconds = seconds;
      if (ways[w].after) ways[w].after(recorded);
    }
    state.SetIterationTime(first_way_seconds);
    ++iteration;
    if (state.error_occurred()) break;
  }
  double floor_median = 0;
  for (std::size_t w = 0; w < ways.size(); ++w) {
    if (ways[w].name == floor) floor_median = median_of(times[w]);
  }
  for (std::size_t w = 0; w < ways.size(); ++w) {
    const double median = median_of(times[w]);
    state.counters[ways[w].name + suffix] = median * scale;
    if (ways[w].name != floor && floor_median > 0)
      state.counters[ways[w].name + "_per_floor"] = median / floor_median;
  }
  for (const auto& [name, values] : recorded) state.counters[name] = median_of(values);
}

}  // namespace travo::benchmarks
