#ifndef SPLOAD_QUANTITY_WORDS_H_
#define SPLOAD_QUANTITY_WORDS_H_

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "spload/arguments.h"

namespace spload {

/// The units of plain numbers and of what is printed: --units imperial (inch, grain, ft/s,
/// yd, F, inHg, mph, ft-lbf) or metric (mm, g, m/s, m, C, hPa, km/h, J; cm of path).
enum class UnitSystem { imperial, metric };

/// A unit a number may carry, and how it turns into the suite's unit:
/// suite value = number x scale + offset. Units are matched in any case.
struct Unit {
  std::string_view name;
  double scale;
  double offset = 0;
};

/// A kind of quantity: its name in messages, and its units, the suite's (imperial) first;
/// `metric` is the index of the unit of a plain number under --units metric. Units of the
/// same scale are spellings of one unit ("ft/s", "fps"); the first one is shown.
struct Quantity {
  std::string_view what;
  std::span<const Unit> units;
  std::size_t metric = 0;
};

extern const Quantity kDiameter;     // in; mm (also sight height and bullet length)
extern const Quantity kWeight;       // gr; g
extern const Quantity kGameWeight;   // lb; kg: the weight of the quarry
extern const Quantity kVelocity;     // ft/s; m/s
extern const Quantity kRange;        // yd; m
extern const Quantity kTemperature;  // F; C
extern const Quantity kPressure;     // inHg; hPa (mbar, mmHg)
extern const Quantity kWindSpeed;    // mph; km/h (m/s)
extern const Quantity kAltitude;     // ft; m
extern const Quantity kHumidity;     // per cent
extern const Quantity kPathLength;   // in; cm (mm): a height above the line of sight
extern const Quantity kSensitivity;  // ft/s per F; m/s per C
extern const Quantity kAngle;        // degrees
extern const Quantity kPlainNumber;  // no unit (a ballistic coefficient)

/// The same text but for the case of ASCII letters: how unit names are matched.
bool same_letters(std::string_view a, std::string_view b);

/// A number as written and the unit it came with.
struct Measure {
  double value;  // in the suite's unit
  const Unit* unit;
  bool plain;               // no unit written: the system's
  std::string_view number;  // the number as written
};

/// Reads a number, then optionally blanks and one of the quantity's units: "9.7g",
/// "823 m/s", "15C", "1013hPa", "+2800", "1e3", "-3.5". The number: an optional sign,
/// digits with at most one point (".5" and "5." too), an optional exponent. A plain number
/// is in the system's unit. A text that is no number, an unknown unit or a value that is
/// not finite raises UsageError naming the text.
Measure parse_measure(std::string_view text, const Quantity& quantity,
                      UnitSystem system = UnitSystem::imperial);

/// parse_measure's value alone.
double parse_quantity(std::string_view text, const Quantity& quantity,
                      UnitSystem system = UnitSystem::imperial);

/// What a quantity can be (suite units, inclusive), as "an air pressure".
struct Possible {
  double lowest;
  double highest;
  std::string_view noun;
};

inline constexpr Possible kAirPressure{5, 35, "an air pressure"};                // inHg
inline constexpr Possible kAirTemperature{-80, 150, "an air temperature"};       // F
inline constexpr Possible kPowderTemperature{-80, 150, "a powder temperature"};  // F
inline constexpr Possible kMuzzleVelocity{100, 10000, "a muzzle velocity"};      // ft/s

/// "; did you mean 5000ft/s?" when the number of `m` is `possible` in another unit, else "".
std::string unit_hint(const Measure& m, const Quantity& quantity, const Possible& possible);

/// parse_quantity, then a value outside `possible` is refused, with a hint at the unit in
/// which the same number would fit: "1013 inHg is not an air pressure; did you mean
/// 1013hPa?".
double parse_possible(std::string_view text, const Quantity& quantity, UnitSystem system,
                      const Possible& possible);

/// A range: whole yards as a bare number or with "yd"; in metres ("300m") converted at
/// 0.9144 m to the yard and rounded to the nearest whole yard, half up. Below 0, a
/// fraction of a yard, or beyond the solver's longest range raises UsageError.
int parse_range(std::string_view text, UnitSystem system = UnitSystem::imperial);

/// A range of a table as given: in yards (a range in metres converted exactly), and
/// whether it was given in metres.
struct GivenRange {
  double yd;
  bool metres;
};

/// A range to be used as given (a table's, a zero's): 0 to the solver's longest range; in
/// yards, whole yards.
GivenRange parse_given_range(std::string_view text, UnitSystem system = UnitSystem::imperial);

/// A range as shown: in metres under metric (a range given in metres exactly, one given
/// in yards to the nearest whole metre), in yards under imperial (a range in metres to the
/// nearest whole yard).
std::string range_text(const GivenRange& range, UnitSystem system);

/// The short unit names of what is printed: "yd"/"m", "ft/s"/"m/s", "in"/"cm".
std::string_view range_unit(UnitSystem system);

}  // namespace spload

#endif  // SPLOAD_QUANTITY_WORDS_H_
