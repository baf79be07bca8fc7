/*
 * Checks how option words become a load, the weather and the ranges of a table, and which message
 * a wrong word raises. Each case passes its words through parse(), which builds Arguments from the
 * load, air and range groups, and gives the result to read_load, read_weather or read_ranges. Good
 * input is compared in the suite's own units (ft/s, grains, inches, F, inHg, yards); bad input
 * goes through usage_message, which turns the UsageError into text to compare. The cases share no
 * state apart from the constant table of option groups.
 */
#include "spload/load_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace spload {
namespace {

Arguments parse(const std::vector<std::string_view>& args) {
  // Static, so the table is built on the first call and outlives the Arguments returned, whatever
  // they keep of it.
  static const std::span<const OptionSpec> all[] = {load_option_group(), air_option_group(),
                                                    range_option_group()};
  return Arguments(args, all);
}

// The message of the UsageError that `f` raises, or "" when it raises none.
template <typename F>
std::string usage_message(F f) {
  // Only a UsageError becomes text: another kind of exception leaves the helper and fails the
  // test, so it cannot pass for an empty message.
  try {
    f();
  } catch (const UsageError& e) {
    return e.what();
  }
  return "";
}

TEST(ReadLoad, TakesUnitsAndRefusesImpossibleValues) {
  LoadOptions l = read_load(parse({"--mv", "823m/s", "--bc", ".287", "--drag", "G7", "--weight",
                                   "8.42g", "--diameter", "6.71mm"}));
  // 823 / 0.3048 = 2700.13 ft/s; likewise 8.42 g / 0.0647989 = 129.94 gr and 6.71 mm / 25.4 =
  // 0.2642 in below.
  EXPECT_NEAR(l.load.muzzle_velocity, 2700.13, 0.01);
  EXPECT_DOUBLE_EQ(l.load.bc.at(2700), 0.287);
  EXPECT_EQ(l.load.drag, ballistics::DragModel::g7);
  EXPECT_NEAR(*l.weight_gr, 129.94, 0.01);
  EXPECT_NEAR(*l.diameter_in, 0.2642, 0.0001);
  LoadOptions plain = read_load(parse({"--mv", "2700", "--bc", ".5"}));
  EXPECT_EQ(plain.load.drag, ballistics::DragModel::g1);
  // A weight that is not given stays empty, which keeps it apart from a weight of 0.
  EXPECT_FALSE(plain.weight_gr);

  struct Bad {
    std::vector<std::string_view> args;
    const char* message;
  };
  // Each row has one thing wrong, so its message can come from that option alone. The BC messages
  // quote the number as typed (.009, not 0.009), and in bands the faulty item is named wherever it
  // stands. 1e39 and 4e38 both lie above the largest float, about 3.4e38.
  const Bad bad[] = {
      {{"--bc", ".5"}, "--mv (muzzle velocity) must be given"},
      {{"--mv", "2700"}, "--bc (ballistic coefficient) must be given"},
      {{"--mv", "0", "--bc", ".5"}, "--mv: the muzzle velocity must be above 0"},
      {{"--mv", "-2700", "--bc", ".5"}, "--mv: the muzzle velocity must be above 0"},
      {{"--mv", "20000", "--bc", ".5"}, "--mv: above 10000 ft/s, beyond any firearm"},
      {{"--mv", "2700", "--bc", "0"}, "--bc: 0 is outside 0.01 to 2"},
      {{"--mv", "2700", "--bc", "-.5"}, "--bc: -.5 is outside 0.01 to 2"},
      {{"--mv", "2700", "--bc", "3"}, "--bc: 3 is outside 0.01 to 2"},
      {{"--mv", "2700", "--bc", "1e-100"}, "--bc: 1e-100 is outside 0.01 to 2"},
      {{"--mv", "2700", "--bc", ".009"}, "--bc: .009 is outside 0.01 to 2"},
      {{"--mv", "2700", "--bc", ".5@2400,1e-9"}, "--bc: 1e-9 is outside 0.01 to 2"},
      {{"--mv", "2700", "--bc", "1e-9@2400,.5"}, "--bc: 1e-9 is outside 0.01 to 2"},
      {{"--mv", "2700", "--bc", ".5@1e300,.4"},
       "--bc: '.5@1e300': the velocity is outside 100 to 10000 ft/s"},
      {{"--mv", "2700", "--bc", ".5@50,.4"},
       "--bc: '.5@50': the velocity is outside 100 to 10000 ft/s"},
      {{"--mv", "2700", "--bc", ".5", "--drag", "G2"}, "--drag: 'G2' is not G1 or G7"},
      {{"--mv", "2700", "--bc", ".5", "--weight", "0"}, "--weight: the weight must be above 0"},
      {{"--mv", "2700", "--bc", ".5", "--weight", "1e39"}, "--weight: beyond single precision"},
      {{"--mv", "2700", "--bc", ".5", "--diameter", "4e38"}, "--diameter: beyond single precision"},
      {{"--mv", "2700", "--bc", ".5", "--diameter", "-1"},
       "--diameter: the diameter must be above 0"},
      {{"--mv", "2700fs", "--bc", ".5"}, "--mv: '2700fs': unknown unit 'fs'"},
  };
  for (const Bad& b : bad) {
    // Only the beginning is compared, so a message may go on with a hint after the expected text.
    // When nothing is raised, the empty string differs from the expected text and the row fails.
    EXPECT_EQ(usage_message([&] { read_load(parse(b.args)); }).substr(0, strlen(b.message)),
              b.message);
  }
}

TEST(ReadWeather, StandardThenAltitudeThenWhatIsGiven) {
  ballistics::Weather icao = read_weather(parse({}));
  // Compared exactly: without --altitude the standard's own numbers must come through unchanged.
  EXPECT_EQ(icao.temperature_f, 59);
  EXPECT_EQ(icao.pressure_inhg, 29.92);
  EXPECT_EQ(icao.humidity_percent, 0);
  EXPECT_EQ(read_weather(parse({"--air", "asm"})).humidity_percent, 78);
  // 5000 ft: 41.17 F, 24.90 inHg by the lapse; a given temperature stays as given.
  ballistics::Weather high = read_weather(parse({"--altitude", "1524m", "--temperature", "20C"}));
  // 20 C is 68 F. The pressure still follows the altitude, so the given temperature replaces only
  // the lapsed one.
  EXPECT_NEAR(high.temperature_f, 68, 1e-9);
  EXPECT_NEAR(high.pressure_inhg, 24.90, 0.01);
  ballistics::Weather given =
      read_weather(parse({"--air", "asm", "--pressure", "1000hPa", "--humidity", "50"}));
  // 1000 hPa / 33.8639 = 29.53 inHg. The given humidity replaces the 78 of asm, while the
  // temperature stays the standard's.
  EXPECT_NEAR(given.pressure_inhg, 29.53, 0.001);
  EXPECT_EQ(given.humidity_percent, 50);
  EXPECT_EQ(given.temperature_f, 59);

  EXPECT_EQ(usage_message([] {
              read_weather(parse({"--air", "metro"}));
            }),
            "--air: 'metro' is not icao or asm");
  EXPECT_EQ(usage_message([] {
              read_weather(parse({"--humidity", "101"}));
            }),
            "--humidity: must be 0 to 100 per cent");
  // -500 F lies below absolute zero, -459.67 F.
  EXPECT_EQ(usage_message([] {
              read_weather(parse({"--temperature", "-500"}));
            }),
            "--temperature: -500 F is not an air temperature");
  EXPECT_EQ(usage_message([] {
              read_weather(parse({"--pressure", "0"}));
            }),
            "--pressure: 0 inHg is not an air pressure");
  EXPECT_EQ(usage_message([] {
              read_weather(parse({"--altitude", "50000"}));
            }),
            "--altitude: outside -5000 to 36000 ft");
}

TEST(ReadRanges, ListsAndStepsInYardsOrMetres) {
  using V = std::vector<int>;
  EXPECT_EQ(read_ranges(parse({})), (V{0, 100, 200, 300, 400, 500}));
  EXPECT_EQ(read_ranges(parse({"--ranges", "0,50,125"})), (V{0, 50, 125}));
  // 100 m is 109.36 yd, 200 m 218.72 and 300 m 328.08, each rounded to the nearest yard.
  EXPECT_EQ(read_ranges(parse({"--ranges", "100m,200m,300m"})), (V{109, 219, 328}));
  EXPECT_EQ(read_ranges(parse({"--to", "300", "--step", "50"})),
            (V{0, 50, 100, 150, 200, 250, 300}));
  // The step stays 100 when only --to is given, and the table ends at the last whole step: 300
  // would pass 250, and 250 itself is not added.
  EXPECT_EQ(read_ranges(parse({"--to", "250"})), (V{0, 100, 200}));
  EXPECT_EQ(read_ranges(parse({"--step", "250"})), (V{0, 250, 500}));
  // Each metric range is rounded on its own: 50 m steps are 54.68 yd.
  EXPECT_EQ(read_ranges(parse({"--to", "200m", "--step", "50m"})), (V{0, 55, 109, 164, 219}));

  EXPECT_EQ(usage_message([] {
              read_ranges(parse({"--ranges", "0,200,100"}));
            }),
            "--ranges: '100' (100 yd) does not rise from 200 yd");
  // The comparison is made on the rounded yards: 100 m is 109.36 and 100.1 m is 109.47, both 109.
  EXPECT_EQ(usage_message([] {
              read_ranges(parse({"--ranges", "100m,100.1m"}));
            }),
            "--ranges: '100.1m' (109 yd) does not rise from 109 yd");
  // An empty item between commas is refused, not skipped.
  EXPECT_EQ(usage_message([] {
              read_ranges(parse({"--ranges", "0,,100"}));
            }),
            "--ranges: '' is not a range");
  EXPECT_EQ(usage_message([] {
              read_ranges(parse({"--ranges", "0", "--to", "5"}));
            }),
            "--ranges: not together with --to or --step");
  EXPECT_EQ(usage_message([] {
              read_ranges(parse({"--step", "0"}));
            }),
            "--step: the step must be above 0");
  EXPECT_EQ(usage_message([] {
              read_ranges(parse({"--step", "0.5m"}));
            }),
            "--step: '0.5m' is less than a yard: the ranges do not rise");
  EXPECT_EQ(usage_message([] {
              read_ranges(parse({"--to", "20000"}));
            }),
            "--to: range '20000' is beyond 10000 yd");
}

}  // namespace
}  // namespace spload
