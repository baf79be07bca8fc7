#include "ballistics/atmosphere.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ballistics/units.h"

namespace ballistics {
namespace {

constexpr double kRankineOffset = -kAbsoluteZero;
constexpr double kDryAirGasConstant = 287.05287;  // J/(kg K), as the ICAO atmosphere
constexpr double kVapourGasConstant = 461.495;    // J/(kg K)

// Saturation vapour pressure over water (Buck 1981), Pa, from degrees Celsius; none in air
// colder than -100 C, where the formula no longer holds (and the vapour is nil).
double saturation_pressure(double celsius) {
  if (celsius < -100) return 0;
  return 611.21 * std::exp((18.678 - celsius / 234.5) * (celsius / (257.14 + celsius)));
}

}  // namespace

Air air_of(const Weather& weather) {
  const double rankine = weather.temperature_f + kRankineOffset;
  if (!(rankine > 0) || !std::isfinite(rankine)) {
    throw std::invalid_argument("temperature at or below absolute zero");
  }
  if (!(weather.pressure_inhg > 0) || !std::isfinite(weather.pressure_inhg)) {
    throw std::invalid_argument("pressure must be above 0");
  }
  if (!(weather.humidity_percent >= kDriestAir && weather.humidity_percent <= kWettestAir)) {
    throw std::invalid_argument("humidity must be 0 to 100 per cent");
  }
  const double kelvin = rankine * 5 / 9;
  const double pressure = weather.pressure_inhg * kPascalsPerInHg;
  // The vapour cannot hold more than the whole pressure (boiling hot, thin air).
  const double vapour =
      std::min(pressure, weather.humidity_percent / 100 * saturation_pressure(kelvin - 273.15));
  const double density =
      (pressure - vapour) / (kDryAirGasConstant * kelvin) + vapour / (kVapourGasConstant * kelvin);
  return Air{density * kPoundsPerCubicFootPerKgPerCubicMetre, 49.0223 * std::sqrt(rankine)};
}

Weather at_altitude(const Weather& sea_level, double altitude_ft) {
  if (!(altitude_ft >= kLowestAltitude && altitude_ft <= kHighestAltitude)) {
    throw std::invalid_argument("altitude outside -5000 to 36000 ft");
  }
  Weather weather = sea_level;
  weather.temperature_f -= 3.56616e-3 * altitude_ft;
  weather.pressure_inhg *= std::pow(1 - 6.87559e-6 * altitude_ft, 5.25588);
  return weather;
}

}  // namespace ballistics
