/*
 * Feeds sample exports, and copies of them altered in memory, to read_export and checks what comes
 * back: format, unit, series, shots, flags, warnings or the error thrown. The statistics are not
 * taken from the device's summary: speeds_of pulls the speeds out of a series, Statistics works on
 * them, and the printed decimals are compared as text. Bad input is expected to throw ExportError
 * with file name and line, doubtful input to give a Warning beside the shots. The tests share no
 * changing state, so they may run in any order.
 */
#include "chrono/export_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "chrono/sample_fixture.h"
#include "chrono/statistics.h"
#include "common/testing/run_program.h"

namespace chrono {
namespace {

// Hands out a fresh string on each call, so a test may cut or overwrite the bytes without touching
// what another test reads.
std::string sample(const std::string& name) { return testing::sample_bytes(name); }

// The figures are texts, not doubles, so the rounding and the number of decimals are tested too:
// "2763.0" and "2763" would differ.
struct Expected {
  int shots;
  const char* mean;
  const char* sd;
  const char* spread;
  const char* lowest;
  const char* highest;
};

// The checks are EXPECTs, so one wrong figure does not hide the others, and what tells which
// sample or series failed. The SD and the spread are unwrapped with value() and so must exist; the
// smallest set passed in has four shots.
void expect_statistics(const Statistics& stats, const Expected& want, const std::string& what) {
  EXPECT_EQ(stats.count(), want.shots) << what;
  EXPECT_EQ(stats.mean(kMeanDecimals).text(), want.mean) << what;
  EXPECT_EQ(stats.sd(kSdDecimals).value().text(), want.sd) << what;
  EXPECT_EQ(stats.spread(kSpreadDecimals).value().text(), want.spread) << what;
  EXPECT_EQ(stats.lowest(kSpreadDecimals).text(), want.lowest) << what;
  EXPECT_EQ(stats.highest(kSpreadDecimals).text(), want.highest) << what;
}

// One sample file with what its header should yield and its statistics twice. The second set is
// rounded from converted shots, not from the first set's rounded figures.
struct SampleCase {
  const char* file;
  Format format;
  SpeedUnit unit;
  const char* series;
  Expected own;    // in the file's unit
  Expected other;  // converted shot by shot
};

// The samples' statistics from their shot rows (computed apart, with exact fractions), in
// the file's own unit and in the other one.
const SampleCase kSamples[] = {
    {"garmin-xero-fps.csv",
     Format::garmin_xero,
     SpeedUnit::fps,
     "1",
     {10, "2780.83", "10.873", "33.6", "2763.7", "2797.3"},
     {10, "847.60", "3.314", "10.2", "842.4", "852.6"}},
    {"garmin-xero-mps.csv",
     Format::garmin_xero,
     SpeedUnit::mps,
     "1",
     {10, "848.01", "2.978", "8.9", "843.7", "852.6"},
     {10, "2782.19", "9.770", "29.2", "2768.0", "2797.2"}},
    {"garmin-xero-android-fps.csv",
     Format::garmin_xero,
     SpeedUnit::fps,
     "1",
     {10, "2802.04", "9.354", "29.4", "2786.5", "2815.9"},
     {10, "854.06", "2.851", "9.0", "849.3", "858.3"}},
    {"garmin-xero-android-de-mps.csv",
     Format::garmin_xero,
     SpeedUnit::mps,
     "1",
     {4, "847.75", "2.820", "6.4", "844.9", "851.3"},
     {4, "2781.33", "9.251", "21.0", "2772.0", "2793.0"}},
    {"garmin-xero-android-grouped.csv",
     Format::garmin_xero,
     SpeedUnit::fps,
     "1",
     {4, "1371.65", "5.387", "12.4", "1365.1", "1377.5"},
     {4, "418.08", "1.642", "3.8", "416.1", "419.9"}},
    {"labradar-series.csv",
     Format::labradar,
     SpeedUnit::fps,
     "7",
     {10, "2753.40", "10.416", "31.0", "2739.0", "2770.0"},
     {10, "839.24", "3.175", "9.4", "834.8", "844.3"}},
    {"labradar-app.csv",
     Format::labradar,
     SpeedUnit::fps,
     "14",
     {6, "2707.13", "6.357", "16.8", "2698.3", "2715.1"},
     {6, "825.13", "1.938", "5.1", "822.4", "827.6"}},
    {"twobox-list.csv",
     Format::speed_list,
     SpeedUnit::fps,
     "1",
     {10, "2780.20", "7.642", "23.0", "2769.0", "2792.0"},
     {10, "847.40", "2.329", "7.0", "844.0", "851.0"}},
};

// Runs each sample through reading, own-unit statistics and converted statistics. In the first,
// the mean 2780.83 ft/s times 0.3048 is 847.597, printed as 847.60.
TEST(ExportFile, EverySampleGivesItsStatisticsInBothUnitsWithoutAWarning) {
  for (const SampleCase& c : kSamples) {
    ExportFile file = read_export(sample(c.file), c.file);
    EXPECT_EQ(file.format, c.format) << c.file;
    EXPECT_EQ(file.unit, c.unit) << c.file;
    // An ASSERT, since series[0] is read below and would be out of range in an empty vector.
    ASSERT_EQ(file.series.size(), 1u) << c.file;
    EXPECT_EQ(file.series[0].name, c.series) << c.file;
    // Reports each warning's own text, which says more on a failure than a count of warnings
    // would.
    for (const Warning& warning : file.warnings) ADD_FAILURE() << c.file << ": " << warning.text;
    std::vector<Decimal> speeds = speeds_of(file.series[0]);
    // Statistics takes the unit the speeds are in and then the unit to report in; this picks the
    // one the file does not use.
    SpeedUnit other = c.unit == SpeedUnit::fps ? SpeedUnit::mps : SpeedUnit::fps;
    expect_statistics(Statistics(speeds, c.unit, c.unit), c.own, c.file);
    expect_statistics(Statistics(speeds, c.unit, other), c.other,
                      std::string(c.file) + " converted");
  }
}

// One log holds several series, each with the number the device gave it and the line its block
// starts at. The blocks of the first two, ten shots each, start 17 lines apart.
TEST(ExportFile, MagnetoSpeedLogHoldsThreeSeries) {
  ExportFile file = read_export(sample("magnetospeed-series.csv"), "LOG.CSV");
  EXPECT_EQ(file.format, Format::magnetospeed);
  for (const Warning& warning : file.warnings) ADD_FAILURE() << warning.text;
  ASSERT_EQ(file.series.size(), 3u);
  const Expected own[] = {{10, "2723.20", "9.090", "28.0", "2709.0", "2737.0"},
                          {10, "2779.80", "9.987", "31.0", "2763.0", "2794.0"},
                          {5, "2841.00", "8.746", "22.0", "2829.0", "2851.0"}};
  // The same shots reported in m/s: 2723.20 ft/s times 0.3048 gives 830.03.
  const Expected metric[] = {{10, "830.03", "2.771", "8.5", "825.7", "834.2"},
                             {10, "847.28", "3.044", "9.4", "842.2", "851.6"},
                             {5, "865.94", "2.666", "6.7", "862.3", "869.0"}};
  const char* names[] = {"4", "5", "6"};
  const int lines[] = {1, 18, 35};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(file.series[i].name, names[i]);
    EXPECT_EQ(file.series[i].line, lines[i]);
    std::vector<Decimal> speeds = speeds_of(file.series[i]);
    expect_statistics(Statistics(speeds, SpeedUnit::fps, SpeedUnit::fps), own[i], names[i]);
    expect_statistics(Statistics(speeds, SpeedUnit::fps, SpeedUnit::mps), metric[i], names[i]);
  }
  // The summary keeps the device's own text, apart from the computed figures: its mean reads 2723
  // where the shots give 2723.20, and its SD 10.0 where they give 9.987.
  EXPECT_EQ(file.series[0].summary.mean->text, "2723");
  EXPECT_EQ(file.series[1].summary.sd->text, "10.0");
}

TEST(ExportFile, GarminKeepsTheWholeTitleTheFlagsAndThePopulationSd) {
  ExportFile ios = read_export(sample("garmin-xero-fps.csv"), "a.csv");
  EXPECT_EQ(ios.title, "6.5 CM 140 ELD-M 41.5 H4350");
  EXPECT_EQ(ios.series[0].shots[0].flags, std::vector<std::string>{"cold bore"});
  EXPECT_TRUE(ios.series[0].shots[1].flags.empty());
  // The app divides by n, Statistics by n - 1. For these ten shots 10.873 times sqrt(9/10) is
  // 10.315, which the app prints as 10.3; a comparison that ignored sd_kind would take the two for
  // a mismatch.
  EXPECT_EQ(ios.series[0].summary.sd_kind, DeviceSd::population);
  EXPECT_EQ(ios.series[0].summary.sd->text, "10.3");

  ExportFile android = read_export(sample("garmin-xero-android-grouped.csv"), "b.csv");
  // The commas belong to the title, so the line must not be split into fields before the title is
  // taken.
  EXPECT_EQ(android.title, "Marlin,.357, 15,3grs W296, 158,0 gr");
  EXPECT_DOUBLE_EQ(android.series[0].summary.mean->value, 1371.7);

  ExportFile german = read_export(sample("garmin-xero-android-de-mps.csv"), "c.csv");
  EXPECT_EQ(german.series[0].shots[0].flags, std::vector<std::string>{"cold bore"});
  // Four shots make the two kinds of SD differ more: 2.820 times sqrt(3/4) is 2.442, printed as
  // 2.4. The spread has no such divisor and equals the computed 6.4.
  EXPECT_DOUBLE_EQ(german.series[0].summary.sd->value, 2.4);
  EXPECT_DOUBLE_EQ(german.series[0].summary.spread->value, 6.4);
}

TEST(ExportFile, ALostShotIsLeftOutAndTheDevicesOwnSummaryWarnedOf) {
  // The re-saved report has shot 2 at V0 0; the device then printed an average of nan and
  // an SD of 0.00, which the shot rows do not give.
  ExportFile file = read_export(sample("labradar-resaved.csv"), "SR0040 Report.csv");
  EXPECT_EQ(file.format, Format::labradar);
  EXPECT_EQ(file.series[0].name, "40");
  // The lost shot stays in the series as a row without a speed, so the shot numbers keep their
  // places; speeds_of then leaves it out and four are counted.
  ASSERT_EQ(file.series[0].shots.size(), 5u);
  EXPECT_FALSE(file.series[0].shots[1].speed);
  Statistics stats(speeds_of(file.series[0]), SpeedUnit::fps, SpeedUnit::fps);
  EXPECT_EQ(stats.count(), 4);
  EXPECT_EQ(stats.mean(2).text(), "2772.00");
  // The lost shot is warned of before the summary, though its line is the later one: warnings are
  // not sorted by line. The average of nan adds no third warning.
  ASSERT_EQ(file.warnings.size(), 2u);
  EXPECT_EQ(file.warnings[0].line, 14);
  EXPECT_EQ(file.warnings[0].text, "series 40: shot 2 lost (no speed or 0): left out");
  EXPECT_EQ(file.warnings[1].line, 10);
  EXPECT_EQ(file.warnings[1].text,
            "series 40: the file's own SD (sample, n-1) 0.00 is not that of its shot rows, 8.042");
}

// A summary the device's rounding explains passes; one step beyond it is caught. The
// LabRadar's table holds whole speeds while its stats come from finer ones, so they may lie
// half a ft/s off the table's (a whole one for the spread, 0.5 sqrt(n / (n - 1)) for the SD);
// its app's report of speeds to 0.01 is held to 0.01. The MagnetoSpeed's SD is up to 0.2 off.
TEST(ExportFile, TheCrossCheckHoldsTheDevicesRoundingAndNoMore) {
  // One edit of a sample: from is replaced by to, and warned says whether the changed figure must
  // be noticed.
  struct Case {
    const char* file;
    const char* from;
    const char* to;
    bool warned;
  };
  // The cases come mostly in pairs on either side of a limit. For the LabRadar SD of ten shots the
  // slack is 0.5 sqrt(10/9), or 0.527, around 10.416: 10.90 and 9.90 lie within 9.889 to 10.943,
  // while 11.00 and 9.80 do not. For the MagnetoSpeed, 9.8 is 0.187 from 9.987 and passes, 10.2 is
  // 0.213 away and does not.
  const Case cases[] = {
      {"garmin-xero-fps.csv", "STD DEV,10.3,", "STD DEV,10.5,", true},  // n-SD 10.315
      {"garmin-xero-fps.csv", "STD DEV,10.3,", "STD DEV,10.4,", false},
      {"garmin-xero-fps.csv", "SPREAD,33.6,", "SPREAD,33.8,", true},
      {"garmin-xero-fps.csv", "AVERAGE SPEED,2780.8,", "AVERAGE SPEED,2780.9,", false},  // .83
      {"garmin-xero-fps.csv", "AVERAGE SPEED,2780.8,", "AVERAGE SPEED,2781.0,", true},
      {"labradar-series.csv", "Std. Dev;10.42;", "Std. Dev;10.90;", false},  // 10.416
      {"labradar-series.csv", "Std. Dev;10.42;", "Std. Dev;11.00;", true},
      {"labradar-series.csv", "Std. Dev;10.42;", "Std. Dev; 9.90;", false},
      {"labradar-series.csv", "Std. Dev;10.42;", "Std. Dev; 9.80;", true},
      {"labradar-series.csv", "Average;2753.40;", "Average;2753.90;", false},
      {"labradar-series.csv", "Average;2753.40;", "Average;2754.00;", true},
      {"labradar-series.csv", "Highest;2770.00;", "Highest;2769.50;", false},
      {"labradar-series.csv", "Highest;2770.00;", "Highest;2769.40;", true},
      {"labradar-series.csv", "Spread;31.00;", "Spread;30.00;", false},
      {"labradar-series.csv", "Spread;31.00;", "Spread;29.90;", true},
      {"labradar-app.csv", "Average;2707.13;", "Average;2707.14;", false},
      {"labradar-app.csv", "Average;2707.13;", "Average;2707.15;", true},
      {"labradar-series.csv", "shots;0010;", "shots;0011;", true},
      {"magnetospeed-series.csv", "Avg,2779 ,", "Avg,2780 ,", true},  // mean 2779.8, cut
      {"magnetospeed-series.csv", "Avg,2779 ,", "Avg,2778 ,", true},
      {"magnetospeed-series.csv", "S-D,10.0", "S-D, 9.8", false},  // 9.987 n-1
      {"magnetospeed-series.csv", "S-D,10.0", "S-D, 9.7", true},
      {"magnetospeed-series.csv", "S-D,10.0", "S-D,10.1", false},
      {"magnetospeed-series.csv", "S-D,10.0", "S-D,10.2", true},
      {"magnetospeed-series.csv", "Max,2794", "Max,2795", true},
      {"magnetospeed-series.csv", "ES ,  31", "ES ,  32", true},
      {"magnetospeed-series.csv", "Shots:, 5", "Shots:, 6", true},
  };
  for (const Case& c : cases) {
    std::string bytes = sample(c.file);
    std::size_t at = bytes.find(c.from);
    // Without this check a case that expects no warning would pass on an unchanged file if the
    // sample's text were ever edited.
    ASSERT_NE(at, std::string::npos) << c.from;
    // Changes the first match alone, so in a log of several series one summary is altered and the
    // others still agree with their shots.
    bytes.replace(at, std::string_view(c.from).size(), c.to);
    ExportFile file = read_export(bytes, c.file);
    // Exactly one warning is wanted, so a wrong figure must not set off the checks of the figures
    // next to it.
    EXPECT_EQ(file.warnings.size(), c.warned ? 1u : 0u) << c.file << " " << c.to;
  }
}

// As a real unit writes it: the stats of the speeds it measured (2748.31, 2761.46, 2739.49,
// 2755.12, 2770.48, 2744.37, 2758.22, 2750.55, 2766.41, 2742.47), the table those speeds
// rounded to whole ft/s.
TEST(ExportFile, ALabRadarReportOfWholeSpeedsAndFinerStatsIsNotWarnedOf) {
  std::string bytes = sample("labradar-series.csv");
  // The ten measured speeds average 2753.688, the whole ones in the table 2753.40, a gap of 0.29
  // that rounding explains. Highest and lowest are off by 0.48 and 0.49, just inside the half
  // ft/s.
  const std::pair<const char*, const char*> stats[] = {
      {"Average;2753.40;", "Average;2753.69;"}, {"Highest;2770.00;", "Highest;2770.48;"},
      {"Lowest;2739.00;", "Lowest;2739.49;"},   {"Spread;31.00;", "Spread;30.99;"},
      {"Std. Dev;10.42;", "Std. Dev;10.43;"},
  };
  // All five edits go into the same copy, since the stats must pass together as one report.
  for (const auto& [from, to] : stats) {
    std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, std::string_view(from).size(), to);
  }
  ExportFile file = read_export(bytes, "SR0007 Report.csv");
  for (const Warning& warning : file.warnings) ADD_FAILURE() << warning.text;
  EXPECT_EQ(file.series[0].summary.highest->text, "2770.48");
}

