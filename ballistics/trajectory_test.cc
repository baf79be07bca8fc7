#include "ballistics/trajectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ballistics {
namespace {

// ICAO sea level as usually quoted, the air of the data notes' worked cases.
constexpr Air kQuotedIcao{0.0764742, 1116.45};
constexpr Air kVacuum{0, 1116.45};

std::vector<double> velocities(const Trajectory& flight) {
  std::vector<double> v;
  for (const RangePoint& p : flight.points) v.push_back(p.velocity_fps);
  return v;
}

// The worked cases of the data's notes: makers' tables computed at ICAO sea level. The
// computed columns there (flat fire, 0.05 ft steps) are what the flat-fire configuration
// must give; the printed columns are within 2 ft/s, and the table solver within 1 ft/s of
// the flat-fire one.
TEST(Solve, ReproducesTheWorkedCases) {
  struct WorkedCase {
    const char* load;
    double muzzle_velocity;
    double bc;
    std::vector<double> computed;   // 100, 200, 300, 400, 500 yd
    std::vector<double> published;  // 0 where the maker prints none
  };
  const std::vector<WorkedCase> cases{
      {"Black Hills 6.5 CM 143 gr ELD-X",
       2700,
       0.637,
       {2557, 2419, 2285, 2156, 2030},
       {2557, 2419, 2285, 2156, 2030}},
      {"Federal 6.5 CM 140 gr MatchKing",
       2675,
       0.543,
       {2509, 2349, 2195, 2047, 1904},
       {2509, 2350, 2196, 2048, 1905}},
      {"Nosler 6.5 CM 140 gr Ballistic Tip",
       2650,
       0.518,
       {2477, 2311, 2151, 1997, 1851},
       {2477, 2310, 2150, 1997, 0}},
  };
  const std::vector<double> ranges{0, 100, 200, 300, 400, 500};
  for (const WorkedCase& c : cases) {
    Load load{c.muzzle_velocity, BallisticCoefficient(c.bc)};
    std::vector<double> flat = velocities(solve(load, kQuotedIcao, ranges, {}, kFlatFireSteps));
    std::vector<double> table = velocities(solve(load, kQuotedIcao, ranges));
    ASSERT_EQ(flat.size(), 6u);
    ASSERT_EQ(table.size(), 6u);
    EXPECT_DOUBLE_EQ(flat[0], c.muzzle_velocity) << c.load;
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_NEAR(flat[i + 1], c.computed[i], 1.0) << c.load << " at " << ranges[i + 1] << " yd";
      EXPECT_NEAR(table[i + 1], flat[i + 1], 1.0) << c.load << " at " << ranges[i + 1] << " yd";
      if (c.published[i] > 0) {
        EXPECT_NEAR(flat[i + 1], c.published[i], 2.0) << c.load << " at " << ranges[i + 1];
      }
    }
  }
}

TEST(Solve, DenserAirSlowsTheBulletMore) {
  // With Army Standard Metro density the same model gives a few ft/s more (2560 at
  // 100 yd and 2041 at 500 yd for the first worked case).
  Air metro{0.0751265, 1116.45};
  std::vector<double> v = velocities(
      solve(Load{2700, BallisticCoefficient(0.637)}, metro, {100, 500}, {}, kFlatFireSteps));
  EXPECT_NEAR(v[0], 2560, 1.0);
  EXPECT_NEAR(v[1], 2041, 1.0);
}

TEST(Solve, SplittingTheRangesChangesNothing) {
  Load load{2500, BallisticCoefficient(0.3)};
  for (Steps steps : {kFlatFireSteps, kTableSteps}) {
    std::vector<double> one = velocities(solve(load, kQuotedIcao, {125}, {}, steps));
    std::vector<double> many =
        velocities(solve(load, kQuotedIcao, {25, 50, 75, 100, 125}, {}, steps));
    // Flat fire depends on the velocity alone: the same steps give the same bits. The
    // table's steps differ with the split, by far less than 0.1 ft/s.
    EXPECT_NEAR(one[0], many[4], steps.gravity ? 0.01 : 0);
    for (std::size_t i = 1; i < many.size(); ++i) EXPECT_LT(many[i], many[i - 1]);
  }
}

