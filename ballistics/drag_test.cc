#include "ballistics/drag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "common/testing/run_program.h"

namespace ballistics {
namespace {

G1Drag shipped_drag() {
  std::ifstream in(common::testing::source_path("tools/sources/g1-drag.tsv"));
  std::string header;
  std::getline(in, header);
  std::vector<G1Drag::Point> points;
  double mach, cd;
  while (in >> mach >> cd) points.push_back({mach, cd});
  return G1Drag(std::move(points));
}

TEST(G1Drag, InterpolatesLinearlyAndHoldsTheEnds) {
  G1Drag drag = shipped_drag();
  EXPECT_DOUBLE_EQ(drag.cd(0.0), 0.2629);
  EXPECT_DOUBLE_EQ(drag.cd(1.0), 0.4805);
  // No 0.65 point: halfway between 0.60 (0.2034) and 0.70 (0.2165).
  EXPECT_NEAR(drag.cd(0.65), 0.20995, 1e-12);
  EXPECT_NEAR(drag.cd(1.0125), (0.4805 + 0.5136) / 2, 1e-12);
  EXPECT_DOUBLE_EQ(drag.cd(-1.0), 0.2629);
  EXPECT_DOUBLE_EQ(drag.cd(7.0), 0.4988);
}

TEST(G1Drag, RefusesPointsThatDoNotRise) {
  EXPECT_THROW(G1Drag({{0.0, 0.2}, {0.0, 0.3}}), std::invalid_argument);
  EXPECT_THROW(G1Drag({{0.5, 0.2}}), std::invalid_argument);
}

// The worked cases of the data's notes: makers' tables computed at ICAO sea level. The
// computed columns there are what this model must give; the printed columns are within
// 2 ft/s.
struct WorkedCase {
  const char* load;
  double muzzle_velocity;
  double bc;
  std::vector<double> computed;   // 100, 200, 300, 400, 500 yd
  std::vector<double> published;  // 0 where the maker prints none
};

TEST(VelocitiesAt, ReproducesTheWorkedCases) {
  const std::vector<WorkedCase> cases{
      {"Black Hills 6.5 CM 143 gr ELD-X",
       2700,
       0.637,
       {2557, 2419, 2285, 2156, 2030},
       {2557, 2419, 2285, 2156, 2030}},
      {"Federal 6.5 CM 140 gr MatchKing",
       2675,
       0.543,
       {2509, 2349, 2195, 2047, 1904},
       {2509, 2350, 2196, 2048, 1905}},
      {"Nosler 6.5 CM 140 gr Ballistic Tip",
       2650,
       0.518,
       {2477, 2311, 2151, 1997, 1851},
       {2477, 2310, 2150, 1997, 0}},
  };
  G1Drag drag = shipped_drag();
  for (const WorkedCase& c : cases) {
    std::vector<double> v = velocities_at(drag, c.muzzle_velocity, BallisticCoefficient(c.bc),
                                          {0, 100, 200, 300, 400, 500});
    ASSERT_EQ(v.size(), 6u);
    EXPECT_DOUBLE_EQ(v[0], c.muzzle_velocity) << c.load;
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_NEAR(v[i + 1], c.computed[i], 1.0) << c.load << " at " << (i + 1) * 100 << " yd";
      if (c.published[i] > 0) {
        EXPECT_NEAR(v[i + 1], c.published[i], 2.0) << c.load << " at " << (i + 1) * 100;
      }
    }
  }
}

TEST(VelocitiesAt, DenserAirSlowsTheBulletMore) {
  // With Army Standard Metro density the same model gives a few ft/s more (2560 at
  // 100 yd and 2041 at 500 yd for the first worked case).
  G1Drag drag = shipped_drag();
  Atmosphere metro{0.0751265, 1116.45};
  std::vector<double> v = velocities_at(drag, 2700, BallisticCoefficient(0.637), {100, 500}, metro);
  EXPECT_NEAR(v[0], 2560, 1.0);
  EXPECT_NEAR(v[1], 2041, 1.0);
}

TEST(VelocitiesAt, SplittingTheRangesChangesNothing) {
  G1Drag drag = shipped_drag();
  BallisticCoefficient bc(0.3);
  std::vector<double> one = velocities_at(drag, 2500, bc, {125});
  std::vector<double> many = velocities_at(drag, 2500, bc, {25, 50, 75, 100, 125});
  EXPECT_DOUBLE_EQ(one[0], many[4]);
  for (std::size_t i = 1; i < many.size(); ++i) EXPECT_LT(many[i], many[i - 1]);
  EXPECT_THROW(velocities_at(drag, 2500, bc, {100, 50}), std::invalid_argument);
}

TEST(BallisticCoefficient, BandsHoldAboveTheirVelocity) {
  BallisticCoefficient bc({{2400, 0.119}, {1800, 0.153}, {0, 0.186}});
  EXPECT_DOUBLE_EQ(bc.at(2570), 0.119);
  EXPECT_DOUBLE_EQ(bc.at(2400), 0.153);
  EXPECT_DOUBLE_EQ(bc.at(1801), 0.153);
  EXPECT_DOUBLE_EQ(bc.at(1800), 0.186);
  EXPECT_DOUBLE_EQ(bc.at(0), 0.186);
  EXPECT_THROW(BallisticCoefficient({{1800, 0.153}, {2400, 0.119}, {0, 0.186}}),
               std::invalid_argument);
  EXPECT_THROW(BallisticCoefficient({{2400, 0.119}}), std::invalid_argument);
  EXPECT_THROW(BallisticCoefficient(0.0), std::invalid_argument);
}

TEST(BallisticCoefficient, LowerBandsSlowTheBulletLess) {
  G1Drag drag = shipped_drag();
  BallisticCoefficient banded({{2400, 0.119}, {1800, 0.153}, {0, 0.186}});
  double banded_300 = velocities_at(drag, 2570, banded, {300})[0];
  double single_300 = velocities_at(drag, 2570, BallisticCoefficient(0.119), {300})[0];
  double sleekest_300 = velocities_at(drag, 2570, BallisticCoefficient(0.186), {300})[0];
  EXPECT_GT(banded_300, single_300);
  EXPECT_LT(banded_300, sleekest_300);
}

}  // namespace
}  // namespace ballistics
