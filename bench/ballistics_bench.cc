// Cost of the downrange table of one load (six ranges, 0 to 500 yd) with the solver as
// spload table and catalogs run it, and how far its velocities are from the same solver
// at ten times finer steps.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "ballistics/trajectory.h"

namespace {

const std::vector<int> kSixRanges{0, 100, 200, 300, 400, 500};
const std::vector<double> kSixRangesYd(kSixRanges.begin(), kSixRanges.end());

// Loads from a slow pistol-calibre carbine to a fast magnum, G1 and G7, always the same.
std::vector<ballistics::Load> loads(int count) {
  std::mt19937 random(20261225);
  std::uniform_real_distribution<double> velocity(1100, 3600);
  std::uniform_real_distribution<double> g1(0.1, 0.7);
  std::uniform_real_distribution<double> g7(0.1, 0.4);
  std::vector<ballistics::Load> out;
  for (int i = 0; i < count; ++i) {
    bool seven = i % 3 == 2;
    out.push_back({velocity(random),
                   ballistics::BallisticCoefficient(seven ? g7(random) : g1(random)),
                   seven ? ballistics::DragModel::g7 : ballistics::DragModel::g1});
  }
  return out;
}

// velocities_at, the function of spload table and of catalogs.
void BM_SixRangeVelocities(benchmark::State& state) {
  const std::vector<ballistics::Load> all = loads(1024);
  const ballistics::Air air = ballistics::air_of(ballistics::kIcao);
  std::size_t i = 0;
  for (auto _ : state) {
    std::vector<int> v = ballistics::velocities_at(all[i++ % all.size()], air, kSixRanges);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("loads");
}
BENCHMARK(BM_SixRangeVelocities);

// The whole table with a 200 yd zero (the bore angle found first) and a cross wind.
void BM_SixRangeTableZeroedWithWind(benchmark::State& state) {
  const std::vector<ballistics::Load> all = loads(1024);
  const ballistics::Air air = ballistics::air_of(ballistics::kArmyStandardMetro);
  const ballistics::Shot shot{1.5, 200, 14.667};
  std::size_t i = 0;
  for (auto _ : state) {
    ballistics::Trajectory t = ballistics::solve(all[i++ % all.size()], air, kSixRangesYd, shot);
    benchmark::DoNotOptimize(t.points.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("loads");
}
BENCHMARK(BM_SixRangeTableZeroedWithWind);

// Not a timing: the largest velocity difference (ft/s) over 1024 loads between the table
// solver and the same solver at steps ten times finer, as the counter max_diff_fps.
void BM_StepAccuracy(benchmark::State& state) {
  const std::vector<ballistics::Load> all = loads(1024);
  const ballistics::Air air = ballistics::air_of(ballistics::kIcao);
  const ballistics::Steps fine{ballistics::kTableSteps.longest_ft / 10, true};
  double largest = 0;
  for (auto _ : state) {
    largest = 0;
    for (const ballistics::Load& load : all) {
      ballistics::Trajectory coarse = ballistics::solve(load, air, kSixRangesYd);
      ballistics::Trajectory precise = ballistics::solve(load, air, kSixRangesYd, {}, fine);
      for (std::size_t r = 0; r < coarse.points.size(); ++r) {
        largest = std::max(
            largest, std::abs(coarse.points[r].velocity_fps - precise.points[r].velocity_fps));
      }
    }
  }
  state.counters["max_diff_fps"] = largest;
}
BENCHMARK(BM_StepAccuracy)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