TEST(Solve, LowerBandsSlowTheBulletLess) {
  BallisticCoefficient banded({{2400, 0.119}, {1800, 0.153}, {0, 0.186}});
  auto at_300 = [](const BallisticCoefficient& bc) {
    return solve(Load{2570, bc}, kQuotedIcao, {300}).points[0].velocity_fps;
  };
  EXPECT_GT(at_300(banded), at_300(BallisticCoefficient(0.119)));
  EXPECT_LT(at_300(banded), at_300(BallisticCoefficient(0.186)));
}

TEST(Solve, G7CoefficientsUseTheG7Function) {
  // The same number as a G7 coefficient is a far sleeker bullet.
  Load g1{2800, BallisticCoefficient(0.3), DragModel::g1};
  Load g7{2800, BallisticCoefficient(0.3), DragModel::g7};
  double v1 = solve(g1, kQuotedIcao, {500}).points[0].velocity_fps;
  double v7 = solve(g7, kQuotedIcao, {500}).points[0].velocity_fps;
  EXPECT_GT(v7, v1 + 300);
  EXPECT_DOUBLE_EQ(
      v7, solve(standard_drag(DragModel::g7), g1, kQuotedIcao, {500}).points[0].velocity_fps);
}

// In a vacuum the bullet flies a parabola: with the bore at angle a, y = x tan a -
// g x^2 / (2 v0^2 cos^2 a). Zeroed at X with the sight h above the bore, tan a is the
// smaller root of q T^2 - X T + (h + q) = 0, q = g X^2 / (2 v0^2). (The path rises through
// the sight at X; beyond its top the speed rises and the trajectory is given up.)
TEST(Solve, VacuumZeroPathAndTimeAreTheParabola) {
  const double v0 = 2800, h = 1.5 / 12, zero = 25;
  const double big_x = zero * 3;
  const double q = kGravity * big_x * big_x / (2 * v0 * v0);
  const double tan_a = (big_x - std::sqrt(big_x * big_x - 4 * q * (h + q))) / (2 * q);
  const double a = std::atan(tan_a);
  Shot shot{1.5, 25, 0};
  Trajectory flight =
      solve(Load{v0, BallisticCoefficient(0.4)}, kVacuum, {0, 25, 50, 75, 100, 125}, shot);
  EXPECT_NEAR(flight.bore_angle, a, 1e-9);
  ASSERT_EQ(flight.points.size(), 6u);
  for (const RangePoint& p : flight.points) {
    const double x = p.range_yd * 3.0;
    const double y = x * tan_a - kGravity * x * x / (2 * v0 * v0 * std::cos(a) * std::cos(a));
    const double t = x / (v0 * std::cos(a));
    const double vy = v0 * std::sin(a) - kGravity * t;
    EXPECT_NEAR(p.path_in, (y - h) * 12, 1e-4) << p.range_yd;
    EXPECT_NEAR(p.time_s, t, 1e-9) << p.range_yd;
    EXPECT_NEAR(p.velocity_fps, std::hypot(v0 * std::cos(a), vy), 1e-6) << p.range_yd;
    EXPECT_EQ(p.drift_in, 0);
  }
  EXPECT_NEAR(flight.points[0].path_in, -1.5, 1e-12);
  EXPECT_NEAR(flight.points[1].path_in, 0, 1e-5);
  EXPECT_FALSE(flight.given_up_at_yd);
}

