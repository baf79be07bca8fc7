/*
 * Reads text such as "823 m/s" into a number in the suite's unit, and writes ranges back out as
 * text. The tables give each unit's scale and offset; parse_measure splits a text into number and
 * suffix, finds the unit and converts, and the other parsers call it and add limits of their own.
 * Refusals are thrown as UsageError. A Measure points into the quantity's unit table and into the
 * caller's text, so that text must stay alive while the Measure is used.
 */
#include "spload/quantity_words.h"

#include <charconv>
#include <cmath>
#include <string>

#include "ballistics/trajectory.h"
#include "ballistics/units.h"

namespace spload {
namespace {

using ballistics::kMetresPerYard;
constexpr double kFpsPerMps = 1 / ballistics::kMetresPerFoot;
constexpr double kFPerC = ballistics::kFahrenheitPerCelsius;
constexpr double kFreezingF = ballistics::kFahrenheitAtFreezing;

// Order matters in these tables. Entry 0 is the suite's unit, the first entry of each scale is the
// spelling shown in messages, and the metric index of the matching Quantity counts positions here,
// so a spelling put in front of "mm" would shift index 2 to another unit.
constexpr Unit kDiameterUnits[] = {{"in", 1},
                                   {"inch", 1},
                                   {"mm", 1 / ballistics::kMillimetresPerInch},
                                   {"cm", 1 / ballistics::kCentimetresPerInch}};
constexpr Unit kWeightUnits[] = {{"gr", 1}, {"grain", 1}, {"g", ballistics::kGrainsPerGram}};
constexpr Unit kGameWeightUnits[] = {{"lb", 1}, {"kg", 1 / ballistics::kKilogramsPerPound}};
constexpr Unit kVelocityUnits[] = {
    {"ft/s", 1}, {"fps", 1}, {"m/s", kFpsPerMps}, {"mps", kFpsPerMps}};
constexpr Unit kRangeUnits[] = {{"yd", 1}, {"m", 1 / kMetresPerYard}};
// The literal is in two pieces because a \x escape takes in every hex digit that follows. F and C
// are hex digits, so "\xB0F" would be read as one escape.
constexpr char kDegreesF[] =
    "\xC2\xB0"
    "F";  // the degree sign in UTF-8
constexpr char kDegreesC[] =
    "\xC2\xB0"
    "C";
// The only table with offsets, since the two scales have different zeros: 15 C is 15 x 1.8 + 32 =
// 59 F.
constexpr Unit kTemperatureUnits[] = {{"F", 1},
                                      {kDegreesF, 1},
                                      {"degF", 1},
                                      {"C", kFPerC, kFreezingF},
                                      {kDegreesC, kFPerC, kFreezingF},
                                      {"degC", kFPerC, kFreezingF}};
// Both mmHg and inHg measure the height of a mercury column, so the ratio of the lengths is
// enough: 760 / 25.4 = 29.92.
constexpr Unit kPressureUnits[] = {{"inHg", 1},
                                   {"hPa", 1 / ballistics::kHectopascalsPerInHg},
                                   {"mbar", 1 / ballistics::kHectopascalsPerInHg},
                                   {"mmHg", 1 / ballistics::kMillimetresPerInch}};
constexpr Unit kWindUnits[] = {{"mph", 1},
                               {"km/h", 1 / ballistics::kKilometresPerMile},
                               {"kph", 1 / ballistics::kKilometresPerMile},
                               {"m/s", ballistics::kSecondsPerHour / ballistics::kMetresPerMile},
                               {"mps", ballistics::kSecondsPerHour / ballistics::kMetresPerMile}};
constexpr Unit kAltitudeUnits[] = {{"ft", 1}, {"m", 1 / ballistics::kMetresPerFoot}};
constexpr Unit kHumidityUnits[] = {{"%", 1}};
constexpr Unit kPathUnits[] = {{"in", 1},
                               {"cm", 1 / ballistics::kCentimetresPerInch},
                               {"mm", 1 / ballistics::kMillimetresPerInch}};
// A change per degree takes no offset, only the size of the degree: 0.5 m/s/C is 0.5 x 3.28084 /
// 1.8 = 0.911 fps/F.
constexpr Unit kSensitivityUnits[] = {
    {"fps/F", 1}, {"ft/s/F", 1}, {"m/s/C", kFpsPerMps / kFPerC}, {"mps/C", kFpsPerMps / kFPerC}};
constexpr Unit kAngleUnits[] = {{"deg", 1}, {"degrees", 1}};
// The nameless entry gives a bare number a unit to point to. It is reached by index, for an empty
// suffix, and not by name.
constexpr Unit kPlainUnits[] = {{"", 1}};

// The units a quantity lists, one spelling each time the scale changes: "ft/s, fps, m/s".
std::string unit_list(const Quantity& quantity) {
  std::string list;
  for (const Unit& unit : quantity.units) {
    // Leaving out the nameless unit makes the list of kPlainNumber empty, which parse_measure
    // takes as the sign to say "(a bare number)".
    if (unit.name.empty()) continue;
    if (!list.empty()) list += ", ";
    list += unit.name;
  }
  return list;
}

// The length of the number at the start of the text (0: none): an optional sign, digits
// with at most one point, an optional exponent.
std::size_t number_length(std::string_view text) {
  std::size_t end = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  bool digits = false;
  bool point = false;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // A sign or a point alone is no number, so "-", "." and "++5" all give 0.
  if (!digits) return 0;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t at = end + 1;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    const std::size_t first = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    // The exponent counts only if it has a digit. In "1e" the number is just "1", and the "e" is
    // left to be read as a unit.
    if (at > first) end = at;
  }
  return end;
}

// The first spelling of a unit (the one shown).
const Unit& shown(const Quantity& quantity, const Unit& unit) {
  for (const Unit& other : quantity.units) {
    // Exact comparison of doubles works here because spellings of one unit are built from the same
    // expression. The result refers into the quantity's table, so callers can compare units by
    // address.
    if (other.scale == unit.scale && other.offset == unit.offset) return other;
  }
  return unit;
}

}  // namespace

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds A to Z only, whatever the locale; the bytes of the degree sign must match as they are.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The last value is the table index of the metric unit: 2 is "mm" for a diameter, 3 is "C" for a
// temperature. An index of 0 gives plain numbers the same unit under both systems.
const Quantity kDiameter{"diameter", kDiameterUnits, 2};
const Quantity kWeight{"weight", kWeightUnits, 2};
const Quantity kGameWeight{"game weight", kGameWeightUnits, 1};
const Quantity kVelocity{"velocity", kVelocityUnits, 2};
const Quantity kRange{"range", kRangeUnits, 1};
const Quantity kTemperature{"temperature", kTemperatureUnits, 3};
const Quantity kPressure{"pressure", kPressureUnits, 1};
const Quantity kWindSpeed{"wind speed", kWindUnits, 1};
const Quantity kAltitude{"altitude", kAltitudeUnits, 1};
const Quantity kHumidity{"humidity", kHumidityUnits, 0};
const Quantity kPathLength{"height", kPathUnits, 1};
const Quantity kSensitivity{"powder sensitivity", kSensitivityUnits, 2};
const Quantity kAngle{"angle", kAngleUnits, 0};
const Quantity kPlainNumber{"number", kPlainUnits, 0};

