#pragma once
// The smallest and the largest of the repetitions beside Google Benchmark's mean, median and
// standard deviation (with --benchmark_repetitions=N), so that a figure comes with the spread
// seen: add ->ComputeStatistics("min", benchmarks::smallest)->ComputeStatistics("max",
// benchmarks::largest) to a benchmark.

#include <algorithm>
#include <vector>

namespace travo::benchmarks {

inline double smallest(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

inline double largest(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

}  // namespace travo::benchmarks