TEST(ExportFile, LineEndsNulsAndByteOrderMarksDoNotMatter) {
  std::string lf = sample("garmin-xero-fps.csv");
  std::string crlf;
  // Builds the same file with each kind of line end: LF made CR LF here, LF made a lone CR below.
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string cr = lf;
  for (char& c : cr) c = c == '\n' ? '\r' : c;
  for (const std::string& bytes : {lf, crlf, cr}) {
    ExportFile file = read_export(bytes, "x.csv");
    EXPECT_EQ(file.series[0].shots.size(), 10u);
    EXPECT_TRUE(file.warnings.empty());
  }
  // NULs after a speed are padding; byte-order marks anywhere are dropped.
  std::string list =
      "\xEF\xBB\xBF"
      "2774\r\n2786";
  // The NULs are added as a counted string, because a literal appended as a C string would end at
  // its first NUL.
  list += std::string(3, '\0');
  list +=
      "\n\n\xEF\xBB\xBF"
      "2769  \n";
  ExportFile file = read_export(list, "list.txt");
  ASSERT_EQ(file.series[0].shots.size(), 3u);
  EXPECT_EQ(file.series[0].shots[1].speed->units, 2786);
  EXPECT_EQ(file.series[0].shots[2].line, 4);
  // A bare list names no unit and no setting gave one here; the flag records that, without a
  // warning.
  EXPECT_TRUE(file.unit_assumed);
  EXPECT_TRUE(file.warnings.empty());
}

