#include "ballistics/drag.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace ballistics {

G1Drag::G1Drag(std::vector<Point> points) : points_(std::move(points)) {
  if (points_.size() < 2) throw std::invalid_argument("G1 table: fewer than two points");
  for (std::size_t i = 1; i < points_.size(); ++i) {
    if (!(points_[i].mach > points_[i - 1].mach)) {
      throw std::invalid_argument("G1 table: Mach numbers do not rise at point " +
                                  std::to_string(i + 1));
    }
  }
}

double G1Drag::cd(double mach) const {
  if (mach <= points_.front().mach) return points_.front().cd;
  if (mach >= points_.back().mach) return points_.back().cd;
  auto upper = std::upper_bound(points_.begin(), points_.end(), mach,
                                [](double m, const Point& p) { return m < p.mach; });
  const Point& hi = *upper;
  const Point& lo = *(upper - 1);
  return lo.cd + (hi.cd - lo.cd) * (mach - lo.mach) / (hi.mach - lo.mach);
}

BallisticCoefficient::BallisticCoefficient(double bc) : BallisticCoefficient({{0, bc}}) {}

BallisticCoefficient::BallisticCoefficient(std::vector<Band> bands) : bands_(std::move(bands)) {
  if (bands_.empty() || bands_.back().above != 0) {
    throw std::invalid_argument("ballistic coefficient bands must end with the band above 0");
  }
  for (std::size_t i = 0; i < bands_.size(); ++i) {
    if (!(bands_[i].bc > 0)) throw std::invalid_argument("ballistic coefficient must be positive");
    if (i > 0 && !(bands_[i].above < bands_[i - 1].above)) {
      throw std::invalid_argument("ballistic coefficient bands must fall in velocity");
    }
  }
}

double BallisticCoefficient::at(double velocity) const {
  for (const Band& band : bands_) {
    if (velocity > band.above) return band.bc;
  }
  return bands_.back().bc;
}

std::vector<double> velocities_at(const G1Drag& drag, double muzzle_velocity,
                                  const BallisticCoefficient& bc, const std::vector<int>& ranges_yd,
                                  const Atmosphere& air) {
  const double air_factor = air.density * std::numbers::pi / 1152.0;
  auto slope = [&](double v) {
    return -air_factor * drag.cd(v / air.speed_of_sound) * v / bc.at(v);
  };

  std::vector<double> velocities;
  double v = muzzle_velocity;
  long steps_done = 0;
  for (int range : ranges_yd) {
    // Whole steps from the muzzle, so that every range ends exactly on a step.
    long steps_to_range = std::lround(range * 3.0 / kStepFeet);
    if (steps_to_range < steps_done) throw std::invalid_argument("ranges must rise");
    for (; steps_done < steps_to_range; ++steps_done) {
      double k1 = slope(v);
      double k2 = slope(v + kStepFeet / 2 * k1);
      double k3 = slope(v + kStepFeet / 2 * k2);
      double k4 = slope(v + kStepFeet * k3);
      v += kStepFeet / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
    }
    velocities.push_back(v);
  }
  return velocities;
}

}  // namespace ballistics
