// One load rated at its six ranges: through the game guide's entry point (a Rater, as
// ggreport rates load after load), against the path ggreport took before it, the screens'
// routines run one after another on a working state of its own. Both keep their storage
// from range to range.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_support.h"
#include "gameguide/formula_rows.h"
#include "gameguide/index_formulas.h"
#include "gameguide/rate.h"

namespace {

// A value and its class, as ggreport keeps them.
struct Rated {
  float value = 0;
  int cls = -1;
};

// The loop of the report before the entry point: the screens' routines run one after
// another on the caller's working state.
void rate_in_place(gameguide::Working& w, const std::vector<gameguide::Figure>& figures, int slot,
                   std::vector<Rated>& out) {
  using gameguide::FigureKind;
  const float vel = w.cartridge.v[slot];
  w.q.v0 = vel;
  w.q.e0 = gameguide::energy(w.cartridge, vel);
  out.resize(figures.size());
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const gameguide::Figure& figure = figures[i];
    Rated rated;
    if (figure.kind == FigureKind::formula) {
      rated.value = gameguide::run_column(*figure.row, w, 0);
    } else {
      w.side.xp = w.guide.xd[figure.slot];
      w.values.vel = vel;
      switch (figure.kind) {
        case FigureKind::wgt_idx:
          gameguide::calc_wgt_idx(w);
          rated.value = w.values.wx;
          break;
        case FigureKind::pen_idx:
          gameguide::calc_pen_idx(w);
          rated.value = w.values.pi;
          break;
        case FigureKind::wetpk:
          gameguide::calc_wetpk(w);
          rated.value = w.values.wp;
          break;
        case FigureKind::gell:
          gameguide::calc_gell(w);
          rated.value = w.side.gel;
          break;
        case FigureKind::formula:
          break;
      }
    }
    if (figure.rated()) rated.cls = w.cls.ggn;
    out[i] = rated;
  }
}

void BM_RateSixRangesInPlace(benchmark::State& state) {
  gameguide::Working w = bench::loaded_working();
  const std::vector<gameguide::Figure> figures = gameguide::figure_list(w.guide);
  std::vector<std::vector<Rated>> ranges(static_cast<std::size_t>(w.header.nrng));
  for (auto _ : state) {
    w.q.sd = gameguide::sectional_density(w.cartridge);
    w.q.area = gameguide::frontal_area(w.cartridge);
    for (int slot = 0; slot < w.header.nrng; ++slot) {
      rate_in_place(w, figures, slot, ranges[static_cast<std::size_t>(slot)]);
    }
    benchmark::DoNotOptimize(ranges);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RateSixRangesInPlace)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RateSixRangesThroughRate(benchmark::State& state) {
  const gameguide::Working& w = bench::loaded_working();
  const gameguide::Cartridge& c = w.cartridge;
  gameguide::Rater rater(w.guide, w.settings);
  std::vector<std::vector<Rated>> ranges(static_cast<std::size_t>(w.header.nrng));
  for (auto _ : state) {
    for (int slot = 0; slot < w.header.nrng; ++slot) {
      // As ggreport keeps each range: the value and the class of every figure.
      const std::vector<gameguide::RatedFigure>& rated =
          rater.rate(gameguide::Load{c.dia, c.wgt, c.v[slot]});
      std::vector<Rated>& out = ranges[static_cast<std::size_t>(slot)];
      out.resize(rated.size());
      for (std::size_t i = 0; i < rated.size(); ++i) out[i] = Rated{rated[i].value, rated[i].cls};
    }
    benchmark::DoNotOptimize(ranges);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RateSixRangesThroughRate)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