// A NUL inside a number joins digits that were never one speed; whole lines of NULs are a
// block the device left unwritten, skipped with one warning a run.
TEST(ExportFile, ANulInsideAFieldIsAnErrorAndLinesOfNulsAWarning) {
  std::string joined = "2774\n27";
  // Dropping this NUL as padding would turn two damaged pieces into 2705, a believable speed, so
  // the read has to fail.
  joined += '\0';
  joined += "05\n2769\n";
  try {
    read_export(joined, "list.txt");
    ADD_FAILURE() << "27<NUL>05 was read";
  } catch (const ExportError& error) {
    EXPECT_EQ(std::string(error.what()),
              "list.txt:2: a NUL byte between two characters of a field of the shot row");
  }
  std::string garmin = sample("garmin-xero-fps.csv");
  garmin.replace(garmin.find("2768.9"), 6, "27" + std::string(1, '\0') + "68.9");
  try {
    read_export(garmin, "g.csv");
    ADD_FAILURE() << "27<NUL>68.9 was read";
  } catch (const ExportError& error) {
    EXPECT_EQ(error.line(), 4);
  }

  std::string gap = "2774\n" + std::string(512, '\0') + "\n" + std::string(100, '\0') + "\n2786\n" +
                    std::string(7, '\0') + "\n2769\n";
  ExportFile file = read_export(gap, "list.txt");
  ASSERT_EQ(file.series[0].shots.size(), 3u);
  ASSERT_EQ(file.warnings.size(), 2u);
  EXPECT_EQ(file.warnings[0].line, 2);
  EXPECT_EQ(file.warnings[0].text, "612 NUL bytes skipped (lines 2 to 3)");
  EXPECT_EQ(file.warnings[1].text, "7 NUL bytes skipped (line 5)");
  // The LabRadar device pads its header block with NULs, a line of one NUL among them.
  EXPECT_TRUE(read_export(sample("labradar-series.csv"), "SR0007 Report.csv").warnings.empty());
}

