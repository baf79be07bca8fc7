#include "ballistics/trajectory.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>

namespace ballistics {
namespace {

constexpr double kFastestMuzzleVelocity = 100000;  // ft/s: far beyond any firearm
constexpr double kLargestBoreAngle = 0.5;          // radians, about 29 degrees
constexpr int kZeroIterations = 40;
constexpr double kZeroTolerance = 1e-6;  // ft: about 0.00001 in
constexpr double kCloseMiss = 1e-3;      // ft: the next correction will do

// The bullet's state; the range down the line of sight is the free variable.
struct State {
  double t;           // s
  double y, z;        // ft: up from the bore line at the muzzle, right
  double vx, vy, vz;  // ft/s: down the range, up, right
};

class Flight {
 public:
  Flight(const DragFunction& drag, const Load& load, const Air& air, const Shot& shot,
         const Steps& steps)
      : drag_(drag),
        bc_(load.bc),
        air_factor_(air.density * std::numbers::pi / 1152.0),
        speed_of_sound_(air.speed_of_sound),
        gravity_(steps.gravity ? kGravity : 0),
        wind_(shot.cross_wind_fps),
        sight_height_(shot.sight_height_in / 12),
        longest_step_(steps.longest_ft),
        muzzle_velocity_(load.muzzle_velocity) {}

  // The trajectory at a bore angle; the zero is not looked at.
  Trajectory fly(double bore_angle, const std::vector<int>& ranges_yd) const {
    Trajectory result;
    result.bore_angle = bore_angle;
    State s{
        0, 0, 0, muzzle_velocity_ * std::cos(bore_angle), muzzle_velocity_ * std::sin(bore_angle),
        0};
    double x = 0;  // ft
    // Where a falling quantity crossed a level within the last step, by linear
    // interpolation between its values at the step's ends.
    auto crossing = [](double before, double after, double level, double x0, double x1) {
      double part = (before - level) / (before - after);
      return x0 + (std::isfinite(part) ? std::clamp(part, 0.0, 1.0) : 1.0) * (x1 - x0);
    };
    if (air_speed(s) < speed_of_sound_) result.subsonic_at_yd = 0;
    if (!(s.vx >= kLowestSpeed)) {
      result.stopped_at_yd = 0;
      if (!ranges_yd.empty() && ranges_yd.front() == 0) {
        result.points.push_back({0, muzzle_velocity_, 0, -sight_height_ * 12, 0});
      }
      return result;
    }
    int previous = 0;
    for (int range : ranges_yd) {
      // Equal steps from the last range to this one; 1e-9 keeps a division that comes out a
      // hair above a whole number from costing a step.
      const double distance = (range - previous) * 3.0;
      const long count = static_cast<long>(std::ceil(distance / longest_step_ - 1e-9));
      const double h = count > 0 ? distance / count : 0;
      for (long i = 0; i < count; ++i) {
        const State before = s;
        const double x0 = x;
        step(s, h);
        x = previous * 3.0 + (i + 1) * h;
        if (!result.subsonic_at_yd && air_speed(s) < speed_of_sound_) {
          result.subsonic_at_yd =
              crossing(air_speed(before), air_speed(s), speed_of_sound_, x0, x) / 3;
        }
        if (!(s.vx >= kLowestSpeed) || !finite(s)) {
          // Given up within this step: the range at its end is not reached.
          result.stopped_at_yd =
              (finite(s) ? crossing(before.vx, s.vx, kLowestSpeed, x0, x) : x0) / 3;
          return result;
        }
      }
      previous = range;
      result.points.push_back({range, std::sqrt(s.vx * s.vx + s.vy * s.vy + s.vz * s.vz), s.t,
                               (s.y - sight_height_) * 12, s.z * 12});
    }
    return result;
  }

 private:
  static bool finite(const State& s) { return std::isfinite(s.t + s.y + s.z + s.vx + s.vy + s.vz); }

  double air_speed(const State& s) const {
    const double rz = s.vz - wind_;
    return std::sqrt(s.vx * s.vx + s.vy * s.vy + rz * rz);
  }

  // d(state)/dx. The drag deceleration is d times the velocity through the air.
  State slope(const State& s) const {
    const double rz = s.vz - wind_;
    const double speed = std::sqrt(s.vx * s.vx + s.vy * s.vy + rz * rz);
    const double d =
        air_factor_ * drag_.cd(speed / speed_of_sound_, drag_hint_) * speed / bc_.at(speed);
    const double per_x = 1 / s.vx;  // dt/dx
    return State{per_x, s.vy * per_x, s.vz * per_x,
                 // In flat fire this is the velocity's own -(rho pi / 1152) Cd v / BC.
                 -d, (-d * s.vy - gravity_) * per_x, -d * rz * per_x};
  }

  static State plus(const State& s, double h, const State& k) {
    return State{s.t + h * k.t,   s.y + h * k.y,   s.z + h * k.z,
                 s.vx + h * k.vx, s.vy + h * k.vy, s.vz + h * k.vz};
  }

  static double rk4(double value, double sixth, double k1, double k2, double k3, double k4) {
    return value + sixth * (k1 + 2 * k2 + 2 * k3 + k4);
  }

  void step(State& s, double h) const {
    const State k1 = slope(s);
    const State k2 = slope(plus(s, h / 2, k1));
    const State k3 = slope(plus(s, h / 2, k2));
    const State k4 = slope(plus(s, h, k3));
    const double sixth = h / 6;
    s = State{
        rk4(s.t, sixth, k1.t, k2.t, k3.t, k4.t),      rk4(s.y, sixth, k1.y, k2.y, k3.y, k4.y),
        rk4(s.z, sixth, k1.z, k2.z, k3.z, k4.z),      rk4(s.vx, sixth, k1.vx, k2.vx, k3.vx, k4.vx),
        rk4(s.vy, sixth, k1.vy, k2.vy, k3.vy, k4.vy), rk4(s.vz, sixth, k1.vz, k2.vz, k3.vz, k4.vz)};
  }

