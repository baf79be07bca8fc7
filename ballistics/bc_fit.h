#ifndef BALLISTICS_BC_FIT_H_
#define BALLISTICS_BC_FIT_H_

// The ballistic coefficient that a bullet's measured speeds downrange give: the one value
// whose trajectory, started at the measured muzzle velocity in the given air, passes
// closest to them.

#include <optional>
#include <span>

#include "ballistics/atmosphere.h"
#include "ballistics/drag.h"

namespace ballistics {

/// A speed measured at a range.
struct MeasuredSpeed {
  double range_yd;      // above 0, at most kLongestRange
  double velocity_fps;  // above 0
};

/// How a fit ended.
enum class FitEnd {
  fitted,
  /// The least squares drove the BC out of the span a fit searches (kLowestFitBc to
  /// kHighestFitBc): speeds that hardly fall, or rise, or fall far too fast.
  outside,
  /// No settled value within kFitIterations steps.
  unsettled,
};

/// The span a fit searches, far beyond any bullet at both ends, and how long.
inline constexpr double kLowestFitBc = 0.001;
inline constexpr double kHighestFitBc = 20;
inline constexpr int kFitIterations = 60;

struct BcFit {
  FitEnd end = FitEnd::unsettled;
  double bc = 0;       // lb/in^2: the last value reached when not fitted
  double rms_fps = 0;  // of the model's speeds against the measured ones, at `bc`
  int iterations = 0;
};

/// The BC (one value, not bands) that minimises the sum of the squared differences, in
/// ft/s, between the speeds measured and those of the table solver (solve() with
/// kTableSteps: bore level, no wind) at the same ranges, from `muzzle_velocity_fps` in
/// `air` with the drag function `drag`. Ranges may repeat and come in any order; each
/// speed is one term. Gauss-Newton on the logarithm of the BC, each step halved while it
/// does not lower the sum. Fewer than one speed, a muzzle velocity, range or speed not
/// above 0 or not finite, or a range beyond kLongestRange raise std::invalid_argument.
BcFit fit_bc(const DragFunction& drag, double muzzle_velocity_fps, const Air& air,
             std::span<const MeasuredSpeed> speeds);

}  // namespace ballistics

#endif  // BALLISTICS_BC_FIT_H_