// Worked by hand: a drag coefficient that is the same at every Mach number gives a
// deceleration k v^2 with k = (rho pi / 1152) Cd / BC per foot. Down a nearly flat path
// (the small terms are the square of the path's slope, about 1e-5 here):
//   vx(x) = v0 e^(-kx),  vy(x) = -(g / (k v0)) sinh(kx),  t(x) = (e^(kx) - 1) / (k v0),
//   drop y(x) = -(g / (2 k v0^2)) ((e^(2kx) - 1) / (2k) - x)   (bore level),
//   drift z(x) = w (t(x) - x / v0)  for a cross wind w (the lag rule).
TEST(Solve, ConstantDragMatchesTheHandWorkedFormulas) {
  const DragFunction::Point constant[] = {{0, 0.5}, {10, 0.5}};
  const DragFunction drag(constant);
  const double v0 = 2800, bc = 0.5, wind = 10 * 5280 / 3600.0;  // 10 mph
  const double k = kQuotedIcao.density * std::numbers::pi / 1152 * 0.5 / bc;
  Shot shot{0, std::nullopt, wind};
  Trajectory flight =
      solve(drag, Load{v0, BallisticCoefficient(bc)}, kQuotedIcao, {100, 300, 500}, shot);
  ASSERT_EQ(flight.points.size(), 3u);
  for (const RangePoint& p : flight.points) {
    const double x = p.range_yd * 3.0;
    const double t = (std::exp(k * x) - 1) / (k * v0);
    const double drop = -(kGravity / (2 * k * v0 * v0)) * ((std::exp(2 * k * x) - 1) / (2 * k) - x);
    const double vy = -kGravity / (k * v0) * std::sinh(k * x);
    // The wind's share of the air speed, (w / v)^2 / 2 = 3e-5, adds drag the formulas leave
    // out: 0.02 ft/s at 500 yd.
    EXPECT_NEAR(p.velocity_fps, std::hypot(v0 * std::exp(-k * x), vy), 0.03) << p.range_yd;
    EXPECT_NEAR(p.time_s, t, 1e-5) << p.range_yd;
    EXPECT_NEAR(p.path_in, drop * 12, 0.01) << p.range_yd;
    EXPECT_NEAR(p.drift_in, wind * (t - x / v0) * 12, 0.01) << p.range_yd;
  }
  // The figures worked by hand at 500 yd: k = 2.0855e-4 per ft, kx = 0.31283, vx 2047.85
  // and vy -20.4 ft/s, 0.6290 s, drift 14.667 x 0.09324 s = 16.41 in, drop 5.750 ft.
  const RangePoint& far = flight.points[2];
  EXPECT_NEAR(far.velocity_fps, 2047.95, 0.05);
  EXPECT_NEAR(far.time_s, 0.6290, 0.0001);
  EXPECT_NEAR(far.drift_in, 16.41, 0.01);
  EXPECT_NEAR(far.path_in, -69.00, 0.02);
}

TEST(Solve, ZeroPutsThePathThroughTheLineOfSightAndWindMirrors) {
  Load load{2820, BallisticCoefficient(0.338)};
  const std::vector<double> ranges{0, 100, 200, 300};
  Trajectory left = solve(load, air_of(kIcao), ranges, Shot{1.5, 200, 14.667});
  Trajectory right = solve(load, air_of(kIcao), ranges, Shot{1.5, 200, -14.667});
  Trajectory calm = solve(load, air_of(kIcao), ranges, Shot{1.5, 200, 0});
  ASSERT_EQ(left.points.size(), 4u);
  EXPECT_NEAR(calm.points[0].path_in, -1.5, 1e-12);
  EXPECT_GT(calm.points[1].path_in, 0);  // above the line of sight between muzzle and zero
  EXPECT_NEAR(calm.points[2].path_in, 0, 1e-5);
  EXPECT_LT(calm.points[3].path_in, -5);
  EXPECT_GT(calm.bore_angle, 0);
  for (std::size_t i = 1; i < ranges.size(); ++i) {
    EXPECT_GT(left.points[i].drift_in, 0);
    EXPECT_NEAR(left.points[i].drift_in, -right.points[i].drift_in, 1e-9);
    EXPECT_EQ(calm.points[i].drift_in, 0);
  }
  // Without a zero the bore is level: the path is the drop below the sight line.
  Trajectory level = solve(load, air_of(kIcao), {0, 100}, Shot{2.0, std::nullopt, 0});
  EXPECT_EQ(level.bore_angle, 0);
  EXPECT_NEAR(level.points[0].path_in, -2.0, 1e-12);
  EXPECT_LT(level.points[1].path_in, -2.0);
}

