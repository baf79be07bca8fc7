// spload bc: the BC of a radar's downrange speeds, checked against speeds the suite's own
// solver makes and against a fit written here with an integrator of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ballistics/atmosphere.h"
#include "ballistics/drag.h"
#include "ballistics/trajectory.h"
#include "chrono/export_file.h"
#include "chrono/shot_choice.h"
#include "common/testing/run_program.h"
#include "spload/chrono_fixture.h"
#include "spload/command_fixture.h"
#include "spload/measured_bc.h"

namespace spload {
namespace {

using testing::csv_rows;
using testing::Outcome;
using testing::run_spload;

// A file of the test's folder; none when it cannot be opened.
std::optional<std::string> file_bytes(const std::string& name) {
  // Binary mode keeps the CR LF pairs as they are on every platform; the tests search for and
  // replace exact bytes.
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Rounds as printf does: 2756.37 to 0 decimals is "2756". The distances go through it too, so 10
// yields the column name V10.
std::string with_decimals(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// A LabRadar report of shots whose speeds the table solver gives for a BC, at 10 to 50 yd
// (or the distances given), printed to `decimals`, V0 = 2750 + 6.37 k ft/s for k = 0..9.
std::string solver_report(ballistics::DragModel model, double bc, int decimals,
                          std::vector<double> ranges = {10, 20, 30, 40, 50}) {
  // Every shot is solved from its unrounded muzzle speed and printed rounded, so the report
  // carries the rounding error a real display would add.
  std::string text =
      "sep=;\r\nDevice ID;LBR-0000001;;\r\nSeries No;0006;;\r\nUnits velocity;fps;;\r\n"
      "Units distances;yd;;\r\n\r\nShot ID;V0";
  for (double r : ranges) text += ";V" + with_decimals(r, 0);
  text += ";Date\r\n";
  // The same standard air that a fit without air options reports (59 F, 29.92 inHg, 0 %); with
  // another one the BC recovered would be off.
  const ballistics::Air air = ballistics::air_of(ballistics::kIcao);
  for (int k = 0; k < 10; ++k) {
    // Runs from 2750 to 2807.33. The fractions differ from shot to shot, so at 0 decimals the
    // rounding errors differ too and partly cancel in the mean.
    const double v0 = 2750 + 6.37 * k;
    const ballistics::Trajectory flight = ballistics::solve(
        ballistics::Load{v0, ballistics::BallisticCoefficient(bc), model}, air, ranges);
    // Four digits and the terminating zero fit with room to spare: the numbers run from 0001 to
    // 0010.
    char id[8];
    std::snprintf(id, sizeof id, "%04d", k + 1);
    text += std::string(id) + ";" + with_decimals(v0, decimals);
    for (const ballistics::RangePoint& p : flight.points) {
      text += ";" + with_decimals(p.velocity_fps, decimals);
    }
    text += ";01-02-2027;\r\n";
  }
  return text;
}

// The mean BC spload finds for a report's series, in full.
double mean_bc(const std::string& report, ballistics::DragModel model) {
  // The report is parsed from memory under a made-up name; no file is written. The vector must
  // outlive `chosen`, whose entries refer to it by pointer.
  const std::vector<chrono::ExportFile> files = {chrono::read_export(report, "SR0006 Report.csv")};
  const std::vector<chrono::ChosenSeries> chosen = chrono::choose(files, {}, nullptr);
  // The drag function is the one thing set; the weather stays at its default, which has to match
  // the air used in solver_report.
  BcFitting how;
  how.drag = model;
  return measure_series(chosen.at(0), how).mean;
}

// Solves with a known BC, prints the speeds, fits them again and asks for the BC back. Speeds in
// whole ft/s are allowed an error of 1 %, so 0.243 may come back as 0.2406 to 0.2454; with two
// decimals the allowance is 0.1 %.
TEST(BcAccuracy, SpeedsOfTheSuitesSolverGiveBackTheirBc) {
  struct Case {
    ballistics::DragModel model;
    double bc;
    int decimals;
    double within;  // part of the true BC
  };
  const Case cases[] = {
      {ballistics::DragModel::g7, 0.243, 0, 0.01},
      {ballistics::DragModel::g1, 0.45, 0, 0.01},
      {ballistics::DragModel::g7, 0.243, 2, 0.001},
      {ballistics::DragModel::g1, 0.45, 2, 0.001},
  };
  for (const Case& c : cases) {
    const double mean = mean_bc(solver_report(c.model, c.bc, c.decimals), c.model);
    EXPECT_NEAR(mean, c.bc, c.bc * c.within)
        << ballistics::drag_model_name(c.model) << " " << c.bc << " to " << c.decimals;
  }
}

// An integrator of its own: the point mass in time, x along the bore and y up, fourth-order
// Runge-Kutta in steps of 20 microseconds; drag (rho pi / 1152) Cd(M) v^2 / BC, which is
// 1/2 rho v^2 Cd (pi d^2 / 4) / m with m / d^2 = BC in lb/in^2 (144 of them a square foot);
// Cd linear between the points of the same standard table. The speed at a distance is
// interpolated between the steps on either side of it.
class OwnFlight {
 public:
  OwnFlight(ballistics::DragModel model, const ballistics::Air& air)
      : points_(ballistics::standard_drag(model).points()), air_(air) {}

  // Integrates once to the farthest range and keeps the whole track, then reads the speed at each
  // range from it. The ranges may be in any order, but they are in feet and the farthest must be
  // beyond 0.
  std::vector<double> speeds(double v0, double bc, const std::vector<double>& ranges_ft) const {
    double far = 0;
    for (double r : ranges_ft) far = std::max(far, r);
    struct S {
      double x, y, vx, vy;
    };
    auto rate = [&](const S& s) {
      const double v = std::hypot(s.vx, s.vy);
      const double a =
          air_.density * 3.14159265358979323846 / 1152 * cd(v / air_.speed_of_sound) * v * v / bc;
      // Drag is split along the velocity and points against it, so a * vx / v slows x and a * vy /
      // v slows y; gravity, 32.174 ft/s^2, acts on y alone.
      return S{s.vx, s.vy, -a * s.vx / v, -a * s.vy / v - 32.174};
    };
    auto plus = [](const S& s, const S& d, double h) {
      return S{s.x + d.x * h, s.y + d.y * h, s.vx + d.vx * h, s.vy + d.vy * h};
    };
    // The muzzle is the first point, so a range inside the first step still has a point on either
    // side.
    std::vector<std::pair<double, double>> track{{0, v0}};  // x, speed
    S s{0, 0, v0, 0};
    // At 2750 ft/s a step covers 0.055 ft, so 100 yd takes roughly 5,500 steps.
    const double h = 2e-5;
    // Stops at the first point at or past the farthest range, which gives the search below an end
    // for each range.
    while (s.x < far) {
      // The four slopes of the classic Runge-Kutta step: at the start, twice at the middle, and at
      // the end, weighted 1, 2, 2, 1 over 6.
      const S k1 = rate(s);
      const S k2 = rate(plus(s, k1, h / 2));
      const S k3 = rate(plus(s, k2, h / 2));
      const S k4 = rate(plus(s, k3, h));
      s = S{s.x + h / 6 * (k1.x + 2 * k2.x + 2 * k3.x + k4.x),
            s.y + h / 6 * (k1.y + 2 * k2.y + 2 * k3.y + k4.y),
            s.vx + h / 6 * (k1.vx + 2 * k2.vx + 2 * k3.vx + k4.vx),
            s.vy + h / 6 * (k1.vy + 2 * k2.vy + 2 * k3.vy + k4.vy)};
      track.push_back({s.x, std::hypot(s.vx, s.vy)});
    }
    std::vector<double> out;
    for (double r : ranges_ft) {
      // Starts at 1 so that track[i - 1] exists. It needs no bounds check because the last point
      // lies at or past every range asked for.
      std::size_t i = 1;
      while (track[i].first < r) ++i;
      const auto& [x0, v0_] = track[i - 1];
      const auto& [x1, v1] = track[i];
      out.push_back(v0_ + (v1 - v0_) * (r - x0) / (x1 - x0));
    }
    return out;
  }

 private:
  // Outside the table the end values are held. Between them the search must stop, as `mach` is
  // then below the last point; the table has to be in ascending order of Mach.
  double cd(double mach) const {
    if (mach <= points_.front().mach) return points_.front().cd;
    if (mach >= points_.back().mach) return points_.back().cd;
    std::size_t i = 1;
    while (points_[i].mach < mach) ++i;
    const auto& lo = points_[i - 1];
    const auto& hi = points_[i];
    return lo.cd + (hi.cd - lo.cd) * (mach - lo.mach) / (hi.mach - lo.mach);
  }

  // A view, not a copy: the standard table has to outlive this object.
  std::span<const ballistics::DragFunction::Point> points_;
  ballistics::Air air_;
};

// The fit of its own: the BC of least squares by golden section between 0.02 and 2.
double own_fit(const OwnFlight& flight, double v0, const std::vector<double>& ranges_ft,
               const std::vector<double>& measured) {
  // The sum of squared differences in ft/s at one BC. Each call integrates a whole flight, which
  // is what makes a trial BC costly.
  auto sum = [&](double bc) {
    const std::vector<double> v = flight.speeds(v0, bc, ranges_ft);
    double total = 0;
    for (std::size_t i = 0; i < v.size(); ++i) total += (v[i] - measured[i]) * (v[i] - measured[i]);
    return total;
  };
  // The golden ratio's inverse, 0.618. With this spacing one of the two inner points of an
  // interval is also an inner point of the next.
  const double g = (std::sqrt(5.0) - 1) / 2;
  // A BC outside these bounds cannot be found; the search would close in on the nearer end
  // instead. It also assumes a single minimum between them.
  double a = 0.02, b = 2;
  double c = b - g * (b - a), d = a + g * (b - a);
  double fc = sum(c), fd = sum(d);
  // Each round shrinks the interval to 0.618 of its width at the price of one new flight. After 50
  // rounds the 1.98 wide start is below 1e-10, far finer than the tolerances of the tests.
  for (int i = 0; i < 50; ++i) {
    // The minimum lies between a and d, so d becomes the upper end and c, with its known sum, the
    // new d. The order of the assignments matters: c has to be handed on before it is overwritten.
    if (fc < fd) {
      b = d, d = c, fd = fc, c = b - g * (b - a), fc = sum(c);
    } else {
      a = c, c = d, fc = fd, d = a + g * (b - a), fd = sum(d);
    }
  }
  return (a + b) / 2;
}

// Gives the tests the chronograph files named here in a folder of their own, where relative names
// reach them, as the program's arguments and file_bytes both use.
class BcFiles : public testing::ChronoFolder {
 protected:
  BcFiles()
      : ChronoFolder({"labradar-series.csv", "labradar-app.csv", "garmin-xero-fps.csv",
                      "labradar-2023/series3Shots.csv", "labradar-2023/series3.csv"}) {}
  // Two of the files lie in labradar-2023, so that folder has to exist before the base class sets
  // the files up.
  void SetUp() override {
    std::filesystem::create_directory(dir_.path() / "labradar-2023");
    ChronoFolder::SetUp();
  }
};

// Per series, spload's mean BC is that of the fit written here, from the same speeds in
// the same air, within 0.5 %; each shot's within 1 %.
TEST_F(BcFiles, TheMeanIsThatOfAnIndependentFit) {
  // `air` holds the options as typed. The weather for the test's own fit is rebuilt from them by
  // hand further down, so a new case with other options needs a branch there.
  struct Case {
    const char* file;
    ballistics::DragModel model;
    std::vector<std::string> air;
  };
  const Case cases[] = {
      {"labradar-series.csv", ballistics::DragModel::g1, {}},
      {"labradar-app.csv",
       ballistics::DragModel::g7,
       {"--temperature", "95", "--altitude", "5000"}},
      {"labradar-2023/series3Shots.csv", ballistics::DragModel::g7, {"--humidity", "80"}},
  };
  for (const Case& c : cases) {
    // The CSV form is used because it gives one BC a shot, to four decimals, where the text gives
    // only the mean.
    std::vector<std::string> args = {
        "bc",         c.file, "--weight", "140",
        "--diameter", ".264", "--drag",   std::string(ballistics::drag_model_name(c.model)),
        "--csv"};
    args.insert(args.end(), c.air.begin(), c.air.end());
    Outcome out = run_spload(args);
    ASSERT_EQ(out.status, 0) << out.err;
    const auto rows = csv_rows(out.out);
    ASSERT_GT(rows.size(), 1u) << out.out;

    // The same file and air, read and fitted here.
    ballistics::Weather weather = ballistics::kIcao;
    // The altitude comes first: it replaces the whole weather, so a temperature set before it
    // would be lost.
    if (!c.air.empty() && c.air[0] == "--temperature") {
      weather = ballistics::at_altitude(ballistics::kIcao, 5000);
      weather.temperature_f = 95;
    } else if (!c.air.empty()) {
      weather.humidity_percent = 80;
    }
    // A per-shot export takes its units from the report beside it. Without this callback the file
    // would be read alone, and the distance unit would be missing.
    chrono::ReadSettings settings;
    settings.read_beside = [](const std::string& name) -> std::optional<std::string> {
      return file_bytes(name);
    };
    const chrono::ExportFile file = chrono::read_export(*file_bytes(c.file), c.file, settings);
    // Feet in one unit of the file's distances: 3.2808 for a metre, 3 for a yard.
    const double foot = file.distance_unit == chrono::DistanceUnit::m ? 1 / 0.3048 : 3;
    const OwnFlight flight(c.model, ballistics::air_of(weather));
    double own_sum = 0, spload_sum = 0;
    int shots = 0;
    for (const chrono::Shot& shot : file.series[0].shots) {
      std::vector<double> ranges, speeds;
      for (const chrono::DownrangeSpeed& p : shot.downrange) {
        ranges.push_back(p.distance * foot);
        speeds.push_back(p.speed.value());
      }
      // Has to leave out the same shots as the program does, because the rows are matched by
      // counting the shots kept.
      if (!shot.speed || ranges.size() < 2) continue;
      const double own = own_fit(flight, shot.speed->value(), ranges, speeds);
      ASSERT_LT(static_cast<std::size_t>(shots + 1), rows.size());
      // Row 0 is the heading, so the first shot kept is in row 1. Column 2 is the shot number and
      // column 4 the BC; comparing the numbers shows at once if the two lists have drifted apart.
      const auto& row = rows[static_cast<std::size_t>(shots + 1)];
      EXPECT_EQ(row[2], std::to_string(shot.number));
      const double theirs = std::stod(row[4]);
      EXPECT_NEAR(theirs, own, own * 0.01) << c.file << " shot " << shot.number;
      own_sum += own;
      spload_sum += theirs;
      ++shots;
    }
    // Heading and shots together account for all the rows, so a row for a shot the test left out
    // fails here.
    EXPECT_EQ(static_cast<std::size_t>(shots + 1), rows.size()) << c.file;
    EXPECT_NEAR(spload_sum / shots, own_sum / shots, own_sum / shots * 0.005) << c.file;
  }
}

// Compares the whole text, so wording, rounding, wrapping and the order of the files as given on
// the command line are all fixed by it.
TEST_F(BcFiles, TextGivesEachSeriesWithItsIntervalSpanAndAir) {
  Outcome text = run_spload({"bc", "labradar-app.csv", "labradar-series.csv", "--weight", "140",
                             "--diameter", ".264", "--drag", "G7"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.err, "");
  EXPECT_EQ(text.out,
            "Bullet: 140 gr, 0.264 in (SD 0.287)\n"
            "labradar-app.csv: LabRadar report\n"
            "Series 14: 6 shots, G7 BC 0.578 (SD 0.001; 95 % of the mean 0.577 to 0.579),\n"
            "  from speeds at 10 to 50 yd in 59 F, 29.92 inHg, 0 %\n"
            "labradar-series.csv: LabRadar report\n"
            "Series 7: 10 shots, G7 BC 0.296 (SD 0.001; 95 % of the mean 0.296 to 0.297),\n"
            "  from speeds at 10 to 100 yd in 59 F, 29.92 inHg, 0 %\n");
  // 9.07 g is 139.97 gr and 6.71 mm is 0.2642 in, so the sectional density still comes to 0.287.
  // The weight is given once with its unit and once plain, which --units metric reads as grams.
  Outcome metric = run_spload({"bc", "labradar-app.csv", "--weight", "9.07g", "--diameter", "6.71",
                               "--drag", "G7", "--units", "metric", "--csv"});
  ASSERT_EQ(metric.status, 0) << metric.err;
  EXPECT_TRUE(
      metric.out.starts_with("file,series,shot,drag,bc,points,rms_mps\r\n"
                             "labradar-app.csv,14,1,G7,"))
      << metric.out;
  Outcome metric_text = run_spload({"bc", "labradar-app.csv", "--weight", "9.07", "--diameter",
                                    "6.71", "--drag", "G7", "--units", "metric"});
  EXPECT_NE(metric_text.out.find("Bullet: 9.07 g, 6.71 mm (SD 0.287)\n"), std::string::npos)
      << metric_text.out;
  // The 10 to 50 yd of the file are 9.144 to 45.72 m, shown without decimals.
  EXPECT_NE(metric_text.out.find("  from speeds at 9 to 46 m in 15 C, 1013 hPa, 0 %\n"),
            std::string::npos)
      << metric_text.out;
}

TEST_F(BcFiles, OneShotHasNoIntervalAndAShortSpanIsWarnedOf) {
  // Shot 1 alone, its speeds at 10 and 20 yd only.
  std::string bytes = *file_bytes("labradar-series.csv");
  // Renaming the last three columns takes their distances away while the number of columns stays
  // the same, so the rows below still line up with the heading.
  dir_.write("short.csv", bytes.replace(bytes.find("V30;V50;V100"), 12, "V0;V0;V0"));
  // Excluding shots 2 to 10 leaves one shot, enough for a BC but not for a spread.
  Outcome one = run_spload({"bc", "short.csv", "--weight", "140", "--diameter", ".264", "--exclude",
                            "2,3,4,5,6,7,8,9,10"});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out,
            "Bullet: 140 gr, 0.264 in (SD 0.287)\n"
            "short.csv: LabRadar report\n"
            "Series 7: 1 shot, G1 BC 0.581 (one shot: no interval),\n"
            "  from speeds at 10 to 20 yd in 59 F, 29.92 inHg, 0 %\n");
  // The warning about the choice of shots comes before the one from the fit, the order in which
  // run writes them.
  EXPECT_EQ(one.err,
            "spload: short.csv:4: warning: series 7 has one shot: no SD or ES\n"
            "spload: short.csv series 7: the farthest speed is at 20 yd, under 30 yd: the BC "
            "0.581 is uncertain (one shot: no interval)\n");
  // 27 m is 29.5 yd: under 30, and said so, not "at 30 yd, under 30 yd".
  std::string metres = *file_bytes("labradar-series.csv");
  // The replacement is padded with a space to the 19 characters it stands in for, so nothing
  // behind it moves.
  metres.replace(metres.find("Units distances;yd;"), 19, "Units distances;m; ");
  metres.replace(metres.find("V10;V20;V30;V50;V100"), 20, "V9;V18;V27;V0;V0");
  dir_.write("metres.csv", metres);
  Outcome near = run_spload({"bc", "metres.csv", "--weight", "140", "--diameter", ".264"});
  ASSERT_EQ(near.status, 0) << near.err;
  EXPECT_NE(near.err.find(": the farthest speed is at 29.5 yd, under 30 yd: the BC "),
            std::string::npos)
      << near.err;
}

// The two bad shots fail at different stages: shot 3 lacks the speeds to be fitted at all, while
// shot 2 gains speed downrange, which no drag can produce, so its fit runs past the upper limit of
// 2.
TEST_F(BcFiles, ShotsThatDoNotFitAreLeftOutByName) {
  std::string bytes = *file_bytes("labradar-series.csv");
  // Shot 2 speeds up downrange, shot 3 has one downrange speed left.
  bytes.replace(bytes.find("0002;2761;2745;2729;2713;2682;2605;"), 35,
                "0002;2761;2765;2769;2773;2782;2805;");
  // Both a 0 and an empty field count as no speed, which leaves the 2723 at 10 yd.
  bytes.replace(bytes.find("0003;2739;2723;2707;2692;2661;2585;"), 35, "0003;2739;2723;0;0;;0;");
  dir_.write("odd.csv", bytes);
  Outcome odd = run_spload({"bc", "odd.csv", "--weight", "140", "--diameter", ".264", "--csv"});
  ASSERT_EQ(odd.status, 0) << odd.err;
  // The heading and the 8 of 10 shots that are left.
  EXPECT_EQ(csv_rows(odd.out).size(), 9u) << odd.out;
  // Shot 3 is named before shot 2, since missing speeds are reported ahead of the fits.
  EXPECT_EQ(odd.err,
            "spload: odd.csv series 7: shot 3 without a muzzle speed and two downrange speeds: "
            "left out\n"
            "spload: odd.csv series 7 shot 2: its speeds give a BC above 2, outside 0.01 to 2: "
            "left out\n");
}

// Status 1 is for a file that cannot serve and status 2 for an option that does not suit it. In
// all cases stdout stays empty, so a script never takes half a result for a whole one.
TEST_F(BcFiles, FilesThatCannotGiveABcAreRefused) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // Messages that end in "; " are followed by the command's usage, so they are compared as the
  // start of stderr.
  const Case cases[] = {
      {{"garmin-xero-fps.csv"},
       1,
       "spload: garmin-xero-fps.csv: Garmin Xero (ShotView CSV) without speeds downrange: a BC "
       "needs a radar's speeds at distances beyond the muzzle (a LabRadar report)\n"},
      {{"labradar-series.csv", "--distance-unit", "m"},
       2,
       "spload: bc: --distance-unit: labradar-series.csv gives its distances in yd, not m; "},
      {{"labradar-series.csv", "--drag", "own.csv"},
       2,
       "spload: bc: --drag: 'own.csv' is not G1 or G7: a BC measured is one of them; "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"bc", "--weight", "140", "--diameter", ".264"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome out = run_spload(args);
    EXPECT_EQ(out.status, c.status) << c.err;
    EXPECT_TRUE(out.err.starts_with(c.err)) << out.err;
    EXPECT_EQ(out.out, "");
  }
  // A series whose shots have one downrange speed each: nothing to fit.
  std::string one_point = *file_bytes("labradar-series.csv");
  // One column keeps its distance, V10, so all ten shots fall short of two points and the series
  // has nothing to average. That is an error, unlike a few shots left out.
  one_point.replace(one_point.find("V0;V10;V20;V30;V50;V100"), 23, "V0;V10;V0;V0;V0;V0");
  dir_.write("one-point.csv", one_point);
  Outcome unusable = run_spload({"bc", "one-point.csv", "--weight", "140", "--diameter", ".264"});
  EXPECT_EQ(unusable.status, 1);
  EXPECT_NE(unusable.err.find("spload: one-point.csv series 7 has no shot with a muzzle speed and "
                              "two downrange speeds whose BC fits\n"),
            std::string::npos)
      << unusable.err;
  EXPECT_EQ(unusable.out, "");
  // The file is good, but a required option is missing: status 2, with the option named.
  Outcome no_weight = run_spload({"bc", "labradar-series.csv", "--diameter", ".264"});
  EXPECT_EQ(no_weight.status, 2);
  EXPECT_NE(no_weight.err.find("--weight"), std::string::npos) << no_weight.err;
}

// A name's control bytes reach the CSV as \xNN, as they reach the text.
TEST_F(BcFiles, TheCsvShowsANamesControlBytesEscaped) {
  // The literal is split because \x takes in all the hex digits that follow: "\x1bb" would be read
  // as one escape and not as ESC and the letter b.
  dir_.write(
      "a\x1b"
      "b.csv",
      *file_bytes("labradar-series.csv"));
  // Runs both forms of output: --csv is a flag, while --drag stands for the text form and gets its
  // value G1 below.
  for (const char* form : {"--csv", "--drag"}) {
    std::vector<std::string> args = {"bc",
                                     "a\x1b"
                                     "b.csv",
                                     "--weight",
                                     "140",
                                     "--diameter",
                                     ".264",
                                     form};
    if (std::string(form) == "--drag") args.push_back("G1");
    Outcome out = run_spload(args);
    ASSERT_EQ(out.status, 0) << out.err;
    // No raw ESC may reach the output, and the next check wants it spelled out as the four
    // characters \x1b.
    EXPECT_EQ(out.out.find('\x1b'), std::string::npos) << out.out;
    EXPECT_NE(out.out.find(std::string(form) == "--csv" ? "\r\na\\x1bb.csv,7,1,G1,"
                                                        : "\na\\x1bb.csv: LabRadar report\n"),
              std::string::npos)
        << out.out;
  }
}

// Without the report beside it, a per-shot export's distances need --distance-unit.
TEST_F(BcFiles, APerShotExportAloneNeedsItsDistanceUnit) {
  // The export is copied without its report, so neither its speeds nor its distances have a stated
  // unit.
  std::filesystem::create_directory("alone");
  std::filesystem::copy_file("labradar-2023/series3Shots.csv", "alone/series3Shots.csv");
  Outcome refused =
      run_spload({"bc", "alone/series3Shots.csv", "--weight", "140", "--diameter", ".264"});
  // Status 2 and not 1, as an option can supply what is missing.
  EXPECT_EQ(refused.status, 2);
  EXPECT_TRUE(refused.err.starts_with(
      "spload: bc: --distance-unit: alone/series3Shots.csv does not say the unit of its "
      "distances: give --distance-unit yd or m; usage: "))
      << refused.err;
  Outcome metres = run_spload({"bc", "alone/series3Shots.csv", "--weight", "140", "--diameter",
                               ".264", "--distance-unit", "m", "--csv"});
  // The same export with its report at hand serves as the reference. The report gives metres, as
  // the option above does, so the figures must agree.
  Outcome beside = run_spload(
      {"bc", "labradar-2023/series3Shots.csv", "--weight", "140", "--diameter", ".264", "--csv"});
  ASSERT_EQ(metres.status, 0) << metres.err;
  // The speed unit is missing as well; it is assumed and warned of, where the distance unit has to
  // be given.
  EXPECT_NE(metres.err.find("ft/s assumed"), std::string::npos) << metres.err;
  // The same speeds, the same figures, but the file's name.
  auto rows = csv_rows(metres.out);
  auto other = csv_rows(beside.out);
  ASSERT_EQ(rows.size(), other.size());
  // Starts after the heading. The file name is the one cell that may differ, so it is made equal
  // before whole rows are compared.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    rows[i][0] = other[i][0];
    EXPECT_EQ(rows[i], other[i]);
  }
}

// The values fall from 12.7062 at one degree of freedom towards the 1.96 of the normal
// distribution. A series of ten shots has nine, so its interval uses 2.2622.
TEST(StudentT, TheTwoAndAHalfPerCentPoint) {
  const std::pair<int, double> cases[] = {{1, 12.7062}, {2, 4.3027},   {4, 2.7764},    {9, 2.2622},
                                          {29, 2.0452}, {100, 1.9840}, {10000, 1.9602}};
  for (const auto& [df, t] : cases) EXPECT_NEAR(student_t_975(df), t, 5e-4) << df;
}

// The lines of a text, each without its end.
std::vector<std::string> lines_of(const std::string& text) {
  return common::testing::split_lines(text);
}

// --bc-from gives the same figures as --bc with the mean it prints; the Load line says
// where the BC comes from.
TEST_F(BcFiles, BcFromGivesTheTableAndCardOfThatBc) {
  for (const char* name : {"DEFAULT.DFT", "DEFAULT.LVL"}) {
    dir_.write(name, common::testing::shipped_file(name));
  }
  // --temperature has to be the same here as in the spload bc run below: the fit depends on the
  // air, and another one would give another BC. --zero comes last, which the mpbr case relies on.
  const std::vector<std::string> load = {"--mv",          "2750", "--weight", "140",
                                         "--diameter",    ".264", "--drag",   "G7",
                                         "--temperature", "40",   "--zero",   "200"};
  Outcome measured = run_spload({"bc", "labradar-series.csv", "--drag", "G7", "--weight", "140",
                                 "--diameter", ".264", "--temperature", "40"});
  ASSERT_EQ(measured.status, 0) << measured.err;
  // "G7 BC " is 6 characters long, and the 5 after it are a BC such as 0.296, the rounded mean
  // that --bc-from is to use as well.
  const std::size_t at = measured.out.find("G7 BC ");
  ASSERT_NE(at, std::string::npos) << measured.out;
  const std::string bc = measured.out.substr(at + 6, 5);
  for (const char* command : {"table", "card", "mpbr"}) {
    // The two lists differ in the source of the BC and in nothing else; everything after it is
    // added to both in the same loop.
    std::vector<std::string> from = {command, "--bc-from", "labradar-series.csv:7"};
    std::vector<std::string> typed = {command, "--bc", bc};
    for (auto* args : {&from, &typed}) {
      args->insert(args->end(), load.begin(), load.end());
      if (std::string(command) == "card") args->insert(args->end(), {"--game", "deer"});
      // Takes --zero and its 200 off the end again and gives the size of the vital zone in their
      // place.
      if (std::string(command) == "mpbr") {
        args->erase(args->end() - 2, args->end());
        args->insert(args->end(), {"--vital", "8"});
      }
    }
    Outcome a = run_spload(from);
    Outcome b = run_spload(typed);
    ASSERT_EQ(a.status, 0) << command << ": " << a.err;
    ASSERT_EQ(b.status, 0) << command << ": " << b.err;
    EXPECT_EQ(a.err, b.err) << command;
    // The Load line is the same but for where the BC comes from, on a line of its own
    // where the line would be wider than 79 columns.
    std::vector<std::string> left = lines_of(a.out), right = lines_of(b.out);
    // The output with the measured BC is one line longer, and the assert keeps the indices below
    // in range.
    ASSERT_EQ(left.size(), right.size() + 1) << command << "\n" << a.out;
    EXPECT_EQ(left[0], right[0]) << command;
    EXPECT_EQ(right[0], "Load:  2750 ft/s, G7 BC " + bc + ", 140 gr, 0.264 in (SD 0.287)");
    EXPECT_EQ(left[1], "       measured: 10 shots of SR0007") << command;
    // After the extra line at index 1 the two texts run in step, one line apart.
    for (std::size_t i = 1; i < right.size(); ++i) EXPECT_EQ(left[i + 1], right[i]) << command;
    // The same in CSV, which has no heading.
    if (std::string(command) != "card") {
      from.push_back("--csv");
      typed.push_back("--csv");
      EXPECT_EQ(run_spload(from).out, run_spload(typed).out) << command;
    }
  }

  // add stores the velocities of that BC.
  dir_.write("MINE.DAT", "2, 0, 100\r\n100, END, -, -, -, 0, 0, 0\r\n");
  dir_.write("TYPED.DAT", "2, 0, 100\r\n100, END, -, -, -, 0, 0, 0\r\n");
  const std::vector<std::string> record = {
      "--name",     "A",    "--class", "2M",   "--cxp",  "1.5", "--weight",      "140",
      "--diameter", ".264", "--mv",    "2750", "--drag", "G7",  "--temperature", "40"};
  // No :7 after the name here: the file has one series, which is taken without being named.
  std::vector<std::string> add_from = {"add", "MINE.DAT", "--bc-from", "labradar-series.csv"};
  std::vector<std::string> add_typed = {"add", "TYPED.DAT", "--bc", bc};
  add_from.insert(add_from.end(), record.begin(), record.end());
  add_typed.insert(add_typed.end(), record.begin(), record.end());
  ASSERT_EQ(run_spload(add_from).status, 0);
  ASSERT_EQ(run_spload(add_typed).status, 0);
  EXPECT_EQ(dir_.read("MINE.DAT"), dir_.read("TYPED.DAT"));
}

// Without :N, the series --series names when --chrono is the same file, else the file's
// only one; --exclude leaves the same shots out as of spload bc.
TEST_F(BcFiles, BcFromTakesTheSeriesAndShotsChosen) {
  // Makes a second series by turning the series number of shots 4 and 5 from 3 into 4. In each
  // pattern that digit is the last but one character; the quoted name "Series 3" stays, so it is
  // the number that tells the series apart.
  std::string two = *file_bytes("labradar-2023/series3Shots.csv");
  for (const char* shot : {"\r\n4;\"Series 3\";3;", "\r\n5;\"Series 3\";3;"}) {
    std::string to = shot;
    to.replace(to.size() - 2, 1, "4");
    two.replace(two.find(shot), std::string_view(shot).size(), to);
  }
  dir_.write("labradar-2023/two.csv", two);
  // A muzzle speed is supplied unless the case has --chrono, which brings its own.
  auto table = [](std::vector<std::string> more) {
    std::vector<std::string> args = {"table", "--to", "100"};
    if (std::find(more.begin(), more.end(), "--chrono") == more.end()) {
      args.insert(args.end(), {"--mv", "2750"});
    }
    args.insert(args.end(), more.begin(), more.end());
    return run_spload(args);
  };
  // The mean of the shots' BCs from the CSV, for comparison with the rounded BC in a Load line.
  // The heading is skipped in the sum and taken off the count.
  auto bc_of = [](std::vector<std::string> more) {
    std::vector<std::string> args = {"bc", "--weight", "140", "--diameter", ".264", "--csv"};
    args.insert(args.end(), more.begin(), more.end());
    const auto rows = csv_rows(run_spload(args).out);
    double sum = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) sum += std::stod(rows[i][4]);
    return sum / static_cast<double>(rows.size() - 1);
  };
  // An empty string when there is no Load line, so the comparison fails with a readable message
  // instead of an exception from substr.
  auto load_bc = [](const Outcome& out) {
    const std::size_t at = out.out.find("G1 BC ");  // in the Load line
    return at == std::string::npos ? std::string() : out.out.substr(at + 6, 5);
  };
  const std::string file = "labradar-2023/two.csv";

  // Two series and none chosen: the message lists both, so the user can pick one.
  Outcome several = table({"--bc-from", file});
  EXPECT_EQ(several.status, 2);
  EXPECT_NE(several.err.find("--bc-from: "), std::string::npos) << several.err;
  EXPECT_NE(several.err.find("3, 4"), std::string::npos) << several.err;

  // Series 4 consists of shots 4 and 5, hence the 2 shots in the Load text.
  Outcome four = table({"--bc-from", file + ":4"});
  ASSERT_EQ(four.status, 0) << four.err;
  EXPECT_EQ(load_bc(four), with_decimals(bc_of({file, "--series", "4"}), 3));
  EXPECT_NE(four.out.find("measured: 2 shots of labradar-2023/two.csv series 4"), std::string::npos)
      << four.out;
  // --chrono and --bc-from name the same file, so --series and --exclude apply to both: shots 1
  // and 3 of series 3 remain.
  Outcome same_file =
      table({"--chrono", file, "--series", "3", "--exclude", "2", "--bc-from", file});
  ASSERT_EQ(same_file.status, 0) << same_file.err;
  EXPECT_EQ(load_bc(same_file), with_decimals(bc_of({file, "--series", "3", "--exclude", "2"}), 3));
  EXPECT_NE(same_file.out.find("measured: 2 shots of"), std::string::npos) << same_file.out;
  // With no --chrono to claim it, --series belongs to --bc-from.
  Outcome alone = table({"--series", "3", "--bc-from", file});
  EXPECT_EQ(load_bc(alone), with_decimals(bc_of({file, "--series", "3"}), 3));
  // Another --chrono keeps its --series to itself.
  Outcome other = table({"--chrono", "labradar-series.csv", "--series", "7", "--bc-from", file});
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.err.find("--bc-from: "), std::string::npos) << other.err;

