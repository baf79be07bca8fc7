#include "ballistics/trajectory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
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
constexpr double kBracketGrowth = 1.1;     // of the point-blank angle while the top is low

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

// The drag deceleration per unit of velocity through the air, (rho pi / 1152) Cd(v / a) v
// / BC(v), as a function of the air speed v: between two of the drag function's points
// (and the coefficient's band edges) it is A v + B v^2, so that a stage needs no division.
// Each piece holds for speeds above the top of the one before, up to its own top; the ends
// hold the end values of the drag function.
class Deceleration {
 public:
  Deceleration(const DragFunction& drag, const BallisticCoefficient& bc, const Air& air) {
    const std::span<const DragFunction::Point> points = drag.points();
    const double per_sound = 1 / air.speed_of_sound;
    const double air_factor = air.density * std::numbers::pi / 1152.0;
    const std::vector<BallisticCoefficient::Band>& bands = bc.bands();
    // The tops: every point's speed and every band's lower edge, rising (both lists are).
    std::vector<double> tops;
    tops.reserve(points.size() + bands.size());
    std::size_t p = 0, e = bands.size() - 1;  // the next point, and one past the next edge
    while (p < points.size() || e > 0) {
      const double speed = p < points.size() ? points[p].mach * air.speed_of_sound
                                             : std::numeric_limits<double>::infinity();
      const double edge = e > 0 ? bands[e - 1].above : std::numeric_limits<double>::infinity();
      const double next = std::min(speed, edge);
      if (speed == next) ++p;
      if (edge == next) --e;
      if (tops.empty() || tops.back() < next) tops.push_back(next);
    }
    tops.push_back(std::numeric_limits<double>::infinity());
    pieces_.reserve(tops.size());
    double below = -std::numeric_limits<double>::infinity();  // the top of the piece before
    std::size_t segment = 0;
    for (double top : tops) {
      // The band of the speeds above `below`: the first one whose edge is at or under it.
      double bc_here = bands.back().bc;
      for (const BallisticCoefficient::Band& band : bands) {
        if (below >= band.above) {
          bc_here = band.bc;
          break;
        }
      }
      const double factor = air_factor / bc_here;
      while (segment + 1 < points.size() &&
             below >= points[segment + 1].mach * air.speed_of_sound) {
        ++segment;
      }
      double constant, per_mach = 0;  // Cd = constant + per_mach * Mach
      if (!(below >= points.front().mach * air.speed_of_sound)) {
        constant = points.front().cd;
      } else if (below >= points.back().mach * air.speed_of_sound) {
        constant = points.back().cd;
      } else {
        const DragFunction::Point& lo = points[segment];
        const DragFunction::Point& hi = points[segment + 1];
        per_mach = (hi.cd - lo.cd) / (hi.mach - lo.mach);
        constant = lo.cd - per_mach * lo.mach;
      }
      pieces_.push_back({top, factor * constant, factor * per_mach * per_sound});
      below = top;
    }
  }

  // At the air speed v (its square q given too), from the piece of the call before.
  double at(double v, double q) const {
    std::size_t i = hint_;
    while (v > pieces_[i].top) ++i;
    while (i > 0 && v <= pieces_[i - 1].top) --i;
    hint_ = i;
    return pieces_[i].a * v + pieces_[i].b * q;
  }

 private:
  struct Piece {
    double top;  // ft/s
    double a, b;
  };
  std::vector<Piece> pieces_;
  mutable std::size_t hint_ = 0;
};

// Equal steps over a distance (ft) of at most `longest` ft each; 1e-9 keeps a division that
// comes out a hair above a whole number from costing a step.
struct EqualSteps {
  long count;
  double h;  // ft; 0 without steps
};
EqualSteps equal_steps(double distance, double longest) {
  const long count = static_cast<long>(std::ceil(distance / longest - 1e-9));
  return {count, count > 0 ? distance / count : 0};
}

class Flight {
 public:
  Flight(const DragFunction& drag, const Load& load, const Air& air, const Shot& shot, bool gravity)
      : deceleration_(drag, load.bc, air),
        speed_of_sound_(air.speed_of_sound),
        gravity_(gravity),
        cross_wind_(shot.cross_wind_fps),
        head_wind_(shot.head_wind_fps),
        sight_height_(shot.sight_height_in / 12),
        muzzle_velocity_(load.muzzle_velocity),
        lowest_speed_(drag.points().front().mach * air.speed_of_sound),
        highest_speed_(drag.points().back().mach * air.speed_of_sound) {
    set_slope(0);
  }

