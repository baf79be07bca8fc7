/*
 * Checks fit_bc() against flights whose BC is known beforehand. speeds_of() flies a load through
 * solve() and reads its speeds off as if measured; the fit must then get back to the BC that made
 * them. The other tests add fixed noise to such speeds, or pass speeds written by hand that a fit
 * cannot match or must refuse. Since the speeds and the fit rest on the same solver, the tests
 * judge the fitting and not the flight model.
 */
#include "ballistics/bc_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "ballistics/trajectory.h"

namespace ballistics {
namespace {

// The speeds the table solver gives at the ranges for a BC.
std::vector<MeasuredSpeed> speeds_of(DragModel model, double bc, double mv, const Air& air,
                                     const std::vector<double>& ranges) {
  // The solver gets its ranges rising and without repeats, while the result keeps the order and
  // repeats of `ranges`.
  std::vector<double> sorted = ranges;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  const Trajectory flight = solve(Load{mv, BallisticCoefficient(bc), model}, air, sorted);
  std::vector<MeasuredSpeed> speeds;
  for (double range : ranges) {
    // The slot of each asked range among the sorted ones: {50, 10, 20, 19, 41, 50} is flown as
    // {10, 19, 20, 41, 50}, so both 50s read slot 4. The load must reach the farthest range, or
    // the slot has no point.
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), range) - sorted.begin();
    speeds.push_back({range, flight.points[static_cast<std::size_t>(at)].velocity_fps});
  }
  return speeds;
}

TEST(BcFit, TheSolversOwnSpeedsGiveBackTheirBc) {
  struct Case {
    DragModel model;
    double bc;
    double mv;
    Weather weather;
    std::vector<double> ranges;
  };
  // The fit starts at a BC of 0.3 and moves its logarithm by at most 1 a step. 0.05 and 1.5 lie ln
  // 6 = 1.79 and ln 5 = 1.61 away, so these two need more than one step.
  const Case cases[] = {
      {DragModel::g7, 0.243, 2750, kIcao, {10, 20, 30, 40, 50}},
      {DragModel::g1, 0.45, 2800, kIcao, {10, 20, 30, 40, 50}},
      {DragModel::g1, 0.2, 1150, {20, 25, 50}, {25, 50, 100}},  // across the speed of sound
      {DragModel::g7, 0.6, 3100, kArmyStandardMetro, {50, 10, 20, 19, 41, 50}},  // as they come
      {DragModel::g1, 0.05, 900, kIcao, {5, 10}},
      {DragModel::g1, 1.5, 3000, kIcao, {100, 300}},
  };
  for (const Case& c : cases) {
    const Air air = air_of(c.weather);
    const auto speeds = speeds_of(c.model, c.bc, c.mv, air, c.ranges);
    const BcFit fit = fit_bc(standard_drag(c.model), c.mv, air, speeds);
    EXPECT_EQ(fit.end, FitEnd::fitted) << c.bc;
    EXPECT_NEAR(fit.bc, c.bc, c.bc * 1e-6) << c.bc;
    EXPECT_LT(fit.rms_fps, 1e-4) << c.bc;
    EXPECT_LT(fit.iterations, 20) << c.bc;
  }
}

TEST(BcFit, ScatteredSpeedsGiveTheLeastSquares) {
  // Noise of +-1 ft/s about a G1 0.45 flight: the fit is the BC of least squares, and its
  // sum is lower than that of a BC a little either side.
  const Air air = air_of(kIcao);
  auto speeds = speeds_of(DragModel::g1, 0.45, 2800, air, {10, 20, 30, 40, 50});
  // At a BC of 0.45 these leave a sum of squares of 3.5, an rms of sqrt(3.5 / 5) = 0.84 ft/s; the
  // least squares can lie no higher.
  const double noise[] = {1, -1, 0.5, -0.5, 1};
  for (std::size_t i = 0; i < speeds.size(); ++i) speeds[i].velocity_fps += noise[i];
  const BcFit fit = fit_bc(standard_drag(DragModel::g1), 2800, air, speeds);
  ASSERT_EQ(fit.end, FitEnd::fitted);
  EXPECT_NEAR(fit.bc, 0.45, 0.45 * 0.05);
  auto rms_at = [&](double bc) {
    const auto model = speeds_of(DragModel::g1, bc, 2800, air, {10, 20, 30, 40, 50});
    double sum = 0;
    for (std::size_t i = 0; i < speeds.size(); ++i) {
      const double d = model[i].velocity_fps - speeds[i].velocity_fps;
      sum += d * d;
    }
    return std::sqrt(sum / 5);
  };
  // The reported rms must belong to the reported BC, not to an earlier step.
  EXPECT_NEAR(fit.rms_fps, rms_at(fit.bc), 1e-9);
  EXPECT_GT(rms_at(fit.bc * 1.001), fit.rms_fps);
  EXPECT_GT(rms_at(fit.bc * 0.999), fit.rms_fps);
}

TEST(BcFit, SpeedsNoBulletFliesAreOutsideAndBadInputRefused) {
  const Air air = air_of(kIcao);
  const DragFunction& g1 = standard_drag(DragModel::g1);
  const MeasuredSpeed rising[] = {{10, 2810}, {20, 2820}};
  EXPECT_EQ(fit_bc(g1, 2800, air, rising).end, FitEnd::outside);
  // No loss of speed would need a BC without limit, so the search ends at its upper edge.
  const MeasuredSpeed steady[] = {{10, 2800}, {50, 2800}};
  EXPECT_EQ(fit_bc(g1, 2800, air, steady).end, FitEnd::outside);
  const MeasuredSpeed plunging[] = {{10, 1000}, {20, 500}};
  const BcFit fast = fit_bc(g1, 2800, air, plunging);  // a BC far below any bullet's
  EXPECT_EQ(fast.end, FitEnd::fitted);
  EXPECT_LT(fast.bc, 0.01);

  // A valid speed, so that the muzzle velocity of 0 alone causes the throw.
  const MeasuredSpeed good[] = {{10, 2780}};
  EXPECT_THROW(fit_bc(g1, 2800, air, std::span<const MeasuredSpeed>()), std::invalid_argument);
  EXPECT_THROW(fit_bc(g1, 0, air, good), std::invalid_argument);
  const MeasuredSpeed at_muzzle[] = {{0, 2780}};
  EXPECT_THROW(fit_bc(g1, 2800, air, at_muzzle), std::invalid_argument);
  const MeasuredSpeed stopped[] = {{10, 0}};
  EXPECT_THROW(fit_bc(g1, 2800, air, stopped), std::invalid_argument);
}

}  // namespace
}  // namespace ballistics
