// Cost of one number in the plain form and through each family of masks the screens and
// files use, formatted into a reused buffer as the console does.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/mask.h"
#include "common/number_form.h"

namespace {

constexpr int kValues = 4096;

// Single-precision values spread evenly over the decades from `low` to `high`, always
// the same ones.
std::vector<float> values_between(double low, double high) {
  std::mt19937 random(20041025);
  std::uniform_real_distribution<double> decade(std::log10(low), std::log10(high));
  std::vector<float> values(kValues);
  for (float& value : values) value = static_cast<float>(std::pow(10.0, decade(random)));
  return values;
}

// Formats the values in turn into one reused text.
template <typename Value, typename Format>
void time_formatting(benchmark::State& state, const std::vector<Value>& values, Format format) {
  std::string text;
  std::size_t i = 0;
  for (auto _ : state) {
    text.clear();
    format(values[i++ % values.size()], text);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PlainNumber(benchmark::State& state) {
  time_formatting(state, values_between(1e-3, 1e7), common::append_plain_number);
}
BENCHMARK(BM_PlainNumber);

// The few values shown in double precision: the rounded sectional density and proportion.
void BM_PlainNumberDouble(benchmark::State& state) {
  std::vector<double> rounded;
  for (float value : values_between(0.1, 3))
    rounded.push_back(std::floor(1000.0 * value + 0.5) / 1000);
  time_formatting(state, rounded, common::append_plain_number_double);
}
BENCHMARK(BM_PlainNumberDouble);

// A mask over the values it meets on the screens and in *.LVL files.
void BM_Mask(benchmark::State& state, const char* mask_text, double low, double high) {
  const common::Mask mask = common::parse_mask(mask_text);
  time_formatting(state, values_between(low, high), [&](float value, std::string& text) {
    common::append_masked(value, mask, text);
  });
}
BENCHMARK_CAPTURE(BM_Mask, screen_value, "####.# ", 0.1, 9999);
BENCHMARK_CAPTURE(BM_Mask, lvl_below_10, "###.###,", 0.01, 10);
BENCHMARK_CAPTURE(BM_Mask, thousands, "#,###", 1000, 9999);
BENCHMARK_CAPTURE(BM_Mask, thousands_of_pounds, "##K", 10, 99);
BENCHMARK_CAPTURE(BM_Mask, per_cent, "###%", 1, 100);
BENCHMARK_CAPTURE(BM_Mask, millions_of_pounds, "##.##M", 1, 99);

// The exact expansion that both forms start from: the 128-bit path and the long
// multiplication it replaces for such values.
void BM_ExactDecimal(benchmark::State& state, common::Decimal (*expand)(double)) {
  const std::vector<float> values = values_between(1e-3, 1e7);
  std::size_t i = 0;
  for (auto _ : state) {
    common::Decimal d = expand(values[i++ % kValues]);
    benchmark::DoNotOptimize(d);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_ExactDecimal, in_128_bits, common::exact_decimal);
BENCHMARK_CAPTURE(BM_ExactDecimal, by_limbs, common::exact_decimal_by_limbs);

}  // namespace