Measure parse_measure(std::string_view text, const Quantity& quantity, UnitSystem system) {
  const std::size_t end = number_length(text);
  if (end == 0) throw UsageError(quoted(text) + " is not a " + std::string(quantity.what));
  std::string_view number = text.substr(0, end);
  // Kept with its plus sign for messages, while the next step drops the sign because
  // std::from_chars does not accept one.
  const std::string_view written = number;
  if (number.starts_with('+')) number.remove_prefix(1);
  double value = 0;
  auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) throw UsageError(quoted(text) + " is too large");
  // The number must be used up to its last character, so number_length and std::from_chars have to
  // agree on what a number looks like.
  if (error != std::errc() || rest != number.data() + number.size() || !std::isfinite(value)) {
    throw UsageError(quoted(text) + " is not a " + std::string(quantity.what));
  }
  std::string_view suffix = text.substr(end);
  while (suffix.starts_with(' ')) suffix.remove_prefix(1);
  const Unit* unit = nullptr;
  if (suffix.empty()) {
    // A plain number takes the system's unit; a unit that was written wins over the system.
    unit = &quantity.units[system == UnitSystem::metric ? quantity.metric : 0];
  } else if (!suffix.empty()) {
    for (const Unit& u : quantity.units) {
      if (!u.name.empty() && same_letters(suffix, u.name)) unit = &u;
    }
  }
  if (unit == nullptr) {
    const std::string known = unit_list(quantity);
    throw UsageError(quoted(text) + ": unknown unit " + quoted(suffix) + " for a " +
                     std::string(quantity.what) +
                     (known.empty() ? " (a bare number)" : " (bare number, or " + known + ")"));
  }
  const double converted = value * unit->scale + unit->offset;
  // A finite number can still overflow in the conversion: 1e308 m/s times 3.28 is beyond the
  // largest double.
  if (!std::isfinite(converted)) throw UsageError(quoted(text) + " is too large");
  // The unit is stored as its first spelling, so "823 MPS" carries "m/s". The range parsers
  // compare that name and unit_hint compares that address.
  return Measure{converted, &shown(quantity, *unit), suffix.empty(), written};
}

