// The shot as spload computes it: the whole `spload table` command (options read, solved,
// formatted) for six ranges without the shot options, the same with a 100 yd zero, with a
// zero, a wind from a side, angles and clicks, and the maximum point-blank range of one load.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "bench/shot_loads.h"
#include "spload/spload.h"

namespace {

void run_command(benchmark::State& state, std::vector<std::string> extra, const char* command) {
  const auto all = bench::shot_loads(256);
  std::size_t i = 0;
  std::ostringstream out, err;
  for (auto _ : state) {
    const auto& [mv, bc] = all[i++ % all.size()];
    std::vector<std::string_view> args{command, "--mv", mv, "--bc", bc, "--weight", "150"};
    for (const std::string& word : extra) args.push_back(word);
    out.str("");
    err.str("");
    if (spload::run(args, out, err) != 0) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out.str().data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(command == std::string("mpbr") ? "loads" : "tables");
}

// `spload table --mv V --bc BC --weight 150`: 0 to 500 yd by 100, aligned.
void BM_SploadTableSixRanges(benchmark::State& state) { run_command(state, {}, "table"); }
BENCHMARK(BM_SploadTableSixRanges);

// The same with a 100 yd zero and the sight on the bore line: the bore angle found first.
void BM_SploadTableZeroed100(benchmark::State& state) {
  run_command(state, {"--zero", "100", "--sight-height", "0"}, "table");
}
BENCHMARK(BM_SploadTableZeroed100);

void BM_SploadTableSixRangesCsv(benchmark::State& state) { run_command(state, {"--csv"}, "table"); }
BENCHMARK(BM_SploadTableSixRangesCsv);

// With a zero (the bore angle, the near and far zero and the top in the heading), a wind
// from 2 o'clock, angles and clicks.
void BM_SploadTableShot(benchmark::State& state) {
  run_command(state,
              {"--zero", "200", "--wind", "10", "--wind-from", "2", "--angles", "moa", "--click",
               "0.25moa"},
              "table");
}
BENCHMARK(BM_SploadTableShot);

// `spload mpbr --vital 8 --csv`.
void BM_SploadMpbr(benchmark::State& state) {
  run_command(state, {"--vital", "8", "--csv"}, "mpbr");
}
BENCHMARK(BM_SploadMpbr);

}  // namespace
