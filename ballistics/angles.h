#ifndef BALLISTICS_ANGLES_H_
#define BALLISTICS_ANGLES_H_

#include <optional>

namespace ballistics {

/// An angle as a shooter reads it off a scope.
enum class AngleUnit { moa, mil };

/// The angle (radians) under which a point `offset_in` above (or right of) the line of
/// sight shows at `range_yd`: atan(offset / range), both lengths in one unit. None at
/// range 0.
std::optional<double> sight_angle(double offset_in, double range_yd);

/// True minutes of angle (1/60 degree) or milliradians of an angle in radians.
double in_unit(double radians, AngleUnit unit);

/// A scope's click: its size as radians. The forms: true MOA, a quarter inch at 100 yd
/// ("shooter's MOA", `inch_at_100yd`), milliradians, centimetres at 100 m.
struct Click {
  enum class Kind { moa, inch_at_100yd, mil, cm_at_100m } kind;
  double size;  // in the kind's unit
  double radians() const;
};

/// Clicks to dial to bring the point of impact onto the aim: round(-angle / click), half away
/// from zero, 0 rather than -0.
int clicks(double angle_radians, const Click& click);

}  // namespace ballistics

#endif  // BALLISTICS_ANGLES_H_
