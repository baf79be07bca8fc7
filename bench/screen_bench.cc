// Cost of a whole results screen rendered to a terminal that keeps nothing, for each of
// the four screens, over the records of data/RIFLE.DAT; and of loading a *.LVL file.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_support.h"
#include "common/testing/run_program.h"
#include "console/console.h"
#include "files/text_file.h"
#include "gameguide/lvl_file.h"
#include "spcalc/screens/screens.h"
#include "spcalc/spine/catalog.h"

namespace {

using gameguide::Display;

// One working state per record, each as the browser leaves it before the screen.
std::vector<gameguide::Working> record_states(void (*select)(Display& d)) {
  std::vector<gameguide::Working> states;
  for (const gameguide::Cartridge& record : bench::rifle_records()) {
    gameguide::Working w = bench::loaded_working();
    w.cartridge = record;
    select(w.display);
    states.push_back(w);
  }
  return states;
}

void BM_Screen(benchmark::State& state, void (*select)(Display& d)) {
  std::vector<gameguide::Working> states = record_states(select);
  bench::SinkTerminal terminal;
  console::Console console(terminal);
  spcalc::show_record(console, states.front(), nullptr);
  if (terminal.screen().find("RANGE=") == std::string::npos) {
    state.SkipWithError("the screen shows no record");
    return;
  }
  std::size_t i = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    console.clear_screen();
    spcalc::show_record(console, states[i++ % states.size()], nullptr);
    bytes += terminal.screen().size();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK_CAPTURE(BM_Screen, main, [](Display&) {});
BENCHMARK_CAPTURE(BM_Screen, additional, [](Display& d) { d.sw_e = -1; });
BENCHMARK_CAPTURE(BM_Screen, game_guide, [](Display& d) { d.sw_g = -1; });
BENCHMARK_CAPTURE(BM_Screen, penetration, [](Display& d) { d.sw_c = -1; });

// LVL_LOAD: open the *.LVL file as file 2, read it into the limit tables, close it.
void BM_LvlLoad(benchmark::State& state) {
  const std::string name = common::testing::source_path("data/DEFAULT.LVL").string();
  gameguide::Working w = bench::loaded_working();
  files::FileTable files;
  for (auto _ : state) {
    files.open_read(spcalc::kLimitFile, name);
    gameguide::lvl_read(files.reader(spcalc::kLimitFile), w.guide);
    files.close(spcalc::kLimitFile);
  }
  benchmark::DoNotOptimize(w.guide);
}
BENCHMARK(BM_LvlLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
