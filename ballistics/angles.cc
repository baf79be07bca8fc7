#include "ballistics/angles.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace ballistics {

std::optional<double> sight_angle(double offset_in, double range_yd) {
  if (range_yd == 0) return std::nullopt;
  return std::atan(offset_in / (range_yd * 36));
}

double in_unit(double radians, AngleUnit unit) {
  return unit == AngleUnit::mil ? radians * 1000 : radians * 180 / std::numbers::pi * 60;
}

double Click::radians() const {
  switch (kind) {
    case Kind::moa:
      return size / 60 * std::numbers::pi / 180;
    case Kind::inch_at_100yd:
      // 100 yd is 3600 in, so a quarter-inch click is atan(0.25 / 3600), about 0.0000694 rad.
      return std::atan(size / 3600);
    case Kind::mil:
      return size / 1000;
    case Kind::cm_at_100m:
      return std::atan(size / 10000);
  }
  return 0;
}

int clicks(double angle_radians, const Click& click) {
  const double count = std::round(-angle_radians / click.radians());  // half away from zero
  // Held to what an int holds (and no number to 0): a count beyond is no sight's anyway.
  constexpr int kMost = std::numeric_limits<int>::max();
  if (std::isnan(count)) return 0;
  if (!(std::abs(count) <= kMost)) return count < 0 ? -kMost : kMost;
  return count == 0 ? 0 : static_cast<int>(count);
}

}  // namespace ballistics