  const DragFunction& drag_;
  const BallisticCoefficient& bc_;
  double air_factor_;
  double speed_of_sound_;
  double gravity_;
  double wind_;
  double sight_height_;  // ft
  double longest_step_;  // ft
  mutable std::size_t drag_hint_ = 0;
  double muzzle_velocity_;
};

void check_input(const Load& load, const Air& air, const std::vector<int>& ranges_yd,
                 const Shot& shot, const Steps& steps) {
  if (!(load.muzzle_velocity > 0 && load.muzzle_velocity <= kFastestMuzzleVelocity)) {
    throw std::invalid_argument("muzzle velocity must be above 0 and at most 100000 ft/s");
  }
  if (!(air.density >= 0 && std::isfinite(air.density))) {
    throw std::invalid_argument("air density must be 0 or more");
  }
  if (!(air.speed_of_sound > 0 && std::isfinite(air.speed_of_sound))) {
    throw std::invalid_argument("speed of sound must be above 0");
  }
  int previous = 0;
  for (int range : ranges_yd) {
    if (range < previous) throw std::invalid_argument("ranges must rise from 0");
    if (range > kLongestRange) throw std::invalid_argument("range beyond 10000 yd");
    previous = range;
  }
  if (!std::isfinite(shot.sight_height_in) || !std::isfinite(shot.cross_wind_fps)) {
    throw std::invalid_argument("sight height and wind must be finite");
  }
  if (shot.zero_yd && !(*shot.zero_yd > 0 && *shot.zero_yd <= kLongestRange)) {
    throw std::invalid_argument("zero range must be above 0 and at most 10000 yd");
  }
  if (!(steps.longest_ft >= 0.001 && steps.longest_ft <= 300)) {
    throw std::invalid_argument("steps must be 0.001 to 300 ft");
  }
}

}  // namespace

Trajectory solve(const DragFunction& drag, const Load& load, const Air& air,
                 const std::vector<int>& ranges_yd, const Shot& shot, const Steps& steps) {
  check_input(load, air, ranges_yd, shot, steps);
  const Flight flight(drag, load, air, shot, steps);
  if (!shot.zero_yd || !steps.gravity) return flight.fly(0, ranges_yd);

  // Newton's method on the bore angle, the path at the zero changing by x / cos^2 per
  // radian, from the vacuum parabola through the sight at the zero. While the miss is
  // large, flights to the zero alone in steps four times as long; then flights in the steps
  // asked for, with every range (and the zero among them, when it is not beyond the last)
  // until the zero is met.
  const Flight rough(drag, load, air, shot, Steps{steps.longest_ft * 4, steps.gravity});
  const int zero = *shot.zero_yd;
  const double x = zero * 3.0;
  const double v0 = load.muzzle_velocity;
  double angle = std::atan((shot.sight_height_in / 12 + kGravity * x * x / (2 * v0 * v0)) / x);
  const bool zero_inside = !ranges_yd.empty() && zero <= ranges_yd.back();
  std::vector<int> with_zero = ranges_yd;
  if (!std::binary_search(with_zero.begin(), with_zero.end(), zero)) {
    with_zero.insert(std::lower_bound(with_zero.begin(), with_zero.end(), zero), zero);
  }
  bool close = false;
  for (int i = 0; i < kZeroIterations; ++i) {
    Trajectory now = close && zero_inside ? flight.fly(angle, with_zero)
                     : close              ? flight.fly(angle, {zero})
                                          : rough.fly(angle, {zero});
    auto at_zero = std::find_if(now.points.begin(), now.points.end(),
                                [zero](const RangePoint& p) { return p.range_yd == zero; });
    if (at_zero == now.points.end()) {
      throw std::domain_error("the bullet does not reach the zero range of " +
                              std::to_string(zero) + " yd");
    }
    const double miss = at_zero->path_in / 12;
    if (close && std::abs(miss) < kZeroTolerance) {
      if (!zero_inside) return flight.fly(angle, ranges_yd);
      if (!std::binary_search(ranges_yd.begin(), ranges_yd.end(), zero)) now.points.erase(at_zero);
      return now;
    }
    close = std::abs(miss) < kCloseMiss;
    angle -= miss * std::cos(angle) * std::cos(angle) / x;
    if (!(std::abs(angle) < kLargestBoreAngle)) break;
  }
  throw std::domain_error("the bullet cannot be zeroed at " + std::to_string(zero) + " yd");
}

Trajectory solve(const Load& load, const Air& air, const std::vector<int>& ranges_yd,
                 const Shot& shot, const Steps& steps) {
  return solve(standard_drag(load.drag), load, air, ranges_yd, shot, steps);
}

int whole_fps(double velocity) { return static_cast<int>(std::floor(velocity + 0.5)); }

std::vector<int> velocities_at(const Load& load, const Air& air,
                               const std::vector<int>& ranges_yd) {
  std::vector<int> velocities;
  for (const RangePoint& point : solve(load, air, ranges_yd).points) {
    velocities.push_back(whole_fps(point.velocity_fps));
  }
  return velocities;
}

double energy_ftlbf(double weight_gr, double velocity_fps) {
  return weight_gr * velocity_fps * velocity_fps / (2 * kGravity * 7000);
}

}  // namespace ballistics
