/*
 * Checks the choice of series and shots against sample exports read through read_export, so the
 * expected counts, numbers and line references depend on the contents of those files. Refusals are
 * compared by their full message, and a change of wording in shot_choice.cc must be made here too.
 * The last test needs no files and covers the parsing of shot lists alone.
 */
#include "chrono/shot_choice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/testing/run_program.h"

namespace chrono {
namespace {

// The file is opened in binary mode so that its line ends reach read_export unchanged. The bare
// name is passed on without the directory, which is why the labels and messages expected below are
// short.
ExportFile sample(const std::string& name) {
  std::ifstream in(common::testing::source_path("chrono/testdata/" + name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return read_export(bytes.str(), name);
}

// Returns the message of the ChoiceError, or "no error" when none is raised, so that a missing
// refusal shows up as a plain text mismatch. `one` selects choose_one in place of choose.
std::string choice_error(const std::vector<ExportFile>& files, const ShotChoice& choice,
                         bool one = false) {
  try {
    if (one) {
      choose_one(files, choice, nullptr);
    } else {
      choose(files, choice, nullptr);
    }
  } catch (const ChoiceError& error) {
    return error.what();
  }
  return "no error";
}

TEST(ShotChoice, AllSeriesInFileOrderOrThoseNamed) {
  std::vector<ExportFile> files = {sample("magnetospeed-series.csv"),
                                   sample("labradar-series.csv")};
  std::vector<ChosenSeries> all = choose(files, {}, nullptr);
  // Three series come from the first file and one from the second, so index 3 is the first one of
  // the second file.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].label(), "magnetospeed-series.csv series 4");
  EXPECT_EQ(all[3].label(), "labradar-series.csv series 7");
  // Leading zeros and a file name in front must all lead to the same series.
  for (const char* name : {"0007", "7", "labradar-series.csv:7"}) {
    std::vector<ChosenSeries> one = choose(files, {name, {}}, nullptr);
    ASSERT_EQ(one.size(), 1u) << name;
    EXPECT_EQ(one[0].series->name, "7");
  }
  EXPECT_EQ(choice_error(files, {"9", {}}),
            "--series 9: no such series (magnetospeed-series.csv: 4, 5, 6; "
            "labradar-series.csv: 7)");
}

TEST(ShotChoice, ExcludedShotsAreLeftOutByTheirNumbers) {
  std::vector<ExportFile> files = {sample("magnetospeed-series.csv")};
  ChosenSeries five = choose_one(files, {"5", read_shot_list("3,6")}, nullptr);
  // Series 5 has ten shots with a speed, and shots 3 and 6 are taken out.
  EXPECT_EQ(five.speeds.size(), 8u);  // 2794 and 2763 out
  Statistics stats = five.statistics(SpeedUnit::fps);
  EXPECT_EQ(stats.spread(1)->text(), "22.0");
  // The exact mean lies halfway between 2780.12 and 2780.13, so this also pins down that a tie
  // rounds up.
  EXPECT_EQ(stats.mean(2).text(), "2780.13");  // 2780.125
}

TEST(ShotChoice, RefusalsSayWhatThereIs) {
  std::vector<ExportFile> magneto = {sample("magnetospeed-series.csv")};
  EXPECT_EQ(choice_error(magneto, {std::nullopt, read_shot_list("3")}),
            "--exclude needs --series, or SERIES/SHOT: 3 series are read "
            "(magnetospeed-series.csv: 4, 5, 6)");
  // Series 6 is in the file but was not chosen, and the exclusion is refused all the same.
  EXPECT_EQ(choice_error(magneto, {"5", read_shot_list("6/3")}),
            "--exclude 6/3: no such series among those chosen (magnetospeed-series.csv: 4, 5, "
            "6)");
  EXPECT_EQ(choice_error(magneto, {"6", read_shot_list("9")}),
            "--exclude 9: magnetospeed-series.csv series 6 has no such shot (its shots: 1, 2, 3, "
            "4, 5)");
  EXPECT_EQ(choice_error(magneto, {"6", read_shot_list("1,2,3,4,5")}),
            "--exclude 1, 2, 3, 4, 5 leaves no shot of magnetospeed-series.csv series 6");
  // No series is given here, so choose_one refuses before it calls choose().
  EXPECT_EQ(choice_error(magneto, {}, true),
            "one series is needed: choose it with --series (magnetospeed-series.csv: 4, 5, 6)");
  // Both files hold a series "1", which makes the bare name ambiguous for choose_one; the
  // FILE:SERIES form then settles it.
  std::vector<ExportFile> two = {sample("garmin-xero-fps.csv"), sample("twobox-list.csv")};
  EXPECT_EQ(choice_error(two, {"1", {}}, true),
            "--series 1 is more than one series (garmin-xero-fps.csv series 1, twobox-list.csv "
            "series 1): name it FILE:SERIES");
  EXPECT_EQ(choose_one(two, {"twobox-list.csv:1", {}}, nullptr).file->format, Format::speed_list);
}

TEST(ShotChoice, ASeriesLeftWithOneShotIsWarnedOf) {
  std::vector<ExportFile> files = {sample("magnetospeed-series.csv")};
  std::vector<std::string> warnings;
  // Series 6 has five shots, so one is left. The 35 in the warning is the line where the series
  // starts in the file, not that of the remaining shot.
  ChosenSeries six = choose_one(files, {"6", read_shot_list("1,2,3,4")}, &warnings);
  EXPECT_EQ(six.speeds.size(), 1u);
  EXPECT_EQ(warnings,
            std::vector<std::string>{
                "magnetospeed-series.csv:35: warning: series 6 has one shot: no SD or ES"});
}

TEST(ShotChoice, ExclusionsNamingTheirSeriesTakeSeveralSeries) {
  std::vector<ExportFile> files = {sample("magnetospeed-series.csv")};
  std::vector<ChosenSeries> all =
      choose(files, {std::nullopt, read_shot_list("5/3,5/6,6/2")}, nullptr);
  ASSERT_EQ(all.size(), 3u);
  // Series 4 is named by no exclusion and keeps its ten shots, while series 5 loses two and series
  // 6 one.
  EXPECT_EQ(all[0].speeds.size(), 10u);
  EXPECT_EQ(all[1].speeds.size(), 8u);
  EXPECT_EQ(all[1].excluded, (std::vector<int>{3, 6}));
  EXPECT_EQ(all[2].speeds.size(), 4u);
}

TEST(ShotChoice, ShotLists) {
  EXPECT_EQ(read_shot_list("3,7"),
            (std::vector<ExcludedShot>{{std::nullopt, 3}, {std::nullopt, 7}}));
  EXPECT_EQ(read_shot_list("0010"), (std::vector<ExcludedShot>{{std::nullopt, 10}}));
  EXPECT_EQ(read_shot_list("a/b.csv:5/2"), (std::vector<ExcludedShot>{{"a/b.csv:5", 2}}));
  // These cover an empty list, an empty item at either end, a number below 1, a range, a word, a
  // '#', and a slash with nothing before or after it.
  for (const char* bad : {"", "3,", ",3", "0", "3-5", "a", "#3", "/3", "5/"}) {
    EXPECT_THROW(read_shot_list(bad), ChoiceError) << bad;
  }
}

}  // namespace
}  // namespace chrono
