#include "ballistics/trajectory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>

#include "ballistics/units.h"

namespace ballistics {
namespace {

constexpr double kFastestMuzzleVelocity = 100000;  // ft/s: far beyond any firearm
constexpr double kLargestBoreAngle = 0.5;          // radians, about 29 degrees
constexpr int kZeroIterations = 40;
constexpr double kZeroTolerance = 1e-6;    // ft: about 0.00001 in
constexpr double kCloseMiss = 1e-3;        // ft: the next correction will do
constexpr double kLargestSightIn = 100;    // in above or below the line of sight
constexpr double kLargestVitalZone = 100;  // in

constexpr double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// A range in messages: 200, 109.361.
std::string yards_text(double yd) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", yd);
  return text;
}

// The bullet's state; the range down the line of sight is the free variable.
struct State {
  double t;           // s
  double y, z;        // ft: up from the bore line at the muzzle (square to the line of
                      // sight), right
  double vx, vy, vz;  // ft/s: down the range, up, right
};

// Where a quantity crossed a level within the last step, by linear interpolation between
// its values at the step's ends.
double crossing(double before, double after, double level, double x0, double x1) {
  double part = (before - level) / (before - after);
  return x0 + (std::isfinite(part) ? std::clamp(part, 0.0, 1.0) : 1.0) * (x1 - x0);
}

class Flight {
 public:
  Flight(const DragFunction& drag, const Load& load, const Air& air, const Shot& shot,
         const Steps& steps, double slope_deg)
      : drag_(drag),
        bc_(load.bc),
        air_factor_(air.density * std::numbers::pi / 1152.0),
        speed_of_sound_(air.speed_of_sound),
        gravity_across_(steps.gravity ? kGravity * std::cos(radians(slope_deg)) : 0),
        gravity_along_(steps.gravity ? kGravity * std::sin(radians(slope_deg)) : 0),
        cross_wind_(shot.cross_wind_fps),
        head_wind_(shot.head_wind_fps),
        sight_height_(shot.sight_height_in / 12),
        longest_step_(steps.longest_ft),
        muzzle_velocity_(load.muzzle_velocity),
        lowest_mach_(drag.points().front().mach),
        highest_mach_(drag.points().back().mach) {}

  // The trajectory at a bore angle to the ranges (yd). After every step `more(x, state)`
  // says whether to go on (the points of the ranges not reached are then left out).
  template <class More>
  Trajectory fly(double bore_angle, const std::vector<double>& ranges_yd, More more) const {
    Trajectory result;
    result.bore_angle = bore_angle;
    State s{
        0, 0, 0, muzzle_velocity_ * std::cos(bore_angle), muzzle_velocity_ * std::sin(bore_angle),
        0};
    // The bullet falls more steeply than kSteepestFall below the bore line where
    // vy < vx tan(bore angle - kSteepestFall).
    const double steepest = std::tan(bore_angle - radians(kSteepestFall));
    double x = 0;  // ft
    if (air_speed(s) < speed_of_sound_) result.subsonic_at_yd = 0;
    if (!inside_drag(s)) result.outside_drag_at_yd = 0;
    double previous = 0;
    double speed = muzzle_velocity_;
    for (double range : ranges_yd) {
      // Equal steps from the last range to this one; 1e-9 keeps a division that comes out a
      // hair above a whole number from costing a step.
      const double distance = (range - previous) * 3.0;
      const long count = static_cast<long>(std::ceil(distance / longest_step_ - 1e-9));
      const double h = count > 0 ? distance / count : 0;
      for (long i = 0; i < count; ++i) {
        const State before = s;
        const double x0 = x;
        const State k1 = step(s, h);
        x = previous * 3.0 + (i + 1) * h;
        // A state gone to infinity or to no number (a coefficient far too small): given up
        // where the step began, before anything looks at it.
        if (!finite(s) || !(s.vx > 0)) {
          result.given_up_at_yd = x0 / 3;
          return result;
        }
        const double air = air_speed(s);
        if (!result.subsonic_at_yd && air < speed_of_sound_) {
          result.subsonic_at_yd = crossing(air_speed(before), air, speed_of_sound_, x0, x) / 3;
        }
        if (!result.outside_drag_at_yd && !inside_drag(s)) result.outside_drag_at_yd = x / 3;
        const double now = std::sqrt(s.vx * s.vx + s.vy * s.vy + s.vz * s.vz);
        const double fall = s.vy - steepest * s.vx;
        if (now > speed || fall < 0) {
          // Given up within this step: the range at its end is not reached. Where the speed
          // stopped falling, from its rate of change at the step's ends.
          const double at_fall = crossing(before.vy - steepest * before.vx, fall, 0, x0, x);
          const double at_rise =
              now > speed ? crossing(speed_rate(before, k1), speed_rate(s, slope(s)), 0, x0, x) : x;
          result.given_up_at_yd = std::min(fall < 0 ? at_fall : x, at_rise) / 3;
          return result;
        }
        speed = now;
        if (!more(x, s)) return result;
      }
      previous = range;
      result.points.push_back({range, speed, s.t, (s.y - sight_height_) * 12, s.z * 12});
    }
    return result;
  }

