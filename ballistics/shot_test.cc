#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ballistics/angles.h"
#include "ballistics/drag_table.h"
#include "ballistics/trajectory.h"

namespace ballistics {
namespace {

TEST(DragTable, ReadsCsvAndTsvWithAnyLineEnd) {
  for (const char* text :
       {"mach,cd\n0,0.2\n1,0.4\n", "Mach\tCd\r\n0\t0.2\r\n1\t0.4",
        "mach , cd\r0 , 0.2\r\r1,+4e-1\r", "\xEF\xBB\xBFmach,cd\n0,.2\n1,.4\n"}) {
    const DragFunction f = parse_drag_table(text);
    ASSERT_EQ(f.points().size(), 2u) << text;
    EXPECT_DOUBLE_EQ(f.cd(0.5), 0.3) << text;
    EXPECT_DOUBLE_EQ(f.cd(7), 0.4) << text;  // the end value held
  }
  // The ends of the plausible Cd are taken.
  EXPECT_DOUBLE_EQ(parse_drag_table("mach,cd\n0,.01\n1,5\n").cd(0.5), 2.505);
}

TEST(DragTable, NamesTheLineOfEachFault) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"", 1, "no header"},
      {"velocity,cd\n0,1\n1,1\n", 1, "the header must be mach,cd"},
      {"mach,cd\n0,0.2\n", 2, "fewer than two rows"},
      {"mach,cd\n0,0.2\n0.5,0.2,7\n", 3, "two cells"},
      {"mach,cd\n0,0.2\n0.5,0\n", 3, "the Cd 0 is outside 0.01 to 5"},
      {"mach,cd\n0,0.2\n0.5,-1\n", 3, "the Cd -1 is outside 0.01 to 5"},
      {"mach,cd\n0,0.2\n0.5,1e-6\n", 3, "the Cd 1e-6 is outside 0.01 to 5"},
      {"mach,cd\n0,1e308\n0.5,0.2\n", 2, "the Cd 1e308 is outside 0.01 to 5"},
      {"mach,cd\n0,0.2\n0.5,5.01\n", 3, "the Cd 5.01 is outside"},
      {"mach,cd\n0.5,0.2\n0.5,0.3\n", 3, "must rise"},
      {"mach,cd\n0.5,0.2\n0.4,0.3\n", 3, "must rise"},
      {"mach,cd\n-1,0.2\n0.4,0.3\n", 2, "the Mach number must be"},
      {"mach,cd\n0,0.2\n1,0,3\n", 3, "two cells"},
      {"mach,cd\n0,0.2\n1,abc\n", 3, "the Cd must be"},
      {"mach,cd\n0,0.2\n1,nan\n", 3, "the Cd must be"},
  };
  for (const Case& c : cases) {
    try {
      parse_drag_table(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const DragTableError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(Angles, TrueMoaMilAndClicksRoundHalfAwayFromZero) {
  // 1 MOA at 100 yd is 1.047 in; 1 mil is 3.6 in at 100 yd.
  EXPECT_NEAR(in_unit(*sight_angle(1.0472, 100), AngleUnit::moa), 1.0, 1e-4);
  EXPECT_NEAR(in_unit(*sight_angle(-3.6, 100), AngleUnit::mil), -1.0, 1e-6);
  EXPECT_FALSE(sight_angle(-1.5, 0));
  const double moa = std::numbers::pi / 180 / 60;
  struct Case {
    double angle;
    Click click;
    int clicks;
  };
  const Case cases[] = {
      {-10 * moa, {Click::Kind::moa, 0.25}, 40},    // low: dial up
      {10 * moa, {Click::Kind::moa, 0.25}, -40},    // high: dial down
      {-0.125 * moa, {Click::Kind::moa, 0.25}, 1},  // half a click: away from zero
      {0.125 * moa, {Click::Kind::moa, 0.25}, -1},
      {-0.1 * moa, {Click::Kind::moa, 0.25}, 0},
      {0.1 * moa, {Click::Kind::moa, 0.25}, 0},
      {-std::atan(1.0 / 100), {Click::Kind::cm_at_100m, 1}, 100},
      {-std::atan(1.0 / 3600), {Click::Kind::inch_at_100yd, 0.25}, 4},
      {-0.0031, {Click::Kind::mil, 0.1}, 31},
      // A quarter of a shooter's MOA is smaller than a quarter of a true one.
      {-100 * moa, {Click::Kind::inch_at_100yd, 0.25}, 419},
      // Beyond what an int holds: held at its end, never an overflow.
      {-100 * moa, {Click::Kind::moa, 1e-9}, 2147483647},
      {100 * moa, {Click::Kind::moa, 1e-9}, -2147483647},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clicks(c.angle, c.click), c.clicks) << c.angle;
  }
}

TEST(Sighting, SaysNoneWhereThePathDoesNotCrossOrRise) {
  const Load load{2800, BallisticCoefficient(0.4)};
  const Air air = air_of(kIcao);
  const DragFunction& g1 = standard_drag(DragModel::g1);
  // A level bore never rises.
  const Sighting level = sighting(g1, load, air, Shot{}, 0);
  EXPECT_FALSE(level.near_zero_yd || level.far_zero_yd || level.highest);
  // Sighted 1 in low at 100 yd: the path rises but stays below the line of sight.
  Shot low;
  low.sight_in = SightIn{-1, 100};
  const Sighting under = sighting(g1, load, air, low, bore_angle(g1, load, air, low));
  ASSERT_TRUE(under.highest);
  EXPECT_LT(under.highest->height_in, 0);
  EXPECT_FALSE(under.near_zero_yd || under.far_zero_yd);
  // 3 in high at 100 yd: both zeros and a top above 3 in.
  Shot high;
  high.sight_in = SightIn{3, 100};
  const Sighting over = sighting(g1, load, air, high, bore_angle(g1, load, air, high));
  ASSERT_TRUE(over.near_zero_yd && over.far_zero_yd && over.highest);
  EXPECT_LT(*over.near_zero_yd, 30);
  EXPECT_GT(*over.far_zero_yd, 200);
  EXPECT_GT(over.highest->height_in, 3);
  // A zero and a sight-in together, or a sight-in beyond 100 in, are refused.
  Shot both = high;
  both.zero_yd = 200;
  EXPECT_THROW(bore_angle(g1, load, air, both), std::invalid_argument);
  Shot absurd;
  absurd.sight_in = SightIn{101, 100};
  EXPECT_THROW(bore_angle(g1, load, air, absurd), std::invalid_argument);
  Shot steep;
  steep.slope_deg = 81;
  EXPECT_THROW(solve(load, air, {0}, steep), std::invalid_argument);
}

}  // namespace
}  // namespace ballistics
