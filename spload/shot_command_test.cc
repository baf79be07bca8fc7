// spload table and spload mpbr with the options of a hunter's shot, run as main() runs
// them: units, angles and clicks, sight-in, slope, wind from any side, powder, bands, drag
// files, spin, and the refusals of options that do not go together.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "ballistics/drag.h"
#include "common/testing/run_program.h"
#include "spload/command_fixture.h"
#include "spload/load_options.h"

namespace spload {
namespace {

using testing::Outcome;
using testing::run_spload;

std::vector<std::string> lines(const std::string& text) {
  return common::testing::split_lines(text);
}

std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> out;
  std::istringstream in(row);
  for (std::string cell; std::getline(in, cell, ',');) out.push_back(cell);
  // getline yields nothing after a final comma, so the empty last cell is added by hand: "a,b,"
  // gives a, b and an empty third. Without it a row with a blank last column would come out one
  // cell short and its indexes would not match the header's.
  if (!row.empty() && row.back() == ',') out.push_back("");
  return out;
}

// The CSV of a table as rows of cells; the header first.
std::vector<std::vector<std::string>> csv_of(std::vector<std::string> args) {
  // Row 0 is the header and row 1 the muzzle, so with the ranges the tests get by default, 0 to
  // 500 by 100, row 6 is 500 yd. Cells 0 to 3 are range, velocity, energy and time; a path or a
  // drift, where there is one, follows from cell 4.
  args.insert(args.begin(), "table");
  args.push_back("--csv");
  Outcome o = run_spload(args);
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in a
  // function that returns one.
  EXPECT_EQ(o.status, 0) << o.err;
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : lines(o.out)) rows.push_back(cells(line));
  return rows;
}

// The weight and diameter are there for the tests of energy and spin.
const std::vector<std::string> kLoad{"--mv",     "2700", "--bc",       ".45",
                                     "--weight", "150",  "--diameter", ".308"};

