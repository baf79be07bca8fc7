#include "ballistics/atmosphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace ballistics {
namespace {

TEST(AirOf, StandardAtmospheresGiveTheirQuotedDensityAndSpeedOfSound) {
  // ICAO sea level is quoted as 0.0764742 lb/ft^3 (1.2250 kg/m^3 at 29.9213 inHg); at the
  // rounded 29.92 inHg the density is lower by the same 0.004 %.
  Air icao = air_of(kIcao);
  EXPECT_NEAR(icao.density, 0.0764742 * 29.92 / 29.9213, 2e-7);
  EXPECT_NEAR(icao.speed_of_sound, 1116.45, 0.01);
  // Army Standard Metro: 0.07509 lb/ft^3 with its 78 % humidity counted; the usually quoted
  // 0.0751265 is within 0.05 % of it.
  Air metro = air_of(kArmyStandardMetro);
  EXPECT_NEAR(metro.density, 0.07509, 0.00001);
  EXPECT_NEAR(metro.density, 0.0751265, 0.0751265 * 0.0005);
  EXPECT_DOUBLE_EQ(metro.speed_of_sound, icao.speed_of_sound);
}

TEST(AirOf, HeatAndHumidityThinTheAir) {
  Air dry = air_of({59, 29.53, 0});
  Air humid = air_of({59, 29.53, 100});
  Air hot = air_of({89, 29.53, 0});
  EXPECT_LT(humid.density, dry.density);
  // Ideal gas: the density goes as 1 / absolute temperature.
  EXPECT_NEAR(hot.density / dry.density, (459.67 + 59) / (459.67 + 89), 1e-12);
  EXPECT_NEAR(hot.speed_of_sound, 49.0223 * std::sqrt(459.67 + 89), 1e-9);
  // Water vapour at 89 F and saturation (about 1.4 inHg) weighs 0.62 of the dry air it
  // displaces: about 1.8 % thinner air.
  Air hot_humid = air_of({89, 29.53, 100});
  EXPECT_NEAR(hot_humid.density / hot.density, 1 - 0.378 * 1.4 / 29.53, 0.002);
  // Boiling-hot air holds no more vapour than its pressure.
  EXPECT_GT(air_of({250, 10, 100}).density, 0);
}

TEST(AirOf, RefusesImpossibleWeather) {
  for (Weather bad :
       {Weather{-460, 29.92, 0}, Weather{59, 0, 0}, Weather{59, -1, 0}, Weather{59, 29.92, -1},
        Weather{59, 29.92, 101}, Weather{59, 29.92, std::nan("")}}) {
    EXPECT_THROW(air_of(bad), std::invalid_argument)
        << bad.temperature_f << " " << bad.pressure_inhg << " " << bad.humidity_percent;
  }
}

TEST(AtAltitude, FollowsTheStandardAtmosphereTable) {
  // The standard atmosphere's tabulated values.
  struct Level {
    double feet, fahrenheit, inhg;
  };
  for (Level level : {Level{0, 59, 29.92}, Level{5000, 41.17, 24.90}, Level{10000, 23.34, 20.58},
                      Level{-1000, 62.57, 31.02}}) {
    Weather w = at_altitude(kIcao, level.feet);
    EXPECT_NEAR(w.temperature_f, level.fahrenheit, 0.01) << level.feet;
    EXPECT_NEAR(w.pressure_inhg, level.inhg, 0.01) << level.feet;
    EXPECT_EQ(w.humidity_percent, 0);
  }
  EXPECT_EQ(at_altitude(kArmyStandardMetro, 3000).humidity_percent, 78);
  EXPECT_THROW(at_altitude(kIcao, 40000), std::invalid_argument);
  EXPECT_THROW(at_altitude(kIcao, -6000), std::invalid_argument);
  EXPECT_THROW(at_altitude(kIcao, std::nan("")), std::invalid_argument);
}

}  // namespace
}  // namespace ballistics
