// Cost of the browser's reverse step (key R) near the start and near the end of a large
// catalog. The step reopens the catalog, reads its header and goes straight to the
// record before the one on screen.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/text_file.h"
#include "spcalc/formulas/working.h"
#include "spcalc/spine/catalog.h"

namespace {

constexpr int kRecords = 100001;

/// A generated catalog of three ranges, removed at the end of the program.
class GeneratedCatalog {
 public:
  GeneratedCatalog()
      : path_(std::filesystem::temp_directory_path() /
              ("spcalc-bench-" + std::to_string(getpid()) + ".DAT")) {
    std::ofstream out(path_, std::ios::binary);
    out << "3, 0, 100, 200\r\n";
    for (int i = 1; i <= kRecords; ++i) {
      out << ".308, \"CARTRIDGE " << i << ", LONG NAME\", 2, 2, PSP, 150, 2900, 2650, 2420\r\n";
    }
    out << "100, END, 0, 0, 0, 0, 0, 0, 0\r\n";
  }
  ~GeneratedCatalog() { std::filesystem::remove(path_); }
  std::string name() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

const GeneratedCatalog& catalog_file() {
  static const GeneratedCatalog catalog;
  return catalog;
}

// R with record `position` on screen: back to record position - 1 and read it.
void BM_ReverseStep(benchmark::State& state) {
  const int position = static_cast<int>(state.range(0));
  common::FileTable files;
  spcalc::Working w;
  spcalc::CatalogFile catalog(files, w);
  catalog.open(4, catalog_file().name());
  for (int i = 0; i < position; ++i) catalog.read_record();
  for (auto _ : state) {
    catalog.rewind(position - 2);
    catalog.read_record();
  }
  benchmark::DoNotOptimize(w.cartridge.name);
}
BENCHMARK(BM_ReverseStep)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same step done by reading the records before it again, for comparison.
void BM_ReverseStepByReReading(benchmark::State& state) {
  const int position = static_cast<int>(state.range(0));
  common::FileTable files;
  spcalc::Working w;
  spcalc::CatalogFile catalog(files, w);
  for (auto _ : state) {
    catalog.open(4, catalog_file().name());
    for (int i = 0; i < position - 1; ++i) catalog.read_record();
  }
  benchmark::DoNotOptimize(w.cartridge.name);
}
BENCHMARK(BM_ReverseStepByReReading)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