  // The line of sight's angle above the horizontal (degrees): how gravity pulls across it
  // and back along it.
  void set_slope(double slope_deg) {
    gravity_across_ = gravity_ ? kGravity * std::cos(radians(slope_deg)) : 0;
    gravity_along_ = gravity_ ? kGravity * std::sin(radians(slope_deg)) : 0;
  }

  // The rates of change of the state down the range, each times `scale` ft (the part of
  // a step they are taken over), and the speed through the air they come from.
  struct Rate {
    State d;
    double air;
    // The velocities of the state these rates were added to (see slope()): where the
    // next stage starts.
    double vx, vy, vz;
  };

  // A flight under way: what it found up to the last range flown, and where it is.
  struct Progress {
    Trajectory result;
    State s;
    Rate k;               // the rates at s over `scale`
    double scale = 1;     // ft
    double x = 0;         // ft
    double previous = 0;  // the last range flown, yd
    double speed2;        // the speed over the ground, squared
    double steepest;      // see fly()
    bool ended = false;   // given up
    long paused_at = 0;   // steps flown towards the next range where `more` said stop
  };

  // The flight at the muzzle with the bore at an angle.
  Progress start(double bore_angle) const {
    Progress p;
    p.result.bore_angle = bore_angle;
    p.s = State{
        0, 0, 0, muzzle_velocity_ * std::cos(bore_angle), muzzle_velocity_ * std::sin(bore_angle),
        0};
    // The bullet falls more steeply than kSteepestFall below the bore line where
    // vy < vx tan(bore angle - kSteepestFall).
    p.steepest = std::tan(bore_angle - radians(kSteepestFall));
    p.k = windy() ? slope<true>(p.s, p.scale, p.s) : slope<false>(p.s, p.scale, p.s);
    if (p.k.air < speed_of_sound_) p.result.subsonic_at_yd = 0;
    if (!inside_drag(p.k.air)) p.result.outside_drag_at_yd = 0;
    p.speed2 = muzzle_velocity_ * muzzle_velocity_;
    return p;
  }

  // The flight on to the ranges (yd, from the last one flown), in steps of at most
  // `longest_ft`. After every step `more(x, state)` says whether to go on (the points of the
  // ranges not reached are then left out).
  template <class More>
  void fly(Progress& p, double longest_ft, std::span<const double> ranges_yd, More more) const {
    if (windy()) {
      fly<true>(p, longest_ft, ranges_yd, more);
    } else {
      fly<false>(p, longest_ft, ranges_yd, more);
    }
  }

  Trajectory fly(double longest_ft, double bore_angle, std::span<const double> ranges_yd) const {
    Progress p = start(bore_angle);
    fly(p, longest_ft, ranges_yd, [](double, const State&) { return true; });
    return std::move(p.result);
  }

  template <class More>
  Trajectory fly(double longest_ft, double bore_angle, std::span<const double> ranges_yd,
                 More more) const {
    Progress p = start(bore_angle);
    fly(p, longest_ft, ranges_yd, more);
    return std::move(p.result);
  }

  double sight_height_ft() const { return sight_height_; }

 private:
  bool windy() const { return cross_wind_ != 0 || head_wind_ != 0; }