TEST(Solve, SubsonicBulletsSayWhere) {
  // A slow heavy bullet crosses the speed of sound between two printed ranges.
  Air air = air_of(kIcao);
  std::vector<double> every_ten;
  for (int r = 0; r <= 300; r += 10) every_ten.push_back(r);
  Trajectory slow = solve(Load{1350, BallisticCoefficient(0.2)}, air, every_ten);
  ASSERT_TRUE(slow.subsonic_at_yd);
  EXPECT_FALSE(slow.given_up_at_yd);
  for (const RangePoint& p : slow.points) {
    if (p.range_yd < *slow.subsonic_at_yd) {
      EXPECT_GE(p.velocity_fps, air.speed_of_sound) << p.range_yd;
    } else {
      EXPECT_LT(p.velocity_fps, air.speed_of_sound) << p.range_yd;
    }
  }
  EXPECT_EQ(solve(Load{1000, BallisticCoefficient(0.2)}, air, {0, 100}).subsonic_at_yd, 0.0);
  EXPECT_FALSE(solve(Load{3000, BallisticCoefficient(0.5)}, air, {0, 500}).subsonic_at_yd);
}

// The give-up rule: the first point where the speed rises (a slow bullet that gravity
// speeds up) or the path falls more than 45 degrees below the bore line.
TEST(Solve, GivesUpWhereTheBulletFallsInsteadOfFlying) {
  Air air = air_of(kIcao);
  // In a vacuum, level bore: the speed rises from the muzzle on; the trajectory is given
  // up at once, the muzzle's point kept.
  Trajectory vacuum = solve(Load{200, BallisticCoefficient(0.4)}, kVacuum, {0, 100});
  ASSERT_TRUE(vacuum.given_up_at_yd);
  EXPECT_NEAR(*vacuum.given_up_at_yd, 0, 0.01);
  EXPECT_EQ(vacuum.points.size(), 1u);
  // With drag the speed first falls: d|v|/dt = -D v^2 - g vy/|v|... the speed is least
  // where drag and gravity's pull along the path balance; an independent fine flight finds
  // that range, and no point beyond it shows a rising velocity.
  Load slow{200, BallisticCoefficient(0.4)};
  std::vector<double> every_five;
  for (int r = 0; r <= 400; r += 5) every_five.push_back(r);
  Trajectory flight = solve(slow, air, every_five);
  ASSERT_TRUE(flight.given_up_at_yd);
  ASSERT_GE(flight.points.size(), 2u);
  for (std::size_t i = 1; i < flight.points.size(); ++i) {
    EXPECT_LT(flight.points[i].velocity_fps, flight.points[i - 1].velocity_fps);
  }
  Trajectory fine = solve(slow, air, every_five, {}, Steps{0.01, true});
  EXPECT_NEAR(*flight.given_up_at_yd, *fine.given_up_at_yd, 0.05);
  EXPECT_LT(flight.points.back().range_yd, *flight.given_up_at_yd);
  EXPECT_GT(every_five[flight.points.size()], *flight.given_up_at_yd);
  // Flat fire never falls: never given up, however far.
  const DragFunction::Point constant[] = {{0, 0.5}, {10, 0.5}};
  Trajectory flat = solve(DragFunction(constant), Load{800, BallisticCoefficient(0.05)}, air,
                          {0, 1000, 10000}, {}, Steps{1, false});
  EXPECT_FALSE(flat.given_up_at_yd);
  EXPECT_EQ(flat.points.size(), 3u);
  // A light, blunt bullet slows towards its falling speed without gaining any: the
  // trajectory is given up where it points 45 degrees below the bore line.
  std::vector<double> every_yard;
  for (int r = 0; r <= 300; ++r) every_yard.push_back(r);
  Trajectory pellet = solve(Load{300, BallisticCoefficient(0.01)}, air, every_yard);
  ASSERT_TRUE(pellet.given_up_at_yd);
  const std::size_t n = pellet.points.size();
  ASSERT_GE(n, 3u);
  for (std::size_t i = 1; i < n; ++i) {
    EXPECT_LT(pellet.points[i].velocity_fps, pellet.points[i - 1].velocity_fps);
  }
  const double last_slope = (pellet.points[n - 1].path_in - pellet.points[n - 2].path_in) / 36;
  EXPECT_LT(last_slope, -0.8);
  EXPECT_GT(last_slope, -1.0);
  // Nothing it reports is undefined, however long the range.
  Trajectory falling = solve(Load{400, BallisticCoefficient(0.05)}, air, {0, 1000, 5000, 10000});
  ASSERT_TRUE(falling.given_up_at_yd);
  EXPECT_LT(falling.points.size(), 4u);
  for (const RangePoint& p : falling.points) {
    EXPECT_TRUE(std::isfinite(p.path_in) && std::isfinite(p.velocity_fps)) << p.range_yd;
  }
  // A coefficient so small (or a Cd so large) that the state overflows within the first
  // step: given up at the muzzle, its point kept and finite, whatever the drag function.
  const DragFunction::Point huge[] = {{0, 1e300}, {5, 1e300}};
  for (const auto& [drag, bc] : {std::pair{&standard_drag(DragModel::g1), 1e-100},
                                 std::pair{&standard_drag(DragModel::g7), 1e-300},
                                 std::pair{&standard_drag(DragModel::g1), 5e-324}}) {
    Trajectory gone = solve(*drag, Load{2700, BallisticCoefficient(bc)}, air, {0, 100, 200});
    ASSERT_TRUE(gone.given_up_at_yd) << bc;
    EXPECT_EQ(*gone.given_up_at_yd, 0) << bc;
    ASSERT_EQ(gone.points.size(), 1u) << bc;
    EXPECT_EQ(gone.points[0].velocity_fps, 2700) << bc;
  }
  Trajectory blunt =
      solve(DragFunction(huge), Load{2700, BallisticCoefficient(0.4)}, air, {0, 100}, Shot{});
  ASSERT_TRUE(blunt.given_up_at_yd);
  EXPECT_EQ(blunt.points.size(), 1u);
}

