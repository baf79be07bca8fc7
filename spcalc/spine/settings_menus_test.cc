/*
 * Plays scripted answers through the settings menus and checks the transcript, the working state
 * or both. Tests that need only the text run the program itself; those that inspect the settings
 * and tables, or change a file between two answers, run a session in this process. Since the main
 * menu prints the current settings on each pass, counting its lines shows when a change took hold.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/testing/run_program.h"
#include "spcalc/spine/spine_fixtures.h"

namespace spcalc::testing {
namespace {

using common::testing::split_lines;
using common::testing::TempDir;
using Lines = std::vector<std::string>;

class SettingsMenus : public ::testing::Test {
 protected:
  // The standard files include no *.CHK file, yet menu (5) must be able to open its default name;
  // without this one, Enter would only bring the question back and use up the answers meant for
  // later menus.
  void SetUp() override {
    write_standard_files(dir_);
    dir_.write("DEFAULT.CHK", "100, END, 0, 0, 0, 0, 0, 0\r\n");
  }
  TempDir dir_;
};

TEST_F(SettingsMenus, ShapeFactorDialogue) {
  // One Enter for each of the four questions; each keeps the value shown in brackets.
  auto result = run_spcalc(dir_, "3\n\n\n\n\n8\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(lines_from(result.output, " ENTER CHOISE  [ 1 ] ? 3", 27),
            (Lines{" ENTER CHOISE  [ 1 ] ? 3",
                   "",
                   " HATCHER & COOPER BULLET FACTOR:",
                   "   EXPANDING = 1350-1500",
                   "   UNEXPANDED, HP > 50% DIA = 1100",
                   "   LEAD NOSE SWC = 1250",
                   "   FMJ NOSE SWC = 1200",
                   "   LEAD BLUNT NOSE = 1100",
                   "   LEAD ROUND NOSE = 1000",
                   "   FMJ ROUND NOSE = 900",
                   " ENTER BULLET SHAPE FACTOR [ 1000 ] ? ",
                   "",
                   " MATUNAS ET BULLET FACTOR:",
                   "   EXPANDING = .010",
                   "   FMJ >=60% FLAT NOSE = .0085",
                   "   FMJ ROUND NOSE = .0075",
                   " ENTER MATUNAS BULLET SHAPE FACTOR [ .0075 ] ? ",
                   "",
                   " ENTER SABI & BEKKER BULLET WEIGHT REMAINING (%) [ 100 ] ? ",
                   "",
                   " BEKKER KOV, BULLET EXPANSION = MUSHROOM_FACTOR",
                   "   1.0=1.00, 1.1=1.05, 1.2=1.10, 1.3=1.15, 1.4=1.20, 1.5=1.25, 1.6=1.30",
                   "   1.7=1.35, 1.8=1.40, 1.9=1.45, 2.0=1.50, 2.1=1.43, 2.2=1.35, 2.3=1.25",
                   "   2.4=1.15, 2.5=1.00, 2.6=0.85, 2.7=0.70, 2.8=0.55, 2.9=0.40, 3.0=0.25",
                   " ENTER BEKKER MUSHROOM_FACTOR [ 1 ] ? ",
                   "",
                   ""}));
}

TEST_F(SettingsMenus, PenIdxDialogue) {
  auto result = run_spcalc(dir_, "7\n\n\n\n\n8\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(lines_from(result.output, " ENTER CHOISE  [ 1 ] ? 7", 22),
            (Lines{" ENTER CHOISE  [ 1 ] ? 7",
                   "",
                   " PEN_IDX MULTIPLIER FACTOR:",
                   "   1 =  50 LB @ 12.7 INCH GELL",
                   "   4 = 200 LB @ 12.7 INCH GELL",
                   " ENTER MULTIPLIER FACTOR [ 1 ] ? ",
                   "",
                   " GELL PENETRATION AND PEN_IDX MULTIPLIER FACTOR:",
                   " 1.0 = ORIGINAL, 12.6 INCHES GELL AT 50 LB GAME GUIDE 1G",
                   "       AND 12.6 INCHES GELL GIVES 50 LB PEN_IDX",
                   " 0.8 = MODIFIED, 10.1 INCHES GELL AT 50 LB GAME GUIDE 1G",
                   "       AND 10.1 INCHES GELL GIVES 50 LB PEN_IDX",
                   " ENTER MULTIPLIER FACTOR [ 1 ] ? ",
                   "",
                   "   (WGT_IDX IS LIMITED BY PEN_IDX IF PENETRATION IS BELOW ENTERED DISTANCE)",
                   "   (SET TO -1 TO TURN OFF)",
                   "   (SET TO 12 INCHES FOR MAN SIZED TARGET)",
                   " ENTER MINIMUM GELL PENETRATE DISTANCE (INCH) [-1 ] ? ",
                   "",
                   " LIMIT WGT_IDX WEIGHT WITH PEN_IDX WEIGHT (Y/n) [ Y ] ? ",
                   "",
                   ""}));
}

// The main menu appears five times: once at the start and once after each of the menus (3), (4),
// (5) and (7).
TEST_F(SettingsMenus, EnterEverywhereChangesNothing) {
  auto result = run_spcalc(dir_, "3\n\n\n\n\n4\n\n5\n\n7\n\n\n\n\n8\n");
  EXPECT_EQ(result.status, 0);
  Lines menu = main_menu_lines();
  // Leaves out the blank lines, which also occur elsewhere, and the final question, whose line
  // carries a different answer each time.
  for (std::size_t i = 2; i + 1 < menu.size() - 1; ++i) {
    EXPECT_EQ(count_lines(result.output, menu[i]), 5) << menu[i];
  }
}

TEST_F(SettingsMenus, ChangedValuesShowInTheMainMenu) {
  auto result = run_session(dir_, {"3", "1350", ".01", "50", "1.5", "7", "4", "", "12", "N", "8"});
  EXPECT_EQ(result.status, 0);
  auto has = [&](const std::string& line) { return count_lines(result.output, line); };
  // Menu (3) is answered first, so its new values show in two main menus, after (3) and after (7);
  // the values of menu (7) show in just the last one.
  EXPECT_EQ(has(" (3) CHANGE BULLET SHAPE FACTOR: RSP= 1350 , MATUNAS ET= .01 "), 2);
  EXPECT_EQ(has("     BULLET WEIGHT REMAINING= 50 %, BEKKER MUSHROOM FACTOR= 1.5 "), 2);
  EXPECT_EQ(has(" (7) CHANGE WGT_IDX: PEN_IDX MUL= 4 , GELL MUL= 1 , MIN= 12 , LIMIT= N"), 1);
  // The 50 % entered as weight remaining, turned into a fraction.
  EXPECT_EQ(result.working.settings.wrf, 0.5f);
  EXPECT_EQ(result.working.settings.limit, "N");
}

TEST_F(SettingsMenus, GelMultiplierScalesTheLimitsFromTheFile) {
  auto start = run_session(dir_, {"8"});
  auto changed = run_session(dir_, {"7", "", "0.8", "", "", "8"});
  ASSERT_EQ(changed.status, 0);
  const GameGuide& before = start.working.guide;
  const GameGuide& after = changed.working.guide;
  // The ratio comes from the file as it stands; the multiplier scales the limits but not the
  // ratio.
  EXPECT_EQ(after.wetpk_mul, 0.5f);
  for (int i = 1; i <= 16; ++i) {
    // The file's multiplier is 1, so the limits at the start are the items themselves, rounded to
    // single.
    float item = static_cast<float>(kWetPackItems[i - 1]);
    EXPECT_EQ(before.wetpk_lim[i], item) << i;
    EXPECT_EQ(before.gell_lim[i], static_cast<float>(item / 0.5)) << i;
    // Widening 0.8f to double repeats the calculator's own arithmetic, so the results can be
    // compared exactly: 6.3 gives about 5.04 here and about 10.08 for gel.
    float scaled = static_cast<float>(static_cast<double>(0.8f) * item);
    EXPECT_EQ(after.wetpk_lim[i], scaled) << i;
    EXPECT_EQ(after.gell_lim[i], static_cast<float>(scaled / 0.5)) << i;
  }
  // The tables are filled from index 1 to 16, so entry 0 keeps its zero.
  EXPECT_EQ(after.wetpk_lim[0], 0);
  EXPECT_EQ(after.gell_lim[0], 0);
  // The other tables of the file are not read again.
  EXPECT_EQ(after.ggw, before.ggw);
  EXPECT_EQ(after.xd, before.xd);
}

TEST_F(SettingsMenus, SameGelMultiplierDoesNotReadTheFileAgain) {
  // DEFAULT.DFT disappears after the first visit of menu (7).
  auto remove_after_first_visit = [&](int lines_read) {
    // Five lines are the choice of menu (7) and its four answers, so the file goes just before the
    // second visit is chosen.
    if (lines_read == 5) std::filesystem::remove(dir_.path() / "DEFAULT.DFT");
  };
  auto result =
      run_session(dir_, {"7", "", "0.8", "", "", "7", "", "0.8", "", "", "7", "3", "1", "8"},
                  remove_after_first_visit);
  EXPECT_EQ(result.status, 0);
  // The second visit enters 0.8 again and needs no file; the third enters 1, and its failed open
  // gives the single report.
  EXPECT_EQ(count_lines(result.output, "FILE NOT FOUND"), 1);
  // The third visit needed the file: the minimum and LIMIT questions were skipped.
  EXPECT_EQ(count_lines(result.output, " ENTER MINIMUM GELL PENETRATE DISTANCE (INCH) [-1 ] ? "),
            2);
  // The answers given before the failure stay in the settings, although the limits were not
  // rebuilt.
  EXPECT_EQ(count_lines(result.output,
                        " (7) CHANGE WGT_IDX: PEN_IDX MUL= 3 , GELL MUL= 1 , MIN=-1 , LIMIT= Y"),
            1);
  const Working& w = result.working;
  // Still the multiplier the tables were last built with, as entry 7 confirms: 0.8 x 6.3.
  EXPECT_EQ(w.settings.gell_prev, 0.8f);
  EXPECT_EQ(w.guide.wetpk_lim[7], static_cast<float>(static_cast<double>(0.8f) * 6.3f));
}

// The file is missing from the start, so the multiplier begins at 0 and entering .8 calls for a
// reread.
TEST_F(SettingsMenus, MissingSettingsFileAtRecomputation) {
  std::filesystem::remove(dir_.path() / "DEFAULT.DFT");
  auto result = run_spcalc(dir_, "7\n2\n.8\n8\n");
  EXPECT_EQ(result.status, 0);
  // Start-up reports the missing file as well, so the check begins at the line of the question.
  EXPECT_EQ(lines_from(result.output, " ENTER MULTIPLIER FACTOR [ 0 ] ? .8", 4),
            (Lines{" ENTER MULTIPLIER FACTOR [ 0 ] ? .8", "", "FILE NOT FOUND", ""}));
  EXPECT_EQ(count_lines(result.output,
                        " (7) CHANGE WGT_IDX: PEN_IDX MUL= 2 , GELL MUL= .8 , MIN=-1 , LIMIT= Y"),
            1);
}

TEST_F(SettingsMenus, ShortSettingsFileAtRecomputationEndsTheProgram) {
  auto result = run_session(dir_, {"7", "", "0.8"}, [&](int lines_read) {
    // By now start-up has read the complete file; the replacement holds only one of the sixteen
    // limits, so the reread runs out of items.
    if (lines_read == 2) dir_.write("DEFAULT.DFT", "1, .5, 1.574\r\n");
  });
  EXPECT_EQ(result.status, common::kExitError);
  auto lines = split_lines(result.output);
  EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
            (Lines{"UNEXPECTED ERROR, ENDING PROGRAM", "ERROR # 62 "}));
}

TEST_F(SettingsMenus, MissingLimitFileNameFallsBackToTheDefault) {
  dir_.write("OTHER.LVL", limit_file_fixture());
  // NOPE.LVL fails to open, the name falls back to DEFAULT.LVL, and the empty answer accepts it.
  // The second visit then picks a file that exists.
  auto result = run_spcalc(dir_, "4\nNOPE.LVL\n\n4\nOTHER.LVL\n8\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(lines_from(result.output, " ENTER NAME OF *.LVL FILE [ DEFAULT.LVL ] ? NOPE.LVL", 10),
            (Lines{" ENTER NAME OF *.LVL FILE [ DEFAULT.LVL ] ? NOPE.LVL", "", "FILE NOT FOUND", "",
                   "", "DEFAULT .LVL      OTHER   .LVL      ", "FREE", "",
                   " ENTER NAME OF *.LVL FILE [ DEFAULT.LVL ] ? ", ""}));
  // The default shows in the first main menu and again after the first visit.
  EXPECT_EQ(count_lines(result.output, " (4) CHANGE *.LVL FILE, DEFAULT.LVL"), 2);
  EXPECT_EQ(count_lines(result.output, " (4) CHANGE *.LVL FILE, OTHER.LVL"), 1);
}

TEST_F(SettingsMenus, ChosenLimitFileIsNotLoadedYet) {
  dir_.write("OTHER.LVL", limit_file_fixture());
  auto result = run_session(dir_, {"4", "OTHER.LVL", "8"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.working.settings.lvl_file, "OTHER.LVL");
  // Menu (4) only opens and closes the file, so the limit tables keep their initial contents.
  for (const LimitTable& table : result.working.guide.lim) EXPECT_EQ(table, LimitTable{});
}

// REFS.TXT does not match *.CHK, so the listing is empty, but the pattern limits only what is
// listed: a name outside it is accepted if the file opens.
TEST_F(SettingsMenus, EmptyCheckFileListingIsReportedOnceAndTheNameStillAsked) {
  std::filesystem::remove(dir_.path() / "DEFAULT.CHK");
  dir_.write("REFS.TXT", "100, END, 0, 0, 0, 0, 0, 0\r\n");
  auto result = run_spcalc(dir_, "5\nREFS.TXT\n8\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(lines_from(result.output, " ENTER CHOISE  [ 1 ] ? 5", 7),
            (Lines{" ENTER CHOISE  [ 1 ] ? 5", "", "", "FILE NOT FOUND", "",
                   " ENTER NAME OF *.CHK FILE [ DEFAULT.CHK ] ? REFS.TXT", ""}));
  EXPECT_EQ(count_lines(result.output, " (5) CHANGE *.CHK FILE, REFS.TXT"), 1);
}

}  // namespace
}  // namespace spcalc::testing
