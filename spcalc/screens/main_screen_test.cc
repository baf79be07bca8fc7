/*
 * Compares printed screens as exact text, using a scripted terminal that collects the output. Each
 * test alters the fixture's reference record, displays it once or once per case, and reads the
 * result through lines(). In a full catalog screen entries 0 to 5 are the heading, 6 to 22 the
 * seventeen main rows, and the last entry is the empty text after the final line end, hence the
 * repeated size 6 + 17 + 1. Tests that display more than once call new_screen in between, because
 * the output otherwise accumulates.
 */
#include <sstream>

#include "common/testing/run_program.h"
#include "files/text_file.h"
#include "spcalc/screens/screen_fixture.h"
#include "spcalc/screens/screens.h"

namespace spcalc {
namespace {

using MainScreen = testing::ScreenTest;

TEST_F(MainScreen, ReferenceBulletShowsHeadingAndSeventeenRows) {
  show_record(console, w, nullptr);
  // The whole text is compared, so a change to a label, tab, number mask, class bound or trailing
  // blank fails here even where the narrower tests still pass.
  EXPECT_EQ(terminal.output, R"(308 WIN, 150 SP, 150 GRAIN, .308 INCH
GAME GUIDE= 2, BULLET CXP= SP
SECTIONAL DENSITY= .226 , BULLET= 1.34 RIFLE, (1.0=LGHT, 2.0=HVY)
RANGE=              0                   100                   200   YARDS
VELOCITY=        2900                  2650                  2420   FT/SEC
ENERGY=          2801                  2339                  1950   FT-LB
TAYLOR K.O.=    19.1 1E 12.5-25.0     17.5 1E 12.5-25.0     16.0 1E 12.5-25.0
THORNILY=       91.8 1G 50.0-100      83.9 1G 50.0-100      76.6 1G 50.0-100
HATCHER RSP=    72.0 1G 50.0-100      65.7 1G 50.0-100      60.0 1G 50.0-100
MATUNAS PIR=   400.6 2M 400-800      334.5 2  200-400      279.0 2  200-400
ARNOLD RPI=     55.5 1G 50.0-100      46.3 1F 25.0-50.0     38.7 1F 25.0-50.0
A-SQR SHOCK=   208.7 2  200-400      174.2 2L 100-200      145.3 2L 100-200
BEKKER KOV=     14.0 1E 12.5-25.0     12.8 1E 12.5-25.0     11.7 1D 6.3-12.5
BWANA SAEED=    36.0 1F 25.0-50.0     32.9 1F 25.0-50.0     30.1 1F 25.0-50.0
WOOTER LETHA=  194.8 2L 100-200      162.7 2L 100-200      135.7 2L 100-200
OPTIMAL WGT=   823.1 3  800-1600     628.1 2M 400-800      478.3 2M 400-800
ACKLEY MOM=     43.5 1F 25.0-50.0     39.8 1F 25.0-50.0     36.3 1F 25.0-50.0
WATER FORCE=  2406.2 3D 1600-3200   2009.2 3D 1600-3200   1675.6 3D 1600-3200
A-SQR PEN=      84.9 1G 50.0-100      70.9 1G 50.0-100      59.1 1G 50.0-100
BONE PEN=       99.6 1G 50.0-100      82.0 1G 50.0-100      67.4 1G 50.0-100
WEIGEL WOOD=    48.9 1F 25.0-50.0     42.8 1F 25.0-50.0     37.3 1F 25.0-50.0
HATCHER WOOD=   89.5 1G 50.0-100      74.7 1G 50.0-100      62.3 1G 50.0-100
10% GELL PEN=  134.9 2L 100-200      123.3 2L 100-200      112.6 2L 100-200
)");
}

// With every table zero except one, only the row of that column reaches a class below
// "4H", so each row is shown to use its own table.
TEST_F(MainScreen, EachRowIsRatedAgainstItsOwnColumn) {
  // One index serves as both table number and screen row, so the tables in w.guide.lim have to
  // stand in the order the rows are printed. A row that is moved or inserted needs its table moved
  // with it.
  for (int column = 0; column < 17; ++column) {
    SCOPED_TRACE(column);
    new_screen();
    // Without clearing on every pass, the ladder set for the previous column would remain and two
    // rows would be rated by it.
    for (LimitTable& table : w.guide.lim) table = {};
    w.guide.lim[column] = testing::reference_ladder();
    show_record(console, w, nullptr);
    const auto shown = lines();
    ASSERT_EQ(shown.size(), 6u + 17u + 1u);
    for (int row = 0; row < 17; ++row) {
      const std::string& line = shown[6 + row];
      // Index 21 is the start of the first class code: "TAYLOR K.O.=    19.1" takes 20 characters
      // and one blank follows.
      if (row == column) {
        EXPECT_NE(line.substr(21, 2), "4H") << line;
      } else {
        EXPECT_EQ(line.substr(21, 8), "4H 0- - ") << line;
      }
    }
  }
}

TEST_F(MainScreen, SettingsChangeOnlyTheirRows) {
  show_record(console, w, nullptr);
  const auto before = lines();
  struct Case {
    void (*change)(Settings& s);
    std::set<int> rows;
  };
  // Rows count from 1 after the heading. HATCHER RSP is entry 8, which changed_rows reports as 8 -
  // 5 = 3. Both bmf and wrf act on BEKKER KOV, row 7, so each has a case that changes it alone.
  const Case cases[] = {
      {[](Settings& s) { s.rsp = 2000; }, {3}},
      {[](Settings& s) { s.mat_et = 0.015f; }, {4}},
      {[](Settings& s) { s.bmf = 2; }, {7}},
      {[](Settings& s) { s.wrf = 0.5f; }, {7}},
  };
  for (const Case& c : cases) {
    // A fresh copy per case keeps the previous setting from leaking into the comparison with the
    // unchanged screen.
    Working changed = w;
    c.change(changed.settings);
    new_screen();
    show_record(console, changed, nullptr);
    EXPECT_EQ(testing::changed_rows(before, lines()), c.rows);
  }
}

TEST_F(MainScreen, VelocityZeroShowsZeroExceptBonePen) {
  // Key D on a catalog with five ranges: the sixth slot is empty.
  w.header.nrng = 5;
  w.header.rng = {0, 100, 200, 300, 400};
  w.cartridge.v = {2900, 2650, 2420, 2200, 2000};
  // At -1 the three columns take slots 3, 4 and 5, here 300 yards, 400 yards and the empty slot.
  w.display.rngsel = -1;
  show_record(console, w, nullptr);
  const auto shown = lines();
  ASSERT_EQ(shown.size(), 6u + 17u + 1u);
  EXPECT_EQ(shown[3].substr(61), "   0   YARDS");
  EXPECT_EQ(shown[4].substr(60), "    0   FT/SEC");
  EXPECT_EQ(shown[5].substr(60), "    0   FT-LB");
  for (int row = 0; row < 17; ++row) {
    const std::string& line = shown[6 + row];
    // Column 3 starts at tab 16 + 22 * 2 = 60. Tabs count from 1, so that is index 59.
    const std::string third = line.substr(59);
    // Row 13, counted from 0, is BONE PEN, which still gives 0.5 at velocity 0. Its class stays P
    // because 0.5 lies within 0-0.78.
    if (row == 13) {
      EXPECT_EQ(third, "  0.5 P  0-0.78") << line;
    } else {
      EXPECT_EQ(third, "  0.0 P  0-0.78") << line;
    }
  }
}

TEST_F(MainScreen, ChkRecordShowsOneColumnAndTheGameWeight) {
  w.display.cat = 5;
  w.cartridge.gamewt = 200;
  show_record(console, w, nullptr);
  const auto shown = lines();
  // Catalog kind 5 drops columns 2 and 3 but no rows, so the number of lines equals that of a
  // three-column screen.
  ASSERT_EQ(shown.size(), 6u + 17u + 1u);
  EXPECT_EQ(shown[1], "GAME GUIDE= 2, BULLET CXP= SP, GAME WEIGHT= 200 LB");
  EXPECT_EQ(shown[3], "RANGE=              0   YARDS");
  EXPECT_EQ(shown[4], "VELOCITY=        2900   FT/SEC");
  EXPECT_EQ(shown[5], "ENERGY=          2801   FT-LB");
  EXPECT_EQ(shown[6], "TAYLOR K.O.=    19.1 1E 12.5-25.0");
  EXPECT_EQ(shown[22], "10% GELL PEN=  134.9 2L 100-200");
}

TEST_F(MainScreen, OverflowingValueMovesTheRestOfTheRow) {
  w.cartridge.v = {300000, 2650, 2420};
  show_record(console, w, nullptr);
  const auto shown = lines();
  ASSERT_GE(shown.size(), 3u);
  // The last row is found from the end, because overflowing values may split earlier rows as well.
  // Counted backwards, the entries are the empty text, the second part of the gel row and its
  // first part.
  const std::string& gel = shown[shown.size() - 3];
  const std::string& rest = shown[shown.size() - 2];
  // The first column ends in column 36, so the tab to 36 starts a new line and the tab to
  // 38 places the second column as usual.
  EXPECT_EQ(gel.substr(0, 16), "10% GELL PEN=  %");
  EXPECT_EQ(gel.substr(23), " 4H 12800-26K") << gel;
  // Tab 38 is index 37, so 37 blanks stand before the second value, which is the same 123.3 as on
  // the reference screen.
  EXPECT_EQ(rest.substr(0, 37), std::string(37, ' '));
  EXPECT_EQ(rest.substr(37, 22), "123.3 2L 100-200      ") << rest;
}

TEST_F(MainScreen, PistolBulletPenetrationRows) {
  w.cartridge.dia = 0.452f;
  w.cartridge.wgt = 230;
  w.cartridge.v = {850, 800, 750};
  w.display.cat = 5;
  show_record(console, w, nullptr);
  const auto shown = lines();
  ASSERT_EQ(shown.size(), 6u + 17u + 1u);
  // The first 20 characters hold label and value without the class, so these lines check the
  // formulas and not the limit tables.
  EXPECT_EQ(shown[18].substr(0, 20), "A-SQR PEN=       3.7");
  EXPECT_EQ(shown[19].substr(0, 20), "BONE PEN=        6.1");
  EXPECT_EQ(shown[20].substr(0, 20), "WEIGEL WOOD=     5.5");
  EXPECT_EQ(shown[21].substr(0, 20), "HATCHER WOOD=    5.5");
  EXPECT_EQ(shown[22].substr(0, 20), "10% GELL PEN=   28.1");
}

TEST_F(MainScreen, BulletProportionOnRifleAndPistolScales) {
  struct Case {
    float dia, wgt;
    const char* line;
  };
  // For the second case 230 / 7000 lb over .452 squared gives .161, close to the .157 of the rifle
  // bullet. The proportion is nevertheless printed on a different scale, with the extra mark
  // .78=BALL.
  const Case cases[] = {
      {0.224f, 55, "SECTIONAL DENSITY= .157 , BULLET= 1.28 RIFLE, (1.0=LGHT, 2.0=HVY)"},
      {0.452f, 230, "SECTIONAL DENSITY= .161 , BULLET= 1.3 PISTOL, (.78=BALL, 1.0=LGHT, 2.0=HVY)"},
  };
  for (const Case& c : cases) {
    new_screen();
    w.cartridge.dia = c.dia;
    w.cartridge.wgt = c.wgt;
    show_record(console, w, nullptr);
    EXPECT_EQ(lines()[2], c.line);
  }
}

TEST_F(MainScreen, TypedInCartridgeStartsAtTheSectionalDensity) {
  w.cartridge.v = {};  // the typed-in velocities are its own
  w.q.v0 = 2900;
  w.q.v1 = 2650;
  w.q.v2 = 2420;
  w.q.r0 = 0;
  w.q.r1 = 100;
  w.q.r2 = 200;
  show_typed_in(console, w);
  const auto shown = lines();
  // Only density, range, velocity and energy precede the rows here, so the first row is entry 4
  // instead of 6.
  ASSERT_EQ(shown.size(), 4u + 17u + 1u);
  EXPECT_EQ(shown[0], "SECTIONAL DENSITY= .226 , BULLET= 1.34 RIFLE, (1.0=LGHT, 2.0=HVY)");
  EXPECT_EQ(shown[2], "VELOCITY=        2900                  2650                  2420   FT/SEC");
  EXPECT_EQ(shown[4].substr(0, 20), "TAYLOR K.O.=    19.1");
}

TEST_F(MainScreen, ZeroDiameterEndsAfterTheFirstTwoLines) {
  w.cartridge.dia = 0;
  // The first two heading lines need no division by the diameter. The sectional density does, so
  // the error leaves exactly those two lines in the output.
  EXPECT_ERROR(show_record(console, w, nullptr), common::ErrorCode::division_by_zero);
  EXPECT_EQ(terminal.output, "308 WIN, 150 SP, 150 GRAIN, 0 INCH\nGAME GUIDE= 2, BULLET CXP= SP\n");
}

TEST_F(MainScreen, NegativeDiameterFailsAtTheRealPowerOfThornily) {
  w.cartridge.dia = -0.308f;
  EXPECT_ERROR(show_record(console, w, nullptr), common::ErrorCode::illegal_function_call);
  const auto shown = lines();
  // Squaring hides the sign in the sectional density, so all six heading lines and TAYLOR K.O.
  // still appear; the empty last entry makes 8. No THORNILY label is printed, because print_row
  // computes the value before it prints the label.
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown[6].substr(0, 12), "TAYLOR K.O.=");
  EXPECT_EQ(shown[7], "");
}

TEST_F(MainScreen, SwitchesChooseTheScreen) {
  struct Case {
    int sw_c, sw_g, sw_e, lvlw;
    const char* first_row;
  };
  // The cases fix the precedence: sw_c at -1 wins over the other two, then sw_g, then sw_e, and
  // the main screen remains when all are 1. With lvlw at 1 the main screen appears even though all
  // three are -1.
  const Case cases[] = {
      {1, 1, 1, 0, "TAYLOR K.O.="},    {-1, 1, 1, 0, "WETPK "},
      {-1, -1, -1, 0, "WETPK "},       {1, -1, -1, 0, "WGT_IDX "},
      {1, 1, -1, 0, "MOMENTUM MASS="}, {-1, -1, -1, 1, "TAYLOR K.O.="},
  };
  for (const Case& c : cases) {
    new_screen();
    w.display.sw_c = c.sw_c;
    w.display.sw_g = c.sw_g;
    w.display.sw_e = c.sw_e;
    w.display.lvlw = c.lvlw;
    show_record(console, w, nullptr);
    const std::string row = lines()[6];
    EXPECT_EQ(row.substr(0, std::string_view(c.first_row).size()), c.first_row);
  }
}

TEST_F(MainScreen, LimitFileRowHoldsTheTwentyEightFirstColumnValues) {
  std::ostringstream file;
  files::ItemWriter writer(file);
  w.display.cat = 5;
  w.display.lvlw = 1;
  w.display.sw_g = -1;  // ignored while the file is written
  show_record(console, w, &writer);
  writer.finish();
  EXPECT_EQ(file.str(),
            "   19.1,   91.8,   72.0,  400.6,   55.5,  208.7,   14.0,   36.0,  194.8,"
            "   823.1,   43.5, 2406.2,   84.9,   99.6,   48.9,   89.5,  134.9,"
            "  1.931,   62.1,  435.0,   31.8,   32.4,  208.7,  185.7,  632.6,  194.8,"
            "  862.6,  0.510\r\n");
  const auto shown = lines();
  // The eleven additional rows follow the seventeen main ones at entries 23 to 33, which together
  // match the 28 values in the file. File and screen use different formats: MOMENTUM MASS is 1.931
  // in the file and 1.93 here.
  ASSERT_EQ(shown.size(), 6u + 17u + 11u + 1u);
  EXPECT_EQ(shown[23], "MOMENTUM MASS=  1.93 1B 1.6-3.1");
  EXPECT_EQ(shown[33], "KRUPP IRON=     0.51 P  0-0.78");
}

}  // namespace
}  // namespace spcalc
