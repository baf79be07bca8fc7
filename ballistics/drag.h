#ifndef BALLISTICS_DRAG_H_
#define BALLISTICS_DRAG_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ballistics {

/// A drag function: the drag coefficient of a standard projectile as a function of the Mach
/// number, linear between the tabulated points and held at the end values outside them.
class DragFunction {
 public:
  struct Point {
    double mach;
    double cd;
  };
  /// At least two points, rising in Mach number, every value finite; otherwise
  /// std::invalid_argument.
  explicit DragFunction(std::span<const Point> points);

  double cd(double mach) const;
  /// The same, starting the search from the segment `hint` (any value will do) and leaving
  /// there the segment found: a bullet that slows little from one call to the next finds
  /// its point at once.
  double cd(double mach, std::size_t& hint) const;
  std::span<const Point> points() const { return points_; }

 private:
  std::vector<Point> points_;
};

inline double DragFunction::cd(double mach, std::size_t& hint) const {
  // Clamped to the end values; a Mach number that is no number (a flight gone wrong) takes
  // the first one, so that the search below always stops inside the table.
  if (!(mach > points_.front().mach)) return points_.front().cd;
  if (!(mach < points_.back().mach)) return points_.back().cd;
  // The segment [hint, hint + 1] holding the Mach number, the upper point above it.
  std::size_t i = hint < points_.size() - 1 ? hint : 0;
  while (!(mach < points_[i + 1].mach)) ++i;
  while (mach < points_[i].mach) --i;
  hint = i;
  const Point& hi = points_[i + 1];
  const Point& lo = points_[i];
  return lo.cd + (hi.cd - lo.cd) * (mach - lo.mach) / (hi.mach - lo.mach);
}

/// The standard drag functions: G1 (the flat-based standard projectile, which most makers'
/// coefficients refer to) and G7 (the long boat-tail one).
enum class DragModel { g1, g7 };

/// The tables of the standard functions, compiled in: G1 79 points and G7 84 points from
/// Mach 0 to 5 (the G7 table has no point at Mach 1.45).
const DragFunction& standard_drag(DragModel model);

/// "G1" or "G7".
std::string_view drag_model_name(DragModel model);

/// The model named "G1"/"g1" or "G7"/"g7"; nothing for any other text.
std::optional<DragModel> drag_model_named(std::string_view name);

/// A ballistic coefficient (lb/in^2), one value or, as some makers publish it, one value
/// per velocity band.
class BallisticCoefficient {
 public:
  struct Band {
    double above;  // ft/s: the band holds for velocities above this
    double bc;
  };
  /// The same value at every velocity; it must be positive and finite.
  explicit BallisticCoefficient(double bc);
  /// Bands in falling order of `above`, the last one above 0; otherwise
  /// std::invalid_argument.
  explicit BallisticCoefficient(std::vector<Band> bands);

  double at(double velocity) const;
  const std::vector<Band>& bands() const { return bands_; }

 private:
  std::vector<Band> bands_;
};

}  // namespace ballistics

#endif  // BALLISTICS_DRAG_H_
