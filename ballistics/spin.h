#ifndef BALLISTICS_SPIN_H_
#define BALLISTICS_SPIN_H_

#include "ballistics/atmosphere.h"

namespace ballistics {

/// What Miller's rule needs of a bullet and its barrel.
struct Twist {
  double weight_gr;
  double diameter_in;
  double length_in;        // bullet length
  double twist_in;         // inches per turn
  double muzzle_velocity;  // ft/s
};

/// Miller's gyroscopic stability factor,
///   SG = 30 m / (t^2 d^3 l (1 + l^2)) x (v / 2800)^(1/3) x ((T + 460) / 519) x (29.92 / P),
/// m grains, d inch, t the twist and l the length in calibres, v the muzzle velocity (ft/s),
/// T (F) and P (station inHg) of the air. Values that are not above 0 raise
/// std::invalid_argument.
double miller_stability(const Twist& twist, const Weather& weather);

/// Below this a bullet is not stable; below kWellStable it may not be at long range.
inline constexpr double kStable = 1.0;
inline constexpr double kWellStable = 1.4;

}  // namespace ballistics

#endif  // BALLISTICS_SPIN_H_
