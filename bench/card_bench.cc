// Cost of `spload card` of one load: the game guide's two files read and checked, the
// shot and the bore-level flight at eleven ranges (0 to 500 yd by 50), every figure rated
// at each, the card printed. In process, as the program runs it after its start.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/testing/run_program.h"
#include "spload/spload.h"

namespace {

void BM_CardOfOneLoad(benchmark::State& state) {
  const common::testing::TempDir dir;
  for (const char* name : {"DEFAULT.DFT", "DEFAULT.LVL"}) {
    dir.write(name, common::testing::shipped_file(name));
  }
  const std::string lvl = (dir.path() / "DEFAULT.LVL").string();
  const std::string dft = (dir.path() / "DEFAULT.DFT").string();
  const std::vector<std::string_view> args = {
      "card",    "--mv",     "2820", "--bc",    ".435", "--weight", "165", "--diameter",
      ".308",    "--game",   "elk",  "--lvl",   lvl,    "--dft",    dft,   "--vital",
      "8",       "--angles", "moa",  "--click", "0.25moa"};
  for (auto _ : state) {
    std::ostringstream out, err;
    if (spload::run(args, out, err) != 0) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out.str().data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("cards");
}
BENCHMARK(BM_CardOfOneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
