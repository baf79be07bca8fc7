/*
 * Runs spload commands on sample chronograph exports in a temporary folder and checks the exit
 * status, the output and the error text, often byte for byte. Faulty inputs are made by altering
 * or cutting a copy of a sound sample at a known place, so the expected line and shot numbers can
 * be counted. The later tests follow a series into the other commands: table, mpbr, card and add
 * must treat its mean like a typed velocity, and import must refuse it. Status 1 goes with bad
 * file content, status 2 with bad options.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/testing/run_program.h"
#include "spload/chrono_fixture.h"
#include "spload/command_fixture.h"

namespace spload {
namespace {

using common::testing::TempDir;
using testing::Outcome;
using testing::run_spload;

// Returns a string of its own, so a test can cut or overwrite it without touching the sample. Most
// edits below pass the result of find straight to replace: if a sample no longer held the text,
// replace would throw std::out_of_range and the test would fail, not run on an unaltered file.
std::string sample(const std::string& name) { return testing::chrono_sample(name); }

// Lists the samples a test can name right away. Others, such as those of labradar-2023, are read
// with sample() and written to the folder by the test that needs them.
class ChronoFiles : public testing::ChronoFolder {
 protected:
  ChronoFiles()
      : ChronoFolder({"garmin-xero-fps.csv", "garmin-xero-mps.csv", "labradar-series.csv",
                      "labradar-resaved.csv", "magnetospeed-series.csv", "twobox-list.csv"}) {}
};

// Rows follow the order of the files on the command line and, within a file, the order of its
// series. A file in m/s is converted for the ft/s table and the other way round: the mean of
// 2780.83 ft/s times 0.3048 is 847.60 m/s, and the SD of 10.873 becomes 3.314.
TEST_F(ChronoFiles, CsvGivesEverySeriesInEitherUnit) {
  Outcome imperial = run_spload(
      {"chrono", "magnetospeed-series.csv", "garmin-xero-mps.csv", "twobox-list.csv", "--csv"});
  ASSERT_EQ(imperial.status, 0) << imperial.err;
  EXPECT_EQ(imperial.out,
            "file,series,shots,mean_fps,sd_fps,es_fps,min_fps,max_fps\r\n"
            "magnetospeed-series.csv,4,10,2723.20,9.090,28.0,2709.0,2737.0\r\n"
            "magnetospeed-series.csv,5,10,2779.80,9.987,31.0,2763.0,2794.0\r\n"
            "magnetospeed-series.csv,6,5,2841.00,8.746,22.0,2829.0,2851.0\r\n"
            "garmin-xero-mps.csv,1,10,2782.19,9.770,29.2,2768.0,2797.2\r\n"
            "twobox-list.csv,1,10,2780.20,7.642,23.0,2769.0,2792.0\r\n");
  EXPECT_EQ(imperial.err, "");
  Outcome metric = run_spload({"chrono", "garmin-xero-fps.csv", "--csv", "--units", "metric"});
  EXPECT_EQ(metric.out,
            "file,series,shots,mean_mps,sd_mps,es_mps,min_mps,max_mps\r\n"
            "garmin-xero-fps.csv,1,10,847.60,3.314,10.2,842.4,852.6\r\n");
}

// The two SDs differ by their divisor and not by a fault: for 10 shots the population figure is
// the sample's 10.873 times the square root of 9/10, which is the 10.3 the device prints.
TEST_F(ChronoFiles, TextShowsTheDevicesSummaryBeside) {
  Outcome garmin = run_spload({"chrono", "garmin-xero-fps.csv"});
  ASSERT_EQ(garmin.status, 0) << garmin.err;
  EXPECT_EQ(garmin.out,
            "garmin-xero-fps.csv: Garmin Xero (ShotView CSV), \"6.5 CM 140 ELD-M 41.5 H4350\"\n"
            "  series  shots      mean  SD (n-1)      ES       min       max  ft/s\n"
            "       1     10   2780.83    10.873    33.6    2763.7    2797.3\n"
            "          the device: mean 2780.8, SD 10.3 (population, n), ES 33.6 ft/s\n"
            "          shot 1: cold bore\n");
  // With the unit given, the heading drops the word "assumed"; without it, the same list is taken
  // as ft/s and says so.
  Outcome list = run_spload({"chrono", "twobox-list.csv", "--list-unit", "m/s"});
  EXPECT_NE(list.out.find("twobox-list.csv: bare list, m/s\n"), std::string::npos) << list.out;
  Outcome assumed = run_spload({"chrono", "twobox-list.csv"});
  EXPECT_NE(assumed.out.find("bare list, ft/s assumed"), std::string::npos);
}

TEST_F(ChronoFiles, SeriesExclusionsAndLostShots) {
  Outcome five = run_spload(
      {"chrono", "magnetospeed-series.csv", "--series", "5", "--exclude", "3,6", "--csv"});
  ASSERT_EQ(five.status, 0) << five.err;
  // Skips the header row, which another test pins. Leaving shots 3 and 6 out of 10 gives the count
  // of 8.
  EXPECT_EQ(five.out.substr(five.out.find('\n') + 1),
            "magnetospeed-series.csv,5,8,2780.13,7.680,22.0,2769.0,2791.0\r\n");
  Outcome lost = run_spload({"chrono", "labradar-resaved.csv"});
  ASSERT_EQ(lost.status, 0);
  EXPECT_NE(lost.out.find("lost (no speed): shots 2\n"), std::string::npos) << lost.out;
  EXPECT_EQ(lost.err,
            "spload: labradar-resaved.csv:14: warning: series 40: shot 2 lost (no speed or 0): "
            "left out\n"
            "spload: labradar-resaved.csv:10: warning: series 40: the file's own SD (sample, "
            "n-1) 0.00 is not that of its shot rows, 8.042\n");
  // Nine of ten shots excluded leave one. Mean, lowest and highest are then the same speed, while
  // SD and spread are empty fields and not 0, which would claim a perfectly even string.
  Outcome one =
      run_spload({"chrono", "twobox-list.csv", "--exclude", "1,2,3,4,5,6,7,8,9", "--csv"});
  ASSERT_EQ(one.status, 0);
  EXPECT_EQ(one.out.substr(one.out.find('\n') + 1),
            "twobox-list.csv,1,1,2779.00,,,2779.0,2779.0\r\n");
  EXPECT_EQ(one.err, "spload: twobox-list.csv:1: warning: series 1 has one shot: no SD or ES\n");
}

// In the first case the good file comes first, and its figures must still not be printed once the
// second is refused. An empty `err` in a case asks for some message without fixing its words.
TEST_F(ChronoFiles, RefusalsWriteNothing) {
  dir_.write("loads.csv", "name,weight\n.308,150\n");
  dir_.write("bad.csv", sample("labradar-series.csv").replace(600, 0, "x"));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"chrono", "garmin-xero-fps.csv", "loads.csv"},
       1,
       "spload: loads.csv:1: not a chronograph export of a known layout: a Garmin Xero CSV "
       "from ShotView, a LabRadar SR#### Report.csv, a MagnetoSpeed V3 LOG.CSV, or a bare "
       "list of speeds from 100 to 6,000, one a line\n"},
      {{"chrono", "missing.csv"}, 1, ""},
      {{"chrono", "magnetospeed-series.csv", "--exclude", "3"},
       2,
       "spload: chrono: --exclude needs --series, or SERIES/SHOT: 3 series are read "
       "(magnetospeed-series.csv: 4, 5, 6); usage: spload chrono FILE... [--series N] "
       "[--exclude N,N,...] [--csv]\n"},
      {{"chrono", "magnetospeed-series.csv", "--series", "9"}, 2, ""},
      {{"chrono"}, 2, ""},
      {{"chrono", "twobox-list.csv", "--list-unit", "km/h"}, 2, ""},
  };
  for (const Case& c : cases) {
    // Run for its three results together: the expected status, an output that is empty, and an
    // error text that is not.
    Outcome o = run_spload(c.args);
    EXPECT_EQ(o.status, c.status) << c.args.back() << o.err;
    EXPECT_EQ(o.out, "") << c.args.back();
    if (!c.err.empty()) {
      EXPECT_EQ(o.err, c.err);
    }
    EXPECT_NE(o.err, "");
  }
}

// Every reader holds a shot to what a chronograph measures; --exclude of the shot leaves
// it out. A bare list still tells itself by speeds of 100 to 6,000.
TEST_F(ChronoFiles, ASpeedNoChronographMeasuresIsAnErrorNamingItsLine) {
  std::string garmin = sample("garmin-xero-fps.csv");
  dir_.write("fast.csv", garmin.replace(garmin.find("2768.9"), 6, "99999"));
  std::string magneto = sample("magnetospeed-series.csv");
  // Alters shot 3 of series 5. This file holds several series, so the hint in the message has to
  // be 5/3, where the Garmin file of one series needs just the shot number.
  dir_.write("slow.csv", magneto.replace(magneto.find(" 5, 3, 2794"), 11, " 5, 3, 2.7"));
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // The same bad file goes through chrono and table, which must refuse it in the same words.
  const Case cases[] = {
      {{"chrono", "fast.csv"},
       "spload: fast.csv:4: the speed 99999 ft/s of shot 2 is outside 100 to 10000 ft/s "
       "(--exclude 2 leaves it out)\n"},
      {{"table", "--chrono", "fast.csv", "--bc", ".5"},
       "spload: fast.csv:4: the speed 99999 ft/s of shot 2 is outside 100 to 10000 ft/s "
       "(--exclude 2 leaves it out)\n"},
      {{"chrono", "slow.csv"},
       "spload: slow.csv:26: the speed 2.7 ft/s of shot 3 is outside 100 to 10000 ft/s "
       "(--exclude 5/3 leaves it out)\n"},
  };
  for (const Case& c : cases) {
    Outcome o = run_spload(c.args);
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, c.err);
  }
  // The hint given in the message has to work: with the shot excluded, its speed no longer stops
  // the read.
  EXPECT_EQ(run_spload({"chrono", "slow.csv", "--exclude", "5/3"}).status, 0);
  Outcome left_out = run_spload({"chrono", "fast.csv", "--exclude", "2", "--csv"});
  EXPECT_EQ(left_out.status, 0) << left_out.err;
  EXPECT_NE(left_out.out.find("fast.csv,1,9,"), std::string::npos) << left_out.out;
  // In m/s, 30 to 3048; a LabRadar report's downrange speeds too.
  std::string mps = sample("garmin-xero-mps.csv");
  // Finds the row of shot 2 by its start, the + 1 stepping over the line end, and then the field
  // between its first and second comma. The old speed can thus be of any length.
  const std::size_t second = mps.find("\n2,") + 1;
  const std::size_t speed = mps.find(',', second) + 1;
  // 3049.0 is one above the limit, as 10000 ft/s is exactly 3048 m/s.
  dir_.write("mps.csv", mps.replace(speed, mps.find(',', speed) - speed, " 3049.0"));
  Outcome metric = run_spload({"chrono", "mps.csv"});
  EXPECT_EQ(metric.status, 1);
  EXPECT_NE(metric.err.find("the speed 3049.0 m/s of shot 2 is outside 30 to 3048 m/s"),
            std::string::npos)
      << metric.err;
  std::string radar = sample("labradar-series.csv");
  // Leaves the muzzle speed of 2739 alone and spoils the one after it, so that the error can come
  // from nothing but the speed at 10 yd.
  dir_.write("radar.csv", radar.replace(radar.find("0003;2739;2723"), 14, "0003;2739;9"));
  Outcome downrange = run_spload({"chrono", "radar.csv"});
  EXPECT_EQ(downrange.status, 1);
  EXPECT_NE(downrange.err.find("radar.csv:21: the speed 9 ft/s at 10 yd of shot 3 is outside"),
            std::string::npos)
      << downrange.err;
  // A bare list of 150, 150 and 5900 is a list; of 99999, no export at all.
  dir_.write("list.txt", "150\n150\n5900\n");
  EXPECT_EQ(run_spload({"chrono", "list.txt"}).status, 0);
  // The speed of 99999 keeps the file from being taken as a list at all, so the message is about
  // the layout and not about shot 2.
  dir_.write("far.txt", "2700\n99999\n");
  EXPECT_NE(run_spload({"chrono", "far.txt"}).err.find("not a chronograph export"),
            std::string::npos);
}

// A shot number twice in a series is said, with both lines; excluding it cannot say which.
TEST_F(ChronoFiles, AShotNumberTwiceIsAWarningAndExcludingItAnError) {
  std::string garmin = sample("garmin-xero-fps.csv");
  dir_.write("twice.csv", garmin.replace(garmin.find("3, 2790.2"), 1, "2"));
  Outcome read = run_spload({"chrono", "twice.csv", "--csv"});
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.err.find("spload: twice.csv:5: warning: series 1: shot 2 twice, on lines 4 and 5"),
            std::string::npos)
      << read.err;
  Outcome excluded = run_spload({"chrono", "twice.csv", "--exclude", "2"});
  EXPECT_EQ(excluded.status, 2);
  EXPECT_NE(excluded.err.find("--exclude 2: twice.csv series 1 has 2 shots of that number "
                              "(lines 4, 5): the number does not say which"),
            std::string::npos)
      << excluded.err;
}

// A Garmin export cut short (as head -c leaves it) says so and loses its half row; a
// catalog takes nothing of it.
TEST_F(ChronoFiles, AGarminExportCutShortIsAWarningAndNoCatalogsVelocity) {
  const std::string garmin = sample("garmin-xero-fps.csv");
  // Byte 600 falls inside the ninth shot's row, so both signs of a cut file appear: a row with too
  // few fields and no summary block.
  dir_.write("cut.csv", garmin.substr(0, 600));
  Outcome read = run_spload({"chrono", "cut.csv", "--csv"});
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.err.find("warning: cut short? the row has "), std::string::npos) << read.err;
  EXPECT_NE(read.err.find("warning: cut short? the file ends without the summary block"),
            std::string::npos)
      << read.err;
  // Rows 1 to 8 whole: the ninth, cut in its time, is left out.
  EXPECT_NE(read.out.find("cut.csv,1,8,"), std::string::npos) << read.out;
  dir_.write("MINE.DAT", common::testing::shipped_file("BRITISH.DAT"));
  // Kept to prove that the refused add leaves the catalog byte for byte as it was, not merely that
  // it reports an error.
  const std::string before = dir_.read("MINE.DAT");
  Outcome added = run_spload({"add", "MINE.DAT", "--chrono", "cut.csv", "--bc", ".45", "--weight",
                              "140", "--diameter", ".264", "--name", "6.5X55 HANDLOAD"});
  EXPECT_EQ(added.status, 1);
  EXPECT_NE(added.err.find("spload: cut.csv: cut short? a catalog takes no series of a file that "
                           "may have lost shots; nothing added"),
            std::string::npos)
      << added.err;
  EXPECT_EQ(dir_.read("MINE.DAT"), before);
  // The whole file: not a word.
  EXPECT_EQ(run_spload({"chrono", "garmin-xero-fps.csv"}).err, "");
}

// A LabRadar report or per-shot export cut in a row (the row has fewer fields than its
// header) loses that row with the same warning; a catalog takes nothing of it.
TEST_F(ChronoFiles, ALabRadarExportCutInARowIsAWarningAndNoCatalogsVelocity) {
  const struct {
    const char* sample;
    std::size_t bytes;
    const char* says;
    const char* shots;
  } cases[] = {
      {"labradar-series.csv", 1480,
       "cut.csv:23: warning: cut short? the row has 4 of the header's "
       "17 fields: left out",
       "cut.csv,7,4,"},
      {"labradar-2023/series3Shots.csv", 1500,
       "cut.csv:7: warning: cut short? the row has 13 of the header's 23 fields: left out",
       "cut.csv,3,4,"},
  };
  for (const auto& c : cases) {
    // Both rounds write the same cut.csv, so a failure would not tell which sample it came from
    // without this trace.
    SCOPED_TRACE(c.sample);
    dir_.write("cut.csv", sample(c.sample).substr(0, c.bytes));
    Outcome read = run_spload({"chrono", "cut.csv", "--csv"});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_NE(read.err.find(c.says), std::string::npos) << read.err;
    EXPECT_NE(read.out.find(c.shots), std::string::npos) << read.out;
    // Written afresh in each round, so the second does not depend on what the first did to the
    // catalog.
    dir_.write("MINE.DAT", common::testing::shipped_file("BRITISH.DAT"));
    const std::string before = dir_.read("MINE.DAT");
    Outcome added = run_spload({"add", "MINE.DAT", "--chrono", "cut.csv", "--bc", ".45", "--weight",
                                "140", "--diameter", ".264", "--name", "6.5X55 HANDLOAD"});
    EXPECT_EQ(added.status, 1) << added.err;
    EXPECT_EQ(dir_.read("MINE.DAT"), before);
  }
}

// The shot cap is counted as the file is read: the shot after it names its own line.
TEST_F(ChronoFiles, TheShotAfterTheCapStopsTheReadAtItsLine) {
  // Makes 100001 speeds, one a line, so the first shot past the cap of 100000 has the same number
  // as its line. The file holds the list twice, 200002 shots, and the message must still name shot
  // 100001: the read stops there and does not count to the end.
  std::string list;
  for (int i = 0; i < 100001; ++i) list += i % 2 ? "2701\n" : "2699\n";
  dir_.write("many.txt", list + list);
  Outcome o = run_spload({"chrono", "many.txt"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "spload: many.txt:100001: shot 100001: more than 100000 shots in one file; the read "
            "stops here\n");
  // A file of more lines than any export of so many shots: refused where it is cut.
  dir_.write("blank.txt", "2700\n2701\n" + std::string(500000, '\n'));
  Outcome blank = run_spload({"chrono", "blank.txt"});
  EXPECT_EQ(blank.status, 1);
  EXPECT_NE(blank.err.find("blank.txt:400001: more than 400000 lines"), std::string::npos)
      << blank.err;
}

// The series has a mean of 2753.40 ft/s, so typing --mv 2753.4 must give the same output to the
// last byte. Any difference would mean that the file's mean takes another path through the
// calculation than a typed velocity.
TEST_F(ChronoFiles, TheMeanStandsForTheMuzzleVelocity) {
  Outcome chrono = run_spload(
      {"table", "--chrono", "labradar-series.csv", "--bc", ".45", "--csv", "--ranges", "0,300"});
  Outcome typed =
      run_spload({"table", "--mv", "2753.4", "--bc", ".45", "--csv", "--ranges", "0,300"});
  ASSERT_EQ(chrono.status, 0) << chrono.err;
  EXPECT_EQ(chrono.out, typed.out);
  // The powder correction applies to the mean, --mv-temp being the temperature of the shots;
  // mpbr takes the mean too. The text is that of --mv but for the chronograph's line.
  for (const std::vector<std::string>& more :
       {std::vector<std::string>{"table", "--mv-temp", "50", "--powder-sens", "1.5",
                                 "--powder-temp", "80"},
        std::vector<std::string>{"mpbr", "--vital", "8"}}) {
    std::vector<std::string> from_file = more, typed_in = more;
    from_file.insert(from_file.end(), {"--chrono", "labradar-series.csv", "--bc", ".45"});
    typed_in.insert(typed_in.end(), {"--mv", "2753.4", "--bc", ".45"});
    Outcome a = run_spload(from_file), b = run_spload(typed_in);
    ASSERT_EQ(a.status, 0) << a.err;
    std::string without_chrono = a.out;
    const std::size_t line = without_chrono.find("Chrono: ");
    // Stops the test if the line is missing; the erase below needs a real position.
    ASSERT_NE(line, std::string::npos) << a.out;
    std::size_t end = without_chrono.find('\n', line) + 1;
    // The chronograph's line may be wrapped, and its further lines start with 8 blanks. They are
    // taken along, so that what is left can be compared with the run that had --mv.
    while (without_chrono.compare(end, 8, "        ") == 0)
      end = without_chrono.find('\n', end) + 1;
    without_chrono.erase(line, end - line);
    EXPECT_EQ(without_chrono, b.out) << more[0];
  }
  // Two sources for one velocity are a usage error; neither wins silently.
  Outcome both =
      run_spload({"table", "--chrono", "labradar-series.csv", "--mv", "2700", "--bc", ".45"});
  EXPECT_EQ(both.status, 2);
  // A table needs one velocity and this file has three series. The message lists their numbers, so
  // the user can choose without opening the file.
  Outcome many = run_spload({"table", "--chrono", "magnetospeed-series.csv", "--bc", ".45"});
  EXPECT_EQ(many.status, 2);
  EXPECT_NE(many.err.find("one series is needed: choose it with --series "
                          "(magnetospeed-series.csv: 4, 5, 6)"),
            std::string::npos)
      << many.err;
  Outcome lone = run_spload({"table", "--series", "5", "--mv", "2700", "--bc", ".45"});
  EXPECT_EQ(lone.status, 2);
  EXPECT_NE(lone.err.find("--series: needs --chrono FILE"), std::string::npos) << lone.err;
}

TEST_F(ChronoFiles, AddStoresTheMeanRoundedAsEveryCatalogVelocity) {
  dir_.write("MINE.DAT", common::testing::shipped_file("BRITISH.DAT"));
  Outcome added = run_spload({"add", "MINE.DAT", "--chrono", "magnetospeed-series.csv", "--series",
                              "5", "--bc", ".45", "--weight", "140", "--diameter", ".264", "--name",
                              "6.5X55 HANDLOAD", "--dry-run"});
  // Neither run changes MINE.DAT under --dry-run, so both start from the same catalog and their
  // outputs can be compared whole.
  Outcome typed = run_spload({"add", "MINE.DAT", "--mv", "2780", "--bc", ".45", "--weight", "140",
                              "--diameter", ".264", "--name", "6.5X55 HANDLOAD", "--dry-run"});
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(added.out, typed.out);  // 2779.8 stored as 2780
}

// Four shots of whole speeds often average to a half: 2700.50 is 2701 in the table's
// heading, in its first row and in the catalog, half up as every velocity is.
TEST_F(ChronoFiles, AMeanOfAHalfIsRoundedUpAlike) {
  // The sum is 10802, a quarter of which is 2700.5, exactly on the half. Rounding half to even, as
  // printf does with such a value, would give 2700 and fail here.
  dir_.write("half.txt", "2699\n2700\n2701\n2702\n");
  Outcome table = run_spload({"table", "--chrono", "half.txt", "--bc", ".45"});
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_TRUE(table.out.starts_with("Load:  2701 ft/s, G1 BC 0.45\n")) << table.out;
  EXPECT_NE(table.out.find("\n     0      2701 "), std::string::npos) << table.out;
  // The typed 2700.5 must round in the same way, or a velocity would depend on how it was given.
  Outcome typed = run_spload({"table", "--mv", "2700.5", "--bc", ".45"});
  EXPECT_TRUE(typed.out.starts_with("Load:  2701 ft/s,")) << typed.out;
  dir_.write("MINE.DAT", common::testing::shipped_file("BRITISH.DAT"));
  Outcome added = run_spload({"add", "MINE.DAT", "--chrono", "half.txt", "--bc", ".45", "--weight",
                              "140", "--diameter", ".264", "--name", "X", "--dry-run"});
  ASSERT_EQ(added.status, 0) << added.err;
  // Looks between the weight and the next velocity, so the 2701 found is the one stored for the
  // muzzle.
  EXPECT_NE(added.out.find(", 140, 2701, "), std::string::npos) << added.out;
}

TEST_F(ChronoFiles, DescribeChronoWritesTheFiguresIntoTheDescription) {
  dir_.write("MINE.DAT", common::testing::shipped_file("BRITISH.DAT"));
  Outcome added = run_spload({"add", "MINE.DAT", "--chrono", "labradar-series.csv", "--bc", ".45",
                              "--weight", "140", "--diameter", ".264", "--name", "6.5X55 HANDLOAD",
                              "--description", "41.5 GR H4350", "--describe-chrono"});
  ASSERT_EQ(added.status, 0) << added.err;
  // The figures are joined to the given description with a semicolon. They contain commas, so the
  // item has to stand in quotes in the catalog, or its parts would be read as further items and
  // shift the record. The velocity after the weight is the mean of 2753.40 stored as 2753.
  EXPECT_NE(
      dir_.read("MINE.DAT")
          .find(", \"41.5 GR H4350; 10 SHOTS, MEAN 2753.40, SD 10.416, ES 31.0 FT/S\", 140, 2753"),
      std::string::npos)
      << dir_.read("MINE.DAT");
  Outcome alone = run_spload({"add", "MINE.DAT", "--mv", "2700", "--bc", ".45", "--weight", "140",
                              "--diameter", ".264", "--name", "X", "--describe-chrono"});
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.err.find("--describe-chrono: needs --chrono FILE"), std::string::npos);
}

// A CSV of loads never names a file to read: --chrono is no column of import.
TEST_F(ChronoFiles, ImportTakesNoChronographColumn) {
  dir_.write("loads.csv",
             "name,class,cxp,description,diameter_in,weight_gr,bc,chrono\r\n"
             "X,2M,1.5,D,.264,140,.646,labradar-series.csv\r\n");
  Outcome o = run_spload({"import", "loads.csv", "--out", "MINE.DAT"});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("unknown column: chrono"), std::string::npos) << o.err;
  // The column is refused before an output file is made, so no half-written catalog is left
  // behind.
  EXPECT_FALSE(dir_.exists("MINE.DAT"));
}

TEST_F(ChronoFiles, TheSpreadIsThePathAtMeanLessAndMoreSdWithTheBoreOfTheMean) {
  Outcome chrono = run_spload(
      {"table", "--chrono", "garmin-xero-fps.csv", "--bc", ".5", "--zero", "200", "--csv"});
  ASSERT_EQ(chrono.status, 0) << chrono.err;
  const auto rows = testing::csv_rows(chrono.out);
  // A zero together with a series adds the last two columns: the path for a mean one SD lower and
  // for one SD higher.
  ASSERT_EQ(rows[0], (std::vector<std::string>{"range_yd", "velocity_fps", "energy_ftlbf", "time_s",
                                               "path_in", "path_low_in", "path_high_in"}));
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[1][4], rows[1][5]);  // at the muzzle: the sight height below
  EXPECT_EQ(rows[1][4], rows[1][6]);
  // Carries the width of the row before. It is set on each pass but compared from row 4 on, so row
  // 4 is measured against row 3; up to there the band need not widen.
  double width = 0;
  for (std::size_t r = 2; r < rows.size(); ++r) {
    const double path = std::stod(rows[r][4]), low = std::stod(rows[r][5]),
                 high = std::stod(rows[r][6]);
    EXPECT_LT(low, high) << rows[r][0];
    // Equality is allowed here but not between low and high, since near the zero the printed
    // figures can round to the same value as the path.
    EXPECT_LE(low, path) << rows[r][0];
    EXPECT_GE(high, path) << rows[r][0];
    if (r > 3) {
      EXPECT_GT(high - low, width) << rows[r][0];  // wider beyond the zero
    }
    width = high - low;
  }
  // --mv-sd gives the same spread for the same mean and SD.
  Outcome typed = run_spload(
      {"table", "--mv", "2780.83", "--mv-sd", "10.8729", "--bc", ".5", "--zero", "200", "--csv"});
  ASSERT_EQ(typed.status, 0) << typed.err;
  EXPECT_EQ(testing::csv_rows(typed.out), rows);
  // Without a zero: no spread; --mv-sd is refused, --chrono only gives the mean.
  Outcome no_zero = run_spload({"table", "--mv", "2780", "--mv-sd", "10", "--bc", ".5"});
  EXPECT_EQ(no_zero.status, 2);
  EXPECT_NE(no_zero.err.find("--mv-sd: needs --zero or --sight-in"), std::string::npos);
  // The series has an SD here too, but without a zero the table stays at four columns and raises
  // no error.
  Outcome plain = run_spload({"table", "--chrono", "garmin-xero-fps.csv", "--bc", ".5", "--csv"});
  EXPECT_EQ(testing::csv_rows(plain.out)[0].size(), 4u);
  // One SD either side must stay a muzzle velocity: refused before anything is solved,
  // where the abort of the solver's own refusal came before.
  struct Wide {
    std::vector<std::string> args;
    std::string message;
  };
  // Tries both ends of the range. The first takes 300 - 400 = -100, below the least velocity of
  // 100; the second takes 9800 + 201 = 10001, a single ft/s above the greatest, while its lower
  // side of 9599 is in order.
  const Wide wide[] = {
      {{"table", "--mv", "300", "--mv-sd", "400", "--bc", ".4", "--zero", "100"},
       "spload: table: --mv-sd: takes the muzzle velocity to 300 - 400 = -100 ft/s, below 100 "
       "ft/s"},
      {{"table", "--mv", "9800", "--mv-sd", "201", "--bc", ".4", "--sight-in", "3@100"},
       "--mv-sd: takes the muzzle velocity to 9800 + 201 = 10001 ft/s, above 10000 ft/s"},
  };
  for (const Wide& w : wide) {
    Outcome o = run_spload(w.args);
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_NE(o.err.find(w.message), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
  }
  // Each speed passes on its own and chrono accepts the list, but the mean is 6200 / 3 = 2066.7
  // and the SD about 3320, so one SD less is below zero. The message names the series' SD, as no
  // --mv-sd was typed.
  dir_.write("wide.txt", "150\n150\n5900\n");
  Outcome list = run_spload({"table", "--chrono", "wide.txt", "--bc", ".4", "--zero", "100"});
  EXPECT_EQ(list.status, 2) << list.err;
  EXPECT_NE(list.err.find("--chrono: the series' SD takes the muzzle velocity to 2066.7 - "),
            std::string::npos)
      << list.err;
  // A series of one shot has no SD to spread.
  Outcome one = run_spload({"table", "--chrono", "twobox-list.csv", "--exclude",
                            "1,2,3,4,5,6,7,8,9", "--bc", ".5", "--zero", "200"});
  EXPECT_EQ(one.status, 1);
  EXPECT_NE(one.err.find("series 1 has one shot: the path spread needs its SD"), std::string::npos)
      << one.err;
}

TEST_F(ChronoFiles, TheCardSaysTheSpreadInWordsAtTheLongestRange) {
  // The card reads the settings and the game guide, so both files have to be in the folder beside
  // the export.
  for (const char* name : {"DEFAULT.DFT", "DEFAULT.LVL"}) {
    dir_.write(name, common::testing::shipped_file(name));
  }
  Outcome card = run_spload({"card", "--chrono", "labradar-series.csv", "--bc", ".5", "--weight",
                             "140", "--diameter", ".264", "--game", "deer"});
  ASSERT_EQ(card.status, 0) << card.err;
  EXPECT_NE(card.out.find("Chrono: labradar-series.csv series 7:\n"
                          "        10 shots, mean 2753.40 ft/s, SD 10.416, ES 31.0\n"),
            std::string::npos)
      << card.out;
  // The card's lines are wrapped: the words as one line.
  std::string words = card.out;
  // Takes a line end and two blanks of indent as one blank. Each replacement removes a line end,
  // so the loop comes to its end.
  for (std::size_t at; (at = words.find("\n  ")) != std::string::npos;) words.replace(at, 3, " ");
  // Two in three is the share of a normal distribution within one SD either side of the mean,
  // about 68 percent. The SD of 10.416 is given here with one decimal.
  EXPECT_NE(words.find("With the muzzle velocity's SD of 10.4 ft/s alone, at 500 yd about two "
                       "shots in three land between "),
            std::string::npos)
      << card.out;
  Outcome csv = run_spload({"card", "--chrono", "labradar-series.csv", "--bc", ".5", "--weight",
                            "140", "--diameter", ".264", "--game", "deer", "--csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  const auto header = testing::csv_rows(csv.out)[0];
  // Looks the columns up by name, so the test does not depend on where they stand among the card's
  // others.
  EXPECT_NE(std::find(header.begin(), header.end(), "path_low_in"), header.end());
  EXPECT_NE(std::find(header.begin(), header.end(), "path_high_in"), header.end());
}

// The 2023 app's per-shot export takes its units from the report beside it in its folder;
// without one it is ft/s, said once.
class PerShotExport : public testing::ChronoFolder {
 protected:
  // Takes no samples, because the test is about which files lie side by side and sets up its own
  // folders.
  PerShotExport() : ChronoFolder({}) {}
};

TEST_F(PerShotExport, UnitsComeFromTheReportBesideIt) {
  const TempDir& dir = dir_;
  // One folder gets the shots with their report and the other the shots alone, so the same export
  // is read with and without a source for its units.
  std::filesystem::create_directory(dir.path() / "day");
  std::filesystem::create_directory(dir.path() / "alone");
  dir.write("day/series3Shots.csv", sample("labradar-2023/series3Shots.csv"));
  std::string report = sample("labradar-2023/series3.csv");
  // Says m/s in place of the sample's fps, since with fps a report that was never read would give
  // the same figures as the assumed ft/s. The speeds, about 2751, also lie below the 3048 allowed
  // in m/s.
  report.replace(report.find("Units velocity;fps;"), 19, "Units velocity;m/s;");
  dir.write("day/series3.csv", report);
  dir.write("alone/series3Shots.csv", sample("labradar-2023/series3Shots.csv"));
  Outcome beside = run_spload({"chrono", "day/series3Shots.csv", "--csv"});
  ASSERT_EQ(beside.status, 0) << beside.err;
  EXPECT_EQ(beside.err, "");
  // The same speeds read as m/s, printed in ft/s (figures computed apart, exact fractions).
  EXPECT_EQ(beside.out,
            "file,series,shots,mean_fps,sd_fps,es_fps,min_fps,max_fps\r\n"
            "day/series3Shots.csv,3,5,9026.94,24.373,64.0,8992.9,9056.9\r\n");
  // The same numbers now count as ft/s: a mean of 2751.41, where the folder with the report gave
  // 2751.41 / 0.3048 = 9026.94.
  Outcome alone = run_spload({"chrono", "alone/series3Shots.csv"});
  ASSERT_EQ(alone.status, 0) << alone.err;
  EXPECT_EQ(alone.err,
            "spload: alone/series3Shots.csv: warning: no report \"series3.csv\" beside it to "
            "give its units: ft/s assumed, the distances' unit unknown\n");
  EXPECT_EQ(alone.out,
            "alone/series3Shots.csv: LabRadar per-shot export\n"
            "  series  shots      mean  SD (n-1)      ES       min       max  ft/s\n"
            "       3      5   2751.41     7.429    19.5    2741.0    2760.6\n");
}

}  // namespace
}  // namespace spload
