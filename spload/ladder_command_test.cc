/*
 * Runs the ladder command as a user would, on sample logs and on small lists written by the tests,
 * and checks the exit status, both output streams and the HTML page. The Ladders fixture supplies
 * the samples in the folder behind dir_, where the tests also write their own files. Some tests
 * compare a whole output; others look for single rows whose numbers follow from the speeds given.
 * The last test also opens the page in headless Chromium and is skipped at that point if none is
 * installed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "common/testing/headless_browser.h"
#include "common/testing/run_program.h"
#include "spload/chrono_fixture.h"
#include "spload/command_fixture.h"

namespace spload {
namespace {

using common::testing::HeadlessBrowser;
using common::testing::Json;
using common::testing::TempDir;
using testing::Outcome;
using testing::run_spload;

std::string sample(const std::string& name) { return testing::chrono_sample(name); }

// The number at the end of a LabRadar or Garmin name is the rung: 1 is the series for 40.0 gr, 4
// the one for 41.5 gr. The MagnetoSpeed log holds the fifth charge as well.
std::vector<std::string> ladder_samples() {
  std::vector<std::string> names = {"ladder-magnetospeed.csv"};
  for (int i = 1; i <= 4; ++i) {
    names.push_back("ladder-labradar-" + std::to_string(i) + ".csv");
    names.push_back("ladder-garmin-" + std::to_string(i) + ".csv");
  }
  return names;
}

// The ladders of the samples: the same five means (2700, 2760, 2770, 2830, 2890 ft/s at
// 40.0 to 42.0 gr by 0.5) in one MagnetoSpeed log, the first four in one LabRadar report
// and in one Garmin file each. The gains are 120, 20, 120, 120 ft/s per grain: the median
// is 120 (of four pairs; 120 of three), so 40.5-41.0 gr is the one flat pair.
class Ladders : public testing::ChronoFolder {
 protected:
  Ladders() : ChronoFolder(ladder_samples()) {}
};

TEST_F(Ladders, SeveralSeriesOfOneMagnetoSpeedLog) {
  Outcome o = run_spload(
      {"ladder", "ladder-magnetospeed.csv", "--charges", "40.0,40.5,41.0,41.5,42.0", "--csv"});
  ASSERT_EQ(o.status, 0) << o.err;
  // A gain stands in the row of the pair's second charge: (2770 - 2760) / 0.5 = 20 at 41.0 gr,
  // which is below 60, half the median, so that row says yes. The first row has no charge before
  // it, hence the empty cell.
  EXPECT_EQ(o.out,
            "charge_gr,series,shots,mean_fps,sd_fps,es_fps,gain_fps_per_gr,flat\r\n"
            "40.0,1,4,2700.00,4.320,10.0,,no\r\n"
            "40.5,2,4,2760.00,4.761,10.0,120.0,no\r\n"
            "41.0,3,4,2770.00,1.826,4.0,20.0,yes\r\n"
            "41.5,4,4,2830.00,6.583,14.0,120.0,no\r\n"
            "42.0,5,4,2890.00,7.348,18.0,120.0,no\r\n");
  // With a charge for each series there is nothing to warn of.
  EXPECT_EQ(o.err, "");
}

TEST_F(Ladders, OneLabRadarReportPerCharge) {
  Outcome o = run_spload({"ladder", "ladder-labradar-1.csv", "ladder-labradar-2.csv",
                          "ladder-labradar-3.csv", "ladder-labradar-4.csv", "--charges",
                          "40,40.5,41,41.5", "--powder", "H4350"});
  ASSERT_EQ(o.status, 0) << o.err;
  // The charges were typed as 40, 40.5, 41 and 41.5 and print to the most decimals among them. The
  // four files hold differently numbered series, so the bare numbers are enough as names. Four
  // charges make three pairs, the fewest that give a median. The band has two charges and so no
  // single middle; the command takes the lower, 40.5 gr.
  EXPECT_EQ(o.out,
            "Powder: H4350\n"
            "\n"
            "  charge  shots      mean  SD (n-1)      ES      gain  flat  series\n"
            "      gr             ft/s      ft/s    ft/s   ft/s/gr\n"
            "    40.0      4   2700.00     4.320    10.0                  11\n"
            "    40.5      4   2760.00     4.761    10.0    +120.0        12\n"
            "    41.0      4   2770.00     1.826     4.0     +20.0   yes  13\n"
            "    41.5      4   2830.00     6.583    14.0    +120.0        14\n"
            "\n"
            "Flat spots (a gain below half the median gain):\n"
            "  40.5-41.0 gr: +20 ft/s per grain, against a median of +120\n"
            "Lowest SD: 41.0 gr (series 13), 1.826 ft/s.\n"
            "\n"
            "To put the flattest band's lower charge, 40.5 gr, in a catalog:\n"
            "  spload add CATALOG.DAT --name NAME --bc BC --weight W --diameter D \\\n"
            "      --chrono ladder-labradar-2.csv --series 12\n");
  // The table and the findings alike have to fit an 80-column terminal.
  for (const std::string& line : common::testing::split_lines(o.out)) {
    EXPECT_LE(line.size(), 80u) << line;
  }
}

TEST_F(Ladders, GarminFilesPairedByNameInAnyOrderAndInMetric) {
  // The files, the pairs and the charges are each in a different order, yet the rows must come out
  // by rising charge. Each Garmin file holds a series 1, so both the pairs and the printed names
  // need FILE:1. The charges carry "gr" because a bare number would be grams here.
  Outcome o = run_spload({"ladder", "ladder-garmin-3.csv", "ladder-garmin-1.csv",
                          "ladder-garmin-4.csv", "ladder-garmin-2.csv", "--charge",
                          "ladder-garmin-4.csv:1=41.5gr,ladder-garmin-1.csv:1=40.0gr,"
                          "ladder-garmin-2.csv:1=40.5gr,ladder-garmin-3.csv:1=41gr",
                          "--csv", "--units", "metric"});
  ASSERT_EQ(o.status, 0) << o.err;
  // 40.0 gr is 2.592 g; 2700 ft/s 822.96 m/s; 120 ft/s per grain 564.5 m/s per gram.
  EXPECT_EQ(o.out,
            "charge_g,series,shots,mean_mps,sd_mps,es_mps,gain_mps_per_g,flat\r\n"
            "2.592,ladder-garmin-1.csv:1,4,822.96,0.658,1.5,,no\r\n"
            "2.624,ladder-garmin-2.csv:1,4,841.25,0.726,1.5,564.5,no\r\n"
            "2.657,ladder-garmin-3.csv:1,4,844.30,0.278,0.6,94.1,yes\r\n"
            "2.689,ladder-garmin-4.csv:1,4,862.58,1.003,2.1,564.5,no\r\n");
}

TEST_F(Ladders, FewPairsOneShotSeriesAndExclusions) {
  // Series 2 left with one shot: no SD, but its mean still takes part in the gains.
  Outcome o = run_spload({"ladder", "ladder-magnetospeed.csv", "--charges",
                          "40.0,40.5,41.0,41.5,42.0", "--exclude", "2/1,2/2,2/3", "--csv"});
  ASSERT_EQ(o.status, 0) << o.err;
  // The one shot left is 2765 ft/s, so the gain is (2765 - 2700) / 0.5 = 130. The SD and ES cells
  // are empty and not 0.
  EXPECT_NE(o.out.find("\r\n40.5,2,1,2765.00,,,130.0,no\r\n"), std::string::npos) << o.out;
  EXPECT_NE(o.err.find("series 2 has one shot: no SD or ES"), std::string::npos) << o.err;
  // Three charges make two pairs, one short of kFewestPairs. Without a median there is no flat
  // band, and so no charge to suggest an add command for.
  Outcome three = run_spload({"ladder", "ladder-garmin-1.csv", "ladder-garmin-2.csv",
                              "ladder-garmin-3.csv", "--charges", "40,40.5,41"});
  ASSERT_EQ(three.status, 0) << three.err;
  EXPECT_NE(three.out.find("Fewer than 3 pairs of charges: no flat spots"), std::string::npos);
  EXPECT_EQ(three.out.find("spload add"), std::string::npos);
}

// The add command the ladder ends with takes the very shots of the ladder's row: the shots
// left out, and a bare list's unit.
TEST_F(Ladders, TheAddHintTakesTheShotsOfTheLaddersRow) {
  Outcome o = run_spload({"ladder", "ladder-magnetospeed.csv", "--charges",
                          "40.0,40.5,41.0,41.5,42.0", "--exclude", "2/4,4/1"});
  ASSERT_EQ(o.status, 0) << o.err;
  // Without its fourth shot, 2765, series 2 averages 8275 / 3 = 2758.33 instead of 2760.
  EXPECT_NE(o.out.find("    40.5      3   2758.33"), std::string::npos) << o.out;
  // "2/4" turns into a plain 4, since --series already names the series. The exclusion of 4/1 is
  // absent because the command takes no shots from series 4.
  const std::string hint = "--chrono ladder-magnetospeed.csv --series 2 --exclude 4\n";
  ASSERT_TRUE(o.out.ends_with(hint)) << o.out;
  // The hint is run with real values in place of its placeholders, to show that add arrives at the
  // same mean: 2758.33, stored as 2758.
  Outcome add = run_spload({"add", "MINE.DAT", "--create", "--ranges", "0,100", "--name", "X",
                            "--bc", ".5", "--weight", "140", "--diameter", ".264", "--chrono",
                            "ladder-magnetospeed.csv", "--series", "2", "--exclude", "4"});
  ASSERT_EQ(add.status, 0) << add.err;
  EXPECT_NE(dir_.read("MINE.DAT").find(", 140, 2758, "), std::string::npos)
      << dir_.read("MINE.DAT");

  // Bare lists in m/s: the hint says so, else add would read them as ft/s.
  const char* lists[] = {"800\n802\n", "830\n832\n", "833\n835\n", "860\n862\n"};
  std::vector<std::string> args = {"ladder"};
  for (int i = 0; i < 4; ++i) {
    dir_.write("l" + std::to_string(i) + ".txt", lists[i]);
    args.push_back("l" + std::to_string(i) + ".txt");
  }
  args.insert(args.end(), {"--charges", "40,40.5,41,41.5", "--list-unit", "m/s"});
  Outcome metric = run_spload(args);
  ASSERT_EQ(metric.status, 0) << metric.err;
  EXPECT_TRUE(metric.out.ends_with("--chrono l1.txt --series 1 --list-unit m/s\n")) << metric.out;
}

// A pair that loses velocity with more powder is noise, not a node: it falls, and is never
// a flat spot; the flattest band is the one whose velocity moves least. Gains of +200,
// -100, +200, +10, +200 ft/s per grain.
TEST_F(Ladders, APairThatFallsIsNoiseNotAFlatSpot) {
  // Two shots on either side of each mean, 2700, 2800, 2750, 2850, 2855 and 2955 ft/s, so each
  // series has an SD of 1.414 and a spread of 2. Sorted, the gains are -100, 10, 200, 200, 200:
  // the median is 200 and a flat gain lies from 0 to below 100.
  const char* lists[] = {"2699\n2701\n", "2799\n2801\n", "2749\n2751\n",
                         "2849\n2851\n", "2854\n2856\n", "2954\n2956\n"};
  std::vector<std::string> args = {"ladder"};
  for (int i = 0; i < 6; ++i) {
    dir_.write("s" + std::to_string(i) + ".txt", lists[i]);
    args.push_back("s" + std::to_string(i) + ".txt");
  }
  args.insert(args.end(), {"--charges", "40,40.5,41,41.5,42,42.5"});
  Outcome o = run_spload(args);
  ASSERT_EQ(o.status, 0) << o.err;
  // -100 is below half the median as well, so a test of that limit alone would call this pair
  // flat; the lower bound of 0 is what keeps it out.
  EXPECT_NE(o.out.find("    41.0      2   2750.00     1.414     2.0    -100.0 falls  s2.txt:1\n"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("Flat spots (a gain below half the median gain):\n"
                       "  41.5-42.0 gr: +10 ft/s per grain, against a median of +200\n"
                       "Falls (noise, not a node): 40.5-41.0 gr: -100 ft/s per grain\n"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("To put the flattest band's lower charge, 41.5 gr, in a catalog:"),
            std::string::npos)
      << o.out;
  // s3.txt was fired with 41.5 gr, the lower charge of the only flat pair.
  EXPECT_TRUE(o.out.ends_with("--chrono s3.txt --series 1\n")) << o.out;
  // The same ladder as CSV: the falling gain keeps its minus sign, the flat one loses its plus.
  args.push_back("--csv");
  Outcome csv = run_spload(args);
  EXPECT_NE(csv.out.find("\r\n41.0,s2.txt:1,2,2750.00,1.414,2.0,-100.0,falls\r\n"),
            std::string::npos)
      << csv.out;
  EXPECT_NE(csv.out.find("\r\n42.0,s4.txt:1,2,2855.00,1.414,2.0,10.0,yes\r\n"), std::string::npos);

  // A ladder that only falls between its flat-looking pairs has no flat spot; equal means
  // neither fall nor are refused as flat. Gains +100, 0, -50, +100.
  const char* flat_lists[] = {"2700\n2700\n", "2750\n2750\n", "2750\n2750\n", "2725\n2725\n",
                              "2775\n2775\n"};
  std::vector<std::string> more = {"ladder"};
  for (int i = 0; i < 5; ++i) {
    dir_.write("f" + std::to_string(i) + ".txt", flat_lists[i]);
    more.push_back("f" + std::to_string(i) + ".txt");
  }
  more.insert(more.end(), {"--charges", "40,40.5,41,41.5,42", "--csv"});
  Outcome zero = run_spload(more);
  ASSERT_EQ(zero.status, 0) << zero.err;
  EXPECT_NE(zero.out.find("\r\n41.0,f2.txt:1,2,2750.00,0.000,0.0,0.0,yes\r\n"), std::string::npos)
      << zero.out;
  EXPECT_NE(zero.out.find("\r\n41.5,f3.txt:1,2,2725.00,0.000,0.0,-50.0,falls\r\n"),
            std::string::npos)
      << zero.out;
}

// Series left without a charge are one line, named as the device names them.
TEST_F(Ladders, SeriesWithoutAChargeAreOneLine) {
  // Five series 1-5, then 1-5 again after a reset (1#2 ... 5#2), then 8 and 9.
  auto block = [](int series, int speed) {
    const std::string n = (series < 10 ? " " : "") + std::to_string(series);
    return "Series," + n + ", Shots:, 2\r\n\r\nSeries,Shot,Speed   \r\n" + n + ", 1, " +
           std::to_string(speed) + ", ft/s   \r\n" + n + ", 2, " + std::to_string(speed + 2) +
           ", ft/s   \r\n----,----,----,---- \r\n";
  };
  std::string log;
  // A number that comes back in the same log is a new series and gets a suffix, so the second 1 is
  // named 1#2 and a plain 2 still means one series.
  for (int series : {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 8, 9}) log += block(series, 2700 + 10 * series);
  dir_.write("log.csv", log);
  Outcome o = run_spload({"ladder", "log.csv", "--charge", "2=40,4=41,1#2=42"});
  ASSERT_EQ(o.status, 0) << o.err;
  // Twelve series less the three paired leave nine. 2#2 to 5#2 are four in a row and are joined; 5
  // and 2#2 differ in suffix; 8 and 9 are only two and stay apart.
  EXPECT_EQ(o.err, "spload: 9 series have no --charge and are left out: 1, 3, 5, 2#2-5#2, 8, 9\n");
  // The wording for a single series: "has" and "is", not "have" and "are".
  Outcome one =
      run_spload({"ladder", "ladder-magnetospeed.csv", "--charge", "1=40,2=41,3=42,4=43"});
  EXPECT_EQ(one.err, "spload: 1 series has no --charge and is left out: 5\n");
  Outcome files = run_spload({"ladder", "ladder-garmin-1.csv", "ladder-garmin-2.csv",
                              "ladder-garmin-3.csv", "ladder-garmin-4.csv", "--charge",
                              "ladder-garmin-1.csv:1=40,ladder-garmin-2.csv:1=41"});
  // With several files each name carries its file. The two are not joined, since a run stays
  // within one file.
  EXPECT_EQ(files.err,
            "spload: 2 series have no --charge and are left out: ladder-garmin-3.csv:1, "
            "ladder-garmin-4.csv:1\n");
}

// The spread to the resolution of the files' own speeds: two decimals for speeds of two.
TEST_F(Ladders, TheSpreadHasTheResolutionOfTheSpeeds) {
  // The first spread is 2701.57 - 2700.12 = 1.45, and the last is 0.06, which would print as 0.1
  // at one decimal. The SD keeps its three decimals: 1.45 / 1.414 = 1.025.
  const char* lists[] = {"2700.12\n2701.57\n", "2760.03\n2761.11\n", "2770.40\n2770.46\n"};
  std::vector<std::string> args = {"ladder"};
  for (int i = 0; i < 3; ++i) {
    dir_.write("d" + std::to_string(i) + ".txt", lists[i]);
    args.push_back("d" + std::to_string(i) + ".txt");
  }
  args.insert(args.end(), {"--charges", "40,40.5,41", "--csv"});
  Outcome o = run_spload(args);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("\r\n40.0,d0.txt:1,2,2700.85,1.025,1.45,,no\r\n"), std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("\r\n41.0,d2.txt:1,2,2770.43,0.042,0.06,"), std::string::npos) << o.out;
}

// A file's name reaches the terminal escaped everywhere: in the table, in the CSV and in the
// suggested command, quoted there so that pasted it names the same file.
TEST_F(Ladders, ControlBytesOfANameNeverReachTheTerminal) {
  // The speeds of the falling ladder above, chosen because its add command names s3.txt, the file
  // given the awkward name here.
  const char* lists[] = {"2699\n2701\n", "2799\n2801\n", "2749\n2751\n",
                         "2849\n2851\n", "2854\n2856\n", "2954\n2956\n"};
  std::vector<std::string> args = {"ladder"};
  for (int i = 0; i < 6; ++i) {
    // The fourth name holds an escape byte, a bell byte and an apostrophe: the first two must not
    // be printed raw, and the last must not end the quoting in the suggested command.
    const std::string name = "s" + std::to_string(i) + (i == 3 ? "\x1b]0;x\x07'.txt" : ".txt");
    dir_.write(name, lists[i]);
    args.push_back(name);
  }
  args.insert(args.end(), {"--charges", "40,40.5,41,41.5,42,42.5"});
  for (bool csv : {false, true}) {
    std::vector<std::string> with = args;
    if (csv) with.push_back("--csv");
    Outcome o = run_spload(with);
    ASSERT_EQ(o.status, 0) << o.err;
    // Neither raw byte may appear anywhere in the output, whichever format it is in.
    EXPECT_EQ(o.out.find_first_of("\x1b\x07"), std::string::npos) << o.out;
    if (csv) {
      EXPECT_NE(o.out.find(",s3\\x1b]0;x\\x07'.txt:1,"), std::string::npos) << o.out;
    } else {
      // The name is escaped first and then cut to the 19 characters the table has for it, with its
      // end kept. The cut falls inside the escape "\x1b", of which only the "b" is left.
      EXPECT_NE(o.out.find("...b]0;x\\x07'.txt:1\n"), std::string::npos) << o.out;
      // The $'...' form has the shell turn the escapes back into the bytes of the real name, and
      // the apostrophe is written \' inside it.
      EXPECT_TRUE(o.out.ends_with("--chrono $'s3\\x1b]0;x\\x07\\'.txt' --series 1\n")) << o.out;
    }
  }
  // Given the name with its real bytes, the chrono command opens the same file, and its CSV
  // escapes the name in the same way.
  Outcome chrono = run_spload({"chrono", "s3\x1b]0;x\x07'.txt", "--csv"});
  ASSERT_EQ(chrono.status, 0) << chrono.err;
  EXPECT_NE(chrono.out.find("\ns3\\x1b]0;x\\x07'.txt,1,2,"), std::string::npos) << chrono.out;
}

TEST_F(Ladders, RefusalsWriteNothing) {
  // A command line and a piece of the complaint it must bring.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each case breaks one rule: the count of charges, their strict rise, a missing option, an
  // unknown series, equal charges, an ambiguous name, or the range. The range goes by the unit as
  // typed: 0.02g is judged in grams although the ladder is in grains, and a bare 20 is grams under
  // --units metric.
  const Case cases[] = {
      {{"ladder", "ladder-magnetospeed.csv", "--charges", "40,40.5,41"},
       "--charges: 3 charges for 5 series (ladder-magnetospeed.csv: 1, 2, 3, 4, 5)"},
      {{"ladder", "ladder-magnetospeed.csv", "--charges", "40,40.5,40.5,41,42"},
       "--charges: '40.5' does not rise from '40.5'"},
      {{"ladder", "ladder-magnetospeed.csv"}, "--charges (the charges, or --charge SERIES=C,...)"},
      {{"ladder", "ladder-magnetospeed.csv", "--charge", "1=40,9=41"},
       "--charge: --series 9: no such series"},
      {{"ladder", "ladder-magnetospeed.csv", "--charge", "1=40,2=40"},
       "--charge: two series at '40': charges must differ"},
      {{"ladder", "ladder-garmin-1.csv", "ladder-garmin-2.csv", "--charge", "1=40,1=41"},
       "--charge: '1' is more than one series: name it FILE:SERIES"},
      // What a cartridge holds, in the unit each charge was typed in.
      {{"ladder", "ladder-magnetospeed.csv", "--charges", "1e300,1e301,1e302,1e303,1e304"},
       "--charges: 1e300 is outside 0.5 to 300 gr"},
      {{"ladder", "ladder-magnetospeed.csv", "--charges", "0,40.5,41,41.5,42"},
       "--charges: 0 is outside 0.5 to 300 gr"},
      {{"ladder", "ladder-magnetospeed.csv", "--charges", "40,40.5,41,41.5,301"},
       "--charges: 301 is outside 0.5 to 300 gr"},
      {{"ladder", "ladder-magnetospeed.csv", "--charges", "0.02g,40.5,41,41.5,42"},
       "--charges: 0.02g is outside 0.03 to 19.44 g"},
      {{"ladder", "ladder-magnetospeed.csv", "--units", "metric", "--charges", "2,2.1,2.2,2.3,20"},
       "--charges: 20 is outside 0.03 to 19.44 g"},
      {{"ladder", "ladder-magnetospeed.csv", "--charge", "1=40,2=-1"},
       "--charge: -1 is outside 0.5 to 300 gr"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // Each case also asks for a page, so that its absence shows the refusal came before any
    // writing.
    args.insert(args.end(), {"--html", "page.html"});
    Outcome o = run_spload(args);
    // A wrong command line ends with 2; a file that does not read, as below, ends with 1.
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(dir_.exists("page.html"));
  }
  // The first file reads well and the second has a letter in the speed on its third line. One bad
  // file stops the whole ladder, and the message names the file and the line.
  dir_.write("bad.csv", "Series, 1, Shots:, 2\r\nSeries,Shot,Speed\r\n 1, 1, 27x0, ft/s\r\n");
  Outcome bad = run_spload(
      {"ladder", "ladder-garmin-1.csv", "bad.csv", "--charges", "40,41", "--html", "page.html"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "spload: bad.csv:3: the speed \"27x0\" does not read\n");
  EXPECT_FALSE(dir_.exists("page.html"));
  // The page is aimed at one of the ladder's own inputs. The command must refuse, and the file
  // must still match its sample to the byte.
  Outcome over = run_spload({"ladder", "ladder-garmin-1.csv", "ladder-garmin-2.csv", "--charges",
                             "40,41", "--html", "ladder-garmin-1.csv"});
  EXPECT_NE(over.status, 0);
  EXPECT_EQ(dir_.read("ladder-garmin-1.csv"), sample("ladder-garmin-1.csv"));
}

TEST_F(Ladders, ThePageHoldsEverythingItShows) {
  // The powder's name has angle brackets to show that typed text is escaped before it goes into
  // the page.
  Outcome o = run_spload({"ladder", "ladder-magnetospeed.csv", "--charges",
                          "40.0,40.5,41.0,41.5,42.0", "--powder", "H4350 <lot 2>", "--bullet",
                          "140 gr ELD-M", "--html", "ladder.html"});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string page = dir_.read("ladder.html");
  EXPECT_NE(page.find("<svg class=\"ladder\""), std::string::npos);
  EXPECT_NE(page.find("H4350 &lt;lot 2&gt;"), std::string::npos);
  // What the text concludes, the page says: the flat band, the lowest SD, the charge to
  // load and the command; and the bullet, the file and what the bars are.
  for (const char* said :
       {"<p>Flat spots (a gain below half the median gain):</p>",
        "<p class=\"item\">40.5-41.0 gr: +20 ft/s per grain, against a median of +120</p>",
        "<p>Lowest SD: 41.0 gr (series 3), 1.826 ft/s.</p>",
        "<p>To put the flattest band&#39;s lower charge, 40.5 gr, in a catalog:</p>",
        "spload add CATALOG.DAT --name NAME --bc BC --weight W --diameter D \\\n"
        "    --chrono ladder-magnetospeed.csv --series 2</pre>",
        "Bullet: 140 gr ELD-M. File: <code>ladder-magnetospeed.csv</code>.",
        "its bar reaches one SD (n-1) of its shots below and above the mean"}) {
    EXPECT_NE(page.find(said), std::string::npos) << said << "\n" << page;
  }
  // The page has to work without a network or files beside it, so nothing in it may link to or
  // load from elsewhere.
  for (const char* outside : {"http:", "https:", "src=", "href=", "@import", "url("}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }

  const std::string executable = HeadlessBrowser::find();
  // The checks of the page's text above have already run by now; only the checks of its layout
  // need a browser.
  if (executable.empty()) GTEST_SKIP() << "chromium is not installed (apt-get install chromium)";
  HeadlessBrowser browser(executable);
  ASSERT_TRUE(browser.open(dir_.path() / "ladder.html", 1000, 800));
  // Evaluates a script expression in the open page. A result of another kind fails the test by
  // name of the expression instead of passing as some number.
  auto number = [&](const std::string& expression) {
    const Json value = browser.evaluate(expression);
    EXPECT_EQ(value.kind, Json::Kind::number) << expression;
    return value.number;
  };
  // Five charges give a point, a bar and a table row each, and the one flat pair gives one band
  // and one marked row.
  EXPECT_EQ(number("document.querySelectorAll('svg.ladder circle.mean').length"), 5);
  EXPECT_EQ(number("document.querySelectorAll('svg.ladder line.sd').length"), 5);
  EXPECT_EQ(number("document.querySelectorAll('svg.ladder rect.flat').length"), 1);
  EXPECT_EQ(number("document.querySelectorAll('table.ladder tbody tr').length"), 5);
  EXPECT_EQ(number("document.querySelectorAll('table.ladder tr.flat').length"), 1);
  // The heading of the flat spots, its one item, the lowest SD and the sentence before the
  // command; the command itself is a pre element and is not counted.
  EXPECT_EQ(number("document.querySelectorAll('.findings p').length"), 4);
  // Position 0 means that the command starts the block, without the indent it has in the text
  // output, so it can be copied as it is.
  EXPECT_EQ(number("document.querySelector('pre.command').textContent.indexOf('spload add')"), 0);
  // The flat band spans the points of its two charges, and the points rise with the mean.
  EXPECT_EQ(number("(function(){var c=document.querySelectorAll('circle.mean');"
                   "var r=document.querySelector('rect.flat').getBBox();"
                   "return Math.round(r.x - c[1].cx.baseVal.value) + "
                   "Math.round(r.x + r.width - c[2].cx.baseVal.value);})()"),
            0);
  // In SVG the y axis runs downward, so a faster mean has a smaller cy. Five means that rise
  // throughout give four such steps.
  EXPECT_EQ(number("(function(){var c=document.querySelectorAll('circle.mean');var up=0;"
                   "for(var i=1;i<c.length;++i) if(c[i].cy.baseVal.value<c[i-1].cy.baseVal.value)"
                   "++up;return up;})()"),
            4);
  EXPECT_GT(number("document.querySelector('svg.ladder').getBoundingClientRect().width"), 300);
  // On a phone the page does not scroll sideways: the plot shrinks, the table scrolls in
  // its own box.
  ASSERT_TRUE(browser.open(dir_.path() / "ladder.html", 400, 800));
  // Makes sure the window really is 400 wide; otherwise the two limits below could hold without
  // showing anything.
  EXPECT_EQ(number("window.innerWidth"), 400);
  EXPECT_LE(number("document.documentElement.scrollWidth"), 400);
  EXPECT_LE(number("document.querySelector('svg.ladder').getBoundingClientRect().right"), 400);
  // The narrow layout must not drop rows to fit.
  EXPECT_EQ(number("document.querySelectorAll('table.ladder tbody tr').length"), 5);
  EXPECT_EQ(browser.messages(), std::vector<std::string>{});
}

}  // namespace
}  // namespace spload
