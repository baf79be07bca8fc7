/*
 * Checks the parsers by tables of texts: accepted ones against the converted value, refused ones
 * against the wording of the error. Ranges are tested apart, since they add rounding, whole yards
 * and limits to the plain conversion. A changed factor, unit name or message in units.cc shows up
 * here.
 */
#include "spload/units.h"

#include <gtest/gtest.h>

namespace spload {
namespace {

// The tolerance of 0.001 absorbs the rounding of the expected values: 9.7 g is 149.69388 gr,
// written as 149.694. Metres stay unrounded at this level, so 300m gives 328.084.
TEST(ParseQuantity, BareNumbersAreSuiteUnitsAndUnitsConvert) {
  struct Case {
    const char* text;
    const Quantity& quantity;
    double expected;
  };
  // -40C needs both scale and offset: -72 + 32 = -40. The point may lead or end the digits, as in
  // ".5" and "5.".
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
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(parse_quantity(c.text, c.quantity), c.expected, 0.001) << c.text;
  }
}

TEST(ParseQuantity, RefusesNoNumberAndUnknownUnits) {
  struct Case {
    const char* text;
    const Quantity& quantity;
    const char* message;
  };
  // Messages are matched as substrings, so some entries stop before the list of units. A blank
  // counts as part of the suffix, which makes "15 C" fail on ' C'.
  const Case cases[] = {
      {"", kVelocity, "'' is not a velocity"},
      {"fast", kVelocity, "'fast' is not a velocity"},
      {"-", kWeight, "'-' is not a weight"},
      {".", kWeight, "'.' is not a weight"},
      {"1e3", kVelocity,
       "'1e3': unknown unit 'e3' for a velocity (bare number, or ft/s, fps, m/s)"},
      {"9.7kg", kWeight, "'9.7kg': unknown unit 'kg' for a weight (bare number, or gr, g)"},
      {"15 C", kTemperature, "'15 C': unknown unit ' C'"},
      {"300m/s", kRange, "unknown unit 'm/s' for a range"},
      {"10m", kWindSpeed, "unknown unit 'm' for a wind speed"},
      {".5g", kPlainNumber, "'.5g': unknown unit 'g' for a number (a bare number)"},
      {"inf", kVelocity, "'inf' is not a velocity"},
      {"nan", kVelocity, "'nan' is not a velocity"},
      {"1.2.3", kVelocity, "unknown unit '.3'"},
      {"+5", kVelocity, "'+5' is not a velocity"},
  };
  for (const Case& c : cases) {
    try {
      parse_quantity(c.text, c.quantity);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.text << " was taken";
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.text << ": " << e.what();
    }
  }
  // This fails in from_chars, before any scaling, so it does not reach the "too large" check.
  EXPECT_THROW(parse_quantity(std::string(400, '9'), kWeight), UsageError);  // beyond double
}

TEST(ParseRange, WholeYardsOrMetresRoundedToTheYard) {
  EXPECT_EQ(parse_range("0"), 0);
  EXPECT_EQ(parse_range("250"), 250);
  EXPECT_EQ(parse_range("250yd"), 250);
  EXPECT_EQ(parse_range("100m"), 109);    // 109.36
  EXPECT_EQ(parse_range("300m"), 328);    // 328.08
  EXPECT_EQ(parse_range("50.292m"), 55);  // exactly 55 yd
  // 9144m is 10000 yd, the longest range taken; 9145m below is 10001.09 yd, past the half yard of
  // leeway.
  EXPECT_EQ(parse_range("9144m"), 10000);
  // A half yard is refused when written in yards, though metres that give a fraction are rounded.
  EXPECT_THROW(parse_range("150.5"), UsageError);
  EXPECT_THROW(parse_range("-100"), UsageError);
  EXPECT_THROW(parse_range("10001"), UsageError);
  EXPECT_THROW(parse_range("9145m"), UsageError);
}

}  // namespace
}  // namespace spload