TEST(ExportFile, MagnetoSpeedSeriesNumbersThatRestartStayApart) {
  std::string block = sample("magnetospeed-series.csv");
  // Keeps the block of series 4 alone. Written twice, it looks like a log in which the numbering
  // began again, and the second block gets the name 4#2 so that its shots are not merged into the
  // first.
  block = block.substr(0, block.find("Series, 5"));
  ExportFile file = read_export(block + block, "LOG.CSV");
  ASSERT_EQ(file.series.size(), 2u);
  EXPECT_EQ(file.series[0].name, "4");
  EXPECT_EQ(file.series[1].name, "4#2");
}

TEST(ExportFile, ABareListNeedsTwoSpeedsFrom100To6000) {
  // Both limits are themselves allowed: 100 and 6000 pass, 99 and 6001 below do not.
  EXPECT_EQ(read_export("100\n6000\n", "a").format, Format::speed_list);
  ReadSettings metric;
  metric.list_unit = SpeedUnit::mps;
  // Marks the unit as the caller's choice, which is why unit_assumed is false afterwards.
  metric.list_unit_given = true;
  ExportFile file = read_export("850.5\n849.0\n", "a", metric);
  EXPECT_EQ(file.unit, SpeedUnit::mps);
  EXPECT_FALSE(file.unit_assumed);
  // In turn: a single speed, one too low, one too high, a zero, and two speeds on one line. One
  // line that does not fit rejects the whole list.
  for (const char* text : {"2774\n", "99\n2774\n", "2774\n6001\n", "2774\n0\n", "2774 2775\n"}) {
    EXPECT_THROW(read_export(text, "a"), ExportError) << text;
  }
}

