#ifndef BALLISTICS_TRAJECTORY_H_
#define BALLISTICS_TRAJECTORY_H_

#include <optional>
#include <vector>

#include "ballistics/atmosphere.h"
#include "ballistics/drag.h"

namespace ballistics {

/// The bullet as it leaves the muzzle.
struct Load {
  double muzzle_velocity;  // ft/s
  BallisticCoefficient bc;
  DragModel drag = DragModel::g1;
};

/// How the rifle is sighted and what the wind does. The line of sight is level, `sight_height`
/// above the bore at the muzzle.
struct Shot {
  double sight_height_in = 1.5;
  /// The range (yd) at which the path comes down through the line of sight; none: the bore
  /// is level (parallel to the line of sight).
  std::optional<int> zero_yd;
  /// Full-value cross wind, ft/s: positive blows from left to right, and the drift is then
  /// to the right (positive).
  double cross_wind_fps = 0;
};

/// How the solver integrates. It steps down the range with fourth-order Runge-Kutta, the
/// range (not the time) being the free variable: from one range to the next in equal steps
/// of at most `longest_ft`, so that every range ends on a step.
struct Steps {
  double longest_ft;
  /// false: flat fire, gravity left out; the bore is then level whatever `Shot` says.
  bool gravity;
};

/// The solver as `spload table` and catalog velocities use it: steps of at most 6 ft,
/// gravity counted. Ten times finer steps change no velocity by 0.1 ft/s (the benchmark
/// measures it).
inline constexpr Steps kTableSteps{6, true};

/// Flat fire with steps of 0.05 ft, the velocity along the path only: the model of the
/// data notes' worked cases, which the tests compare with.
inline constexpr Steps kFlatFireSteps{0.05, false};

/// Standard gravity, ft/s^2.
inline constexpr double kGravity = 32.174;

/// The bullet is given up when its speed down the range falls below this (ft/s): it has
/// stopped for any purpose of a table.
inline constexpr double kLowestSpeed = 50;

/// The longest range (yd) the solver takes.
inline constexpr int kLongestRange = 10000;

/// The bullet at one range.
struct RangePoint {
  int range_yd;
  double velocity_fps;  // speed over the ground
  double time_s;        // time of flight from the muzzle
  double path_in;       // height above the line of sight (negative: below)
  double drift_in;      // sideways, positive to the right
};

struct Trajectory {
  /// One point per range reached, in the order of the ranges.
  std::vector<RangePoint> points;
  /// When the bullet is given up before the last range: the range (yd) where its speed down
  /// the range fell below kLowestSpeed (interpolated within the step); the ranges beyond it
  /// have no point. (A muzzle velocity below kLowestSpeed is given up at 0, after the point
  /// at range 0.)
  std::optional<double> stopped_at_yd;
  /// The range (yd) where the bullet became slower than sound in the air (interpolated
  /// within the step; 0 when it leaves the muzzle slower); none when it stays faster up to
  /// the last range.
  std::optional<double> subsonic_at_yd;
  /// Angle of the bore above the line of sight, radians (0 without a zero).
  double bore_angle = 0;
};

/// Point mass: drag against the velocity through the air (the load's drag function at the
/// Mach number of that speed, deceleration (rho pi / 1152) Cd v^2 / BC), gravity, and a
/// cross wind, from the muzzle to each range (yd, rising, 0 to kLongestRange). With a zero,
/// the bore angle is found so that the path meets the line of sight at the zero range.
/// Bad input (a velocity, density or speed of sound that is not positive and finite, ranges
/// that fall, a zero range not above 0) raises std::invalid_argument; a zero the bullet does
/// not reach raises std::domain_error.
Trajectory solve(const DragFunction& drag, const Load& load, const Air& air,
                 const std::vector<int>& ranges_yd, const Shot& shot = {},
                 const Steps& steps = kTableSteps);

/// The same with the load's standard drag function.
Trajectory solve(const Load& load, const Air& air, const std::vector<int>& ranges_yd,
                 const Shot& shot = {}, const Steps& steps = kTableSteps);

/// Whole ft/s, half up: how every velocity the suite shows or stores is rounded.
int whole_fps(double velocity);

/// The velocities (whole ft/s) of the load at the ranges, bore level and no wind, with the
/// table solver: the figures `spload table` prints and catalogs store. Fewer values than
/// ranges when the bullet is given up before the last one.
std::vector<int> velocities_at(const Load& load, const Air& air, const std::vector<int>& ranges_yd);

/// Kinetic energy, ft-lbf, of a bullet of `weight_gr` grains: w v^2 / (2 x 32.174 x 7000).
double energy_ftlbf(double weight_gr, double velocity_fps);

}  // namespace ballistics

#endif  // BALLISTICS_TRAJECTORY_H_
