/*
 * Checks the diameter-weight generator at three depths: one row computed from settings and a
 * class, the whole dialogue run in process against a scripted terminal, and the dwtab program run
 * on its own. The last two compare with the same three constants, so a change of wording, mask or
 * default shows in both. The file is expected to be header plus rows with CR LF ends, and the
 * screen to be questions and headings plus the same rows with plain ends.
 */
#include "generators/dwtab.h"

#include <gtest/gtest.h>

#include <string>

#include "common/testing/run_program.h"
#include "console/testing/scripted_terminal.h"

namespace generators {
namespace {

using common::testing::TempDir;
using console::testing::ScriptedTerminal;

// Each case pairs settings with a position in kLadder. Expansion moves the diameter inversely: at
// index 13 the defaults give 0.4581 x 1.71 = 0.783 inch expanded, and 0.783 / 1.93 gives the
// 0.4059 expected here. Velocity moves only the last column, so the fast row at index 15 repeats
// the default diameter and weight.
TEST(Dwtab, RowsOfTheExamples) {
  const DwSettings defaults;
  DwSettings wide;
  wide.expansion = 1.93f;
  DwSettings fast;
  fast.velocity = 3951;
  // The cases hold references to the settings above, which therefore have to be declared first and
  // stay unchanged until the loop ends.
  const struct {
    const DwSettings& settings;
    int index;
    Row row;
  } kCases[] = {
      // 0.68 lb before the mask rounds it.
      {defaults, 0, {"0.1020", "   6.1", " .78 ", "1A", "    1"}},
      {defaults, 7, {"0.2291", "  69.0", " 100 ", "2L", "   87"}},
      {defaults, 15, {"0.5772", "1104.3", " 25600 ", "5", "22258"}},
      // 384.0 with the exponent 1/6 rounded to single precision.
      {wide, 13, {"0.4059", " 384.1", " 6400 ", "4M", " 2692"}},
      {fast, 14, {"0.5143", " 780.9", " 12800 ", "4H", "56414"}},
      // 112827 lb does not fit "#####" (112828 with the coefficient in double precision).
      {fast, 15, {"0.5772", "1104.3", " 25600 ", "5", "%112827"}},
  };
  for (const auto& c : kCases) {
    // Ties the index to the class it is meant to be, so a shifted ladder is reported as such and
    // not just as wrong numbers.
    EXPECT_EQ(kLadder[c.index].code, c.row[3]);
    EXPECT_EQ(dw_table_row(c.settings, kLadder[c.index]), c.row);
  }
}

// The pistol settings change three answers at once, yet the diameter has to stay bit for bit the
// same. The game weight goes with the cube of the velocity, so 1000 against 2300 ft/s lowers it
// about twelvefold at equal bullet weight.
TEST(Dwtab, DiameterDependsOnlyOnGameWeightAndExpansion) {
  const DwSettings defaults;
  DwSettings pistol;
  pistol.proportion = 3;
  pistol.rifle_pistol = "P";
  pistol.velocity = 1000;
  for (const GameClass& c : kLadder) {
    const DwRow a = dw_row(defaults, c);
    const DwRow b = dw_row(pistol, c);
    // Compared exactly, while the weight below is allowed a few units in the last place because
    // its factors are rounded differently.
    EXPECT_EQ(a.diameter, b.diameter) << c.code;
    // 3 x 1.275 against 1.5 x 2.55: the same weight.
    EXPECT_FLOAT_EQ(a.weight, b.weight) << c.code;
    EXPECT_NE(a.ogw, b.ogw) << c.code;
  }
  DwSettings wider;
  wider.expansion = 2;
  // Without this the test would also pass if the diameter ignored the expansion. At 1A, 0.1020 x
  // 1.71 / 2 is about 0.087.
  EXPECT_NE(dw_row(wider, kLadder[0]).diameter, dw_row(defaults, kLadder[0]).diameter);
}

// Number prompts show two blanks before the bracket and the text prompt one, because the number
// prompts carry a trailing blank of their own. The text stops after the headings so that the rows
// can be appended.
constexpr char kDefaultScreen[] =
    "\f DIAMETER WEIGHT v1.23\n"
    " 28 APRIL 2004\n"
    " CALCULATES VALUES FOR *.CHK FILES, USING DIAMETER WEIGHT INDEX\n"
    "\n"
    "ENTER BULLET PROPORTION  [ 1.5 ] ? \n"
    "\n"
    "ENTER RIFLE/PISTOL (R/P) [ R ] ? \n"
    "\n"
    "ENTER EXPANSION FACTOR  [ 1.71 ] ? \n"
    "\n"
    "ENTER VELOCITY  [ 2300 ] ? \n"
    "\n"
    "BULLET        BULLET        GAME          GAME          OGW\n"
    "DIA           WEIGHT        WEIGHT        GUIDE         WEIGHT\n"
    "INCH          GRAIN         LB            INDEX         LB\n";

constexpr char kDefaultRows[] =
    "0.1020           6.1         .78          1A                1\r\n"
    "0.1145           8.6         1.56         1B                1\r\n"
    "0.1286          12.2         3.125        1C                3\r\n"
    "0.1443          17.3         6.25         1D                5\r\n"
    "0.1620          24.4         12.5         1E               11\r\n"
    "0.1818          34.5         25           1F               22\r\n"
    "0.2041          48.8         50           1G               43\r\n"
    "0.2291          69.0         100          2L               87\r\n"
    "0.2571          97.6         200          2               174\r\n"
    "0.2886         138.0         400          2M              348\r\n"
    "0.3240         195.2         800          3               696\r\n"
    "0.3636         276.1         1600         3D             1391\r\n"
    "0.4082         390.4         3200         4              2782\r\n"
    "0.4581         552.2         6400         4M             5564\r\n"
    "0.5143         780.9         12800        4H            11129\r\n"
    "0.5772        1104.3         25600        5             22258\r\n";

// The blank before a line end belongs to the printed form of a number and is part of the expected
// file.
constexpr char kDefaultHeader[] =
    "BULLET EXPANSION = 1.71 \r\n"
    "BULLET PROPORTION = 1.5 , RIFLE\r\n"
    "VELOCITY = 2300 \r\n"
    "\r\n";

// The rows as the screen shows them: the same text with plain line ends.
std::string without_cr(std::string text) {
  std::erase(text, '\r');
  return text;
}

TEST(Dwtab, DefaultsOnScreenAndInFile) {
  TempDir dir;
  ScriptedTerminal terminal;
  // Four empty lines, one per question, keep all four defaults.
  terminal.lines = {"", "", "", ""};
  console::Console console(terminal);
  EXPECT_EQ(run_dwtab(console, (dir.path() / "DW.TXT").string()), 0);
  EXPECT_EQ(dir.read("DW.TXT"), std::string(kDefaultHeader) + kDefaultRows);
  EXPECT_EQ(terminal.output, kDefaultScreen + without_cr(kDefaultRows));
}

TEST(Dwtab, RefusesExpansionAndVelocityOfZeroOrBelow) {
  TempDir dir;
  ScriptedTerminal terminal;
  // Seven lines for four questions: the proportion keeps its default, and the refused 0, -1.71 and
  // second 0 each use up one line more.
  terminal.lines = {"", "P", "0", "-1.71", "2", "0", "3000"};
  console::Console console(terminal);
  EXPECT_EQ(run_dwtab(console, (dir.path() / "DW.TXT").string()), 0);
  const std::string screen = terminal.output;
  // Cut from the first expansion prompt to the column headings, so the repeated questions are
  // compared without the banner and the table.
  EXPECT_EQ(screen.substr(screen.find("ENTER EXPANSION"),
                          screen.find("BULLET        BULLET") - screen.find("ENTER EXPANSION")),
            "ENTER EXPANSION FACTOR  [ 1.71 ] ? 0\n"
            "PLEASE ENTER A NUMBER ABOVE 0\n"
            "ENTER EXPANSION FACTOR  [ 1.71 ] ? -1.71\n"
            "PLEASE ENTER A NUMBER ABOVE 0\n"
            "ENTER EXPANSION FACTOR  [ 1.71 ] ? 2\n"
            "\n"
            "ENTER VELOCITY  [ 2300 ] ? 0\n"
            "PLEASE ENTER A NUMBER ABOVE 0\n"
            "ENTER VELOCITY  [ 2300 ] ? 3000\n"
            "\n");
  const std::string file = dir.read("DW.TXT");
  // The cut falls before the line end of the velocity line, hence the expected text ends in the
  // number's trailing blank.
  EXPECT_EQ(file.substr(0, file.find("\r\n\r\n")),
            "BULLET EXPANSION = 2 \r\n"
            "BULLET PROPORTION = 1.5 , PISTOL\r\n"
            "VELOCITY = 3000 ");
}

TEST(DwtabProgram, WritesDwTxtAndEndsNormally) {
  TempDir dir;
  const auto result = common::testing::run_program("dwtab", dir.path(), "\n\n\n\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, kDefaultScreen + without_cr(kDefaultRows));
  const std::string file = dir.read("DW.TXT");
  EXPECT_EQ(file, std::string(kDefaultHeader) + kDefaultRows);
  // If a heading ever reaches the file, the message tells which one.
  for (const char* heading : {"BULLET        BULLET", "GUIDE", "INDEX", "INCH", "GRAIN"})
    EXPECT_EQ(file.find(heading), std::string::npos) << heading;
}

// A directory already bearing the file's name makes opening it for writing fail, whatever rights
// the user running the tests has.
TEST(DwtabProgram, FileThatCannotBeCreatedIsAnUnhandledError) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "DW.TXT");
  const auto result = common::testing::run_program("dwtab", dir.path(), "\n\n\n\n");
  EXPECT_EQ(result.status, 1);
  const auto lines = common::testing::split_lines(result.output);
  // Stops here on empty output, since back() of an empty list is undefined.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().substr(0, 6), "Error ");
  // The file is opened before the first row is made, so a failure there leaves no row on the
  // screen, though the headings are already printed.
  EXPECT_EQ(result.output.find("0.1020"), std::string::npos);
}

}  // namespace
}  // namespace generators