// Each bad file: one error, naming the file and the line.
TEST(ExportFile, BadFilesGiveFileAndLine) {
  std::string labradar = sample("labradar-series.csv");
  std::string with_bad_speed = labradar;
  with_bad_speed.replace(with_bad_speed.find("0003;2739;"), 10, "0003;27x9;");
  std::string garmin = sample("garmin-xero-fps.csv");
  std::string bad_unit = garmin;
  bad_unit.replace(bad_unit.find("(FPS)"), 5, "(KMH)");
  std::string magneto = sample("magnetospeed-series.csv");
  std::string stray = magneto;
  stray.insert(stray.find(" 4, 3,"), "hello\r\n");
  struct Case {
    std::string bytes;
    std::string message;
  };
  // Most cases break one thing and keep the rest readable, so that the error comes from the
  // intended check. In the "Shot ID" case a speed of 0 and an empty one both count as lost shots,
  // which leaves nothing to report on. Four decimals or fewer are not tested here, but the five of
  // 2700.12345 must be refused.
  const Case cases[] = {
      {"", "f.csv:1: an empty file: no shot in it"},
      {"a,b\nc\x01,d\n", "f.csv:2: not a text file (it holds control bytes)"},
      {"name,weight\n.308,150\n",
       "f.csv:1: not a chronograph export of a known layout: a Garmin Xero CSV from ShotView, a "
       "LabRadar SR#### Report.csv, a MagnetoSpeed V3 LOG.CSV, or a bare list of speeds from "
       "100 to 6,000, one a line"},
      {with_bad_speed, "f.csv:21: the speed \"27x9\" does not read"},
      {"sep=;\r\nDevice ID;x;;\r\n",
       "f.csv:1: a LabRadar file without its table of shots: neither a report's \"Shot ID\" "
       "line nor a per-shot export's \"ShotNumber\" header"},
      {bad_unit, "f.csv:2: the speed unit \"KMH\" is neither FPS nor MPS"},
      {stray, "f.csv:9: a shot row needs series, shot, speed and unit: \"hello\""},
      {"Shot ID;V0\r\n1;0\r\n2;\r\n", "f.csv:1: no shot with a speed in the file"},
      {"#,SPEED (FPS),x\n1,2700.12345,\n", "f.csv:2: the speed \"2700.12345\" does not read"},
      {"#,SPEED (FPS),x\nx,2700,\n", "f.csv:2: the shot number \"x\" does not read"},
  };
  for (const Case& c : cases) {
    try {
      read_export(c.bytes, "f.csv");
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const ExportError& error) {
      // Compares the whole message, so the name, the line number and the wording are all fixed by
      // this test.
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

// The name holds an escape sequence that a terminal would obey. The message must carry the byte as
// the four characters \x1b, so printing it changes nothing on the screen.
TEST(ExportFile, TheFileNameInAMessageShowsItsControlBytes) {
  try {
    read_export("", "a\x1b[2Jb.csv");
    ADD_FAILURE();
  } catch (const ExportError& error) {
    EXPECT_EQ(std::string(error.what()), "a\\x1b[2Jb.csv:1: an empty file: no shot in it");
    EXPECT_EQ(error.line(), 1);
  }
}

}  // namespace
}  // namespace chrono
