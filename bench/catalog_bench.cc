// Reading a large catalog record by record, and the browser's reverse step (key R) near
// the start and near the end of it. The step reopens the catalog, reads its header and
// goes straight to the record before the one on screen.

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "files/text_file.h"
#include "gameguide/working.h"
#include "spcalc/spine/catalog.h"

namespace {

constexpr int kUserCatalog = 4;

// Opens the catalog and reads all its records but the end record.
void BM_ReadCatalog(benchmark::State& state) {
  const std::string name = bench::large_catalog().string();
  files::FileTable files;
  gameguide::Working w;
  spcalc::CatalogFile catalog(files, w);
  for (auto _ : state) {
    catalog.open(kUserCatalog, name);
    for (int i = 0; i < bench::kCatalogRecords; ++i) catalog.read_record();
  }
  benchmark::DoNotOptimize(w.cartridge.name);
  state.SetItemsProcessed(state.iterations() * bench::kCatalogRecords);
}
BENCHMARK(BM_ReadCatalog)->Unit(benchmark::kMillisecond);

// R with record `position` on screen: back to record position - 1 and read it.
void BM_ReverseStep(benchmark::State& state) {
  const int position = static_cast<int>(state.range(0));
  files::FileTable files;
  gameguide::Working w;
  spcalc::CatalogFile catalog(files, w);
  catalog.open(kUserCatalog, bench::large_catalog().string());
  for (int i = 0; i < position; ++i) catalog.read_record();
  for (auto _ : state) {
    catalog.rewind(position - 2);
    catalog.read_record();
  }
  benchmark::DoNotOptimize(w.cartridge.name);
}
BENCHMARK(BM_ReverseStep)->Arg(10)->Arg(99990)->Unit(benchmark::kMicrosecond);

// The same step done by reading the records before it again, for comparison.
void BM_ReverseStepByReReading(benchmark::State& state) {
  const int position = static_cast<int>(state.range(0));
  files::FileTable files;
  gameguide::Working w;
  spcalc::CatalogFile catalog(files, w);
  for (auto _ : state) {
    catalog.open(kUserCatalog, bench::large_catalog().string());
    for (int i = 0; i < position - 1; ++i) catalog.read_record();
  }
  benchmark::DoNotOptimize(w.cartridge.name);
}
BENCHMARK(BM_ReverseStepByReReading)->Arg(10)->Arg(99990)->Unit(benchmark::kMicrosecond);

}  // namespace