  Trajectory fly(double bore_angle, const std::vector<double>& ranges_yd) const {
    return fly(bore_angle, ranges_yd, [](double, const State&) { return true; });
  }

  double sight_height_ft() const { return sight_height_; }

  // d(state)/dx. The drag deceleration is d times the velocity through the air.
  State slope(const State& s) const {
    const double rz = s.vz - cross_wind_;
    const double rx = s.vx + head_wind_;
    const double speed = std::sqrt(rx * rx + s.vy * s.vy + rz * rz);
    const double d =
        air_factor_ * drag_.cd(speed / speed_of_sound_, drag_hint_) * speed / bc_.at(speed);
    const double per_x = 1 / s.vx;  // dt/dx
    // In flat fire without wind the first is the velocity's own -(rho pi / 1152) Cd v / BC.
    return State{per_x,
                 s.vy * per_x,
                 s.vz * per_x,
                 -d - (d * head_wind_ + gravity_along_) * per_x,
                 (-d * s.vy - gravity_across_) * per_x,
                 -d * rz * per_x};
  }

 private:
  static bool finite(const State& s) { return std::isfinite(s.t + s.y + s.z + s.vx + s.vy + s.vz); }

  double air_speed(const State& s) const {
    const double rz = s.vz - cross_wind_;
    const double rx = s.vx + head_wind_;
    return std::sqrt(rx * rx + s.vy * s.vy + rz * rz);
  }

  bool inside_drag(const State& s) const {
    const double mach = air_speed(s) / speed_of_sound_;
    return mach >= lowest_mach_ && mach <= highest_mach_;
  }

  // The rate of change of the speed down the range, times the speed.
  static double speed_rate(const State& s, const State& d) {
    return s.vx * d.vx + s.vy * d.vy + s.vz * d.vz;
  }

  static State plus(const State& s, double h, const State& k) {
    return State{s.t + h * k.t,   s.y + h * k.y,   s.z + h * k.z,
                 s.vx + h * k.vx, s.vy + h * k.vy, s.vz + h * k.vz};
  }

  static double rk4(double value, double sixth, double k1, double k2, double k3, double k4) {
    return value + sixth * (k1 + 2 * k2 + 2 * k3 + k4);
  }

