/*
 * Checks the two help pages character by character, then the rules behind their layout: padding,
 * the masks of the gel limits, and agreement with the class codes and quarry names kept in the
 * game guide. Each test queues two empty lines, one for each pause of show_help, and runs it to
 * the end before looking at the output. In the split output the cleared screen is row 0, the table
 * heading takes rows 1 to 3, and class i stands in row 4 + i.
 */
#include <cctype>

#include "gameguide/quarry.h"
#include "spcalc/screens/screen_fixture.h"
#include "spcalc/screens/screens.h"

namespace spcalc {
namespace {

using Help = testing::ScreenTest;

// The page opens with the form feed of clear_screen and the line end that follows it. The closing
// "? " and line break come from the wait for input.
constexpr char kClassPage[] =
    "\f\n"
    " GAME GUIDE:                                   OPTIMAL GAME WEIGHT    GELL PEN\n"
    "                                                      POUNDS            INCH\n"
    " -----------                                   -------------------    --------\n"
    " P = PEST    - RAT                                      0 - .78       0.0- 3.1\n"
    " 1A= VARMINT - SQUIRREL                              .78 - 1.56       3.1- 4.0\n"
    " 1B= VARMINT - RABBIT                               1.56 - 3.125      4.0- 5.0\n"
    " 1C= VARMINT - JACK RABBIT                          3.125 - 6.25      5.0- 6.3\n"
    " 1D= VARMINT - FOX                                   6.25 - 12.5      6.3- 7.9\n"
    " 1E= VARMINT - RACOON                                12.5 - 25        7.9-10.0\n"
    " 1F= VARMINT - COYOTE                                  25 - 50       10.0-12.6\n"
    " 1G= VARMINT - WOLF                                    50 - 100      12.6-15.9\n"
    " 2L= LIGHT   - ANTELOPE                               100 - 200      15.9-20.0\n"
    " 2 = LIGHT   - DEER                                   200 - 400      20.0-25.2\n"
    " 2M= MEDIUM  - BEAR                                   400 - 800      25.2-31.7\n"
    " 3 = HEAVY   - ELK, MOOSE                             800 - 1600     31.7-40.0\n"
    " 3D= HEAVY, DANGEROUS, THIN SKIN - LION              1600 - 3200     40.0-50.4\n"
    " 4 = EXTRA HEAVY, DANGEROUS, THICK SKIN - ELEPHANT   3200 - 6400     50.4-63.5\n"
    " 4M= EXTRA HEAVY, DANGEROUS, THICK SKIN - ELEPHANT   6400 - 12800    63.5-80.0\n"
    " 4H= EXTRA HEAVY, DANGEROUS, THICK SKIN - ELEPHANT  12800 - 25600    80.0-101\n"
    "\n"
    "? \n";

// Must follow the shared key list word for word, including its spelling.
constexpr char kKeyPage[] =
    "\f\n"
    "PRESS 'CR/ENTER' TO LIST CATALOG, ONE LINE FORWARD\n"
    "PRESS 'A' TO LIST CATALOG, SAME LINE AGAIN\n"
    "PRESS 'R' TO LIST CATALOG, ONE LINE IN REVERSE\n"
    "PRESS 'D' TO CHANGE RANGE DISTANCE\n"
    "PRESS 'C' TO CHANGE TO SCREEN FOR PENETRATION\n"
    "PRESS 'G' TO CHANGE TO SCREEN FOR WGT_IDX, DIA_IDX GAME GUIDE\n"
    "PRESS 'E' TO CHANGE TO SCREEN FOR MORE VERAXIS'S\n"
    "PRESS 'H' TO SHOW GAME GUIDE HELP\n"
    "PRESS 'S' TO CHANGE GAME GUIDE LIMITS TO EXPANED SCALE %\n"
    "PRESS 'Q' TO QUIT CATALOG LIST AND RETURN TO MENU\n"
    "\n"
    "? \n";

TEST_F(Help, TwoPagesEachWaitingForALine) {
  terminal.lines = {"", ""};
  show_help(console, w);
  // The last form feed is the clearing after the second wait, so the caller gets back an empty
  // screen.
  EXPECT_EQ(terminal.output, std::string(kClassPage) + kKeyPage + "\f");
  // Both queued lines must be used up, which proves that each page waited.
  EXPECT_TRUE(terminal.lines.empty());
}

TEST_F(Help, ClassTextsArePaddedToTheWeightColumn) {
  terminal.lines = {"", ""};
  show_help(console, w);
  const auto shown = lines();  // shown[0] is the cleared screen
  EXPECT_EQ(shown[1].size(), 78u);
  EXPECT_EQ(shown[2].size(), 76u);
  EXPECT_EQ(shown[3].size(), 78u);
  EXPECT_EQ(shown[4].substr(0, 59).find_last_not_of(' '), 58u);  // ends with "0 -"
  EXPECT_EQ(shown[4].substr(59, 5), " .78 ");
  // The weight of class i, a plain number with its sign blank, follows the padded text.
  const std::size_t widths[] = {52, 51, 51, 52, 52, 54, 54, 53, 53, 53, 53, 52, 52, 52, 51};
  for (int i = 1; i <= 15; ++i) {
    const std::string& line = shown[4 + i];
    const std::size_t width = widths[i - 1];
    EXPECT_EQ(line.substr(1, 2), kClassCodes[i]) << line;
    // print_number puts a blank in the sign position, so the first digit or point comes one
    // character after the padded width. Checking both positions catches a text padded too short as
    // well as one padded too long.
    EXPECT_EQ(line[width], ' ') << line;
    EXPECT_NE(line[width + 1], ' ') << line;
    EXPECT_EQ(line.substr(69, 5).find('.'), 2u) << line;  // "##.#" from column 70
  }
}

TEST_F(Help, WideGelLimits) {
  // Entry 15 is both the upper limit of class 14 and the lower limit of class 15, so the single
  // value 120 passes through both masks, in rows 18 and 19.
  w.guide.gell_lim[15] = 120;
  w.guide.gell_lim[16] = 150;
  terminal.lines = {"", ""};
  show_help(console, w);
  const auto shown = lines();
  // An upper limit of 99.95 or more goes through "###", a lower one always through "##.#".
  EXPECT_EQ(shown[18].substr(69), "63.5-120");
  // The leading percent sign marks a number too wide for its mask: 120.0 needs three places before
  // the point and "##.#" has two.
  EXPECT_EQ(shown[19].substr(69), "%120.0-150");
}

// The quarry names that other programs show with a class are the ones its help line ends
// with, and every name of the help stands at the lowest class whose line names it.
TEST_F(Help, QuarryNamesAreThoseOfTheClassLines) {
  // The guide stores the names in its own letter case and the help in capitals, hence the
  // conversion before comparing.
  terminal.lines = {"", ""};
  show_help(console, w);
  const auto shown = lines();
  for (int cls = 0; cls <= 15; ++cls) {
    const std::string& line = shown[4 + cls];
    std::string upper = gameguide::quarry_names(cls);
    // The cast to unsigned char is required, as toupper is undefined for negative values other
    // than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Takes only as many characters as the name has, since padding and weights follow it on the
    // line.
    EXPECT_EQ(line.substr(line.find("- ") + 2, upper.size()), upper) << line;
  }
  for (const gameguide::Quarry& q : gameguide::kQuarries) {
    // Looks at the classes below the quarry's own; for class 0 there are none and the loop does
    // nothing.
    for (int cls = 0; cls < q.cls; ++cls) {
      EXPECT_EQ(gameguide::quarry_names(cls).find(q.name), std::string::npos) << q.name;
    }
  }
}

}  // namespace
}  // namespace spcalc
