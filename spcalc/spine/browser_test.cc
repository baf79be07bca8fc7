/*
 * Runs the program on small catalogs in a temporary directory with scripted input and checks what
 * it prints. The input holds one answer per line: menu choices, then the minimum diameter, then
 * browser keys, so one line too many or too few shifts the answers after it. The list of headings,
 * in the order shown, serves as a trace of the records visited; other checks compare screen bodies
 * or exact lines. Status 0 means the script got back to the main menu and left from there, 3 that
 * the input ran out, and 1 that an error ended the program.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/testing/run_program.h"
#include "spcalc/spine/spine_fixtures.h"

namespace spcalc::testing {
namespace {

using common::testing::split_lines;
using common::testing::TempDir;
using Lines = std::vector<std::string>;

// The headings of the four records in kRifleCatalog, in file order, which is also the order of
// rising diameter.
const std::string k223 = "223 REM, SP, 55 GRAIN, .224 INCH";
const std::string k243 = "243 WIN, SP, 100 GRAIN, .243 INCH";
const std::string k308 = "308 WIN, PSP, 150 GRAIN, .308 INCH";
const std::string k375 = "375 H&H, SP, 300 GRAIN, .375 INCH";

// Main menu (1), catalog (1) RIFLE, then the given minimum diameter and keys.
std::string rifle(const std::string& keys) { return "1\n1\n" + keys; }

// The words of the first line of a screen that starts with the label.
Lines words_of_line(const std::string& screen, const std::string& label) {
  // rfind with position 0 tests only the start of the line. Splitting at blanks keeps the checks
  // independent of column positions, and a label that is not found gives an empty list, so the
  // comparison fails plainly.
  for (const std::string& line : split_lines(screen)) {
    if (line.rfind(label, 0) != 0) continue;
    std::istringstream in(line);
    Lines words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
  }
  return {};
}

// Each test has its own directory with the standard files and RIFLE.DAT. PISTOL.DAT is absent
// unless a test writes it, and a test may replace RIFLE.DAT before it runs the program.
class Browser : public ::testing::Test {
 protected:
  void SetUp() override {
    write_standard_files(dir_);
    dir_.write("RIFLE.DAT", kRifleCatalog);
  }
  // The added 8 leaves the program from the main menu. Where a question takes it first, or an
  // error comes earlier, the status is not 0.
  common::testing::ProgramResult run(const std::string& input) {
    return run_spcalc(dir_, input + "8\n");
  }
  TempDir dir_;
};

// The empty answer accepts the minimum of .1 and Q quits at the first record. The twelve lines
// compared are the ten key lines, a blank line and the question.
TEST_F(Browser, KeyHelpAndMinimumDiameterQuestion) {
  auto result = run(rifle("\nQ\n"));
  auto lines = split_lines(result.output);
  auto first =
      std::find(lines.begin(), lines.end(), "PRESS 'CR/ENTER' TO LIST CATALOG, ONE LINE FORWARD");
  // Stops the test here if the key help is missing, since the iterator arithmetic below needs a
  // real position.
  ASSERT_NE(first, lines.end());
  EXPECT_EQ(
      Lines(first, first + 12),
      (Lines{"PRESS 'CR/ENTER' TO LIST CATALOG, ONE LINE FORWARD",
             "PRESS 'A' TO LIST CATALOG, SAME LINE AGAIN",
             "PRESS 'R' TO LIST CATALOG, ONE LINE IN REVERSE", "PRESS 'D' TO CHANGE RANGE DISTANCE",
             "PRESS 'C' TO CHANGE TO SCREEN FOR PENETRATION",
             "PRESS 'G' TO CHANGE TO SCREEN FOR WGT_IDX, DIA_IDX GAME GUIDE",
             "PRESS 'E' TO CHANGE TO SCREEN FOR MORE VERAXIS'S",
             "PRESS 'H' TO SHOW GAME GUIDE HELP",
             "PRESS 'S' TO CHANGE GAME GUIDE LIMITS TO EXPANED SCALE %",
             "PRESS 'Q' TO QUIT CATALOG LIST AND RETURN TO MENU", "",
             "ENTER MINIMUM BULLET DIAMETER TO START AT (INCH) [ .1 ] ? "}));
  // The catalog menu comes before it.
  EXPECT_EQ(Lines(first - 9, first),
            (Lines{"", " CARTRIDGE CATALOGS:", " (1) RIFLE", " (2) PISTOL", " (3) MUZZLE LOADER",
                   " (4) USER DEFINED", "", " ENTER CHOISE  [ 1 ] ? 1", ""}));
  EXPECT_EQ(result.status, 0);
}

TEST_F(Browser, PagesForwardAndEndRecordReturnsWithoutKeyQuestion) {
  // The first empty line accepts the minimum diameter; the other four step past the four records,
  // the last of them onto the end record.
  auto result = run(rifle("\n\n\n\n\n"));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(headings_of(result.output), (Lines{k223, k243, k308, k375}));
  auto screens = screens_of(result.output);
  // The end record clears the screen and the main menu follows at once.
  EXPECT_EQ(screens.back().rfind("\n\n (1) CARTRIDGE CATALOGS\n", 0), 0u);
  // The screen before the menu ends with the key question of the last record, answered by Enter,
  // so the end record put no question of its own.
  EXPECT_EQ(screens[screens.size() - 2].substr(screens[screens.size() - 2].size() - 3), "? \n");
}

TEST_F(Browser, MinimumDiameterSkipsAndReverseStepGoesToTheRecordBefore) {
  // 308 WIN is record 3, so R skips one record and reads record 2. Had the minimum stayed at .3,
  // that record would be passed over and 308 WIN shown again.
  auto result = run(rifle(".3\nR\n\nQ\n"));
  EXPECT_EQ(result.status, 0);
  // 243 WIN lies below .3 inch but is the record before 308 WIN in the file; after R
  // the minimum diameter is 0.1.
  EXPECT_EQ(headings_of(result.output), (Lines{k308, k243, k308}));
}

TEST_F(Browser, ReverseOnTheFirstRecordShowsItAgain) {
  // On record 1 the skip is -1 and the record count goes back to 0, so the next read gives record
  // 1 again. Two R keys in a row show that the count does not drift below that. The later r checks
  // the small letter.
  auto result = run(rifle("\nR\nR\n\n\nr\n\nQ\n"));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(headings_of(result.output), (Lines{k223, k223, k223, k243, k308, k243, k308}));
}

TEST_F(Browser, ReverseAfterSkippingShowsWhatReReadingWouldShow) {
  // Start at .375: three records are skipped, then R steps back to each of them.
  auto result = run(rifle(".375\nR\nR\nR\nR\n\n\n\n\n"));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(headings_of(result.output), (Lines{k375, k308, k243, k223, k223, k243, k308, k375}));
}

TEST_F(Browser, ScreenKeysSwitchAndToggleBack) {
  // One screen is expected for the first display and one for each key but Q, ten in all.
  auto result = run(rifle("\nC\nC\nC\n\nG\nC\nS\nE\nS\nQ\n"));
  EXPECT_EQ(result.status, 0);
  auto shows = [](const std::string& s, const char* text) { return s.find(text) != s.npos; };
  Lines kinds;
  // Each screen is recognised by a text of its own kind. An unknown one becomes "?" instead of
  // being dropped, so the later entries keep their places in the comparison.
  for (const std::string& s : cartridge_screens(result.output)) {
    if (shows(s, "WETPK & GELL ARE PENETRATION IN INCHES. "))
      kinds.push_back("C");
    else if (shows(s, "***_IDX'S ARE GAME WEIGHT IN POUNDS. "))
      kinds.push_back("G");
    else if (shows(s, "MOMENTUM MASS="))
      kinds.push_back("E");
    else if (shows(s, "TAYLOR K.O.="))
      kinds.push_back("main");
    else
      kinds.push_back("?");
  }
  // C, C back to main, C then Enter: the next record on the main screen; G then C goes
  // straight to C; S leaves C for the main screen; S keeps the additional screen.
  EXPECT_EQ(kinds, (Lines{"main", "C", "main", "C", "main", "G", "C", "main", "E", "E"}));
  // Only the Enter after the third C moves on, so the first four screens belong to 223 REM and the
  // other six to 243 WIN.
  EXPECT_EQ(headings_of(result.output),
            (Lines{k223, k223, k223, k223, k243, k243, k243, k243, k243, k243}));
}

TEST_F(Browser, AgainAndRangeKeyOnThreeRangesRedisplayTheSameScreen) {
  // D changes the range set only when the header has more than three ranges, so here both D and d
  // show the same screen again, as A does from the main screen.
  auto result = run(rifle("\nA\nD\nd\nQ\n"));
  EXPECT_EQ(result.status, 0);
  Lines shown = cartridge_screens(result.output);
  ASSERT_EQ(shown.size(), 4u);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(body_of(shown[i]), body_of(shown[0])) << "screen " << i;
}

TEST_F(Browser, RangeKeyOnFiveRangesShowsTheSecondSet) {
  // Five ranges fill slots 0 to 4. The second set shows slots 3 to 5, so its last column comes
  // from a slot this catalog does not fill.
  dir_.write("RIFLE.DAT",
             "5, 0, 100, 200, 300, 400\r\n"
             ".308, 308 WIN, 2, 2, PSP, 150, 2900, 2650, 2420, 2200, 1990\r\n"
             "100, END, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n");
  // A catalog of six ranges browsed before fills slot 5.
  dir_.write("PISTOL.DAT",
             "6, 0, 50, 100, 150, 200, 250\r\n"
             ".452, 45 ACP, 2, 2, FMJ, 230, 850, 830, 810, 790, 770, 750\r\n"
             "100, END, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n");
  auto result = run("1\n2\n\nQ\n" + rifle("\nD\nD\nQ\n"));
  EXPECT_EQ(result.status, 0);
  Lines shown = cartridge_screens(result.output);
  ASSERT_EQ(shown.size(), 4u);
  // Drops the screen of the PISTOL.DAT record, so that index 0 is the first screen of 308 WIN.
  shown.erase(shown.begin());
  EXPECT_EQ(words_of_line(shown[0], "RANGE="), (Lines{"RANGE=", "0", "100", "200", "YARDS"}));
  // Slot 5 was cleared by the main menu: range 0, velocity 0.
  EXPECT_EQ(words_of_line(shown[1], "RANGE="), (Lines{"RANGE=", "300", "400", "0", "YARDS"}));
  // Left uncleared, slot 5 would still hold 250 yards and 750 ft/sec from 45 ACP.
  EXPECT_EQ(words_of_line(shown[1], "VELOCITY="),
            (Lines{"VELOCITY=", "2200", "1990", "0", "FT/SEC"}));
  // The second D negates the switch again and brings back the first set.
  EXPECT_EQ(body_of(shown[2]), body_of(shown[0]));
}

TEST_F(Browser, HeaderWithTwoRangesLeavesTheThirdColumnEmpty) {
  // Two ranges fill slots 0 and 1; the third column shows slot 2, which stays 0 for both range and
  // velocity.
  dir_.write("RIFLE.DAT",
             "2, 0, 100\r\n"
             ".308, 308 WIN, 2, 2, PSP, 150, 2900, 2650\r\n"
             "100, END, 0, 0, 0, 0, 0, 0\r\n");
  auto result = run(rifle("\n\n"));
  EXPECT_EQ(result.status, 0);
  // Must hold before the first screen is taken by index below.
  ASSERT_EQ(headings_of(result.output), Lines{k308});
  std::string shown = cartridge_screens(result.output)[0];
  EXPECT_EQ(words_of_line(shown, "RANGE="), (Lines{"RANGE=", "0", "100", "0", "YARDS"}));
  EXPECT_EQ(words_of_line(shown, "VELOCITY="), (Lines{"VELOCITY=", "2900", "2650", "0", "FT/SEC"}));
}

TEST_F(Browser, QuotedNameKeepsItsComma) {
  // If the comma inside the quotes ended the item, NATO would be read as the next item and the
  // following ones would each move one place.
  dir_.write("RIFLE.DAT",
             "3, 0, 100, 200\r\n"
             ".308, \"308 WIN, NATO\", 2, 2, PSP, 150, 2900, 2650, 2420\r\n"
             "100, END, 0, 0, 0, 0, 0, 0, 0\r\n");
  auto result = run(rifle("\n\n"));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(headings_of(result.output), Lines{"308 WIN, NATO, PSP, 150 GRAIN, .308 INCH"});
}

TEST_F(Browser, FirstRecordBeingTheEndRecordShowsNothing) {
  dir_.write("RIFLE.DAT", "3, 0, 100, 200\r\n100, END, 0, 0, 0, 0, 0, 0, 0\r\n");
  // There is no key question to answer, so the input after the minimum diameter is just the added
  // 8. The main menu is counted twice: at the start and after the end record.
  auto result = run(rifle("\n"));
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(headings_of(result.output).empty());
  EXPECT_EQ(count_lines(result.output, " (1) CARTRIDGE CATALOGS"), 2);
}

TEST_F(Browser, CatalogWithoutEndRecordEndsTheProgram) {
  dir_.write("RIFLE.DAT", "3, 0, 100, 200\r\n.308, 308 WIN, 2, 2, PSP, 150, 2900, 2650, 2420\r\n");
  // The second empty line steps on from the only record, and the read after it meets the end of
  // the file. The error ends the program before the added 8 is read.
  auto result = run(rifle("\n\n"));
  EXPECT_EQ(result.status, 1);
  auto lines = split_lines(result.output);
  ASSERT_GE(lines.size(), 3u);
  // The screen was cleared for the next record when the end of the file was met.
  EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
            (Lines{"\f", "UNEXPECTED ERROR, ENDING PROGRAM", "ERROR # 62 "}));
}

TEST_F(Browser, TwelveRangesEndTheProgramWithErrorNine) {
  // Twelve ranges are one more than the eleven that another test here reads successfully. The
  // header fails while the catalog is being opened, before the minimum diameter is asked, so the
  // script gives no answer for it.
  dir_.write("RIFLE.DAT", "12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11\r\n");
  auto result = run(rifle(""));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(split_lines(result.output).back(), "ERROR # 9 ");
}

TEST_F(Browser, MissingBuiltInCatalogReturnsToTheMenu) {
  auto result = run("1\n2\n");
  EXPECT_EQ(result.status, 0);
  auto lines = split_lines(result.output);
  auto at = std::find(lines.begin(), lines.end(), "FILE NOT FOUND");
  ASSERT_NE(at, lines.end());
  // The message is located relative to its neighbours: the catalog choice three lines above it and
  // the main menu three lines below, which shows that the catalog menu was not repeated.
  EXPECT_EQ(*(at - 3), " ENTER CHOISE  [ 1 ] ? 2");
  EXPECT_EQ(*(at + 3), " (1) CARTRIDGE CATALOGS");
}

TEST_F(Browser, OtherCatalogChoicesShowTheCatalogMenuAgain) {
  // 5, 0 and 2.5 are refused and 1 is accepted, which makes four catalog menus. 2.5 matters
  // because the choice is compared before it is cut to an integer; cut first, it would become 2
  // and open PISTOL.DAT.
  auto result = run("1\n5\n0\n2.5\n1\nQ\n");
  EXPECT_EQ(result.status, 3);  // Q is taken by the minimum-diameter question
  EXPECT_EQ(count_lines(result.output, " CARTRIDGE CATALOGS:"), 4);
}

// Has the fixture of Browser under its own suite name. These tests take catalog choice 4, where a
// file name is asked before the minimum diameter.
class UserCatalog : public Browser {};

TEST_F(UserCatalog, MissingNameFallsBackToTheDefaultAndAsksAgain) {
  dir_.write("MINE.DAT", kRifleCatalog);
  auto result = run("1\n4\nNOPE.DAT\nMINE.DAT\n\n\nQ\n");
  EXPECT_EQ(result.status, 0);
  // The second question offers BRITISH.DAT again, not NOPE.DAT: the handler puts the default name
  // back before it lists the files and asks once more.
  EXPECT_EQ(lines_from(result.output, " ENTER CHOISE  [ 1 ] ? 4", 19),
            (Lines{" ENTER CHOISE  [ 1 ] ? 4", "", "", "", "MINE    .DAT      RIFLE   .DAT      ",
                   "FREE", "", " ENTER NAME OF *.DAT FILE [ BRITISH.DAT ] ? NOPE.DAT", "",
                   "FILE NOT FOUND", "", "", "MINE    .DAT      RIFLE   .DAT      ", "FREE", "",
                   " ENTER NAME OF *.DAT FILE [ BRITISH.DAT ] ? MINE.DAT", "",
                   "PRESS 'CR/ENTER' TO LIST CATALOG, ONE LINE FORWARD",
                   "PRESS 'A' TO LIST CATALOG, SAME LINE AGAIN"}));
  EXPECT_EQ(headings_of(result.output), (Lines{k223, k243}));
}

TEST_F(UserCatalog, EmptyListingIsReportedOnceAndTheNameStillAsked) {
  std::filesystem::remove(dir_.path() / "RIFLE.DAT");
  // Run without the added 8, because the repeated name question would take it as a file name. The
  // empty answer accepts BRITISH.DAT, and the input runs out at the second question.
  auto result = run_spcalc(dir_, "1\n4\n\n");
  EXPECT_EQ(result.status, 3);
  // BRITISH.DAT is missing as well: the handler answers and the listing is tried again.
  EXPECT_EQ(lines_from(result.output, " ENTER CHOISE  [ 1 ] ? 4", 15),
            (Lines{" ENTER CHOISE  [ 1 ] ? 4", "", "", "", "FILE NOT FOUND", "",
                   " ENTER NAME OF *.DAT FILE [ BRITISH.DAT ] ? ", "", "FILE NOT FOUND", "", "",
                   "FILE NOT FOUND", "", " ENTER NAME OF *.DAT FILE [ BRITISH.DAT ] ? "}));
}

TEST_F(UserCatalog, ErrorOtherThanMissingFileIsUnhandled) {
  // The file has no end record, so the Enter after its only record causes error 62 while the name
  // handler is in force.
  dir_.write("MINE.DAT", "3, 0, 100, 200\r\n.308, 308 WIN, 2, 2, PSP, 150, 2900, 2650, 2420\r\n");
  auto result = run("1\n4\nMINE.DAT\n\n\n");
  EXPECT_EQ(result.status, 1);
  // A built-in catalog that ends this way prints this line; a catalog opened by name gives the
  // shorter report checked below.
  EXPECT_EQ(count_lines(result.output, "UNEXPECTED ERROR, ENDING PROGRAM"), 0);
  // The screen was cleared for the next record, so the report starts the line.
  EXPECT_EQ(count_lines(result.output, "\fError 62"), 1) << result.output;
}

// The name not found is answered before any header is read, so the catalog opened after
// it starts from the main menu's cleared ranges, not from those of the catalog browsed
// before.
TEST_F(UserCatalog, NameNotFoundAfterALongerCatalogKeepsTheClearedRanges) {
  // Eleven ranges leave a value in every slot a shorter catalog could fail to overwrite; slot 2
  // gets 75.
  dir_.write("PISTOL.DAT",
             "11, 0, 25, 75, 100, 150, 200, 250, 300, 350, 400, 450\r\n"
             ".452, 45 ACP, 2, 2, FMJ, 230, 850, 840, 830, 820, 810, 800, 790, 780, 770, 760, "
             "750\r\n"
             "100, END, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n");
  dir_.write("RIFLE.DAT",
             "2,0,300\r\n"
             ".308, 308 WIN, 2, 2, PSP, 150, 2900, 2400\r\n"
             "100, END, 0, 0, 0, 0, 0, 0\r\n");
  Lines after;
  // The two runs differ only in the failed name, so their last screens must match.
  for (const char* names : {"nothere\nRIFLE.DAT\n", "RIFLE.DAT\n"}) {
    SCOPED_TRACE(names);
    // After q, the empty line accepts the choice the main menu offers, which leads to the catalogs
    // again, and 4 then asks for the name.
    auto result = run(std::string("1\n2\n.1\nq\n\n4\n") + names + ".1\nq\n");
    EXPECT_EQ(result.status, 0);
    Lines shown = cartridge_screens(result.output);
    ASSERT_EQ(shown.size(), 2u);
    // RIFLE.DAT fills only slots 0 and 1. A third range of 75 here would be left over from
    // PISTOL.DAT.
    EXPECT_EQ(words_of_line(shown[1], "RANGE="), (Lines{"RANGE=", "0", "300", "0", "YARDS"}));
    after.push_back(body_of(shown[1]));
  }
  EXPECT_EQ(after[0], after[1]);
}

// Main menu choice 2 asks for diameter, weight and three velocities, five answers in all, before
// the first screen and its keys.
class TypedIn : public Browser {};

TEST_F(TypedIn, QuestionsShowTheExampleThenThePreviousEntries) {
  auto result =
      run_spcalc(dir_, "2\n.308\n150\n2900\n2650\n2420\nQ\n2\n\n\n\n\n\nQ\n3\n\n\n\n\n2\n");
  EXPECT_EQ(result.status, 3);
  auto lines = split_lines(result.output);
  auto has = [&](const std::string& line) { return count_lines(result.output, line); };
  // The bracket holds the value offered and the text after "? " the answer, so a line counted once
  // tells the visits apart: [ .375 ] with .308 belongs to the first, [ .308 ] with nothing to the
  // second.
  EXPECT_EQ(has("ENTER DIAMETER (INCH) [ .375 ] ? .308"), 1);
  EXPECT_EQ(has("ENTER WEIGHT (GRAIN) [ 300 ] ? 150"), 1);
  EXPECT_EQ(has("ENTER VELOCITY @ 0 YD (FPS) [ 2500 ] ? 2900"), 1);
  EXPECT_EQ(has("ENTER VELOCITY @ 100 YD (FPS) [ 2300 ] ? 2650"), 1);
  EXPECT_EQ(has("ENTER VELOCITY @ 200 YD (FPS) [ 2100 ] ? 2420"), 1);
  EXPECT_EQ(has("ENTER DIAMETER (INCH) [ .308 ] ? "), 1);
  EXPECT_EQ(has("ENTER VELOCITY @ 200 YD (FPS) [ 2420 ] ? "), 1);
  // After another choice the example comes back.
  EXPECT_EQ(has("ENTER DIAMETER (INCH) [ .375 ] ? "), 1);
  // The heading has no cartridge name and starts with the blank printed before a number. The third
  // visit adds no heading.
  EXPECT_EQ(headings_of(result.output), (Lines{" 150 GRAIN, .308 INCH", " 150 GRAIN, .308 INCH"}));
}

TEST_F(TypedIn, ReducedKeySet) {
  // The five empty lines accept the example of 300 grains and .375 inch. R, D, C and C each show
  // one more screen, five with the first; X is no command and leaves.
  auto result = run("2\n\n\n\n\n\nR\nD\nC\nC\nX\n");
  EXPECT_EQ(result.status, 0);
  Lines shown;
  for (const std::string& s : cartridge_screens(result.output)) shown.push_back(body_of(s));
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0].rfind(" 300 GRAIN, .375 INCH\n", 0), 0u);
  EXPECT_EQ(shown[1], shown[0]);  // R only redisplays
  EXPECT_EQ(shown[2], shown[0]);  // and so does D
  EXPECT_NE(shown[3].find("WETPK & GELL ARE PENETRATION IN INCHES. "), std::string::npos);
  // The second C toggles back to the main screen.
  EXPECT_EQ(shown[4], shown[0]);
  // Any other answer clears the screen and returns to the main menu.
  EXPECT_EQ(screens_of(result.output).back().rfind("\n\n (1) CARTRIDGE CATALOGS\n", 0), 0u);
  EXPECT_EQ(count_lines(result.output, " (1) CARTRIDGE CATALOGS"), 2);
}

}  // namespace
}  // namespace spcalc::testing
