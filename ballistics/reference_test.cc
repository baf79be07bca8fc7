// The solver against an independent point mass written here: time is the free variable,
// fixed RK4 time steps, its own drag lookup over the same table points, its own zeroing by
// bisection. Nothing of the solver is shared but the tables' numbers and the air.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <span>
#include <vector>

#include "ballistics/angles.h"
#include "ballistics/drag_table.h"
#include "ballistics/spin.h"
#include "ballistics/trajectory.h"

namespace ballistics {
namespace {

constexpr double kG = 32.174;
constexpr double kPi = std::numbers::pi;

struct Reference {
  double v0;                               // ft/s
  std::function<double(double)> bc;        // of the speed through the air
  std::vector<DragFunction::Point> table;  // Mach, Cd
  Air air;
  double sight_in = 1.5;  // sight height, in
  double slope_deg = 0;
  double cross_fps = 0;  // blowing left to right
  double head_fps = 0;   // blowing at the shooter

  double cd(double mach) const {
    if (mach <= table.front().mach) return table.front().cd;
    if (mach >= table.back().mach) return table.back().cd;
    std::size_t i = 1;
    while (table[i].mach < mach) ++i;
    const auto& a = table[i - 1];
    const auto& b = table[i];
    return a.cd + (b.cd - a.cd) * (mach - a.mach) / (b.mach - a.mach);
  }

  struct Sample {
    double t, x, y, z, v;  // s; ft along the sight line, above it, right; total speed
  };

  // Every time step's end out to `to_ft` along the line of sight.
  std::vector<Sample> fly(double angle, double to_ft, double dt = 2e-4) const {
    using V = std::array<double, 6>;  // x, y, z, vx, vy, vz
    const double s = slope_deg * kPi / 180;
    auto rate = [&](const V& u) {
      const double rx = u[3] + head_fps, ry = u[4], rz = u[5] - cross_fps;
      const double speed = std::sqrt(rx * rx + ry * ry + rz * rz);
      const double k =
          air.density * kPi / 1152 * cd(speed / air.speed_of_sound) * speed / bc(speed);
      return V{u[3], u[4], u[5], -k * rx - kG * std::sin(s), -k * ry - kG * std::cos(s), -k * rz};
    };
    V u{0, 0, 0, v0 * std::cos(angle), v0 * std::sin(angle), 0};
    std::vector<Sample> out{{0, 0, -sight_in / 12, 0, v0}};
    double t = 0;
    while (u[0] < to_ft && out.size() < 2000000) {
      auto add = [](const V& a, double h, const V& b) {
        V r;
        for (int i = 0; i < 6; ++i) r[i] = a[i] + h * b[i];
        return r;
      };
      const V k1 = rate(u), k2 = rate(add(u, dt / 2, k1)), k3 = rate(add(u, dt / 2, k2)),
              k4 = rate(add(u, dt, k3));
      for (int i = 0; i < 6; ++i) u[i] += dt / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
      t += dt;
      out.push_back({t, u[0], u[1] - sight_in / 12, u[2], std::hypot(u[3], u[4], u[5])});
    }
    return out;
  }

  // The sample at a range, linear between the two steps around it.
  static Sample at(const std::vector<Sample>& f, double x) {
    std::size_t i = 1;
    while (i + 1 < f.size() && f[i].x < x) ++i;
    const Sample& a = f[i - 1];
    const Sample& b = f[i];
    const double p = (x - a.x) / (b.x - a.x);
    auto mix = [p](double u, double w) { return u + p * (w - u); };
    return {mix(a.t, b.t), x, mix(a.y, b.y), mix(a.z, b.z), mix(a.v, b.v)};
  }

