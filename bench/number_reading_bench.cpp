// Reading number texts: text_value over the number fields of a year as its save writes them
// (the field form of each single: amounts in pence, share counts, RPIs, figures large and small
// enough to take an exponent), and a typed answer's awkward forms; the same texts as exact
// figures (leading_decimal, whole_decimal). What a check of a year file spends on its 360
// number texts, without the file.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "numbers/decimal.hpp"
#include "numbers/numbers.hpp"
#include "support/spread.hpp"

namespace travo {
namespace {

// 360 texts, as many as a year of 90 transactions holds in its number fields.
std::vector<std::string> number_fields() {
  const single kinds[] = {1828.49F, 2500.0F,  115.4F, 0.22F,  -49.25F, 12345678.0F,
                          3.5e-5F,  1.5e+30F, 100.0F, 200.0F, 130.0F,  -0.5F};
  const char* typed[] = {" 1 000.5", "-.5", "1.5E+07", "1D3", "12%", "&HFFFF"};
  std::vector<std::string> fields;
  for (int j = 0; fields.size() < 360; ++j) {
    if (j % 10 == 9) {
      fields.emplace_back(typed[(j / 10) % 6]);
      continue;
    }
    const single kind = kinds[static_cast<std::size_t>(j) % std::size(kinds)];
    fields.push_back(field_form(kind * static_cast<single>(1 + (j % 7))));
  }
  return fields;
}

void BM_text_value(benchmark::State& state) {
  const std::vector<std::string> fields = number_fields();
  for (auto _ : state) {
    for (const std::string& field : fields) benchmark::DoNotOptimize(text_value(field));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(fields.size()) * state.iterations());
}
BENCHMARK(BM_text_value)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

void BM_leading_decimal(benchmark::State& state) {
  const std::vector<std::string> fields = number_fields();
  for (auto _ : state) {
    for (const std::string& field : fields) benchmark::DoNotOptimize(leading_decimal(field));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(fields.size()) * state.iterations());
}
BENCHMARK(BM_leading_decimal)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

void BM_whole_decimal(benchmark::State& state) {
  const std::vector<std::string> fields = number_fields();
  for (auto _ : state) {
    for (const std::string& field : fields) benchmark::DoNotOptimize(whole_decimal(field));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(fields.size()) * state.iterations());
}
BENCHMARK(BM_whole_decimal)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", benchmarks::smallest)
    ->ComputeStatistics("max", benchmarks::largest);

}  // namespace
}  // namespace travo