TEST(Solve, RefusesBadInputAndAZeroOutOfReach) {
  Load good{2800, BallisticCoefficient(0.4)};
  Air air = air_of(kIcao);
  EXPECT_THROW(solve(Load{0, BallisticCoefficient(0.4)}, air, {0}), std::invalid_argument);
  EXPECT_THROW(solve(Load{-5, BallisticCoefficient(0.4)}, air, {0}), std::invalid_argument);
  EXPECT_THROW(solve(Load{std::nan(""), BallisticCoefficient(0.4)}, air, {0}),
               std::invalid_argument);
  EXPECT_THROW(solve(good, air, {100, 50}), std::invalid_argument);
  EXPECT_THROW(solve(good, air, {-1, 50}), std::invalid_argument);
  EXPECT_THROW(solve(good, air, {0, kLongestRange + 1}), std::invalid_argument);
  EXPECT_THROW(solve(good, Air{-0.07, 1116}, {0}), std::invalid_argument);
  EXPECT_THROW(solve(good, Air{0.07, 0}, {0}), std::invalid_argument);
  EXPECT_THROW(solve(good, air, {0}, Shot{1.5, 0, 0}), std::invalid_argument);
  EXPECT_THROW(solve(good, air, {0}, Shot{std::nan(""), std::nullopt, 0}), std::invalid_argument);
  EXPECT_THROW(solve(good, air, {0}, {}, Steps{0, true}), std::invalid_argument);
  // Out of reach: the bullet is given up before the zero, or it would need a mortar's angle.
  EXPECT_THROW(solve(Load{400, BallisticCoefficient(0.05)}, air, {0}, Shot{1.5, 5000, 0}),
               std::domain_error);
  EXPECT_THROW(solve(Load{300, BallisticCoefficient(0.5)}, kVacuum, {0}, Shot{1.5, 2000, 0}),
               std::domain_error);
}