  // The bore angle on level ground (in the same wind) with the path `height_in` above the
  // sight at `range_yd`.
  double zero(double range_yd, double height_in = 0) const {
    Reference level = *this;
    level.slope_deg = 0;
    double lo = -0.01, hi = 0.05;
    for (int i = 0; i < 60; ++i) {
      const double mid = (lo + hi) / 2;
      const auto f = level.fly(mid, range_yd * 3 + 1);
      (at(f, range_yd * 3).y * 12 < height_in ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
  }

  // The top of the path (yd, in).
  static PathPoint top(const std::vector<Sample>& f) {
    std::size_t best = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
      if (f[i].y > f[best].y) best = i;
    }
    return {f[best].x / 3, f[best].y * 12};
  }

  // Where the path passes a height (in) going down or up, after the range `from_yd`.
  static double through(const std::vector<Sample>& f, double level_in, bool down,
                        double from_yd = 0) {
    for (std::size_t i = 1; i < f.size(); ++i) {
      if (f[i].x < from_yd * 3) continue;
      const double a = f[i - 1].y * 12 - level_in, b = f[i].y * 12 - level_in;
      if (down ? (a > 0 && b <= 0) : (a < 0 && b >= 0)) {
        return (f[i - 1].x + (f[i].x - f[i - 1].x) * a / (a - b)) / 3;
      }
    }
    return NAN;
  }
};

std::vector<DragFunction::Point> points_of(DragModel model) {
  auto p = standard_drag(model).points();
  return {p.begin(), p.end()};
}

Reference reference(double v0, double bc, DragModel model, const Air& air) {
  return Reference{v0, [bc](double) { return bc; }, points_of(model), air};
}

struct TestLoad {
  double v0, bc;
  DragModel model;
};

constexpr TestLoad kLoads[] = {
    {2700, 0.523, DragModel::g1},  // .308 168 gr
    {2860, 0.301, DragModel::g7},  // .300 WM 200 gr
    {3165, 0.246, DragModel::g1},  // 5.56 55 gr
    {2350, 0.274, DragModel::g1},  // 7.62x39 123 gr
    {1800, 0.180, DragModel::g1},  // a .45-70 going transonic
};

const std::vector<double> kRanges{0, 100, 200, 300, 400, 500};

TEST(AgainstAReferencePointMass, PathDriftAndAnglesOfZeroedAndSightedIn) {
  const Air air = air_of(kArmyStandardMetro);
  for (const TestLoad& l : kLoads) {
    for (int kind = 0; kind < 3; ++kind) {
      Reference ref = reference(l.v0, l.bc, l.model, air);
      ref.cross_fps = 10 * 5280 / 3600.0;
      Shot shot{1.5, std::nullopt, ref.cross_fps};
      double angle = 0;
      if (kind == 0) {
        shot.zero_yd = 200, angle = ref.zero(200);
      } else if (kind == 1) {
        shot.zero_yd = 109.3613, angle = ref.zero(109.3613);  // 100 m
      } else {
        shot.sight_in = SightIn{3, 100}, angle = ref.zero(100, 3);
      }
      const Trajectory flight =
          solve(Load{l.v0, BallisticCoefficient(l.bc), l.model}, air, kRanges, shot);
      const auto f = ref.fly(angle, 1501);
      ASSERT_EQ(flight.points.size(), kRanges.size());
      for (const RangePoint& p : flight.points) {
        if (p.range_yd == 0) continue;
        const auto r = Reference::at(f, p.range_yd * 3);
        EXPECT_NEAR(p.path_in, r.y * 12, 0.1) << l.v0 << " kind " << kind << " " << p.range_yd;
        EXPECT_NEAR(p.drift_in, r.z * 12, 0.1) << l.v0 << " kind " << kind << " " << p.range_yd;
        EXPECT_NEAR(p.time_s, r.t, 1e-4) << l.v0 << " " << p.range_yd;
        EXPECT_NEAR(p.velocity_fps, r.v, 0.5) << l.v0 << " " << p.range_yd;
        const double moa = in_unit(*sight_angle(p.path_in, p.range_yd), AngleUnit::moa);
        const double ref_moa = std::atan(r.y / r.x) * 180 / kPi * 60;
        EXPECT_NEAR(moa, ref_moa, 0.01) << l.v0 << " kind " << kind << " " << p.range_yd;
        const double drift_moa = in_unit(*sight_angle(p.drift_in, p.range_yd), AngleUnit::moa);
        EXPECT_NEAR(drift_moa, std::atan(r.z / r.x) * 180 / kPi * 60, 0.01);
      }
      if (kind == 2) {
        EXPECT_NEAR(flight.points[1].path_in, 3, 1e-4);
      }
    }
  }
}

TEST(AgainstAReferencePointMass, SlopeAndWindFromAnySide) {
  const Air air = air_of(kIcao);
  struct Case {
    double slope_deg, cross_fps, head_fps;
  };
  // 30 degrees up and down; 10 mph from 2 o'clock (head and from the right), from 7
  // o'clock (tail and from the left), from 12 (all head).
  const double w = 10 * 5280 / 3600.0;
  const Case cases[] = {{30, 0, 0},
                        {-30, 0, 0},
                        {60, 0, 0},
                        {0, -w * std::sin(kPi / 3), w * std::cos(kPi / 3)},
                        {0, -w * std::sin(7 * kPi / 6), w * std::cos(7 * kPi / 6)},
                        {0, 0, w},
                        {-20, -w * std::sin(kPi / 3), w * std::cos(kPi / 3)}};
  for (const TestLoad& l : kLoads) {
    for (const Case& c : cases) {
      Reference ref = reference(l.v0, l.bc, l.model, air);
      ref.cross_fps = c.cross_fps;
      ref.head_fps = c.head_fps;
      const double angle = ref.zero(200);
      ref.slope_deg = c.slope_deg;
      Shot shot{1.5, 200, c.cross_fps};
      shot.head_wind_fps = c.head_fps;
      shot.slope_deg = c.slope_deg;
      const Trajectory flight =
          solve(Load{l.v0, BallisticCoefficient(l.bc), l.model}, air, kRanges, shot);
      const auto f = ref.fly(angle, 1501);
      ASSERT_EQ(flight.points.size(), kRanges.size());
      for (const RangePoint& p : flight.points) {
        const auto r = Reference::at(f, p.range_yd * 3);
        EXPECT_NEAR(p.path_in, r.y * 12, 0.1) << l.v0 << " slope " << c.slope_deg;
        EXPECT_NEAR(p.drift_in, r.z * 12, 0.1) << l.v0 << " slope " << c.slope_deg;
        EXPECT_NEAR(p.velocity_fps, r.v, 0.5) << l.v0 << " slope " << c.slope_deg;
      }
    }
  }
  // The signs, by the physics alone: uphill and downhill both shoot high against level
  // ground (less gravity across the line of sight), a head wind slows the bullet, a wind
  // from 2 o'clock drifts it left.
  const Load load{2700, BallisticCoefficient(0.5)};
  auto at_500 = [&](double slope, double cross, double head) {
    Shot shot{1.5, 200, cross};
    shot.slope_deg = slope;
    shot.head_wind_fps = head;
    return solve(load, air, {500}, shot).points[0];
  };
  const RangePoint level = at_500(0, 0, 0);
  EXPECT_GT(at_500(30, 0, 0).path_in, level.path_in + 5);
  EXPECT_GT(at_500(-30, 0, 0).path_in, level.path_in + 5);
  EXPECT_LT(at_500(0, 0, 10).velocity_fps, level.velocity_fps - 2);
  EXPECT_LT(at_500(0, -w * std::sin(kPi / 3), w / 2).drift_in, -5);
}

TEST(AgainstAReferencePointMass, BandsAndOwnDragCurvesWithinHalfAPerCent) {
  const Air air = air_of(kIcao);
  // A maker's bands: each holds while the speed through the air is above its threshold.
  const BallisticCoefficient banded({{2400, 0.186}, {1800, 0.153}, {0, 0.119}});
  Reference bands = reference(2800, 0, DragModel::g1, air);
  bands.bc = [](double v) { return v > 2400 ? 0.186 : v > 1800 ? 0.153 : 0.119; };
  const Trajectory flight = solve(Load{2800, banded}, air, kRanges);
  const auto f = bands.fly(0, 1501);
  for (const RangePoint& p : flight.points) {
    const double v = Reference::at(f, p.range_yd * 3).v;
    EXPECT_NEAR(p.velocity_fps, v, v * 0.005) << p.range_yd;
  }
  // A bullet's own curve, as a radar would give it, with the BC of its weight and
  // diameter (w / 7000 d^2: 168 gr .308 in).
  const DragFunction own = parse_drag_table(
      "mach,cd\n0.5,0.230\n0.8,0.235\n0.9,0.250\n0.95,0.30\n1.0,0.38\n1.05,0.40\n1.2,0.37\n"
      "1.5,0.33\n2.0,0.29\n2.5,0.27\n3.0,0.26\n");
  const double bc = 168 / 7000.0 / (0.308 * 0.308);
  Reference curve = reference(2700, bc, DragModel::g1, air);
  curve.table.assign(own.points().begin(), own.points().end());
  const Trajectory mine = solve(own, Load{2700, BallisticCoefficient(bc)}, air, kRanges);
  const auto g = curve.fly(0, 1501);
  for (const RangePoint& p : mine.points) {
    const double v = Reference::at(g, p.range_yd * 3).v;
    EXPECT_NEAR(p.velocity_fps, v, v * 0.005) << p.range_yd;
  }
  // Below Mach 0.5 the file says nothing: the solver says where the bullet left it.
  const Trajectory slow = solve(own, Load{570, BallisticCoefficient(bc)}, air, {0, 100});
  ASSERT_TRUE(slow.outside_drag_at_yd);
  EXPECT_GT(*slow.outside_drag_at_yd, 0);
  EXPECT_LT(*slow.outside_drag_at_yd, 100);
  EXPECT_FALSE(mine.outside_drag_at_yd);
}

TEST(AgainstAReferencePointMass, SpinDriftIsLitzOfMillerStability) {
  // .308 168 gr, 1.215 in long, 1:10 twist, 2700 ft/s, at 59 F and 29.92 inHg: the
  // rule's own arithmetic.
  const Twist twist{168, 0.308, 1.215, 10, 2700};
  const double t = 10 / 0.308, l = 1.215 / 0.308;
  const double expected = 30 * 168 / (t * t * std::pow(0.308, 3) * l * (1 + l * l)) *
                          std::cbrt(2700 / 2800.0) * (519 / 519.0) * (29.92 / 29.92);
  EXPECT_NEAR(miller_stability(twist, kIcao), expected, 1e-12);
  // Thin warm air spins a bullet more stable.
  EXPECT_GT(miller_stability(twist, Weather{90, 25, 0}), expected * 1.2);
  EXPECT_THROW(miller_stability(Twist{168, 0.308, 0, 10, 2700}, kIcao), std::invalid_argument);

  const Air air = air_of(kIcao);
  for (bool right : {true, false}) {
    Shot shot{1.5, 200, 0};
    shot.spin = Spin{expected, right};
    const Trajectory flight = solve(Load{2700, BallisticCoefficient(0.462)}, air, kRanges, shot);
    Reference ref = reference(2700, 0.462, DragModel::g1, air);
    const auto f = ref.fly(ref.zero(200), 1501);
    for (const RangePoint& p : flight.points) {
      const double tof = Reference::at(f, p.range_yd * 3).t;
      const double drift = 1.25 * (expected + 1.2) * std::pow(tof, 1.83);
      EXPECT_NEAR(p.drift_in, right ? drift : -drift, 0.05) << p.range_yd;
    }
    EXPECT_GT(std::abs(flight.points.back().drift_in), 2);  // about 2.3 in at 500 yd
  }
}

TEST(AgainstAReferencePointMass, NearAndFarZeroHighestPointAndPointBlankRange) {
  for (const Air& air : {air_of(kIcao), air_of(kArmyStandardMetro)}) {
    for (const TestLoad& l : kLoads) {
      const Load load{l.v0, BallisticCoefficient(l.bc), l.model};
      const DragFunction& drag = standard_drag(l.model);
      Reference ref = reference(l.v0, l.bc, l.model, air);
      // A 25 yd zero rises through the sight there and comes down far beyond it.
      for (double zero : {25.0, 200.0}) {
        Shot shot{1.5, zero, 0};
        const double angle = bore_angle(drag, load, air, shot);
        const Sighting s = sighting(drag, load, air, shot, angle);
        const auto f = ref.fly(ref.zero(zero), 3001);
        ASSERT_TRUE(s.near_zero_yd && s.far_zero_yd && s.highest) << l.v0;
        EXPECT_NEAR(*s.near_zero_yd, Reference::through(f, 0, false), 0.1) << l.v0 << " " << zero;
        EXPECT_NEAR(*s.far_zero_yd, Reference::through(f, 0, true), 0.1) << l.v0 << " " << zero;
        const PathPoint top = Reference::top(f);
        EXPECT_NEAR(s.highest->height_in, top.height_in, 0.01) << l.v0 << " " << zero;
        EXPECT_NEAR(s.highest->range_yd, top.range_yd, 1) << l.v0 << " " << zero;
        EXPECT_NEAR(zero == 25 ? *s.near_zero_yd : *s.far_zero_yd, zero, 0.01);
      }
      // The maximum point-blank range: the reference looks for the bore angle whose top is
      // half the zone by bisection on its own.
      for (double vital : {4.0, 8.0, 10.0}) {
        const PointBlank pbr = point_blank(drag, load, air, vital, 1.5);
        double lo = 0, hi = 0.02;
        for (int i = 0; i < 50; ++i) {
          const double mid = (lo + hi) / 2;
          (Reference::top(ref.fly(mid, 1200)).height_in < vital / 2 ? lo : hi) = mid;
        }
        const auto f = ref.fly(lo, 3001);
        const PathPoint top = Reference::top(f);
        EXPECT_NEAR(pbr.highest.height_in, vital / 2, 1e-6);
        EXPECT_NEAR(pbr.highest.height_in, top.height_in, 0.05);
        EXPECT_NEAR(pbr.highest.range_yd, top.range_yd, 1) << l.v0 << " " << vital;
        EXPECT_NEAR(pbr.zero_yd, Reference::through(f, 0, true, top.range_yd), 1)
            << l.v0 << " " << vital;
        EXPECT_NEAR(pbr.range_yd, Reference::through(f, -vital / 2, true, top.range_yd), 1)
            << l.v0 << " " << vital;
        ASSERT_TRUE(pbr.near_zero_yd);
        EXPECT_NEAR(*pbr.near_zero_yd, Reference::through(f, 0, false), 1);
        EXPECT_EQ(pbr.from_yd, 0);
      }
    }
  }
  // A sight higher than half the zone: the zone begins where the path rises into it.
  const Load load{2700, BallisticCoefficient(0.45)};
  const PointBlank high = point_blank(standard_drag(DragModel::g1), load, air_of(kIcao), 2, 2.5);
  EXPECT_GT(high.from_yd, 5);
  EXPECT_LT(high.from_yd, *high.near_zero_yd);
  EXPECT_THROW(point_blank(standard_drag(DragModel::g1), load, air_of(kIcao), 0, 1.5),
               std::invalid_argument);
  EXPECT_THROW(point_blank(standard_drag(DragModel::g1), load, air_of(kIcao), 101, 1.5),
               std::invalid_argument);
}

}  // namespace
}  // namespace ballistics