  template <bool Wind, class More>
  void fly(Progress& p, double longest_ft, std::span<const double> ranges_yd, More more) const {
    if (p.ended) return;
    Trajectory& result = p.result;
    // Kept here while flying. The rates at the state over half a step, and the air speed
    // there: each step's checks use those of its end, which the next step starts from.
    State s = p.s;
    Rate k = p.k;
    double scale = p.scale;
    double x = p.x;
    double previous = p.previous;
    double speed2 = p.speed2;
    const double steepest = p.steepest;
    auto end = [&] {
      p.ended = true;
      p.s = s;
    };
    // Stopped by `more`: kept as it is, to go on from the step after (towards the same
    // range) when flown again.
    auto pause = [&](long steps_done) {
      p.s = s;
      p.k = k;
      p.scale = scale;
      p.x = x;
      p.speed2 = speed2;
      p.paused_at = steps_done;
    };
    long first = p.paused_at;
    p.paused_at = 0;
    for (double range : ranges_yd) {
      // Equal steps from the last range to this one.
      const auto [count, h] = equal_steps((range - previous) * 3.0, longest_ft);
      if (count > 0 && h / 2 != scale) {
        rescale(k, s, h / 2 / scale);
        scale = h / 2;
      }
      for (long i = first; i < count; ++i) {
        const State before = s;
        const Rate k1 = k;
        const double x0 = x;
        step<Wind>(s, h, k1);
        x = previous * 3.0 + (i + 1) * h;
        // A state gone to infinity or to no number (a coefficient far too small): given up
        // where the step began, before anything looks at it.
        if (!finite(s) || !(s.vx > 0)) {
          result.given_up_at_yd = x0 / 3;
          return end();
        }
        k = slope<Wind>(s, scale, s);
        if (!result.subsonic_at_yd && k.air < speed_of_sound_) {
          result.subsonic_at_yd = crossing(k1.air, k.air, speed_of_sound_, x0, x) / 3;
        }
        if (!result.outside_drag_at_yd && !inside_drag(k.air)) result.outside_drag_at_yd = x / 3;
        const double now2 = ground_speed2(s);
        const double fall = s.vy - steepest * s.vx;
        if (now2 > speed2 || fall < 0) {
          // Given up within this step: the range at its end is not reached. Where the speed
          // stopped falling, from its rate of change at the step's ends (both over the same
          // part of a step).
          const double at_fall = crossing(before.vy - steepest * before.vx, fall, 0, x0, x);
          const double at_rise =
              now2 > speed2 ? crossing(speed_rate(before, k1.d), speed_rate(s, k.d), 0, x0, x) : x;
          result.given_up_at_yd = std::min(fall < 0 ? at_fall : x, at_rise) / 3;
          return end();
        }
        speed2 = now2;
        if (!more(x, s)) return pause(i + 1);
      }
      first = 0;
      previous = range;
      result.points.push_back(
          {range, std::sqrt(speed2), s.t, (s.y - sight_height_) * 12, s.z * 12});
    }
    p.s = s;
    p.k = k;
    p.scale = scale;
    p.x = x;
    p.previous = previous;
    p.speed2 = speed2;
  }

  // The drag deceleration is the deceleration() times the velocity through the air. One
  // square root and one division (dt/dx, beside the root), each rate a product with it.
  // The velocities of `base` plus the rates come with them, the drag term added last: a
  // stage then waits on the one before only through the root and a few products.
  template <bool Wind>
  Rate slope(const State& s, double scale, const State& base) const {
    const double per_x = scale / s.vx;  // dt/dx times the scale
    const double rx = Wind ? s.vx + head_wind_ : s.vx;
    const double rz = Wind ? s.vz - cross_wind_ : s.vz;
    // Without wind nothing moves the bullet sideways: vz stays 0.
    const double air2 = Wind ? rx * rx + (s.vy * s.vy + rz * rz) : rx * rx + s.vy * s.vy;
    const double air = std::sqrt(air2);
    const double dy = s.vy * per_x;
    const double across = gravity_across_ * per_x;
    const double along = gravity_along_ * per_x;
    const double dx = Wind ? rx * per_x : scale;
    const double dz = rz * per_x;
    const double d = deceleration_.at(air, air2);
    return {State{per_x, dy, s.vz * per_x, -d * dx - along, -d * dy - across, -d * dz}, air,
            (base.vx - along) - d * dx, (base.vy - across) - d * dy,
            Wind ? base.vz - d * dz : base.vz};
  }

  // The rates taken over another part of a step.
  static void rescale(Rate& k, const State& s, double f) {
    k.d = State{k.d.t * f, k.d.y * f, k.d.z * f, k.d.vx * f, k.d.vy * f, k.d.vz * f};
    k.vx = s.vx + k.d.vx;
    k.vy = s.vy + k.d.vy;
    k.vz = s.vz + k.d.vz;
  }

  static bool finite(const State& s) { return std::isfinite(s.t + s.y + s.z + s.vx + s.vy + s.vz); }

  static double ground_speed2(const State& s) { return s.vx * s.vx + s.vy * s.vy + s.vz * s.vz; }

  bool inside_drag(double air) const { return air >= lowest_speed_ && air <= highest_speed_; }

  // The rate of change of the speed down the range, times the speed.
  static double speed_rate(const State& s, const State& d) {
    return s.vx * d.vx + s.vy * d.vy + s.vz * d.vz;
  }

  // Where a stage starts: its velocities from the rates before (positions do not matter
  // to the rates).
  static State from(const Rate& k) { return State{0, 0, 0, k.vx, k.vy, k.vz}; }