TEST(Solve, TableStepsAreWithinATenthOfTenTimesFinerSteps) {
  // Slow and fast, blunt and sleek, G1 and G7, zeroed in a wind: the transonic kinks of
  // the tables are where coarse steps lose most.
  const Steps fine{kTableSteps.longest_ft / 10, true};
  const Shot shot{1.5, 100, 14.667};
  double largest = 0;
  for (DragModel drag : {DragModel::g1, DragModel::g7}) {
    for (double v0 = 1100; v0 <= 4000; v0 += 290) {
      for (double bc : {0.1, 0.25, 0.5}) {
        Load load{v0, BallisticCoefficient(bc), drag};
        Trajectory coarse = solve(load, air_of(kIcao), {0, 100, 200, 300, 400, 500}, shot);
        Trajectory precise = solve(load, air_of(kIcao), {0, 100, 200, 300, 400, 500}, shot, fine);
        ASSERT_EQ(coarse.points.size(), precise.points.size());
        for (std::size_t i = 0; i < coarse.points.size(); ++i) {
          largest = std::max(
              largest, std::abs(coarse.points[i].velocity_fps - precise.points[i].velocity_fps));
          EXPECT_NEAR(coarse.points[i].path_in, precise.points[i].path_in, 0.01);
          EXPECT_NEAR(coarse.points[i].drift_in, precise.points[i].drift_in, 0.01);
        }
      }
    }
  }
  EXPECT_LT(largest, 0.1);
}

TEST(VelocitiesAt, AreTheTableVelocitiesWholeAndHalfUp) {
  EXPECT_EQ(whole_fps(2345.5), 2346);
  EXPECT_EQ(whole_fps(2345.4999), 2345);
  EXPECT_EQ(whole_fps(0.5), 1);
  Load load{2650, BallisticCoefficient(0.263), DragModel::g7};
  const std::vector<int> ranges{0, 150, 300, 450};
  Trajectory flight = solve(load, air_of(kArmyStandardMetro), {0, 150, 300, 450});
  std::vector<int> whole = velocities_at(load, air_of(kArmyStandardMetro), ranges);
  ASSERT_EQ(whole.size(), 4u);
  for (std::size_t i = 0; i < whole.size(); ++i) {
    EXPECT_EQ(whole[i], whole_fps(flight.points[i].velocity_fps));
  }
  EXPECT_EQ(whole[0], 2650);
  // Given up short: fewer values.
  EXPECT_EQ(velocities_at(Load{400, BallisticCoefficient(0.05)}, air_of(kIcao), {0, 9000}).size(),
            1u);
}

TEST(EnergyFtlbf, MatchesMakersPrintedEnergies) {
  // .308 Win 150 gr at 2820 ft/s is printed as 2648 ft-lb; .480 Ruger 325 gr at 1350 as 1315.
  EXPECT_NEAR(energy_ftlbf(150, 2820), 2648, 0.5);
  EXPECT_NEAR(energy_ftlbf(325, 1350), 1315, 0.5);
}

}  // namespace
}  // namespace ballistics
