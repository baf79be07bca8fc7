#ifndef SPLOAD_UNITS_H_
#define SPLOAD_UNITS_H_

#include <span>
#include <string>
#include <string_view>

#include "spload/arguments.h"

namespace spload {

/// A unit a number may carry, and how it turns into the suite's unit:
/// suite value = number x scale + offset.
struct Unit {
  std::string_view name;
  double scale;
  double offset = 0;
};

/// A kind of quantity: its name in messages, and its units, the suite's first (a bare
/// number is in that one).
struct Quantity {
  std::string_view what;
  std::span<const Unit> units;
};

extern const Quantity kDiameter;     // in; mm
extern const Quantity kWeight;       // gr; g
extern const Quantity kVelocity;     // ft/s; m/s
extern const Quantity kRange;        // yd; m
extern const Quantity kTemperature;  // F; C
extern const Quantity kPressure;     // inHg; hPa
extern const Quantity kWindSpeed;    // mph; km/h, m/s
extern const Quantity kAltitude;     // ft; m
extern const Quantity kHumidity;     // per cent
extern const Quantity kPlainNumber;  // no unit (a ballistic coefficient)

/// A number as written and the unit it came with.
struct Measure {
  double value;  // in the suite's unit
  const Unit* unit;
};

/// Reads a decimal number, optionally followed by one of the quantity's units
/// ("9.7g", "823m/s", "15C", "1013hPa", "-3.5"). A text that is no number, an unknown unit
/// or a value that is not finite raises UsageError naming the text.
Measure parse_measure(std::string_view text, const Quantity& quantity);

/// parse_measure's value alone.
double parse_quantity(std::string_view text, const Quantity& quantity);

/// A range: whole yards as a bare number or with "yd"; in metres ("300m") converted at
/// 0.9144 m to the yard and rounded to the nearest whole yard, half up. Below 0, a
/// fraction of a yard, or beyond the solver's longest range raises UsageError.
int parse_range(std::string_view text);

}  // namespace spload

#endif  // SPLOAD_UNITS_H_
