#ifndef BALLISTICS_UNITS_H_
#define BALLISTICS_UNITS_H_

// The units the suite measures in, by their definitions, and the metric ones they are
// read from and shown in. One home for each factor: the solver, the unit grammar and the
// tables all take them from here.

namespace ballistics {

inline constexpr double kGrainsPerPound = 7000;
/// The pound is 0.45359237 kg exactly: game weights in kg.
inline constexpr double kKilogramsPerPound = 0.45359237;
inline constexpr double kGrainsPerGram = 15.4323583529;
/// The grain is 64.79891 mg exactly: the factor a charge is shown in grams by.
inline constexpr double kGramsPerGrain = 0.06479891;
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kCentimetresPerInch = 2.54;
inline constexpr double kMetresPerFoot = 0.3048;
/// The same as a ratio of whole numbers, for sums kept exact: 3048 / 10000.
inline constexpr long long kMetresPerFootNumerator = 3048;
inline constexpr long long kMetresPerFootDenominator = 10000;
static_assert(static_cast<double>(kMetresPerFootNumerator) / kMetresPerFootDenominator ==
              kMetresPerFoot);
inline constexpr double kMetresPerYard = 0.9144;
inline constexpr double kMetresPerMile = 1609.344;
inline constexpr double kKilometresPerMile = 1.609344;
inline constexpr double kFeetPerMile = 5280;
inline constexpr double kSecondsPerHour = 3600;
inline constexpr double kFpsPerMph = kFeetPerMile / kSecondsPerHour;
/// A foot-pound (force) of energy in joules.
inline constexpr double kJoulesPerFootPound = 1.3558179483314004;
/// A temperature step of 1 degree Celsius in degrees Fahrenheit, and water's freezing
/// point in degrees Fahrenheit.
inline constexpr double kFahrenheitPerCelsius = 1.8;
inline constexpr double kFahrenheitAtFreezing = 32;
/// A density of 1 kg/m^3 in lb/ft^3.
inline constexpr double kPoundsPerCubicFootPerKgPerCubicMetre = 0.0624279606;
/// Hectopascals (millibars) in an inch of mercury, as the unit grammar reads a station
/// pressure.
inline constexpr double kHectopascalsPerInHg = 33.8638866667;
/// Pascals in an inch of mercury as the air model turns a station pressure into its
/// density (the conventional 3386.389 Pa).
inline constexpr double kPascalsPerInHg = 3386.389;

}  // namespace ballistics

#endif  // BALLISTICS_UNITS_H_
