#ifndef BALLISTICS_ATMOSPHERE_H_
#define BALLISTICS_ATMOSPHERE_H_

namespace ballistics {

/// The weather at the firing point, in the suite's units.
struct Weather {
  double temperature_f;     // degrees Fahrenheit
  double pressure_inhg;     // station pressure (not reduced to sea level), inches of mercury
  double humidity_percent;  // relative humidity, 0 to 100
};

/// ICAO standard sea level: 59 F, 29.92 inHg, dry air.
inline constexpr Weather kIcao{59, 29.92, 0};
/// Army Standard Metro, which older coefficient tables refer to: 59 F, 29.53 inHg, 78 %.
inline constexpr Weather kArmyStandardMetro{59, 29.53, 78};

/// The air the model takes: warmer than absolute zero (F), a humidity from the driest to
/// the wettest air (per cent), a pressure above 0.
inline constexpr double kAbsoluteZero = -459.67;
inline constexpr double kDriestAir = 0;
inline constexpr double kWettestAir = 100;

/// What the solver needs to know of the air.
struct Air {
  double density;         // lb/ft^3
  double speed_of_sound;  // ft/s
};

/// Density of moist air as an ideal mixture of dry air and water vapour (the vapour
/// pressure from the saturation pressure at the temperature, by Buck's formula), and the
/// speed of sound from the temperature alone, 49.0223 x sqrt(degrees Rankine) ft/s. ICAO
/// comes out at 0.07647 lb/ft^3 and 1116.45 ft/s, Army Standard Metro at 0.07509 lb/ft^3.
/// A temperature at or below absolute zero, a pressure not above 0 or a humidity outside
/// 0-100 raises std::invalid_argument.
Air air_of(const Weather& weather);

/// The lowest and highest altitude (ft) of the standard lapse below: the standard
/// troposphere.
inline constexpr double kLowestAltitude = -5000;
inline constexpr double kHighestAltitude = 36000;

/// The standard lapse: the temperature falls 3.56616 F per 1000 ft above `sea_level`, and
/// the pressure falls as in the standard troposphere,
/// p = p0 (1 - 6.87559e-6 x altitude)^5.25588; the humidity stays. An altitude outside
/// kLowestAltitude-kHighestAltitude raises std::invalid_argument.
Weather at_altitude(const Weather& sea_level, double altitude_ft);

}  // namespace ballistics

#endif  // BALLISTICS_ATMOSPHERE_H_