double parse_quantity(std::string_view text, const Quantity& quantity, UnitSystem system) {
  return parse_measure(text, quantity, system).value;
}

std::string unit_hint(const Measure& m, const Quantity& quantity, const Possible& possible) {
  double number = 0;
  // Measure holds only the converted value, so the bare number is read again. Its digits have
  // already passed parse_measure, so the error code is not looked at.
  std::string_view digits = m.number.starts_with('+') ? m.number.substr(1) : m.number;
  std::from_chars(digits.data(), digits.data() + digits.size(), number);
  for (const Unit& unit : quantity.units) {
    // Passes over further spellings and the unit already tried. The address test needs an `m` that
    // was parsed with this same quantity.
    if (&shown(quantity, unit) != &unit || &unit == m.unit) continue;
    const double value = number * unit.scale + unit.offset;
    // The first fit in table order wins: 760 inHg gets the hint hPa (22.4 inHg) before mmHg (29.9
    // inHg) is tried.
    if (value >= possible.lowest && value <= possible.highest) {
      return "; did you mean " + std::string(m.number) + std::string(unit.name) + "?";
    }
  }
  return "";
}

double parse_possible(std::string_view text, const Quantity& quantity, UnitSystem system,
                      const Possible& possible) {
  const Measure m = parse_measure(text, quantity, system);
  if (m.value >= possible.lowest && m.value <= possible.highest) return m.value;
  // Built from the number and the shown spelling rather than the raw text, so "5000 mps" is
  // reported as "5000 m/s".
  throw UsageError(std::string(m.number) + " " + std::string(m.unit->name) + " is not " +
                   std::string(possible.noun) + unit_hint(m, quantity, possible));
}

int parse_range(std::string_view text, UnitSystem system) {
  Measure range = parse_measure(text, kRange, system);
  if (range.value < 0) throw UsageError("range " + quoted(text) + " is below 0");
  // The half yard of slack is for metres, which are rounded further down: a conversion that lands
  // a hair above the limit still rounds back to it. A fraction of a yard that gets through here is
  // refused by the whole-yard check.
  if (range.value > ballistics::kLongestRange + 0.5) {
    throw UsageError("range " + quoted(text) + " is beyond " +
                     std::to_string(ballistics::kLongestRange) + " yd");
  }
  if (range.unit->name == "yd") {
    if (range.value != std::floor(range.value)) {
      throw UsageError("range " + quoted(text) + " is not a whole number of yards");
    }
    return static_cast<int>(range.value);
  }
  // Adding a half and taking the floor rounds half up: 300 m is 328.08 yd, and the floor of 328.58
  // is 328. The value is known not to be negative here.
  return static_cast<int>(std::floor(range.value + 0.5));
}

GivenRange parse_given_range(std::string_view text, UnitSystem system) {
  Measure range = parse_measure(text, kRange, system);
  if (range.value < 0) throw UsageError("range " + quoted(text) + " is below 0");
  if (range.value > ballistics::kLongestRange) {
    throw UsageError("range " + quoted(text) + " is beyond " +
                     std::to_string(ballistics::kLongestRange) + " yd");
  }
  // True for a bare number under metric too, since parse_measure then picks "m". Such a range
  // keeps its fraction of a yard: 100 m stays 109.3613 yd.
  const bool metres = range.unit->name == "m";
  if (!metres && range.value != std::floor(range.value)) {
    throw UsageError("range " + quoted(text) + " is not a whole number of yards");
  }
  return GivenRange{range.value, metres};
}

std::string range_text(const GivenRange& range, UnitSystem system) {
  // Rounding to a whole number also removes the floating-point error of converting there and back:
  // 100 m is held as 109.3613 yd and shown as 100 again. A range of 300 yd is 274.32 m and shows
  // as 274.
  const double shown = system == UnitSystem::metric ? range.yd * kMetresPerYard : range.yd;
  return std::to_string(static_cast<long long>(std::floor(shown + 0.5)));
}

std::string_view range_unit(UnitSystem system) { return system == UnitSystem::metric ? "m" : "yd"; }

}  // namespace spload