  struct Refused {
    std::vector<std::string> args;
    std::string err;
  };
  dir_.write("own.csv", "mach,cd\n0,0.3\n5,0.3\n");  // a drag curve of the bullet's own
  // Contradictions among the options, each answered with status 2 and the option at fault. The
  // third one chooses series 7 after the colon and 8 by --series.
  const Refused refused[] = {
      {{"--bc-from", "labradar-series.csv", "--bc", ".5"},
       "spload: table: --bc-from: not together with --bc"},
      {{"--bc-from", "labradar-series.csv:8"},
       "spload: table: --bc-from: series 8: no such series (labradar-series.csv: 7)"},
      {{"--bc-from", "labradar-series.csv:7", "--series", "8"}, "spload: table: --bc-from: "},
      {{"--bc-from", "labradar-series.csv", "--drag", "own.csv"}, "spload: table: --drag: "},
      {{"--distance-unit", "m", "--bc", ".5"}, "spload: table: --distance-unit: needs --bc-from"},
  };
  for (const Refused& r : refused) {
    Outcome out = table(r.args);
    EXPECT_EQ(out.status, 2) << r.err;
    EXPECT_TRUE(out.err.starts_with(r.err)) << out.err;
  }
  // No option can give this file downrange speeds, so it ends with status 1.
  Outcome garmin = table({"--bc-from", "garmin-xero-fps.csv"});
  EXPECT_EQ(garmin.status, 1);
  EXPECT_NE(garmin.err.find("without speeds downrange"), std::string::npos) << garmin.err;
  // A downrange speed no radar measures is the file's fault, named at its line.
  std::string radar = dir_.read("labradar-series.csv");
  // Overwrites the 10 yd speed of shot 3; the message names the file's line, the shot and the
  // distance, enough to find the value.
  dir_.write("far.csv", radar.replace(radar.find("0003;2739;2723"), 14, "0003;2739;99999"));
  Outcome far = table({"--bc-from", "far.csv"});
  EXPECT_EQ(far.status, 1);
  EXPECT_NE(far.err.find("spload: far.csv:21: the speed 99999 ft/s at 10 yd of shot 3 is outside"),
            std::string::npos)
      << far.err;
}

}  // namespace
}  // namespace spload
