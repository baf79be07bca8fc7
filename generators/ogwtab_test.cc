/*
 * Checks the optimum-game-weight generator from the single row up to the finished program. Rows
 * are tested on both sides of the minimum diameter, since there the calculation changes from
 * finding a diameter to finding a velocity. The dialogue tests feed a scripted terminal, the
 * program tests run ogwtab in a temporary folder, and both compare with the same expected screen
 * and file texts.
 */
#include "generators/ogwtab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/testing/run_program.h"
#include "console/testing/scripted_terminal.h"

namespace generators {
namespace {

using common::testing::TempDir;
using console::testing::ScriptedTerminal;

// Looks a class up by its code, so that the cases read like the table. The reference points into
// kLadder and stays valid for the whole run.
const GameClass& game_class(std::string_view code) {
  for (const GameClass& c : kLadder)
    if (c.code == code) return c;
  // A mistyped code fails the test instead of silently checking another row.
  throw std::invalid_argument("no class " + std::string(code));
}

OgwSettings velocity(float feet_per_second) {
  OgwSettings settings;
  settings.velocity = feet_per_second;
  return settings;
}

OgwSettings pistol_1000() {
  OgwSettings settings;
  settings.rifle_pistol = "P";
  settings.velocity = 1000;
  return settings;
}

// Rifle defaults still raise 1G to the minimum, but the pistol answer at 1000 ft/s raises only 1A.
// There 1B needs the root of 1.56 / 0.0015, about 32.2 grains, and with the smaller pistol factor
// that already means 0.2320 inch.
TEST(Ogwtab, RowsOfTheExamples) {
  const OgwSettings defaults;
  OgwSettings no_minimum;
  // No computed diameter lies below zero, so the 1A row shows the unraised bullet of 0.1082 inch.
  no_minimum.min_diameter = 0;
  // The settings returned by pistol_1000() and velocity() are temporaries. Brace initialisation
  // binds them straight to the reference member, which makes them live as long as kCases; giving
  // the struct a constructor would end that.
  const struct {
    const OgwSettings& settings;
    const char* code;
    Row row;
  } kCases[] = {
      // Below the minimum diameter: 0.224 with a lower velocity.
      {defaults, "1A", {"0.2240", "  58.1", " 536", " .78 ", "1A"}},
      {defaults, "1G", {"0.2240", "  58.1", "2146", " 50 ", "1G"}},
      {defaults, "2L", {"0.2429", "  74.0", "2300", " 100 ", "2L"}},
      {defaults, "5", {"0.6120", "1184.4", "2300", " 25600 ", "5"}},
      {pistol_1000(), "1A", {"0.2240", "  29.0", " 851", " .78 ", "1A"}},
      {pistol_1000(), "1B", {"0.2320", "  32.2", "1000", " 1.56 ", "1B"}},
      {no_minimum, "1A", {"0.1082", "   6.5", "2300", " .78 ", "1A"}},
      // 3635.4 with the coefficient in double precision.
      {velocity(686), "4M", {"0.8894", "3635.5", " 686", " 6400 ", "4M"}},
      // 0.2392 with the exponent 1/3 rounded to single precision.
      {velocity(1881), "1G", {"0.2393", "  70.8", "1881", " 50 ", "1G"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(ogw_table_row(c.settings, game_class(c.code)), c.row);
}

// Pins down the comparison in ogw_row at its border. The first call runs without a minimum to
// learn the exact diameter, which then serves as the minimum itself.
TEST(Ogwtab, DiameterEqualToTheMinimumIsKept) {
  OgwSettings settings;
  settings.min_diameter = 0;
  const OgwRow free = ogw_row(settings, kLadder[0]);
  settings.min_diameter = free.diameter;
  const OgwRow equal = ogw_row(settings, kLadder[0]);
  EXPECT_EQ(equal.weight, free.weight);
  // Exactly 2300 shows that the velocity was not worked out again, as a cube root might come back
  // slightly off.
  EXPECT_EQ(equal.velocity, 2300);
  // Just above, the bullet is raised to the minimum and its velocity worked out again.
  settings.min_diameter = std::nextafter(free.diameter, 1.0f);
  // nextafter gives the next larger float, the smallest step that can trigger the minimum.
  const OgwRow raised = ogw_row(settings, kLadder[0]);
  EXPECT_EQ(raised.diameter, settings.min_diameter);
  // For a fixed game weight the velocity goes with 1 / diameter^2, so this step lowers it by a
  // tiny amount; only the direction is checked.
  EXPECT_LT(raised.velocity, 2300);
}

// The headings cover four columns; the fifth, with the class code, has none. As the text ends with
// them, the rows can be appended directly.
constexpr char kDefaultScreen[] =
    "\f OPTIMUM GAME WEIGHT v1.23\n"
    " 28 APRIL 2004\n"
    " CALCULATES VALUES FOR *.CHK FILES, USING OPTIMUM GAME WEIGHT\n"
    "\n"
    "ENTER BULLET PROPORTION  [ 1.35 ] ? \n"
    "\n"
    "ENTER RIFLE/PISTOL (R/P) [ R ] ? \n"
    "\n"
    "ENTER VELOCITY  [ 2300 ] ? \n"
    "\n"
    "ENTER MINIMUM BULLET DIAMETER  [ .224 ] ? \n"
    "\n"
    "BULLET        BULLET        BULLET        OPT GAME\n"
    "DIA           WEIGHT        VEL           WEIGHT\n"
    "INCH          GRAIN         FPS           LB\n";

// The chosen velocity is not in the header, as each row carries its own.
constexpr char kDefaultHeader[] =
    "BULLET PROPORTION = 1.35 , RIFLE\r\n"
    "\r\n";

// The first seven rows sit at the minimum diameter, where the velocity grows with the cube root of
// the game weight: eight times the weight from 1A to 1D doubles it from 536 to 1073. From 2L on
// the velocity stays at 2300 and the diameter grows, doubling in six rows from 0.2429 to 0.4857.
constexpr char kDefaultRows[] =
    "0.2240          58.1         536           .78          1A\r\n"
    "0.2240          58.1         676           1.56         1B\r\n"
    "0.2240          58.1         852           3.125        1C\r\n"
    "0.2240          58.1        1073           6.25         1D\r\n"
    "0.2240          58.1        1352           12.5         1E\r\n"
    "0.2240          58.1        1703           25           1F\r\n"
    "0.2240          58.1        2146           50           1G\r\n"
    "0.2429          74.0        2300           100          2L\r\n"
    "0.2726         104.7        2300           200          2\r\n"
    "0.3060         148.0        2300           400          2M\r\n"
    "0.3435         209.4        2300           800          3\r\n"
    "0.3855         296.1        2300           1600         3D\r\n"
    "0.4327         418.7        2300           3200         4\r\n"
    "0.4857         592.2        2300           6400         4M\r\n"
    "0.5452         837.5        2300           12800        4H\r\n"
    "0.6120        1184.4        2300           25600        5\r\n";

// The rows as the screen shows them: the same text with plain line ends.
std::string without_cr(std::string text) {
  std::erase(text, '\r');
  return text;
}

TEST(Ogwtab, DefaultsOnScreenAndInFile) {
  TempDir dir;
  ScriptedTerminal terminal;
  // Enter at each of the four questions keeps the defaults.
  terminal.lines = {"", "", "", ""};
  console::Console console(terminal);
  EXPECT_EQ(run_ogwtab(console, (dir.path() / "OGW.TXT").string()), 0);
  EXPECT_EQ(dir.read("OGW.TXT"), std::string(kDefaultHeader) + kDefaultRows);
  EXPECT_EQ(terminal.output, kDefaultScreen + without_cr(kDefaultRows));
}

TEST(Ogwtab, PistolAnswerAndRefusedAnswers) {
  TempDir dir;
  ScriptedTerminal terminal;
  // Six lines for four questions: 0 and -1000 are refused and asked again, the small p counts as
  // pistol, and the last Enter keeps the minimum of 0.224.
  terminal.lines = {"0", "1.35", "p", "-1000", "1000", ""};
  console::Console console(terminal);
  EXPECT_EQ(run_ogwtab(console, (dir.path() / "OGW.TXT").string()), 0);
  const std::string file = dir.read("OGW.TXT");
  // Cut just before the code of the second row, which leaves the blanks that fill its fourth zone.
  EXPECT_EQ(file.substr(0, file.find("1B")),
            "BULLET PROPORTION = 1.35 , PISTOL\r\n"
            "\r\n"
            "0.2240          29.0         851           .78          1A\r\n"
            "0.2320          32.2        1000           1.56         ");
  // The eight blanks in the search text match the column headings and not the proportion prompt,
  // which also contains BULLET.
  const std::string questions =
      terminal.output.substr(0, terminal.output.find("BULLET        BULLET"));
  EXPECT_EQ(questions.substr(questions.find("ENTER")),
            "ENTER BULLET PROPORTION  [ 1.35 ] ? 0\n"
            "PLEASE ENTER A NUMBER ABOVE 0\n"
            "ENTER BULLET PROPORTION  [ 1.35 ] ? 1.35\n"
            "\n"
            "ENTER RIFLE/PISTOL (R/P) [ R ] ? p\n"
            "\n"
            "ENTER VELOCITY  [ 2300 ] ? -1000\n"
            "PLEASE ENTER A NUMBER ABOVE 0\n"
            "ENTER VELOCITY  [ 2300 ] ? 1000\n"
            "\n"
            "ENTER MINIMUM BULLET DIAMETER  [ .224 ] ? \n"
            "\n");
}

TEST(Ogwtab, MinimumOfZeroKeepsTheChosenVelocityInEveryRow) {
  TempDir dir;
  ScriptedTerminal terminal;
  terminal.lines = {"", "", "", "0"};
  console::Console console(terminal);
  run_ogwtab(console, (dir.path() / "OGW.TXT").string());
  const auto lines = common::testing::split_lines(dir.read("OGW.TXT"));
  // Two header lines, one of them empty, and sixteen rows. The assertion stops the test if the
  // count is off, before the loop relies on the layout.
  ASSERT_EQ(lines.size(), 18u);
  // Starts after the header. The velocity is the third item, so it begins at column 2 x 14 = 28
  // and fills four characters.
  for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i].substr(28, 4), "2300");
}

TEST(OgwtabProgram, WritesOgwTxtAndEndsNormally) {
  TempDir dir;
  const auto result = common::testing::run_program("ogwtab", dir.path(), "\n\n\n\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, kDefaultScreen + without_cr(kDefaultRows));
  EXPECT_EQ(dir.read("OGW.TXT"), std::string(kDefaultHeader) + kDefaultRows);
  // The column headings are on the screen only.
  for (const char* heading : {"BULLET        BULLET", "OPT GAME", "INCH", "GRAIN", "FPS"}) {
    // Searching the screen as well proves that the heading texts are spelled as printed; otherwise
    // their absence from the file would mean nothing.
    EXPECT_NE(result.output.find(heading), std::string::npos) << heading;
    EXPECT_EQ(dir.read("OGW.TXT").find(heading), std::string::npos) << heading;
  }
}

// Two line ends answer the first two questions and the input ends at the third. The file is opened
// only after all questions, so none is left behind.
TEST(OgwtabProgram, InputEndingAtAQuestionIsStatus3) {
  TempDir dir;
  const auto result = common::testing::run_program("ogwtab", dir.path(), "\n\n");
  EXPECT_EQ(result.status, 3);
  EXPECT_FALSE(dir.exists("OGW.TXT"));
}

}  // namespace
}  // namespace generators
