#ifndef BALLISTICS_DRAG_H_
#define BALLISTICS_DRAG_H_

#include <string>
#include <vector>

namespace ballistics {

/// Air at the firing point.
struct Atmosphere {
  double density;         // lb/ft^3
  double speed_of_sound;  // ft/s
};

/// ICAO standard sea level: 59 F, 29.92 inHg, dry air.
inline constexpr Atmosphere kIcaoSeaLevel{0.0764742, 1116.45};

/// Integration step along the path, in feet.
inline constexpr double kStepFeet = 0.05;

/// The drag coefficient of the G1 standard projectile as a function of the Mach number,
/// linear between the tabulated points and held at the end values outside them.
class G1Drag {
 public:
  struct Point {
    double mach;
    double cd;
  };
  /// The points must rise in Mach number; otherwise std::invalid_argument.
  explicit G1Drag(std::vector<Point> points);
  double cd(double mach) const;

 private:
  std::vector<Point> points_;
};

/// A G1 ballistic coefficient (lb/in^2), one value or, as some makers publish it, one value
/// per velocity band.
class BallisticCoefficient {
 public:
  struct Band {
    double above;  // ft/s: the band holds for velocities above this
    double bc;
  };
  /// The same value at every velocity; it must be positive.
  explicit BallisticCoefficient(double bc);
  /// Bands in falling order of `above`, the last one above 0; otherwise std::invalid_argument.
  explicit BallisticCoefficient(std::vector<Band> bands);
  double at(double velocity) const;
  const std::vector<Band>& bands() const { return bands_; }

 private:
  std::vector<Band> bands_;
};

/// Velocities (ft/s, unrounded) at the given ranges (yd, rising, at least 0) of a bullet
/// leaving the muzzle at `muzzle_velocity`, in flat fire:
/// dv/dx = -(rho pi / 1152) Cd_G1(v / a) v / BC(v) along the path, integrated with
/// fourth-order Runge-Kutta steps of kStepFeet.
std::vector<double> velocities_at(const G1Drag& drag, double muzzle_velocity,
                                  const BallisticCoefficient& bc, const std::vector<int>& ranges_yd,
                                  const Atmosphere& air = kIcaoSeaLevel);

}  // namespace ballistics

#endif  // BALLISTICS_DRAG_H_