  // One step; the slope at its start.
  State step(State& s, double h) const {
    const State k1 = slope(s);
    const State k2 = slope(plus(s, h / 2, k1));
    const State k3 = slope(plus(s, h / 2, k2));
    const State k4 = slope(plus(s, h, k3));
    const double sixth = h / 6;
    s = State{
        rk4(s.t, sixth, k1.t, k2.t, k3.t, k4.t),      rk4(s.y, sixth, k1.y, k2.y, k3.y, k4.y),
        rk4(s.z, sixth, k1.z, k2.z, k3.z, k4.z),      rk4(s.vx, sixth, k1.vx, k2.vx, k3.vx, k4.vx),
        rk4(s.vy, sixth, k1.vy, k2.vy, k3.vy, k4.vy), rk4(s.vz, sixth, k1.vz, k2.vz, k3.vz, k4.vz)};
    return k1;
  }

  const DragFunction& drag_;
  const BallisticCoefficient& bc_;
  double air_factor_;
  double speed_of_sound_;
  double gravity_across_;
  double gravity_along_;
  double cross_wind_;
  double head_wind_;
  double sight_height_;  // ft
  double longest_step_;  // ft
  mutable std::size_t drag_hint_ = 0;
  double muzzle_velocity_;
  double lowest_mach_;
  double highest_mach_;
};

void check_load(const Load& load, const Air& air, const Steps& steps) {
  if (!(load.muzzle_velocity > 0 && load.muzzle_velocity <= kFastestMuzzleVelocity)) {
    throw std::invalid_argument("muzzle velocity must be above 0 and at most 100000 ft/s");
  }
  if (!(air.density >= 0 && std::isfinite(air.density))) {
    throw std::invalid_argument("air density must be 0 or more");
  }
  if (!(air.speed_of_sound > 0 && std::isfinite(air.speed_of_sound))) {
    throw std::invalid_argument("speed of sound must be above 0");
  }
  if (!(steps.longest_ft >= 0.001 && steps.longest_ft <= 300)) {
    throw std::invalid_argument("steps must be 0.001 to 300 ft");
  }
}

void check_shot(const Shot& shot) {
  if (!std::isfinite(shot.sight_height_in) || !std::isfinite(shot.cross_wind_fps) ||
      !std::isfinite(shot.head_wind_fps)) {
    throw std::invalid_argument("sight height and wind must be finite");
  }
  if (shot.zero_yd && !(*shot.zero_yd > 0 && *shot.zero_yd <= kLongestRange)) {
    throw std::invalid_argument("zero range must be above 0 and at most 10000 yd");
  }
  if (shot.sight_in) {
    if (shot.zero_yd) throw std::invalid_argument("a zero and a sight-in both");
    if (!(shot.sight_in->range_yd > 0 && shot.sight_in->range_yd <= kLongestRange)) {
      throw std::invalid_argument("sight-in range must be above 0 and at most 10000 yd");
    }
    if (!(std::abs(shot.sight_in->height_in) <= kLargestSightIn)) {
      throw std::invalid_argument("sight-in height beyond 100 in");
    }
  }
  if (!(std::abs(shot.slope_deg) <= kSteepestSlope)) {
    throw std::invalid_argument("slope beyond 80 degrees");
  }
  if (shot.spin && !(shot.spin->stability > 0 && std::isfinite(shot.spin->stability))) {
    throw std::invalid_argument("stability must be above 0");
  }
}

void check_ranges(const std::vector<double>& ranges_yd) {
  double previous = 0;
  for (double range : ranges_yd) {
    if (!(range >= previous)) throw std::invalid_argument("ranges must rise from 0");
    if (range > kLongestRange) throw std::invalid_argument("range beyond 10000 yd");
    previous = range;
  }
}

// Litz's spin drift, in, for a time of flight.
double spin_drift_in(const Spin& spin, double time_s) {
  const double drift = 1.25 * (spin.stability + 1.2) * std::pow(time_s, 1.83);
  return spin.right_hand ? drift : -drift;
}

// The path of a flight, sampled at every step's end, until `more` says stop.
template <class More>
Path sampled(const Flight& flight, double bore_angle, double to_yd, More more) {
  std::vector<Path::Sample> samples{{0, -flight.sight_height_ft(), std::tan(bore_angle)}};
  flight.fly(bore_angle, {to_yd}, [&](double x, const State& s) {
    samples.push_back({x, s.y - flight.sight_height_ft(), s.vy / s.vx});
    return more(samples.back());
  });
  return Path(std::move(samples));
}

// A step of the path as a cubic (Hermite) from the heights and slopes at its ends.
struct Cubic {
  double x0, h, y0, m0, y1, m1;
  double at(double t) const {
    const double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * h * m0 + (-2 * t3 + 3 * t2) * y1 +
           (t3 - t2) * h * m1;
  }
  double slope(double t) const {
    const double t2 = t * t;
    return ((6 * t2 - 6 * t) * y0 + (-6 * t2 + 6 * t) * y1) / h + (3 * t2 - 4 * t + 1) * m0 +
           (3 * t2 - 2 * t) * m1;
  }
};

// The t in [lo, hi] where f changes sign (it does at the ends), by bisection.
template <class F>
double root(F f, double lo, double hi) {
  const bool rising = f(lo) < f(hi);
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2;
    ((f(mid) < 0) == rising ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

}  // namespace

std::optional<double> Path::crossing(double level_ft, double from_ft, int direction) const {
  for (std::size_t i = 1; i < samples_.size(); ++i) {
    const Sample& a = samples_[i - 1];
    const Sample& b = samples_[i];
    if (b.x_ft <= from_ft) continue;
    const Cubic c{a.x_ft, b.x_ft - a.x_ft, a.y_ft - level_ft, a.slope, b.y_ft - level_ft, b.slope};
    const double t0 = from_ft > a.x_ft ? (from_ft - a.x_ft) / c.h : 0;
    const double start = c.at(t0);
    if (direction < 0 ? (start > 0 && c.y1 <= 0) : (start < 0 && c.y1 >= 0)) {
      return (c.x0 + root([&](double t) { return c.at(t); }, t0, 1) * c.h) / 3;
    }
  }
  return std::nullopt;
}

std::optional<double> Path::falls_through(double level_in, double from_yd) const {
  return crossing(level_in / 12, from_yd * 3, -1);
}

std::optional<double> Path::rises_through(double level_in, double from_yd) const {
  return crossing(level_in / 12, from_yd * 3, 1);
}

std::optional<PathPoint> Path::highest() const {
  for (std::size_t i = 1; i < samples_.size(); ++i) {
    const Sample& a = samples_[i - 1];
    const Sample& b = samples_[i];
    if (!(a.slope > 0)) return std::nullopt;
    if (b.slope <= 0) {
      const Cubic c{a.x_ft, b.x_ft - a.x_ft, a.y_ft, a.slope, b.y_ft, b.slope};
      const double t = root([&](double u) { return c.slope(u); }, 0, 1);
      return PathPoint{(c.x0 + t * c.h) / 3, c.at(t) * 12};
    }
  }
  return std::nullopt;
}

std::optional<double> Path::height_at(double range_yd) const {
  const double x = range_yd * 3;
  for (std::size_t i = 1; i < samples_.size(); ++i) {
    const Sample& a = samples_[i - 1];
    const Sample& b = samples_[i];
    if (x >= a.x_ft && x <= b.x_ft) {
      const Cubic c{a.x_ft, b.x_ft - a.x_ft, a.y_ft, a.slope, b.y_ft, b.slope};
      return c.at((x - a.x_ft) / c.h) * 12;
    }
  }
  return std::nullopt;
}

double bore_angle(const DragFunction& drag, const Load& load, const Air& air, const Shot& shot,
                  const Steps& steps) {
  check_load(load, air, steps);
  check_shot(shot);
  if (!(shot.zero_yd || shot.sight_in) || !steps.gravity) return 0;
  // Newton's method on the bore angle, the path at the range changing by x / cos^2 per
  // radian, from the vacuum parabola through the sight at the range. While the miss is
  // large, flights in steps four times as long; then flights in the steps asked for. The
  // zero is found on level ground.
  const Flight flight(drag, load, air, shot, steps, 0);
  const Flight rough(drag, load, air, shot, Steps{steps.longest_ft * 4, steps.gravity}, 0);
  const double range = shot.zero_yd ? *shot.zero_yd : shot.sight_in->range_yd;
  const double target = shot.zero_yd ? 0 : shot.sight_in->height_in / 12;
  const double x = range * 3.0;
  const double v0 = load.muzzle_velocity;
  double angle =
      std::atan((shot.sight_height_in / 12 + target + kGravity * x * x / (2 * v0 * v0)) / x);
  bool close = false;
  for (int i = 0; i < kZeroIterations; ++i) {
    Trajectory now = (close ? flight : rough).fly(angle, {range});
    if (now.points.empty()) {
      throw std::domain_error("the bullet does not reach the zero range of " + yards_text(range) +
                              " yd");
    }
    const double miss = now.points.back().path_in / 12 - target;
    if (close && std::abs(miss) < kZeroTolerance) return angle;
    close = std::abs(miss) < kCloseMiss;
    angle -= miss * std::cos(angle) * std::cos(angle) / x;
    if (!(std::abs(angle) < kLargestBoreAngle)) break;
  }
  throw std::domain_error("the bullet cannot be zeroed at " + yards_text(range) + " yd");
}

Trajectory solve(const DragFunction& drag, const Load& load, const Air& air,
                 const std::vector<double>& ranges_yd, const Shot& shot, const Steps& steps) {
  check_load(load, air, steps);
  check_shot(shot);
  check_ranges(ranges_yd);
  const double angle = bore_angle(drag, load, air, shot, steps);
  Trajectory result = Flight(drag, load, air, shot, steps, shot.slope_deg).fly(angle, ranges_yd);
  if (shot.spin) {
    for (RangePoint& p : result.points) p.drift_in += spin_drift_in(*shot.spin, p.time_s);
  }
  return result;
}

Trajectory solve(const Load& load, const Air& air, const std::vector<double>& ranges_yd,
                 const Shot& shot, const Steps& steps) {
  return solve(standard_drag(load.drag), load, air, ranges_yd, shot, steps);
}

Path trace(const DragFunction& drag, const Load& load, const Air& air, const Shot& shot,
           double bore_angle, double to_yd, const Steps& steps) {
  check_load(load, air, steps);
  check_shot(shot);
  check_ranges({to_yd});
  const Flight flight(drag, load, air, shot, steps, shot.slope_deg);
  return sampled(flight, bore_angle, to_yd, [](const Path::Sample&) { return true; });
}

Sighting sighting(const DragFunction& drag, const Load& load, const Air& air, const Shot& shot,
                  double bore_angle, const Steps& steps) {
  check_load(load, air, steps);
  check_shot(shot);
  const Flight flight(drag, load, air, shot, steps, shot.slope_deg);
  // Past the top and below the line of sight, the path meets it no more.
  Path path = sampled(flight, bore_angle, kLongestRange,
                      [](const Path::Sample& s) { return !(s.slope < 0 && s.y_ft < 0); });
  Sighting result;
  result.highest = path.highest();
  result.near_zero_yd = path.rises_through(0);
  if (!result.near_zero_yd && path.height_at(0) >= 0 && result.highest) result.near_zero_yd = 0;
  if (result.highest) result.far_zero_yd = path.falls_through(0, result.highest->range_yd);
  return result;
}

std::optional<ZoneSpan> zone_span(const Path& path, double vital_in, double sight_height_in) {
  constexpr double kOverTheTopIn = 1e-6;
  const double half = vital_in / 2;
  ZoneSpan span{0, std::nullopt};
  if (sight_height_in > half) {
    const std::optional<double> in = path.rises_through(-half);
    if (!in) return std::nullopt;
    span.from_yd = *in;
  }
  const std::optional<PathPoint> high = path.highest();
  span.to_yd = path.falls_through(-half, high ? high->range_yd : span.from_yd);
  if (high && high->height_in > half + kOverTheTopIn)
    span.to_yd = path.rises_through(half, span.from_yd);
  return span;
}

PointBlank point_blank(const DragFunction& drag, const Load& load, const Air& air, double vital_in,
                       double sight_height_in, const Steps& steps) {
  if (!(vital_in > 0 && vital_in <= kLargestVitalZone)) {
    throw std::invalid_argument("vital zone must be above 0 and at most 100 in");
  }
  if (!(sight_height_in >= 0 && std::isfinite(sight_height_in))) {
    throw std::invalid_argument("sight height must be 0 or more");
  }
  check_load(load, air, steps);
  Shot shot;
  shot.sight_height_in = sight_height_in;
  const Flight flight(drag, load, air, shot, steps, 0);
  const double top = vital_in / 2 / 12;  // ft
  // How far the top of the path at an angle misses the zone's top (ft).
  auto miss = [&](double angle) {
    Path path = sampled(flight, angle, kLongestRange,
                        [](const Path::Sample& s) { return !(s.slope <= 0); });
    std::optional<PathPoint> high = path.highest();
    return (high ? high->height_in / 12 : -shot.sight_height_in / 12) - top;
  };
  // Bracket the angle, then regula falsi (Illinois) on the miss.
  double lo = 0, hi = 0.001;
  double f_lo = miss(lo), f_hi = miss(hi);
  while (f_hi < 0) {
    lo = hi, f_lo = f_hi;
    hi *= 2;
    if (hi > kLargestBoreAngle) throw std::domain_error("the bullet cannot rise to the zone");
    f_hi = miss(hi);
  }
  double angle = hi;
  int side = 0;
  for (int i = 0; i < 100 && hi - lo > 1e-13; ++i) {
    angle = (lo * f_hi - hi * f_lo) / (f_hi - f_lo);
    const double f = miss(angle);
    if (std::abs(f) < 1e-9) break;
    if (f < 0) {
      lo = angle, f_lo = f;
      if (side == -1) f_hi /= 2;
      side = -1;
    } else {
      hi = angle, f_hi = f;
      if (side == 1) f_lo /= 2;
      side = 1;
    }
  }
  Path path = sampled(flight, angle, kLongestRange,
                      [top](const Path::Sample& s) { return !(s.slope < 0 && s.y_ft < -top); });
  const std::optional<PathPoint> high = path.highest();
  const std::optional<ZoneSpan> span = zone_span(path, vital_in, sight_height_in);
  const std::optional<double> zero = high ? path.falls_through(0, high->range_yd) : std::nullopt;
  if (!high || !span || !span->to_yd || !zero) {
    throw std::domain_error("the bullet is given up before it falls out of the zone");
  }
  PointBlank result{vital_in, angle,         *zero,       path.rises_through(0),
                    *high,    span->from_yd, *span->to_yd};
  if (!result.near_zero_yd && sight_height_in == 0) result.near_zero_yd = 0;
  return result;
}

int whole_fps(double velocity) { return static_cast<int>(std::floor(velocity + 0.5)); }

Trajectory catalog_flight(const Load& load, const Air& air, const std::vector<int>& ranges_yd) {
  return solve(load, air, std::vector<double>(ranges_yd.begin(), ranges_yd.end()));
}

std::vector<int> velocities_at(const Load& load, const Air& air,
                               const std::vector<int>& ranges_yd) {
  std::vector<int> velocities;
  for (const RangePoint& point : catalog_flight(load, air, ranges_yd).points) {
    velocities.push_back(whole_fps(point.velocity_fps));
  }
  return velocities;
}

double energy_ftlbf(double weight_gr, double velocity_fps) {
  return weight_gr * velocity_fps * velocity_fps / (2 * kGravity * kGrainsPerPound);
}

}  // namespace ballistics
