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

/// A sight-in: the bore set so that the path is `height_in` above the line of sight at
/// `range_yd` ("3 in high at 100 yd").
struct SightIn {
  double height_in;
  double range_yd;
};

/// The bullet's spin as it drifts: Litz's 1.25 (SG + 1.2) tof^1.83 in, to the right for a
/// right-hand twist.
struct Spin {
  double stability;  // Miller's gyroscopic stability factor SG
  bool right_hand = true;
};

/// How the rifle is sighted, where it points and what the wind does. The line of sight is
/// `sight_height` above the bore at the muzzle; ranges are measured along it.
struct Shot {
  double sight_height_in = 1.5;
  /// The range (yd) at which the path meets the line of sight (rising or falling there);
  /// none (and no sight-in): the bore is parallel to the line of sight.
  std::optional<double> zero_yd;
  /// Cross wind, ft/s: positive blows from left to right, and the drift is then to the right
  /// (positive).
  double cross_wind_fps = 0;
  /// Wind down the range, ft/s: positive blows in the shooter's face and adds to the
  /// bullet's speed through the air.
  double head_wind_fps = 0;
  /// Instead of a zero: the path at a height above the line of sight at a range.
  std::optional<SightIn> sight_in = std::nullopt;
  /// Angle of the line of sight above the horizontal, degrees (uphill positive, at most 80
  /// either way). The bore keeps the angle the zero or sight-in gives on level ground;
  /// gravity pulls g cos(slope) square to the line of sight and g sin(slope) back along it.
  double slope_deg = 0;
  /// Spin drift added to the drift.
  std::optional<Spin> spin = std::nullopt;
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

/// A trajectory is given up where the bullet falls more steeply than this below the bore
/// line (degrees): it is then falling, not flying.
inline constexpr double kSteepestFall = 45;

/// The longest range (yd) the solver takes.
inline constexpr int kLongestRange = 10000;

/// The steepest slope (degrees, up or down) the solver takes.
inline constexpr double kSteepestSlope = 80;

/// The bullet at one range.
struct RangePoint {
  double range_yd;      // along the line of sight
  double velocity_fps;  // total speed over the ground
  double time_s;        // time of flight from the muzzle
  double path_in;       // height above the line of sight (negative: below), square to it
  double drift_in;      // sideways, positive to the right
};

struct Trajectory {
  /// One point per range reached, in the order of the ranges.
  std::vector<RangePoint> points;
  /// When the trajectory is given up before the last range: the range (yd) of the first
  /// point where the bullet's speed rises or its path falls more than kSteepestFall below
  /// the bore line (interpolated within the step); the ranges beyond it have no point.
  std::optional<double> given_up_at_yd;
  /// The range (yd) where the bullet became slower than sound in the air (interpolated
  /// within the step; 0 when it leaves the muzzle slower); none when it stays faster up to
  /// the last range.
  std::optional<double> subsonic_at_yd;
  /// The first range (yd) where the bullet's Mach number leaves the span of the drag
  /// function's points (0 at the muzzle), up to the last range; the end values hold beyond.
  std::optional<double> outside_drag_at_yd;
  /// Angle of the bore above the line of sight, radians (0 without a zero).
  double bore_angle = 0;
};

/// Point mass: drag against the velocity through the air (the load's drag function at the
/// Mach number of that speed, deceleration (rho pi / 1152) Cd v^2 / BC), gravity, and the
/// wind, from the muzzle to each range (yd, rising, 0 to kLongestRange). With a zero or a
/// sight-in the bore angle is found on level ground (Newton on the angle, the lower of
/// the two angles). Bad input (a velocity, density or speed of sound that is not positive
/// and finite, ranges that fall, a zero range not above 0, a zero with a sight-in, a slope
/// beyond kSteepestSlope) raises std::invalid_argument; a zero the bullet does not reach
/// raises std::domain_error.
Trajectory solve(const DragFunction& drag, const Load& load, const Air& air,
                 const std::vector<double>& ranges_yd, const Shot& shot = {},
                 const Steps& steps = kTableSteps);

/// The same with the load's standard drag function.
Trajectory solve(const Load& load, const Air& air, const std::vector<double>& ranges_yd,
                 const Shot& shot = {}, const Steps& steps = kTableSteps);

/// The bore angle (radians above the line of sight) of a zero or sight-in on level ground,
/// 0 without either; errors as solve().
double bore_angle(const DragFunction& drag, const Load& load, const Air& air, const Shot& shot,
                  const Steps& steps = kTableSteps);

/// A point of the path: a range (yd) and the height there (in above the line of sight).
struct PathPoint {
  double range_yd;
  double height_in;
};

/// The path of one flight as a continuous function of the range (cubic between the steps,
/// from the heights and slopes at their ends), out to a range or to where it is given up.
class Path {
 public:
  struct Sample {
    double x_ft;
    double y_ft;   // above the line of sight
    double slope;  // dy/dx
  };
  explicit Path(std::vector<Sample> samples) : samples_(std::move(samples)) {}

