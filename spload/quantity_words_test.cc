/*
 * Checks the parsers of quantities and ranges by their results and by the wording of their
 * refusals. Most tests run through a table of texts; the refusal loops catch UsageError
 * themselves, so that both the throw and its message are tested. The expected numbers are written
 * out by hand instead of being computed from the unit tables, so a wrong scale or offset there
 * shows up as a failure.
 */
#include "spload/quantity_words.h"

#include <gtest/gtest.h>

namespace spload {
namespace {

TEST(ParseQuantity, BareNumbersAreSuiteUnitsAndUnitsConvert) {
  struct Case {
    const char* text;
    const Quantity& quantity;
    double expected;
  };
  const Case cases[] = {
      {".308", kDiameter, 0.308},
      {"7.82mm", kDiameter, 7.82 / 25.4},
      {"0.308in", kDiameter, 0.308},
      {"150", kWeight, 150},
      {"9.7g", kWeight, 149.694},
      {"2700", kVelocity, 2700},
      {"823m/s", kVelocity, 2700.1312},
      {"2700fps", kVelocity, 2700},
      {"300", kRange, 300},
      {"300m", kRange, 328.084},
      {"59", kTemperature, 59},
      {"15C", kTemperature, 59},
      {"-40C", kTemperature, -40},
      {"29.92", kPressure, 29.92},
      {"1013.25hPa", kPressure, 29.9213},
      {"10", kWindSpeed, 10},
      {"16.09344km/h", kWindSpeed, 10},
      {"4.4704m/s", kWindSpeed, 10},
      {"5000", kAltitude, 5000},
      {"1524m", kAltitude, 5000},
      {"78%", kHumidity, 78},
      {".5", kPlainNumber, 0.5},
      {"-2.5", kWindSpeed, -2.5},
      {"5.", kPlainNumber, 5},
      // As people type them: a leading +, an exponent, a blank before the unit, any case.
      {"+2800", kVelocity, 2800},
      {"2.8e3", kVelocity, 2800},
      {"1E-1", kPlainNumber, 0.1},
      {"823 m/s", kVelocity, 2700.1312},
      {"823 MPS", kVelocity, 2700.1312},
      {"2800FPS", kVelocity, 2800},
      {"16.09344 kph", kWindSpeed, 10},
      {"1013.25 mbar", kPressure, 29.9213},
      {"760mmHg", kPressure, 29.9213},
      {"15 \u00b0C", kTemperature, 59},
      {"59\u00b0F", kTemperature, 59},
      {"15degc", kTemperature, 59},
      {"7cm", kPathLength, 2.7559},
      {"0.5m/s/C", kSensitivity, 0.91134},
  };
  for (const Case& c : cases) {
    // The tolerance allows for expected values rounded to three or more decimals, such as 149.694
    // for 9.7 g.
    EXPECT_NEAR(parse_quantity(c.text, c.quantity), c.expected, 0.001) << c.text;
  }
}

TEST(ParseQuantity, RefusesNoNumberAndUnknownUnits) {
  struct Case {
    const char* text;
    const Quantity& quantity;
    const char* message;
  };
  // Each text stops the parser at a different point. "1e" and "1.2.3" begin with a valid number,
  // so what is left over is reported as a unit. "inf" and "nan" are words std::from_chars would
  // accept, but number_length finds no digits in them. "kg" and "m" are units of other quantities
  // and must not be taken here.
  const Case cases[] = {
      {"", kVelocity, "'' is not a velocity"},
      {"fast", kVelocity, "'fast' is not a velocity"},
      {"-", kWeight, "'-' is not a weight"},
      {".", kWeight, "'.' is not a weight"},
      {"1e", kVelocity,
       "'1e': unknown unit 'e' for a velocity (bare number, or ft/s, fps, m/s, mps)"},
      {"9.7kg", kWeight, "'9.7kg': unknown unit 'kg' for a weight (bare number, or gr, grain, g)"},
      {"15 K", kTemperature, "'15 K': unknown unit 'K'"},
      {"++5", kVelocity, "'++5' is not a velocity"},
      {"1e999", kVelocity, "'1e999' is too large"},
      {"300m/s", kRange, "unknown unit 'm/s' for a range"},
      {"10m", kWindSpeed, "unknown unit 'm' for a wind speed"},
      {".5g", kPlainNumber, "'.5g': unknown unit 'g' for a number (a bare number)"},
      {"inf", kVelocity, "'inf' is not a velocity"},
      {"nan", kVelocity, "'nan' is not a velocity"},
      {"1.2.3", kVelocity, "unknown unit '.3'"},
  };
  for (const Case& c : cases) {
    try {
      parse_quantity(c.text, c.quantity);
      // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << c.text << " was taken";
    } catch (const UsageError& e) {
      // Looks for a part of the message, since several cases leave out the list of known units at
      // its end.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.text << ": " << e.what();
    }
  }
  // 400 nines overflow without any exponent, as the largest double is about 1.8e308.
  EXPECT_THROW(parse_quantity(std::string(400, '9'), kWeight), UsageError);  // beyond double
}

TEST(ParseQuantity, MetricPlainNumbersAndImpossibleValues) {
  EXPECT_NEAR(parse_quantity("823", kVelocity, UnitSystem::metric), 2700.1312, 0.001);
  EXPECT_NEAR(parse_quantity("15", kTemperature, UnitSystem::metric), 59, 1e-9);
  EXPECT_NEAR(parse_quantity("7.82", kDiameter, UnitSystem::metric), 0.307874, 1e-6);
  EXPECT_NEAR(parse_quantity("10", kWeight, UnitSystem::metric), 154.3236, 1e-4);
  EXPECT_NEAR(parse_quantity("1013.25", kPressure, UnitSystem::metric), 29.9213, 1e-4);
  // A written unit must win over the metric system; read as m/s, this would give about 8858.
  EXPECT_NEAR(parse_quantity("2700ft/s", kVelocity, UnitSystem::metric), 2700, 1e-9);
  // A plain path length under metric is in cm, not mm: 7 / 2.54 = 2.7559.
  EXPECT_NEAR(parse_quantity("7", kPathLength, UnitSystem::metric), 2.7559, 1e-4);
  struct Case {
    const char* text;
    const Quantity& quantity;
    UnitSystem system;
    const Possible& possible;
    const char* message;
  };
  // The hint appears only if the same number fits in another unit. 29.92 hPa is 0.88 inHg, below
  // the lowest 5, but fits as inHg; 50 ft/s is below 100, but 50 m/s is 164 ft/s. 500 F gets no
  // hint, because 500 C would be 932 F, and 1e30 fits in neither unit.
  const Case cases[] = {
      {"1013", kPressure, UnitSystem::imperial, kAirPressure,
       "1013 inHg is not an air pressure; did you mean 1013hPa?"},
      {"29.92", kPressure, UnitSystem::metric, kAirPressure,
       "29.92 hPa is not an air pressure; did you mean 29.92inHg?"},
      {"100", kTemperature, UnitSystem::metric, kAirTemperature,
       "100 C is not an air temperature; did you mean 100F?"},
      {"500", kTemperature, UnitSystem::imperial, kAirTemperature,
       "500 F is not an air temperature"},
      {"50", kVelocity, UnitSystem::imperial, kMuzzleVelocity,
       "50 ft/s is not a muzzle velocity; did you mean 50m/s?"},
      {"5000 m/s", kVelocity, UnitSystem::imperial, kMuzzleVelocity,
       "5000 m/s is not a muzzle velocity; did you mean 5000ft/s?"},
      {"1e30", kVelocity, UnitSystem::imperial, kMuzzleVelocity,
       "1e30 ft/s is not a muzzle velocity"},
  };
  for (const Case& c : cases) {
    try {
      parse_possible(c.text, c.quantity, c.system, c.possible);
      ADD_FAILURE() << c.text << " was taken";
    } catch (const UsageError& e) {
      // Compares the whole message, so a hint where none belongs fails as well.
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
  }
  EXPECT_NEAR(parse_possible("1013hPa", kPressure, UnitSystem::imperial, kAirPressure), 29.91387,
              1e-4);
}

TEST(ParseRange, GivenRangesAreUsedExactlyAndShownInTheSystemsUnit) {
  const GivenRange metres = parse_given_range("100m");
  EXPECT_NEAR(metres.yd, 109.3613, 1e-4);
  EXPECT_TRUE(metres.metres);
  EXPECT_EQ(range_text(metres, UnitSystem::metric), "100");
  // The same range under the other system: 109.36 yd, rounded to 109.
  EXPECT_EQ(range_text(metres, UnitSystem::imperial), "109");
  const GivenRange yards = parse_given_range("300");
  // Exact equality is sound here, as yards have scale 1 and offset 0.
  EXPECT_EQ(yards.yd, 300);
  EXPECT_EQ(range_text(yards, UnitSystem::metric), "274");  // 274.32
  EXPECT_EQ(range_text(yards, UnitSystem::imperial), "300");
  // A bare number under metric counts as given in metres, though no unit was written.
  EXPECT_TRUE(parse_given_range("250", UnitSystem::metric).metres);
  EXPECT_THROW(parse_given_range("150.5"), UsageError);
  EXPECT_THROW(parse_given_range("-1m"), UsageError);
  // 9145 m is 10001.09 yd, just beyond the longest range.
  EXPECT_THROW(parse_given_range("9145m"), UsageError);
}

TEST(ParseRange, WholeYardsOrMetresRoundedToTheYard) {
  EXPECT_EQ(parse_range("0"), 0);
  EXPECT_EQ(parse_range("250"), 250);
  EXPECT_EQ(parse_range("250yd"), 250);
  EXPECT_EQ(parse_range("100m"), 109);    // 109.36
  EXPECT_EQ(parse_range("300m"), 328);    // 328.08
  // 50.292 / 0.9144 is 55, so this fails if a conversion that lands slightly under 55 is cut off
  // instead of rounded.
  EXPECT_EQ(parse_range("50.292m"), 55);  // exactly 55 yd
  // The longest range given in metres: 9144 m is 10000 yd and must be accepted even if the
  // conversion comes out a hair above it.
  EXPECT_EQ(parse_range("9144m"), 10000);
  EXPECT_THROW(parse_range("150.5"), UsageError);
  EXPECT_THROW(parse_range("-100"), UsageError);
  EXPECT_THROW(parse_range("10001"), UsageError);
  EXPECT_THROW(parse_range("9145m"), UsageError);
}

}  // namespace
}  // namespace spload