std::vector<std::string> with(std::vector<std::string> more) {
  std::vector<std::string> all = kLoad;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

TEST(ShotOptions, EveryConflictIsOneLineNamingBothOptions) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // An empty message marks a case that must succeed: ".186@2400,.153" is well formed, as its last
  // band needs no velocity. In "0,100,150,5" the comma splits 150,5 into two ranges, and the 5
  // that fails to rise gives the decimal comma away. "1:10" under metric is read as 10 mm, hence
  // the question about 10in.
  const Case cases[] = {
      {{"table", "--zero", "200", "--sight-in", "3in@100"}, "--sight-in: not together with --zero"},
      {{"table", "--twist", "1:10"}, "--twist: needs --length"},
      {{"table", "--length", "1.2"}, "--length: needs --twist"},
      {{"table", "--powder-sens", "1.5"}, "--powder-sens: needs --mv-temp"},
      {{"table", "--mv-temp", "59"}, "--mv-temp: needs --powder-sens"},
      {{"table", "--powder-temp", "20"}, "--powder-temp: needs --mv-temp and --powder-sens"},
      {{"table", "--wind-from", "3"}, "--wind-from: needs --wind"},
      {{"table", "--wind", "-5", "--wind-from", "3"}, "--wind: must be 0 or more with --wind-from"},
      {{"table", "--angles", "moa"}, "--angles: needs --zero or --sight-in"},
      {{"table", "--click", "0.25moa"}, "--click: needs --zero or --sight-in"},
      {{"mpbr", "--vital", "8", "--wind", "10"}, "--wind: not with mpbr"},
      {{"mpbr", "--vital", "8", "--slope", "10"}, "--slope: not with mpbr"},
      {{"mpbr", "--vital", "8", "--zero", "200"}, "--zero: not with mpbr"},
      {{"mpbr"}, "--vital (vital zone) must be given"},
      {{"table", "--pressure", "1013"},
       "--pressure: 1013 inHg is not an air pressure; did you mean 1013hPa?"},
      {{"table", "--units", "metric", "--temperature", "100"},
       "--temperature: 100 C is not an air temperature; did you mean 100F?"},
      {{"table", "--bc", "0,45"}, "--bc: '0,45' has a decimal comma: write 0.45"},
      {{"table", "--bc", ".186@1800,.153@2400,.119"},
       "--bc: '.153@2400': the band velocities must fall"},
      {{"table", "--bc", ".186@2400,.153"}, ""},
      {{"table", "--bc", ".186,.153"}, "--bc: '.186': every band but the last needs @ velocity"},
      {{"table", "--ranges", "0,100,150,5"},
       "--ranges: '5' does not rise from '150' (a decimal comma? write 150.5)"},
      {{"table", "--zero", "20000"}, "--zero: range '20000' is beyond 10000 yd"},
      {{"table", "--sight-in", "101in@100"}, "--sight-in: more than 100 in above or below"},
      {{"table", "--sight-in", "3in"}, "--sight-in: '3in' is not HEIGHT@RANGE"},
      {{"table", "--slope", "85"}, "--slope: beyond 80 degrees"},
      {{"table", "--wind", "10", "--wind-from", "13"}, "--wind-from: '13' is not a clock time"},
      {{"table", "--twist", "1:10", "--length", "1.2", "--units", "metric"},
       "--twist: 10 mm is not a rifling twist; did you mean 10in?"},
      {{"table", "--zero", "200", "--click", "0.25furlong"},
       "--click: '0.25furlong' is not a click size"},
      {{"table", "--units", "cubits"}, "--units: 'cubits' is not imperial or metric"},
      {{"table", "--twist", "1:30", "--length", "1.5"},
       "--twist: stability SG 0.13: the bullet is not stable"},
      {{"table", "--mv", "50"}, "--mv: 50 ft/s is not a muzzle velocity; did you mean 50m/s?"},
      {{"table", "--mv", "5000", "--units", "metric"},
       "--mv: above 10000 ft/s, beyond any firearm; did you mean 5000ft/s?"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // A case that tests --bc brings its own value, and the default must not be added beside it.
    const bool own_bc = std::find(args.begin(), args.end(), "--bc") != args.end();
    // The load of the case, or a .308 150 gr at 2700 ft/s.
    if (args.size() < 2 || args[1] != "--mv") {
      // The default load goes in right after the command name. A case with a muzzle velocity of
      // its own is known by --mv in that place, so it must put it there and then gets no default
      // weight or diameter. The size test covers {"mpbr"}, which has no second word to look at.
      args.insert(args.begin() + 1, {"--mv", "2700", "--weight", "150", "--diameter", ".308"});
    }
    if (!own_bc) args.insert(args.end(), {"--bc", ".45"});
    Outcome o = run_spload(args);
    if (c.message.empty()) {
      EXPECT_EQ(o.status, 0) << args[args.size() - 1] << ": " << o.err;
      continue;
    }
    EXPECT_EQ(o.status, 2) << c.message;
    // One line means that neither the usage text nor a second complaint follows the first, even
    // where several options are at odds.
    EXPECT_EQ(lines(o.err).size(), 1u) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
}

TEST(ShotOptions, BandsTakeTheNextBandAtTheirOwnVelocity) {
  const ballistics::BallisticCoefficient bc =
      parse_bc(".186@2400,.153@1800fps,.119", UnitSystem::imperial);
  // A band holds for velocities strictly above its bound. At 2400.01 the first band still applies,
  // at exactly 2400 the second, and at exactly 1800 the last, which has no bound.
  EXPECT_EQ(bc.at(2400.01), 0.186);
  EXPECT_EQ(bc.at(2400), 0.153);
  EXPECT_EQ(bc.at(1800), 0.119);
  const ballistics::BallisticCoefficient metric = parse_bc(".2@600,.1", UnitSystem::metric);
  // The bound is kept in ft/s whatever the units typed: 600 m/s becomes 600 / 0.3048, about
  // 1968.5.
  EXPECT_NEAR(metric.bands()[0].above, 600 / 0.3048, 1e-9);
  // Between the bands' own single values, and named in the heading.
  auto at_300 = [](const std::string& bc) {
    // With the ranges 0 and 300, row 2 is 300 yd and cell 1 its velocity.
    return std::stoi(csv_of({"--mv", "2570", "--bc", bc, "--ranges", "0,300"})[2][1]);
  };
  // The bullet starts at 2570 ft/s, above the first bound, so at first it flies with 0.186.
  // Arriving slower than with 0.186 all the way shows that it changed bands in flight.
  const int banded = at_300(".186@2400,.153@1800,.119");
  EXPECT_LT(banded, at_300(".186"));
  EXPECT_GT(banded, at_300(".119"));
  Outcome text = run_spload({"table", "--mv", "2570", "--bc", ".186@2400,.153@1800,.119"});
  EXPECT_NE(text.out.find("G1 BC 0.186 above 2400 ft/s, 0.153 above 1800 ft/s, 0.119 below"),
            std::string::npos)
      << text.out;
  // With the bullet, too wide for one line: the bullet goes on a line of its own.
  Outcome bullet = run_spload({"table", "--mv", "2570", "--bc", ".186@2400,.153@1800,.119",
                               "--weight", "55", "--diameter", ".224"});
  // rfind from position 0 that returns 0 means "starts with", so the output must open with these
  // lines, break and indent included.
  EXPECT_EQ(bullet.out.rfind("Load:  2570 ft/s, G1 BC 0.186 above 2400 ft/s, 0.153 above 1800 "
                             "ft/s, 0.119 below,\n       55 gr, 0.224 in (SD 0.157)\nAir:",
                             0),
            0u)
      << bullet.out;
}

TEST(ShotOptions, MetricInAndOut) {
  // 823 m/s is close to 2700 ft/s. The imperial run further down is given the same quantities with
  // metric suffixes, so both runs fly one load and differ just in how they print it.
  const auto metric = csv_of({"--units", "metric", "--mv", "823", "--bc", ".45", "--weight", "9.7",
                              "--zero", "100", "--wind", "16"});
  ASSERT_EQ(metric.size(), 7u);
  EXPECT_EQ(metric[0], (std::vector<std::string>{"range_m", "velocity_mps", "energy_j", "time_s",
                                                 "path_cm", "drift_cm"}));
  // The same load and the same ranges in imperial, in metres given exactly.
  const auto imperial =
      csv_of({"--mv", "823m/s", "--bc", ".45", "--weight", "9.7g", "--zero", "100m", "--wind",
              "16km/h", "--ranges", "0m,100m,200m,300m,400m,500m"});
  ASSERT_EQ(imperial.size(), 7u);
  for (int r = 1; r <= 6; ++r) {
    EXPECT_EQ(metric[r][0], std::to_string(100 * (r - 1)));
    // The imperial table prints the nearest whole yard: 100 m is 109.36 yd and shows as 109, 500 m
    // is 546.8 yd and shows as 547.
    EXPECT_EQ(imperial[r][0],
              std::to_string(static_cast<int>(std::floor(100 * (r - 1) / 0.9144 + 0.5))));
    // The tolerances allow for printed figures being rounded. A whole m/s may be 0.5 off, energies
    // are compared after turning ft-lb into joules at 1.35582 each, and a path printed to 0.1 cm
    // may be 0.05 off by rounding alone.
    EXPECT_NEAR(std::stod(metric[r][1]), std::stod(imperial[r][1]) * 0.3048, 0.51);
    EXPECT_NEAR(std::stod(metric[r][2]), std::stod(imperial[r][2]) * 1.35582, 0.51 * 1.36 + 1);
    EXPECT_EQ(metric[r][3], imperial[r][3]);
    EXPECT_NEAR(std::stod(metric[r][4]), std::stod(imperial[r][4]) * 2.54, 0.06);
    EXPECT_NEAR(std::stod(metric[r][5]), std::stod(imperial[r][5]) * 2.54, 0.06);
    EXPECT_EQ(metric[r][4].find('.'), metric[r][4].size() - 2);  // one decimal
  }
  EXPECT_EQ(metric[2][4], "0.0");  // the 100 m zero, exactly
  EXPECT_EQ(metric[1][1], "823");
  // A range in yards under metric: the nearest whole metre; a range in metres under
  // imperial: the nearest whole yard.
  EXPECT_EQ(
      csv_of({"--units", "metric", "--mv", "823", "--bc", ".45", "--ranges", "0,300yd"})[2][0],
      "274");
  Outcome text = run_spload({"table", "--units", "metric", "--mv", "823", "--bc", ".45", "--weight",
                             "9.7", "--diameter", "7.82", "--zero", "100"});
  EXPECT_NE(text.out.find("Load:  823 m/s, G1 BC 0.45, 9.7 g, 7.82 mm"), std::string::npos)
      << text.out;
  // No sight height was given, so this is the default of 1.5 in shown in millimetres: 1.5 x 25.4 =
  // 38.1.
  EXPECT_NE(text.out.find("Sight: zero 100 m, 38.1 mm above the bore"), std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("\n     m       m/s       J       s      cm\n"), std::string::npos)
      << text.out;
}

TEST(ShotOptions, AnglesAndClicksSayWhatToDial) {
  for (const std::string& unit : {std::string("moa"), std::string("mil")}) {
    const auto rows = csv_of(with({"--zero", "200", "--wind", "10", "--angles", unit, "--click",
                                   unit == "moa" ? "0.25moa" : "0.1mil"}));
    // Six plain columns, then path and drift as angles, then the clicks for each.
    ASSERT_EQ(rows[0].size(), 10u);
    EXPECT_EQ(rows[0][6], "path_" + unit);
    EXPECT_EQ(rows[0][7], "drift_" + unit);
    EXPECT_EQ(rows[0][8], "up_clicks");
    EXPECT_EQ(rows[0][9], "right_clicks");
    EXPECT_EQ(rows[1][6], "");  // nothing at the muzzle
    EXPECT_EQ(rows[1][8], "");
    // Converts radians to the unit tested: a radian is about 3437.75 minutes of angle, or 1000
    // mil.
    const double per_radian = unit == "moa" ? 60 * 180 / std::numbers::pi : 1000;
    const double click = unit == "moa" ? 0.25 : 0.1;
    // Starts at 100 yd, since the muzzle row has a range of 0 to divide by and its angle cells are
    // empty.
    for (std::size_t r = 2; r < rows.size(); ++r) {
      const double range_in = std::stod(rows[r][0]) * 36;
      // The angle is worked out again from the printed inches. A path of -10 in at 300 yd is 10 /
      // 10800 of a radian, or -3.18 moa, which takes 12.7 clicks of 0.25 and so 13 up.
      const double path = std::atan(std::stod(rows[r][4]) / range_in) * per_radian;
      const double drift = std::atan(std::stod(rows[r][5]) / range_in) * per_radian;
      // 0.006 covers the rounding of the printed angle. The second term is the rounding of the
      // path itself, up to 0.005 in, seen as an angle at this range; it is largest at 100 yd,
      // about 0.0048 moa.
      EXPECT_NEAR(std::stod(rows[r][6]), path, 0.006 + 0.005 * per_radian / range_in);
      EXPECT_NEAR(std::stod(rows[r][7]), drift, 0.006 + 0.005 * per_radian / range_in);
      // Low: dial up (+); blown right: dial left (-).
      EXPECT_NEAR(std::stoi(rows[r][8]), -std::stod(rows[r][6]) / click, 0.5 + 0.03 / click);
      EXPECT_LT(std::stoi(rows[r][9]), 0);
    }
    EXPECT_GT(std::stoi(rows[6][8]), 0);  // 500 yd: below the line of sight
    EXPECT_EQ(rows[3][8], "0");           // the zero
  }
  // A quarter inch at 100 yd is a shooter's MOA, smaller than the true one.
  const auto shooters = csv_of(with({"--zero", "200", "--click", "0.25in"}));
  // 0.25 in at 100 yd is 0.25 / 3600 of a radian, about 0.239 moa, so the same drop takes more
  // clicks than at 0.25 moa. Cell 5 holds the up clicks here, as there is no drift column before
  // it.
  const auto true_moa = csv_of(with({"--zero", "200", "--click", "0.25moa"}));
  EXPECT_GT(std::stoi(shooters[6][5]), std::stoi(true_moa[6][5]));
  EXPECT_EQ(shooters[0].size(), 6u);  // no drift: no right clicks
}

TEST(ShotOptions, SightInSaysTheNearAndFarZeroAndTheTop) {
  Outcome o = run_spload({"table", "--mv", "2800", "--bc", ".4", "--sight-in", "3in@100"});
  ASSERT_EQ(o.status, 0) << o.err;
  std::vector<std::string> text = lines(o.out);
  EXPECT_EQ(text[2], "Sight: sighted in 3 in high at 100 yd, 1.5 in above the bore");
  EXPECT_TRUE(text[3].starts_with("Path:  near zero ")) << text[3];
  EXPECT_NE(text[3].find(", far zero "), std::string::npos);
  // The test pins the first digit alone: the path is 3 in high at 100 yd, so its top can be no
  // lower, and it stays under 4.
  EXPECT_NE(text[3].find(", highest 3."), std::string::npos) << text[3];
  const auto rows = csv_of({"--mv", "2800", "--bc", ".4", "--sight-in", "3in@100"});
  EXPECT_EQ(rows[2][4], "3.00");
  const auto low = csv_of({"--mv", "2800", "--bc", ".4", "--sight-in", "-2in@100"});
  EXPECT_EQ(low[2][4], "-2.00");
  // Two inches low at 100 yd with this load, the bullet never climbs to the line of sight. There
  // is then no zero to name on either side, and the highest point is itself below the line, hence
  // the minus.
  Outcome none = run_spload({"table", "--mv", "2800", "--bc", ".4", "--sight-in", "-2in@100"});
  EXPECT_NE(none.out.find("Path:  near zero none, far zero none, highest -"), std::string::npos)
      << none.out;
  // A 25 yd zero rises through the sight there and comes down far beyond.
  Outcome near = run_spload({"table", "--mv", "2800", "--bc", ".4", "--zero", "25"});
  EXPECT_NE(near.out.find("Path:  near zero 25 yd, far zero 2"), std::string::npos) << near.out;
  // 9000 yd is within the 10000 yd that the option accepts, so this refusal comes from flying the
  // load, not from reading the number.
  Outcome far = run_spload({"table", "--mv", "2800", "--bc", ".4", "--zero", "9000"});
  EXPECT_EQ(far.status, 2);
  EXPECT_NE(far.err.find("--zero: the bullet"), std::string::npos) << far.err;
}

TEST(ShotOptions, SlopeAndWindFromAnySide) {
  // The slope tests compare row 6, 500 yd, where the differences are largest in this table.
  const auto level = csv_of(with({"--zero", "200"}));
  const auto up = csv_of(with({"--zero", "200", "--slope", "30"}));
  EXPECT_EQ(csv_of(with({"--zero", "200", "--slope", "30deg"})), up);
  const auto down = csv_of(with({"--zero", "200", "--slope", "-30"}));
  // Uphill or down, the bullet strikes high: less gravity across the line of sight.
  EXPECT_GT(std::stod(up[6][4]), std::stod(level[6][4]) + 5);
  EXPECT_GT(std::stod(down[6][4]), std::stod(level[6][4]) + 5);
  EXPECT_LT(std::stoi(up[6][1]), std::stoi(down[6][1]));  // gravity slows it uphill
  Outcome text =
      run_spload({"table", "--mv", "2700", "--bc", ".45", "--zero", "200", "--slope", "30"});
  // The level distance is the slant range times the cosine of the angle: 500 x cos 30 = 433.
  EXPECT_NE(
      text.out.find("Slope: 30 degrees uphill: 500 yd along the line of sight is 433 yd level"),
      std::string::npos)
      << text.out;
  // From 9 o'clock is today's full-value wind from the left; from 3 o'clock the same to
  // the other side; from 12 no drift and a slower bullet.
  const auto left = csv_of(with({"--wind", "10"}));
  EXPECT_EQ(csv_of(with({"--wind", "10", "--wind-from", "9"})), left);
  // The degrees run clockwise from 12 o'clock at 30 to the hour, so 270 is 9 o'clock.
  EXPECT_EQ(csv_of(with({"--wind", "10", "--wind-from", "270deg"})), left);
  // A negative --wind is a wind from the right, the same as a positive one from 3 o'clock.
  EXPECT_EQ(csv_of(with({"--wind", "10", "--wind-from", "3"})), csv_of(with({"--wind", "-10"})));
  const auto head = csv_of(with({"--wind", "20", "--wind-from", "12"}));
  const auto tail = csv_of(with({"--wind", "20", "--wind-from", "6:00"}));
  // With no --zero there is no path column, so cell 4 is the drift in this part of the test.
  EXPECT_EQ(head[6][4], "0.00");
  EXPECT_LT(std::stoi(head[6][1]), std::stoi(tail[6][1]));
  // From 2 o'clock: cos 60 of it in the face, sin 60 from the right.
  const auto two = csv_of(with({"--wind", "10", "--wind-from", "2"}));
  EXPECT_LT(std::stod(two[6][4]), 0);
  // 2 o'clock is 60 degrees off the nose, so a wind of 10 has 8.66 across and 5 in the face. The
  // head part slows the bullet and so changes the drift slightly as well, which the tolerance of
  // 0.3 in leaves room for.
  EXPECT_NEAR(std::stod(two[6][4]), -std::stod(left[6][4]) * std::sin(std::numbers::pi / 3), 0.3);
}

TEST(ShotOptions, PowderTemperatureMovesTheMuzzleVelocity) {
  auto muzzle = [](std::vector<std::string> more) {
    std::vector<std::string> args{"--mv", "2700", "--bc", ".45"};
    args.insert(args.end(), more.begin(), more.end());
    // Row 1 is range 0, so its velocity is the muzzle velocity after the powder correction.
    return csv_of(args)[1][1];
  };
  // The air stands in for the powder when no --powder-temp is given: 20 F below the 59 F of the
  // measured velocity at 1.5 ft/s each takes off 30. In the next case the powder's own 79 F
  // overrides the air's 39 and adds 30 instead.
  EXPECT_EQ(muzzle({"--mv-temp", "59", "--powder-sens", "1.5", "--temperature", "39"}), "2670");
  EXPECT_EQ(muzzle({"--mv-temp", "59", "--powder-sens", "1.5fps/F", "--temperature", "39",
                    "--powder-temp", "79"}),
            "2730");
  // 10 C above the reference at 0.5 m/s each is 5 m/s, or 16.4 ft/s, which prints as 2716.
  EXPECT_EQ(muzzle({"--mv-temp", "15C", "--powder-sens", "0.5m/s/C", "--temperature", "25C"}),
            "2716");  // + 5 m/s
  Outcome text = run_spload({"table", "--mv", "2700", "--bc", ".45", "--mv-temp", "59",
                             "--powder-sens", "1.5", "--temperature", "39"});
  EXPECT_NE(
      text.out.find("Powder: 2700 ft/s at 59 F, 1.5 ft/s per F: 2670 ft/s at 39 F (the air's)"),
      std::string::npos)
      << text.out;
}

TEST(ShotOptions, DragFilesAreTheirCurveOrTheStandardOne) {
  common::testing::TempDir dir;
  std::string g7 = "mach,cd\n";
  for (const auto& p : ballistics::standard_drag(ballistics::DragModel::g7).points()) {
    char row[64];
    // 17 significant digits bring a double back exactly, so the curve read from the file equals
    // the built-in one point for point. Fewer digits could make it a slightly different curve.
    std::snprintf(row, sizeof row, "%.17g,%.17g\n", p.mach, p.cd);
    g7 += row;
  }
  dir.write("g7.csv", g7);
  const std::string file = (dir.path() / "g7.csv").string();
  for (bool csv : {false, true}) {
    std::vector<std::string> a{"table",  "--mv", "2800",   "--bc", ".3",
                               "--drag", file,   "--zero", "200"};
    std::vector<std::string> b{"table",  "--mv", "2800",   "--bc", ".3",
                               "--drag", "G7",   "--zero", "200"};
    if (csv) a.push_back("--csv"), b.push_back("--csv");
    // In the plain text run the heading is compared too, so a file that holds the G7 curve must be
    // reported just as --drag G7 is, without its path.
    EXPECT_EQ(run_spload(a).out, run_spload(b).out);
  }
  // A curve of the bullet's own, its BC from the weight and diameter.
  dir.write("own.tsv", "mach\tcd\n0.9\t0.25\n1.0\t0.38\n1.2\t0.37\n3.0\t0.26\n");
  const std::string own = (dir.path() / "own.tsv").string();
  // 1500 yd is far enough for the bullet to slow below Mach 0.9, the lower end of the curve, which
  // brings out the note checked below.
  Outcome o = run_spload({"table", "--mv", "2700", "--drag", own, "--weight", "168", "--diameter",
                          ".308", "--to", "1500"});
  ASSERT_EQ(o.status, 0) << o.err;
  // The BC is the sectional density, the weight in pounds over the diameter squared: 168 / 7000 /
  // 0.308² = 0.253.
  EXPECT_NE(o.out.find("drag " + own + ", BC 0.253 (of the weight and diameter)"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("The bullet leaves the drag curve's span (Mach 0.9 to 3) at "),
            std::string::npos)
      << o.out;
  Outcome no_bc = run_spload({"table", "--mv", "2700", "--drag", own});
  EXPECT_EQ(no_bc.status, 2);
  EXPECT_NE(no_bc.err.find("--drag: a curve of the bullet's own without --bc needs --weight and "
                           "--diameter"),
            std::string::npos);
  // The bullet's own BC, of a weight and diameter, is held to what a BC may be.
  Outcome feather = run_spload(
      {"table", "--mv", "2700", "--drag", own, "--weight", "1e-6", "--diameter", ".308"});
  EXPECT_EQ(feather.status, 2);
  // The same sum with a weight of 1e-6 gr gives 1.51e-09. The message names --weight and
  // --diameter, as no --bc was typed that could be at fault.
  EXPECT_NE(
      feather.err.find("--drag: the BC of --weight and --diameter, 1.51e-09, is outside 0.01 to 2"),
      std::string::npos)
      << feather.err;
  dir.write("bad.csv", "mach,cd\n0,0.2\n1,0\n");
  Outcome bad = run_spload(
      {"table", "--mv", "2700", "--bc", ".3", "--drag", (dir.path() / "bad.csv").string()});
  // Trouble inside a drag file, or a file that is not there, ends with status 1, while options
  // that do not fit end with 2.
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("bad.csv:3: the Cd 0 is outside 0.01 to 5"), std::string::npos) << bad.err;
  Outcome missing = run_spload(
      {"table", "--mv", "2700", "--bc", ".3", "--drag", (dir.path() / "none.csv").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("none.csv"), std::string::npos) << missing.err;
}

TEST(ShotOptions, SpinDriftsWithTheTwist) {
  const auto right = csv_of(with({"--zero", "200", "--twist", "1:10", "--length", "1.2"}));
  const auto left = csv_of(with({"--zero", "200", "--twist", "1:10L", "--length", "1.2"}));
  ASSERT_EQ(right[0].size(), 6u);  // the drift column without wind
  EXPECT_GT(std::stod(right[6][5]), 1);
  // A left-hand twist must be the exact mirror of a right-hand one, to the last printed digit.
  EXPECT_EQ(std::stod(left[6][5]), -std::stod(right[6][5]));
  // 254 mm is 10 in and 30.48 mm is 1.2 in, so the two tables must agree in every cell.
  const auto mm = csv_of(with({"--zero", "200", "--twist", "1:254mm", "--length", "30.48mm"}));
  EXPECT_EQ(mm, right);
  Outcome text = run_spload({"table", "--mv", "2700", "--bc", ".45", "--weight", "150",
                             "--diameter", ".308", "--twist", "1:10", "--length", "1.2"});
  EXPECT_NE(text.out.find("Spin:  1:10 in right-hand twist, bullet 1.2 in long: stability SG 2."),
            std::string::npos)
      << text.out;
  Outcome marginal = run_spload({"table", "--mv", "2700", "--bc", ".45", "--weight", "150",
                                 "--diameter", ".308", "--twist", "1:14", "--length", "1.25"});
  // A slower twist and a longer bullet bring the stability below 1.4, which earns a warning but
  // still a table. The case of 1:30 among the conflicts, at SG 0.13, is refused outright.
  EXPECT_EQ(marginal.status, 0) << marginal.err;
  EXPECT_NE(marginal.out.find("is below 1.4"), std::string::npos) << marginal.out;
}

TEST(ShotOptions, AlignedColumnsWidenInsteadOfRunningTogether) {
  // A light bullet with a poor BC, flown to 1000 yd, falls far enough for its path to outgrow the
  // usual column width.
  std::vector<std::string> args{"table",  "--mv", "3000", "--bc", ".1",     "--weight", "55",
                                "--zero", "100",  "--to", "1000", "--wind", "30"};
  Outcome text = run_spload(args);
  ASSERT_EQ(text.status, 0) << text.err;
  args.push_back("--csv");
  std::vector<std::string> csv = lines(run_spload(args).out);
  std::vector<std::string> rows = lines(text.out);
  std::size_t head = 0;
  while (head < rows.size() && !rows[head].starts_with(" range")) ++head;
  ASSERT_LT(head + 12, rows.size() + 1);
  bool wide = false;
  for (std::size_t i = 1; i < csv.size(); ++i) {
    // csv[1] is the first range. In the text the heading is followed by a row of units, so that
    // range stands at head + 2.
    const std::string& row = rows[head + 1 + i];
    std::string joined;
    std::istringstream in(row);
    // >> splits at blanks, so two columns that ran together would read as one cell and no longer
    // match the CSV row.
    for (std::string cell; in >> cell;) joined += (joined.empty() ? "" : ",") + cell;
    EXPECT_EQ(joined, csv[i]) << row;
    // Rows as long as the heading show that the whole column was widened, not just the row with
    // the long number.
    EXPECT_EQ(row.size(), rows[head].size());
    // "-999.99" has 7 characters and "-1000.00" has 8. Without a path that wide the test would
    // pass while trying nothing.
    wide = wide || cells(csv[i])[4].size() >= 8;
  }
  EXPECT_TRUE(wide) << text.out;  // a path past -999.99 in
}

TEST(Mpbr, SaysItAsAHunterReadsIt) {
  // A vital zone of 5 in allows the path 2.5 in either way, so the highest point sits at 2.50. The
  // CSV run below has the same load and must give the same yards.
  Outcome o = run_spload({"mpbr", "--mv", "2648", "--bc", ".447", "--vital", "5"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("\nzero at 209 yd: no more than 2.5 in high or low out to 244 yd\n"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("near zero 26 yd, highest point 2.50 in at 119 yd\n"), std::string::npos)
      << o.out;
  Outcome csv = run_spload({"mpbr", "--mv", "2648", "--bc", ".447", "--vital", "5", "--csv"});
  EXPECT_EQ(csv.out,
            "vital_in,zero_yd,near_zero_yd,highest_in,highest_yd,mpbr_yd\n"
            "5.00,209,26,2.50,119,244\n");
  Outcome metric = run_spload(
      {"mpbr", "--units", "metric", "--mv", "807", "--bc", ".447", "--vital", "12", "--csv"});
  // Just the header and the zone are pinned, 12 cm shown with one decimal; the distances are left
  // open.
  EXPECT_TRUE(
      metric.out.starts_with("vital_cm,zero_m,near_zero_m,highest_cm,highest_m,mpbr_m\n"
                             "12.0,"))
      << metric.out;
  // A sight higher than half the zone: the zone starts some yards out.
  Outcome high =
      run_spload({"mpbr", "--mv", "2700", "--bc", ".45", "--vital", "2", "--sight-height", "2.5"});
  // Half of the 2 in zone is 1 in, but at the muzzle the bullet is 2.5 in under the line of sight.
  // It enters the zone further out, so the sentence needs a "from".
  EXPECT_NE(high.out.find("no more than 1 in high or low from "), std::string::npos) << high.out;
  // No zone, one of 101 in and a negative one are each refused as a bad --vital, with the status
  // of a usage error.
  for (const char* zone : {"0", "101", "-4"}) {
    Outcome bad = run_spload({"mpbr", "--mv", "2700", "--bc", ".45", "--vital", zone});
    EXPECT_EQ(bad.status, 2) << zone;
    EXPECT_NE(bad.err.find("--vital: "), std::string::npos) << bad.err;
  }
}

}  // namespace
}  // namespace spload

namespace spload {
namespace {

TEST(ShotOptions, AddTakesTheUnitsAndThePowderOfTheLoad) {
  common::testing::TempDir dir;
  // The header gives two ranges, 0 and 100 yd, so a record added here ends in its weight and two
  // velocities.
  dir.write("MINE.DAT", "2, 0, 100\r\n100, END, -, -, -, 0, 0, 0\r\n");
  const std::string catalog = (dir.path() / "MINE.DAT").string();
  // --dry-run leaves the catalog as it is, so each call starts from the same empty one and the
  // outputs can be compared whole.
  auto added = [&](std::vector<std::string> more) {
    std::vector<std::string> args{"add", catalog, "--name", "X", "--bc", ".4", "--dry-run"};
    args.insert(args.end(), more.begin(), more.end());
    testing::Outcome o = testing::run_spload(args);
    EXPECT_EQ(o.status, 0) << o.err;
    return o.out;
  };
  // The catalog holds ft/s, grains and inches whatever the units typed.
  EXPECT_EQ(added({"--mv", "2700", "--weight", "150", "--diameter", ".308"}),
            added({"--units", "metric", "--mv", "822.96", "--weight", "9.719835", "--diameter",
                   "7.8232"}));
  const std::string cold = added({"--mv", "2700", "--weight", "150", "--diameter", ".308",
                                  "--mv-temp", "59", "--powder-sens", "2", "--temperature", "39"});
  // The powder is 20 F colder than at the measurement, and at 2 ft/s each that makes 2700 into
  // 2660. The figure after the weight is the velocity at range 0, so the correction is in what the
  // catalog would hold.
  EXPECT_NE(cold.find(", 150, 2660, "), std::string::npos) << cold;
}

}  // namespace
}  // namespace spload