  // RK4's sum h (k1 + 2 k2 + 2 k3 + k4) / 6 from the rates over h/2, h/2, h and h/6 but
  // the last: the last is added to it.
  static double rk4(double value, double k1, double k2, double k3) {
    return value + (k1 + 2 * k2 + k3) * (1.0 / 3);
  }

  // One fourth-order Runge-Kutta step from the rates k1 over half of it at its start.
  template <bool Wind>
  void step(State& s, double h, const Rate& k1) const {
    const Rate k2 = slope<Wind>(from(k1), h / 2, s);
    const Rate k3 = slope<Wind>(from(k2), h, s);
    const State& a = k1.d;
    const State& b = k2.d;
    const State& c = k3.d;
    const State sum{rk4(s.t, a.t, b.t, c.t),     rk4(s.y, a.y, b.y, c.y),
                    rk4(s.z, a.z, b.z, c.z),     rk4(s.vx, a.vx, b.vx, c.vx),
                    rk4(s.vy, a.vy, b.vy, c.vy), rk4(s.vz, a.vz, b.vz, c.vz)};
    const Rate k4 = slope<Wind>(from(k3), h / 6, sum);
    s = State{sum.t + k4.d.t, sum.y + k4.d.y, sum.z + k4.d.z, k4.vx, k4.vy, k4.vz};
  }

  Deceleration deceleration_;
  double speed_of_sound_;
  bool gravity_;
  double gravity_across_;
  double gravity_along_;
  double cross_wind_;
  double head_wind_;
  double sight_height_;  // ft
  double muzzle_velocity_;
  double lowest_speed_;  // ft/s through the air: where the drag function's points end
  double highest_speed_;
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
Path sampled(const Flight& flight, const Steps& steps, double bore_angle, double to_yd, More more) {
  std::vector<Path::Sample> samples;
  samples.reserve(256);
  samples.push_back({0, -flight.sight_height_ft(), std::tan(bore_angle)});
  const double to[] = {to_yd};
  flight.fly(steps.longest_ft, bore_angle, to, [&](double x, const State& s) {
    samples.push_back({x, s.y - flight.sight_height_ft(), s.vy / s.vx});
    return more(samples.back());
  });
  return Path(std::move(samples));
}

// Past its top and below the line of sight, the path meets the line of sight no more.
bool past_sighting(const Path::Sample& s) { return s.slope < 0 && s.y_ft < 0; }

// The path of a flight as sighting() samples it, every step's end until past_sighting(),
// while the flight goes on for other ends.
class SightSamples {
 public:
  SightSamples(const Flight& flight, double bore_angle) : sight_(flight.sight_height_ft()) {
    samples_.push_back({0, -sight_, std::tan(bore_angle)});
  }
  void add(double x, const State& s) {
    if (done_) return;
    samples_.push_back({x, s.y - sight_, s.vy / s.vx});
    done_ = past_sighting(samples_.back());
  }
  bool done() const { return done_; }
  Path path() && { return Path(std::move(samples_)); }

