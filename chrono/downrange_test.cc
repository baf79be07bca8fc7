// The downrange speeds of LabRadar files, and the 2023 app's per-shot export with the report
// beside it that gives its units.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "chrono/export_file.h"
#include "chrono/sample_fixture.h"
#include "chrono/shot_choice.h"
#include "chrono/statistics.h"
#include "common/testing/run_program.h"

namespace chrono {
namespace {

std::string sample(const std::string& name) { return testing::sample_bytes(name); }

// Edits the first occurrence only. When the pattern is missing the test fails and the bytes come
// back unchanged, so a case cannot pass unnoticed on an unedited sample; the guard also keeps
// replace() from throwing on npos.
std::string replaced(std::string bytes, std::string_view from, std::string_view to) {
  std::size_t at = bytes.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) bytes.replace(at, from.size(), to);
  return bytes;
}

// The speed is held as text so that a comparison covers the printed decimals too: "2660.698810"
// has to keep its last zero.
struct Point {
  double distance;
  const char* speed;
};

void expect_points(const Shot& shot, const std::vector<Point>& want, const std::string& what) {
  // A wrong count returns from this helper before the loop could index past the shorter list. Only
  // the helper ends: the calling test goes on, so `what` has to say which call failed.
  ASSERT_EQ(shot.downrange.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_DOUBLE_EQ(shot.downrange[i].distance, want[i].distance) << what << " point " << i;
    EXPECT_EQ(shot.downrange[i].speed.text(), want[i].speed) << what << " point " << i;
  }
}

TEST(Downrange, AReportsPointsComeFromItsHeaderInColumnOrder) {
  ExportFile device = read_export(sample("labradar-series.csv"), "SR0007 Report.csv");
  EXPECT_EQ(device.distance_unit, DistanceUnit::yd);
  expect_points(device.series[0].shots[0],
                {{10, "2732"}, {20, "2716"}, {30, "2701"}, {50, "2669"}, {100, "2593"}}, "device");

  ExportFile app = read_export(sample("labradar-app.csv"), "SR0014 Report.csv");
  expect_points(
      app.series[0].shots[5],
      {{10, "2707.06"}, {20, "2699.06"}, {30, "2691.06"}, {40, "2683.06"}, {50, "2675.06"}}, "app");

  // Names that repeat or fall stand as they are; a 0 or an empty speed is no point; a
  // distance unit the file does not state, or one it states in words not known, is none.
  std::string bytes = replaced(sample("labradar-series.csv"), "V0;V10;V20;V30;V50;V100;",
                               "V0;V10;V20;V19;V19;V100;");
  // Under the header changed above, shot 1 now has V20 = 0, the first V19 = 2701 and the second
  // V19 empty. The 0 and the empty field drop out, which leaves the points at 10, 19 and 100.
  bytes = replaced(bytes, "0001;2748;2732;2716;2701;2669;", "0001;2748;2732;0;2701;;");
  bytes = replaced(bytes, "Units distances;yd;", "Units distances;furlong;");
  ExportFile odd = read_export(bytes, "odd.csv");
  // An unknown unit word leaves the unit unset; it does not stop the read.
  EXPECT_FALSE(odd.distance_unit);
  expect_points(odd.series[0].shots[0], {{10, "2732"}, {19, "2701"}, {100, "2593"}}, "odd");
  // Shot 2 was not edited, so all five of its columns give points: 20 is followed by 19 twice,
  // neither sorted nor merged.
  expect_points(odd.series[0].shots[1],
                {{10, "2745"}, {20, "2729"}, {19, "2713"}, {19, "2682"}, {100, "2605"}},
                "odd shot 2");

  ExportFile metres = read_export(
      replaced(sample("labradar-series.csv"), "Units distances;yd;", "Units distances;m;"),
      "m.csv");
  EXPECT_EQ(metres.distance_unit, DistanceUnit::m);

  // A Garmin file has none.
  ExportFile garmin = read_export(sample("garmin-xero-fps.csv"), "g.csv");
  EXPECT_TRUE(garmin.series[0].shots[0].downrange.empty());
  EXPECT_FALSE(garmin.distance_unit);
}

// The folder of files a test reads "beside" an export, by name.
ReadSettings beside(const std::map<std::string, std::string>& files) {
  ReadSettings settings;
  // The map is captured by value, because callers pass a braced temporary that is gone before the
  // returned settings are used. A name is matched exactly, folder included.
  settings.read_beside = [files](const std::string& name) -> std::optional<std::string> {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  };
  return settings;
}

TEST(Downrange, APerShotExportTakesItsUnitsFromTheReportBesideIt) {
  const std::string shots = sample("labradar-2023/series3Shots.csv");
  const std::string report = sample("labradar-2023/series3.csv");
  // The report is filed under "range/series3.csv", so it is found only if the reader puts the
  // export's own folder before the name it asks for.
  ExportFile file =
      read_export(shots, "range/series3Shots.csv", beside({{"range/series3.csv", report}}));
  EXPECT_EQ(file.format, Format::labradar_shots);
  EXPECT_EQ(format_name(file.format), "LabRadar per-shot export");
  EXPECT_EQ(file.unit, SpeedUnit::fps);
  EXPECT_FALSE(file.unit_assumed);
  EXPECT_EQ(file.distance_unit, DistanceUnit::m);
  EXPECT_EQ(file.units_from, "range/series3.csv");
  // Each unexpected warning fails with its own text, which says more than a wrong count would.
  for (const Warning& warning : file.warnings) ADD_FAILURE() << warning.text;
  ASSERT_EQ(file.series.size(), 1u);
  EXPECT_EQ(file.series[0].name, "3");
  ASSERT_EQ(file.series[0].shots.size(), 5u);
  // The speeds as written, to a millionth of a ft/s: rounded only where they are printed.
  const Shot& first = file.series[0].shots[0];
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(first.line, 3);
  // The file has 2748.317204601: the seventh decimal is a 6, so the sixth goes up from 4 to 5.
  EXPECT_EQ(first.speed->text(), "2748.317205");
  expect_points(first,
                {{10, "2726.145751"},
                 {20, "2704.153161"},
                 {30, "2682.337991"},
                 {40, "2660.698810"},
                 {50, "2639.234199"}},
                "shot 1");
  EXPECT_EQ(file.series[0].shots[3].downrange.size(), 4u);  // its 50 m speed 0.0: no point
  // The report beside it printed the stats of the same unrounded speeds.
  Statistics stats(speeds_of(file.series[0]), file.unit, file.unit);
  EXPECT_EQ(stats.mean(2).text(), "2751.41");
  EXPECT_EQ(stats.spread(2)->text(), "19.51");
  EXPECT_EQ(stats.sd(2)->text(), "7.43");

  // The report in m/s gives m/s; found by the series' number when the name is another.
  ExportFile metric = read_export(
      shots, "export.csv",
      beside({{"series3.csv", replaced(report, "Units velocity;fps;", "Units velocity;m/s;")}}));
  // "export.csv" has no folder, so the report is looked up under its bare name here.
  EXPECT_EQ(metric.unit, SpeedUnit::mps);
  EXPECT_TRUE(metric.warnings.empty());
}

TEST(Downrange, APerShotExportWithoutItsReportIsFtPerSecondWithOneWarning) {
  const std::string shots = sample("labradar-2023/series3Shots.csv");
  const std::string report = sample("labradar-2023/series3.csv");
  // This report has the name that is looked for but belongs to series 4, so its units must not be
  // used for series 3.
  const std::string other_series = replaced(report, "Series No;#003;", "Series No;#004;");
  // The whole line goes, line end included; the report's line for the distance unit stays.
  const std::string no_unit = replaced(report, "Units velocity;fps;;\r\n", "");
  // In order: no read_beside function at all, a folder without files, a report of another series,
  // a report without a speed unit, and a file that is no report. Each has to end in the same
  // fallback.
  const ReadSettings cases[] = {
      {},
      beside({}),
      beside({{"series3.csv", other_series}}),
      beside({{"series3.csv", no_unit}}),
      beside({{"series3.csv", "not a report"}}),
  };
  for (const ReadSettings& settings : cases) {
    ExportFile file = read_export(shots, "series3Shots.csv", settings);
    EXPECT_EQ(file.unit, SpeedUnit::fps);
    EXPECT_TRUE(file.unit_assumed);
    // This holds for the report without a speed unit as well, although it still states its
    // distances in metres: a report is used for both units or for neither.
    EXPECT_FALSE(file.distance_unit);
    ASSERT_EQ(file.warnings.size(), 1u);
    // The message has no line number after the file name, because it concerns the file as a whole
    // and not one row.
    EXPECT_EQ(warning_text(file, file.warnings[0]),
              "series3Shots.csv: warning: no report \"series3.csv\" beside it to give its "
              "units: ft/s assumed, the distances' unit unknown");
  }
}

TEST(Downrange, APerShotExportsRowsAreCheckedAsAReportsAre) {
  const std::string shots = sample("labradar-2023/series3Shots.csv");
  // A sample with one edit that breaks it, and the full error text that edit must give.
  struct Case {
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {replaced(shots, "1;\"Series 3\";3;10.0;20.0;", "1;\"Series 3\";3;10.0;2x;"),
       "f.csv:3: the distance \"2x\" does not read"},
      {replaced(shots, ";2748.317204601;", ";2748.3.17;"),
       "f.csv:3: the speed \"2748.3.17\" does not read"},
      {replaced(shots, "\r\n1;\"Series 3\";3;", "\r\none;\"Series 3\";3;"),
       "f.csv:3: the shot number \"one\" does not read"},
      {replaced(shots, "\"V0\";", "\"W0\";"), "f.csv:2: the per-shot export has no \"V0\" column"},
  };
  for (const Case& c : cases) {
    try {
      // The result is dropped on purpose: getting past this call means that nothing was thrown,
      // which the next line reports as a failure.
      read_export(c.bytes, "f.csv");
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const ExportError& error) {
      // what() starts with the file and the line, so this checks the place of the error as well as
      // its wording.
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  // Rows of two series numbers are two series; a V0 of 0 is a lost shot.
  std::string two = replaced(shots, "\r\n4;\"Series 3\";3;", "\r\n4;\"Series 4\";4;");
  // Shots 4 and 5 now belong to series 4, which leaves shots 1 to 3 in series 3. The speed set to
  // 0 below is that of shot 3.
  two = replaced(two, "\r\n5;\"Series 3\";3;", "\r\n5;\"Series 4\";4;");
  two = replaced(two, ";2741.0460317;", ";0;");
  ExportFile file = read_export(two, "f.csv");
  ASSERT_EQ(file.series.size(), 2u);
  EXPECT_EQ(file.series[1].name, "4");
  EXPECT_EQ(file.series[1].shots.size(), 2u);
  // The lost shot keeps its place in the list and only lacks a speed, so index 2 is still shot 3.
  EXPECT_FALSE(file.series[0].shots[2].speed);
}

TEST(Downrange, FullPrecisionNumbersRoundToAMillionth) {
  // Up to six decimals stand as written. Beyond that a seventh digit of 5 rounds up (...2345 gives
  // ...235) and a 4 rounds down; a carry can run into the whole part, and the result then shows
  // all six decimals. The comma in "1,369.8" is dropped as a thousands mark.
  const std::pair<const char*, const char*> cases[] = {
      {"2705.99", "2705.99"},
      {"2705.9912345", "2705.991235"},
      {"2705.9912344", "2705.991234"},
      {"2705.99999999", "2706.000000"},
      {"10", "10"},
      {"1,369.8", "1369.8"},
      {"0.0000004", "0.000000"},
  };
  for (const auto& [text, want] : cases) {
    std::optional<Decimal> number = read_fine_decimal(text);
    ASSERT_TRUE(number) << text;
    EXPECT_EQ(number->text(), want) << text;
  }
  // Refused are a number that rounding would carry to 100000.000000, a letter among the digits, a
  // minus sign and an empty text.
  for (const char* text : {"99999.9999999", "27x5.123456789", "-2705.1234567", ""}) {
    EXPECT_FALSE(read_fine_decimal(text)) << text;
  }
}

}  // namespace
}  // namespace chrono

namespace chrono {
namespace {

// The layout of a file from its first bytes is the one the reader takes it as, whether
// the head holds the whole file or stops within a line.
TEST(LayoutOfHead, EveryLayoutTheReaderTakes) {
  const char* samples[] = {"garmin-xero-fps.csv",
                           "garmin-xero-mps.csv",
                           "garmin-xero-android-fps.csv",
                           "garmin-xero-android-de-mps.csv",
                           "labradar-series.csv",
                           "labradar-app.csv",
                           "labradar-resaved.csv",
                           "magnetospeed-series.csv",
                           "twobox-list.csv",
                           "labradar-2023/series3Shots.csv",
                           "labradar-2023/series3.csv"};
  for (const char* name : samples) {
    const std::string bytes = sample(name);
    // The expected layout comes from the full read and not from a list kept here, so the test
    // fails as soon as the two functions disagree.
    const Format format = read_export(bytes, name).format;
    // substr() stops at the end of the text, so a sample shorter than 1024 or 600 bytes is simply
    // passed whole.
    for (std::size_t size : {bytes.size(), std::size_t{1024}, std::size_t{600}}) {
      EXPECT_EQ(layout_of_head(std::string_view(bytes).substr(0, size)), format)
          << name << " in " << size << " bytes";
    }
  }
  // The cut "27" is below the 100 a listed speed must reach and would spoil the list if it
  // counted; the two whole lines before it are enough.
  EXPECT_EQ(layout_of_head("2774\n2786\n27"), Format::speed_list);
  // Near misses: nothing at all, a single whole line once the cut one is dropped, tables with
  // several fields to a line, a web page, and a list of speeds with a control byte in it.
  const char* others[] = {"",
                          "2774\n27",
                          "file,series,shots,mean_fps,sd_fps,es_fps,min_fps,max_fps\r\n"
                          "a.csv,1,10,2780.83,10.873,33.6,2763.7,2797.3\r\n",
                          "6, 0, 100, 200, 300, 400, 500\r\n.264, A, 2M, 1.5, \"\", 140, 2710\r\n",
                          "<!DOCTYPE html>\n<html lang=\"en\">\n",
                          "mach,cd\n0,0.2\n5,0.3\n",
                          "2774\n\x01\n2786\n"};
  for (const char* text : others) EXPECT_FALSE(layout_of_head(text)) << text;
}

}  // namespace
}  // namespace chrono
