/*
 * Turns the text of an argument into a number in the suite's unit. Tables of units give each kind
 * of quantity its accepted suffixes and their factors, and parse_measure splits a text into number
 * and suffix, looks the suffix up and converts. The other two parsers build on it: one drops the
 * unit, the other uses it to decide between demanding whole yards and rounding. Refusals are
 * UsageErrors that quote the text.
 */
#include "spload/units.h"

#include <charconv>
#include <cmath>

#include "ballistics/trajectory.h"

namespace spload {
namespace {

// In each table the first entry has scale 1, since a bare number takes it. The others multiply
// into it: 25.4 mm x 1/25.4 = 1 in.
constexpr Unit kDiameterUnits[] = {{"in", 1}, {"mm", 1 / 25.4}};
constexpr Unit kWeightUnits[] = {{"gr", 1}, {"g", 15.4323583529}};
constexpr Unit kVelocityUnits[] = {{"ft/s", 1}, {"fps", 1}, {"m/s", 1 / 0.3048}};
constexpr Unit kRangeUnits[] = {{"yd", 1}, {"m", 1 / 0.9144}};
// The one unit with an offset: 15C gives 15 x 1.8 + 32 = 59 F.
constexpr Unit kTemperatureUnits[] = {{"F", 1}, {"C", 1.8, 32}};
constexpr Unit kPressureUnits[] = {{"inHg", 1}, {"hPa", 1 / 33.8638866667}};
constexpr Unit kWindUnits[] = {{"mph", 1}, {"km/h", 1 / 1.609344}, {"m/s", 3600 / 1609.344}};
constexpr Unit kAltitudeUnits[] = {{"ft", 1}, {"m", 1 / 0.3048}};
constexpr Unit kHumidityUnits[] = {{"%", 1}};
// The empty name matches an empty suffix alone, so a number with letters after it is refused.
constexpr Unit kPlainUnits[] = {{"", 1}};

std::string unit_list(const Quantity& quantity) {
  std::string list;
  for (const Unit& unit : quantity.units) {
    if (unit.name.empty()) continue;
    if (!list.empty()) list += ", ";
    list += unit.name;
  }
  return list;
}

}  // namespace

// The extern declarations in the header give these constants external linkage. Their spans view
// the static tables above, so the unit pointer in a Measure stays valid.
const Quantity kDiameter{"diameter", kDiameterUnits};
const Quantity kWeight{"weight", kWeightUnits};
const Quantity kVelocity{"velocity", kVelocityUnits};
const Quantity kRange{"range", kRangeUnits};
const Quantity kTemperature{"temperature", kTemperatureUnits};
const Quantity kPressure{"pressure", kPressureUnits};
const Quantity kWindSpeed{"wind speed", kWindUnits};
const Quantity kAltitude{"altitude", kAltitudeUnits};
const Quantity kHumidity{"humidity", kHumidityUnits};
const Quantity kPlainNumber{"number", kPlainUnits};

// The scan stops at the first character that cannot continue the number, and the rest is the
// suffix: "1.2.3" splits into 1.2 and ".3", which then fails as a unit.
Measure parse_measure(std::string_view text, const Quantity& quantity) {
  // Digits with at most one point, after an optional minus: no exponent, no "inf".
  std::size_t end = text.starts_with('-') ? 1 : 0;
  bool digits = false;
  bool point = false;
  for (; end < text.size(); ++end) {
    char c = text[end];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) {
    throw UsageError(quoted(text) + " is not a " + std::string(quantity.what));
  }
  double number = 0;
  // from_chars ignores the locale and sees just the scanned part. Digits too many for a double
  // come back as an error here.
  auto [rest, error] = std::from_chars(text.data(), text.data() + end, number);
  if (error != std::errc() || rest != text.data() + end || !std::isfinite(number)) {
    throw UsageError(quoted(text) + " is not a " + std::string(quantity.what));
  }
  std::string_view suffix = text.substr(end);
  for (const Unit& unit : quantity.units) {
    if (suffix.empty() || suffix == unit.name) {
      double value = number * unit.scale + unit.offset;
      // A number that fits a double can still overflow once scaled, such as grams near the limit
      // times 15.43.
      if (!std::isfinite(value)) throw UsageError(quoted(text) + " is too large");
      return Measure{value, suffix.empty() ? &quantity.units.front() : &unit};
    }
  }
  std::string known = unit_list(quantity);
  throw UsageError(quoted(text) + ": unknown unit " + quoted(suffix) + " for a " +
                   std::string(quantity.what) +
                   (known.empty() ? " (a bare number)" : " (bare number, or " + known + ")"));
}

double parse_quantity(std::string_view text, const Quantity& quantity) {
  return parse_measure(text, quantity).value;
}

int parse_range(std::string_view text) {
  Measure range = parse_measure(text, kRange);
  if (range.value < 0) throw UsageError("range " + quoted(text) + " is below 0");
  // The half yard leaves room for metres that round down to the limit; a fraction in yards is
  // refused below.
  if (range.value > ballistics::kLongestRange + 0.5) {
    throw UsageError("range " + quoted(text) + " is beyond " +
                     std::to_string(ballistics::kLongestRange) + " yd");
  }
  // A bare number lands here too, because parse_measure gives it the first unit, yd.
  if (range.unit->name == "yd") {
    if (range.value != std::floor(range.value)) {
      throw UsageError("range " + quoted(text) + " is not a whole number of yards");
    }
    return static_cast<int>(range.value);
  }
  // 100m is 109.36 yd; adding 0.5 and taking the floor gives 109.
  return static_cast<int>(std::floor(range.value + 0.5));
}

}  // namespace spload