 private:
  double sight_;
  std::vector<Path::Sample> samples_;
  bool done_ = false;
};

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

namespace {

// The bore angle of the shot's zero or sight-in, with a flight on level ground; given the
// ranges of a table on level ground up to the zero's (see table_start()), also the last
// flight there, at that angle.
struct Zero {
  double angle = 0;
  std::optional<Flight::Progress> flown;
  std::optional<SightSamples> samples;  // of that flight, when asked for
};

Zero zero_angle(const Flight& level, const Load& load, const Shot& shot, const Steps& steps,
                std::span<const double> table = {}, bool sample = false) {
  Zero zero;
  if (!(shot.zero_yd || shot.sight_in) || !steps.gravity) return zero;
  // Newton's method on the bore angle, the path at the range changing by x / cos^2 per
  // radian, from the vacuum parabola through the sight at the range. While the miss is
  // large, flights in steps four times as long; then flights in the steps asked for.
  const double range = shot.zero_yd ? *shot.zero_yd : shot.sight_in->range_yd;
  const double target = shot.zero_yd ? 0 : shot.sight_in->height_in / 12;
  const double x = range * 3.0;
  const double v0 = load.muzzle_velocity;
  double angle =
      std::atan((shot.sight_height_in / 12 + target + kGravity * x * x / (2 * v0 * v0)) / x);
  const double alone[] = {range};
  const std::span<const double> fine = table.empty() ? std::span<const double>(alone) : table;
  bool close = false;
  for (int i = 0; i < kZeroIterations; ++i) {
    const std::span<const double> to = close ? fine : alone;
    Flight::Progress flight = level.start(angle);
    std::optional<SightSamples> samples;
    if (close && sample) samples.emplace(level, angle);
    level.fly(flight, steps.longest_ft * (close ? 1 : 4), to, [&](double x, const State& s) {
      if (samples) samples->add(x, s);
      return true;
    });
    const Trajectory& now = flight.result;
    if (now.points.size() < to.size()) {
      throw std::domain_error("the bullet does not reach the zero range of " + yards_text(range) +
                              " yd");
    }
    const double miss = now.points.back().path_in / 12 - target;
    if (close && std::abs(miss) < kZeroTolerance) {
      zero.angle = angle;
      if (!table.empty()) zero.flown = std::move(flight);
      zero.samples = std::move(samples);
      return zero;
    }
    close = std::abs(miss) < kCloseMiss;
    angle -= miss * std::cos(angle) * std::cos(angle) / x;
    if (!(std::abs(angle) < kLargestBoreAngle)) break;
  }
  throw std::domain_error("the bullet cannot be zeroed at " + yards_text(range) + " yd");
}

// The ranges of a table up to and with the zero's (or sight-in's) range, where the table
// flies level and those ranges take the same steps as the zero's range at once: the zero's
// last flight is then the table's start, state for state. Empty otherwise.
std::span<const double> table_start(const std::vector<double>& ranges_yd, const Shot& shot,
                                    const Steps& steps) {
  if (!(shot.zero_yd || shot.sight_in) || !steps.gravity || shot.slope_deg != 0) return {};
  const double range = shot.zero_yd ? *shot.zero_yd : shot.sight_in->range_yd;
  const double h = equal_steps(range * 3.0, steps.longest_ft).h;
  double previous = 0;
  for (std::size_t i = 0; i < ranges_yd.size() && ranges_yd[i] <= range; ++i) {
    const EqualSteps part = equal_steps((ranges_yd[i] - previous) * 3.0, steps.longest_ft);
    if (part.count > 0 && part.h != h) return {};
    if (ranges_yd[i] == range) return std::span<const double>(ranges_yd.data(), i + 1);
    previous = ranges_yd[i];
  }
  return {};
}

}  // namespace

double bore_angle(const DragFunction& drag, const Load& load, const Air& air, const Shot& shot,
                  const Steps& steps) {
  check_load(load, air, steps);
  check_shot(shot);
  return zero_angle(Flight(drag, load, air, shot, steps.gravity), load, shot, steps).angle;
}

namespace {

// Where the path meets the line of sight and its top.
Sighting sighting_of(const Path& path) {
  Sighting result;
  result.highest = path.highest();
  result.near_zero_yd = path.rises_through(0);
  if (!result.near_zero_yd && path.height_at(0) >= 0 && result.highest) result.near_zero_yd = 0;
  if (result.highest) result.far_zero_yd = path.falls_through(0, result.highest->range_yd);
  return result;
}

Sighting sight(const Flight& flight, double bore_angle, const Steps& steps) {
  return sighting_of(sampled(flight, steps, bore_angle, kLongestRange,
                             [](const Path::Sample& s) { return !past_sighting(s); }));
}

// Whether the table's ranges take the steps of a flight to kLongestRange at once, so that
// its flight samples the path as sighting() does.
bool samples_the_sighting(const std::vector<double>& ranges_yd, const Steps& steps) {
  const double h = equal_steps(kLongestRange * 3.0, steps.longest_ft).h;
  double previous = 0;
  for (double range : ranges_yd) {
    const EqualSteps part = equal_steps((range - previous) * 3.0, steps.longest_ft);
    if (part.count > 0 && part.h != h) return false;
    previous = range;
  }
  const EqualSteps rest = equal_steps((kLongestRange - previous) * 3.0, steps.longest_ft);
  return rest.count == 0 || rest.h == h;
}

// solve() and, when asked for, sighting() at its bore angle, from one flight where the steps
// allow.
Trajectory fly_table(const DragFunction& drag, const Load& load, const Air& air,
                     const std::vector<double>& ranges_yd, const Shot& shot, const Steps& steps,
                     std::optional<Sighting>* sighting) {
  check_load(load, air, steps);
  check_shot(shot);
  check_ranges(ranges_yd);
  Flight flight(drag, load, air, shot, steps.gravity);
  const std::span<const double> start = table_start(ranges_yd, shot, steps);
  const bool sample = sighting && samples_the_sighting(ranges_yd, steps);
  Zero zero = zero_angle(flight, load, shot, steps, start, sample && !start.empty());
  flight.set_slope(shot.slope_deg);
  Flight::Progress on = zero.flown ? std::move(*zero.flown) : flight.start(zero.angle);
  std::optional<SightSamples> samples;
  if (sample) {
    if (zero.flown) {
      samples = std::move(zero.samples);
    } else {
      samples.emplace(flight, zero.angle);
    }
  }
  flight.fly(on, steps.longest_ft, std::span(ranges_yd).subspan(zero.flown ? start.size() : 0),
             [&](double x, const State& s) {
               if (samples) samples->add(x, s);
               return true;
             });
  if (sighting) {
    if (samples) {
      // On past the last range where the path has not come down through the line of sight.
      Flight::Progress beyond = on;
      const double to[] = {kLongestRange};
      flight.fly(beyond, steps.longest_ft, to, [&](double x, const State& s) {
        samples->add(x, s);
        return !samples->done();
      });
      *sighting = sighting_of(std::move(*samples).path());
    } else {
      *sighting = sight(flight, zero.angle, steps);
    }
  }
  Trajectory result = std::move(on.result);
  if (shot.spin) {
    for (RangePoint& p : result.points) p.drift_in += spin_drift_in(*shot.spin, p.time_s);
  }
  return result;
}

}  // namespace

Trajectory solve(const DragFunction& drag, const Load& load, const Air& air,
                 const std::vector<double>& ranges_yd, const Shot& shot, const Steps& steps) {
  return fly_table(drag, load, air, ranges_yd, shot, steps, nullptr);
}

SightedTrajectory solve_sighted(const DragFunction& drag, const Load& load, const Air& air,
                                const std::vector<double>& ranges_yd, const Shot& shot,
                                const Steps& steps) {
  std::optional<Sighting> sighting;
  Trajectory trajectory = fly_table(drag, load, air, ranges_yd, shot, steps, &sighting);
  return {std::move(trajectory), *sighting};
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
  Flight flight(drag, load, air, shot, steps.gravity);
  flight.set_slope(shot.slope_deg);
  return sampled(flight, steps, bore_angle, to_yd, [](const Path::Sample&) { return true; });
}

Sighting sighting(const DragFunction& drag, const Load& load, const Air& air, const Shot& shot,
                  double bore_angle, const Steps& steps) {
  check_load(load, air, steps);
  check_shot(shot);
  Flight flight(drag, load, air, shot, steps.gravity);
  flight.set_slope(shot.slope_deg);
  return sight(flight, bore_angle, steps);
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
  const Flight flight(drag, load, air, shot, steps.gravity);
  const double top = vital_in / 2 / 12;  // ft
  // How far the top of the path at an angle misses the zone's top (ft). The flight stops at
  // the top; the last one is kept, to go on with.
  const double to[] = {kLongestRange};
  Flight::Progress last;
  std::vector<Path::Sample> samples;
  samples.reserve(256);
  auto sample = [&](double x, const State& s) {
    samples.push_back({x, s.y - flight.sight_height_ft(), s.vy / s.vx});
  };
  auto miss = [&](double angle) {
    last = flight.start(angle);
    samples.clear();
    samples.push_back({0, -flight.sight_height_ft(), std::tan(angle)});
    flight.fly(last, steps.longest_ft, to, [&](double x, const State& s) {
      sample(x, s);
      return !(samples.back().slope <= 0);
    });
    std::optional<PathPoint> high = Path(samples).highest();
    return (high ? high->height_in / 12 : -shot.sight_height_in / 12) - top;
  };
  // Bracket the angle from the one whose path would top at the zone's top in vacuum (drag
  // keeps it lower), then regula falsi (Illinois) on the miss.
  double lo = 0, hi = std::sqrt(2 * kGravity * (top + sight_height_in / 12)) / load.muzzle_velocity;
  double f_lo = miss(lo), f_hi = miss(hi);
  while (f_hi < 0) {
    lo = hi, f_lo = f_hi;
    hi *= kBracketGrowth;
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
  // The path of the last angle tried, on from its top until below the zone.
  auto below = [&] { return samples.back().slope < 0 && samples.back().y_ft < -top; };
  if (!below()) {
    flight.fly(last, steps.longest_ft, to, [&](double x, const State& s) {
      sample(x, s);
      return !below();
    });
  }
  const Path path(std::move(samples));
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
