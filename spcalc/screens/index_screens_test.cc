/*
 * Runs whole records through show_record and compares the rows of the index screens that follow
 * the heading. The switches in w.display choose the screen, the category sets one column or three,
 * and the scale setting swaps class bounds for percentages. Row numbers count from the start of
 * the output, so the six heading lines take rows 0 to 5 and the first section starts at row 6. A
 * test that shows a second record calls new_screen first, so that its rows count from 0 again.
 */
#include "spcalc/screens/index_screens.h"

#include "gameguide/classify.h"
#include "spcalc/screens/screen_fixture.h"
#include "spcalc/screens/screens.h"

namespace spcalc {
namespace {

using IndexScreens = testing::ScreenTest;

TEST_F(IndexScreens, GScreenInThreeColumns) {
  w.display.sw_g = -1;
  show_record(console, w, nullptr);
  const auto shown = lines();
  // Six heading lines, eight WGT_IDX rows, seven PEN_IDX rows because that section leaves out row
  // 2, then two DIA_IDX lines and the closing text.
  ASSERT_EQ(shown.size(), 6u + 8u + 7u + 3u);
  const std::vector<std::string> rows(shown.begin() + 6, shown.end());
  // In these rows WGT_IDX equals the smaller of DIA_IDX and PEN_IDX. At 1.40 the diameter gives
  // 178 against 8149, so 178 is shown with a plus sign in all three columns. At 2.00 the
  // penetration gives 959 against 1,512, so 959 is shown with a minus sign and falls with the
  // velocity from column to column.
  EXPECT_EQ(rows,
            (std::vector<std::string>{
                "WGT_IDX 1.00=     24+1E 12.5-25.0       24+1E 12.5-25.0       24+1E 12.5-25.0",
                "WGT_IDX  SWC=     71+1G 50.0-100        71+1G 50.0-100        71+1G 50.0-100",
                "WGT_IDX 1.40=    178+2L 100-200        178+2L 100-200        178+2L 100-200",
                "WGT_IDX 1.60=    396+2  200-400        396+2  200-400        396+2  200-400",
                "WGT_IDX 1.71=    591+2M 400-800        591+2M 400-800        591+2M 400-800",
                "WGT_IDX 2.00=    959-3  800-1600       732-2M 400-800        557-2M 400-800",
                "WGT_IDX 2.50=    251-2  200-400        192-2L 100-200        146-2L 100-200",
                "WGT_IDX 3.00=     84-1G 50.0-100        64-1G 50.0-100        49-1F 25.0-50.0",
                "PEN_IDX 1.00=  61355 4H 12800-26K    46816 4H 12800-26K    35654 4H 12800-26K",
                "PEN_IDX 1.40=   8149 4M 6400-13K      6218 4  3200-6400     4735 4  3200-6400",
                "PEN_IDX 1.60=   3657 4  3200-6400     2790 3D 1600-3200     2125 3D 1600-3200",
                "PEN_IDX 1.71=   2454 3D 1600-3200     1872 3D 1600-3200     1426 3  800-1600",
                "PEN_IDX 2.00=    959 3  800-1600       732 2M 400-800        557 2M 400-800",
                "PEN_IDX 2.50=    251 2  200-400        192 2L 100-200        146 2L 100-200",
                "PEN_IDX 3.00=     84 1G 50.0-100        64 1G 50.0-100        49 1F 25.0-50.0",
                "DIA_IDX: 1.00=23.6, 1.20=70.6, 1.40=178, 1.60=396 LB",
                "DIA_IDX: 1.71=591, 2.00=1,512, 2.50=5,769, 3.00=17,227 LB ",
                "***_IDX'S ARE GAME WEIGHT IN POUNDS. ",
            }));
  // The key question follows the closing text on its line.
  EXPECT_EQ(console.column(), 38);
}

TEST_F(IndexScreens, PenetrationScreenInThreeColumnsAndInOne) {
  w.display.sw_c = -1;
  show_record(console, w, nullptr);
  const auto shown = lines();
  // Both sections leave out row 2, which makes seven rows each, and the closing text counts as a
  // row although no line end follows it.
  ASSERT_EQ(shown.size(), 6u + 14u + 1u);
  const std::vector<std::string> rows(shown.begin() + 6, shown.end());
  // Within a column the values fall with the square of the multiplier: 67.4 / (1.4 * 1.4) is 34.4,
  // and 134.9 / (1.4 * 1.4) is 68.8.
  EXPECT_EQ(rows,
            (std::vector<std::string>{
                "WETPK 1.00xD=   67.4 4H 40.0-50.4     61.6 4H 40.0-50.4     56.3 4H 40.0-50.4",
                "WETPK 1.40xD=   34.4 4M 31.7-40.0     31.4 4  25.2-31.7     28.7 4  25.2-31.7",
                "WETPK 1.60xD=   26.3 4  25.2-31.7     24.1 3D 20.0-25.2     22.0 3D 20.0-25.2",
                "WETPK 1.71xD=   23.1 3D 20.0-25.2     21.1 3D 20.0-25.2     19.2 3  15.9-20.0",
                "WETPK 2.00xD=   16.9 3  15.9-20.0     15.4 2M 12.6-15.9     14.1 2M 12.6-15.9",
                "WETPK 2.50xD=   10.8 2  10.0-12.6      9.9 2L 7.9-10.0       9.0 2L 7.9-10.0",
                "WETPK 3.00xD=    7.5 1G 6.3-7.9        6.8 1G 6.3-7.9        6.3 1F 5.0-6.3",
                "GELL 1.00xD=   134.9 4H 80.0-101     123.3 4H 80.0-101     112.6 4H 80.0-101",
                "GELL 1.40xD=    68.8 4M 63.5-80.0     62.9 4  50.4-63.5     57.4 4  50.4-63.5",
                "GELL 1.60xD=    52.7 4  50.4-63.5     48.1 3D 40.0-50.4     44.0 3D 40.0-50.4",
                "GELL 1.71xD=    46.1 3D 40.0-50.4     42.2 3D 40.0-50.4     38.5 3  31.7-40.0",
                "GELL 2.00xD=    33.7 3  31.7-40.0     30.8 2M 25.2-31.7     28.1 2M 25.2-31.7",
                "GELL 2.50xD=    21.6 2  20.0-25.2     19.7 2L 15.9-20.0     18.0 2L 15.9-20.0",
                "GELL 3.00xD=    15.0 1G 12.6-15.9     13.7 1G 12.6-15.9     12.5 1F 10.0-12.6",
                "WETPK & GELL ARE PENETRATION IN INCHES. ",
            }));

  new_screen();
  // Category 5 drops the second and third columns, but the first keeps its position and the number
  // of rows stays the same.
  w.display.cat = 5;
  show_record(console, w, nullptr);
  const auto one = lines();
  ASSERT_EQ(one.size(), 6u + 14u + 1u);
  EXPECT_EQ(one[6], "WETPK 1.00xD=   67.4 4H 40.0-50.4");
  EXPECT_EQ(one[13], "GELL 1.00xD=   134.9 4H 80.0-101");
  EXPECT_EQ(one[19], "GELL 3.00xD=    15.0 1G 12.6-15.9");
  EXPECT_EQ(one[20], "WETPK & GELL ARE PENETRATION IN INCHES. ");
}

TEST_F(IndexScreens, ExpandedScaleShowsPerCentInPlaceOfBounds) {
  w.display.sw_c = -1;
  // With one column the percentage ends the row, so the whole row can be compared.
  w.display.cat = 5;
  w.display.xscale = 1;
  show_record(console, w, nullptr);
  const auto shown = lines();
  // 67.4 lies about 27.4 above the lower limit of 40.0 in a class about 10.4 wide. The last class
  // also takes values beyond its upper limit, so the position may exceed 100%.
  EXPECT_EQ(shown[6], "WETPK 1.00xD=   67.4 4H 264%");
  EXPECT_EQ(shown[12], "WETPK 3.00xD=    7.5 1G  73%");
}

TEST_F(IndexScreens, SemiWadcutterMultiplierKeepsTheGelChannelAtOneDiameter) {
  // A later row with the semi-wadcutter multiplier is treated like row 2.
  w.guide.xd[5] = w.guide.xd[2];
  w.display.cat = 5;
  w.display.sw_g = -1;
  show_record(console, w, nullptr);
  auto shown = lines();
  // The SWC label belongs to row 2 alone, so row 5 prints 1.20, yet both rows reach the same index
  // of 71.
  EXPECT_EQ(shown[7], "WGT_IDX  SWC=     71+1G 50.0-100");
  EXPECT_EQ(shown[10], "WGT_IDX 1.20=     71+1G 50.0-100");
  // PEN_IDX leaves row 2 out; the 1.20 row has the penetration of the plain bullet.
  EXPECT_EQ(shown[14], "PEN_IDX 1.00=  61355 4H 12800-26K");
  EXPECT_EQ(shown[17], "PEN_IDX 1.20=  61355 4H 12800-26K");
  // Row 8 is the last to set side.xp, and the DIA_IDX calculation that runs after the sections has
  // to leave it unchanged.
  EXPECT_EQ(w.side.xp, w.guide.xd[8]);

  new_screen();
  // Any value but -1 turns the G screen off; run_screen then goes by sw_c.
  w.display.sw_g = 1;
  w.display.sw_c = -1;
  show_record(console, w, nullptr);
  shown = lines();
  // Wet-pack penetration takes the multiplier as it is; gel penetration does not.
  EXPECT_EQ(shown[9], "WETPK 1.20xD=   46.8 4H 40.0-50.4");
  // 134.9 is the value of the 1.00 row, whereas the wet-pack figure drops to 67.4 / (1.2 * 1.2),
  // or 46.8.
  EXPECT_EQ(shown[16], "GELL 1.20xD=   134.9 4H 80.0-101");
}

}  // namespace
}  // namespace spcalc