  /// The first range after `from_yd` where the path passes `level_in` going down (or up):
  /// none where it does not within the flight.
  std::optional<double> falls_through(double level_in, double from_yd = 0) const;
  std::optional<double> rises_through(double level_in, double from_yd = 0) const;
  /// The first top of the path (where it stops rising); none where it never rises.
  std::optional<PathPoint> highest() const;
  /// The path at a range within the flight.
  std::optional<double> height_at(double range_yd) const;
  /// How far the flight went (yd).
  double reach_yd() const { return samples_.empty() ? 0 : samples_.back().x_ft / 3; }

 private:
  std::optional<double> crossing(double level_ft, double from_ft, int direction) const;
  std::vector<Sample> samples_;
};

/// The path of the shot with the bore at `bore_angle`, out to `to_yd` or to where it is
/// given up (the bore angle as bore_angle() gives it; the shot's zero or sight-in is not
/// looked at again).
Path trace(const DragFunction& drag, const Load& load, const Air& air, const Shot& shot,
           double bore_angle, double to_yd, const Steps& steps = kTableSteps);

/// Where a sighted rifle's path meets the line of sight and how high it rises.
struct Sighting {
  std::optional<double> near_zero_yd;  // where the path first rises through the line of sight
  std::optional<double> far_zero_yd;   // where it comes down through it
  std::optional<PathPoint> highest;    // the top of the path; none where it never rises
};

/// The near and far zero and the highest point of the shot at a bore angle, looked for out
/// to kLongestRange (the flight stops once the path is past its top and below the line of
/// sight).
Sighting sighting(const DragFunction& drag, const Load& load, const Air& air, const Shot& shot,
                  double bore_angle, const Steps& steps = kTableSteps);

/// A table's trajectory and how its rifle is sighted.
struct SightedTrajectory {
  Trajectory trajectory;
  Sighting sighting;
};

/// solve() and sighting() at the bore angle it finds, the same figures; from one flight
/// where the ranges take the steps of the sighting's flight (ranges in whole steps).
SightedTrajectory solve_sighted(const DragFunction& drag, const Load& load, const Air& air,
                                const std::vector<double>& ranges_yd, const Shot& shot = {},
                                const Steps& steps = kTableSteps);

/// Where a path stays within a vital zone, no more than half of it above or below the line
/// of sight: from where it first rises into the zone (0 when the sight is no higher above the
/// bore than half the zone) to where it first leaves it, over the top or below the bottom.
struct ZoneSpan {
  double from_yd;
  std::optional<double> to_yd;  // none: still within the zone where the flight ends
};

/// The span of a path that starts `sight_height_in` below the line of sight; none when it
/// never rises into the zone. A top above the zone's by less than a millionth of an inch is
/// taken as within.
std::optional<ZoneSpan> zone_span(const Path& path, double vital_in, double sight_height_in);

/// The maximum point-blank range for a vital zone: level ground, no wind, the bore angle at
/// which the path rises to exactly half the zone above the line of sight, and so reaches
/// half the zone below it at the longest range.
struct PointBlank {
  double vital_in;
  double bore_angle;
  double zero_yd;  // the far zero
  std::optional<double> near_zero_yd;
  PathPoint highest;  // height vital_in / 2
  double from_yd;     // where the path first rises into the zone (0 when it starts in it)
  double range_yd;    // where it falls below the zone: the point-blank range
};

/// Raises std::invalid_argument for a zone not above 0 or beyond 100 in, std::domain_error
/// when the bullet cannot rise to the zone's top or is given up before it falls out of it.
PointBlank point_blank(const DragFunction& drag, const Load& load, const Air& air, double vital_in,
                       double sight_height_in, const Steps& steps = kTableSteps);

/// Whole ft/s, half up: how every velocity the suite shows or stores is rounded.
int whole_fps(double velocity);

/// The velocities (whole ft/s) of the load at the ranges (yd), bore level and no wind, with
/// the table solver: the figures `spload table` prints and catalogs store. Fewer values than
/// ranges when the trajectory is given up before the last one.
std::vector<int> velocities_at(const Load& load, const Air& air, const std::vector<int>& ranges_yd);

/// The same as a trajectory: where it is given up, when it is.
Trajectory catalog_flight(const Load& load, const Air& air, const std::vector<int>& ranges_yd);

/// Kinetic energy, ft-lbf, of a bullet of `weight_gr` grains: w v^2 / (2 x 32.174 x 7000).
double energy_ftlbf(double weight_gr, double velocity_fps);

}  // namespace ballistics

#endif  // BALLISTICS_TRAJECTORY_H_
