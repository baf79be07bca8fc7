/*
 * Checks the drag side of the solver: the built-in G1 and G7 curves, lookups between and beyond
 * their points, and the input that curves, model names and ballistic coefficients refuse. The
 * built-in curves are first compared with tables read from tests/data, and later tests rest on
 * literal values from those curves. The tests share no mutable state, so they can run in any
 * order.
 */
#include "ballistics/drag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "common/testing/run_program.h"

namespace ballistics {
namespace {

// The (Mach, Cd) points of a two-column table of the published drag functions kept in
// tests/data/.
std::vector<DragFunction::Point> published_table(const std::string& name) {
  const std::string path = common::testing::source_path("tests/data/" + name);
  std::ifstream in(path);
  std::vector<DragFunction::Point> points;
  std::string header;
  // On a wrong header the empty result also fails the caller's size checks, so a missing file
  // cannot pass as a match.
  if (!std::getline(in, header) || header != "mach\tcd") {
    ADD_FAILURE() << "cannot read the table header of " << path;
    return points;
  }
  double mach, cd;
  while (in >> mach >> cd) points.push_back({mach, cd});
  // Extraction also stops at text that is not a number, which leaves the stream short of its end;
  // without this check the rows after it would be dropped silently.
  EXPECT_TRUE(in.eof()) << "unreadable line in " << path;
  return points;
}

TEST(StandardDrag, CompiledTablesAreThePublishedOnesPointForPoint) {
  for (auto [model, file, count] : {std::tuple{DragModel::g1, "g1-drag.tsv", 79u},
                                    std::tuple{DragModel::g7, "g7-drag.tsv", 84u}}) {
    std::vector<DragFunction::Point> published = published_table(file);
    std::span<const DragFunction::Point> own = standard_drag(model).points();
    // The fixed count catches a file and a compiled table that lost the same rows, which the
    // comparison below would accept.
    EXPECT_EQ(published.size(), count) << file;
    // Must stop the test, not just record a failure: the loop indexes `published` by the size of
    // `own`.
    ASSERT_EQ(own.size(), published.size()) << file;
    for (std::size_t i = 0; i < own.size(); ++i) {
      EXPECT_EQ(own[i].mach, published[i].mach) << file << " point " << i + 1;
      EXPECT_EQ(own[i].cd, published[i].cd) << file << " point " << i + 1;
    }
  }
}

TEST(StandardDrag, InterpolatesLinearlyAndHoldsTheEnds) {
  const DragFunction& g1 = standard_drag(DragModel::g1);
  EXPECT_DOUBLE_EQ(g1.cd(0.0), 0.2629);
  EXPECT_DOUBLE_EQ(g1.cd(1.0), 0.4805);
  // No 0.65 point: halfway between 0.60 (0.2034) and 0.70 (0.2165).
  EXPECT_NEAR(g1.cd(0.65), 0.20995, 1e-12);
  // Halfway between 1.0 (0.4805) and 1.025 (0.5136), so 0.49705.
  EXPECT_NEAR(g1.cd(1.0125), (0.4805 + 0.5136) / 2, 1e-12);
  EXPECT_DOUBLE_EQ(g1.cd(-1.0), 0.2629);
  EXPECT_DOUBLE_EQ(g1.cd(7.0), 0.4988);

  const DragFunction& g7 = standard_drag(DragModel::g7);
  EXPECT_DOUBLE_EQ(g7.cd(1.0), 0.3803);
  // No 1.45 point: a quarter of the way from 1.40 (0.3580) to 1.50 (0.3440) at 1.425.
  EXPECT_NEAR(g7.cd(1.425), 0.3580 - (0.3580 - 0.3440) / 4, 1e-12);
  EXPECT_NEAR(g7.cd(1.45), (0.3580 + 0.3440) / 2, 1e-12);
  EXPECT_DOUBLE_EQ(g7.cd(9.0), 0.1618);
  // The boat-tail shape has far less drag than the flat base at every speed.
  for (double mach : {0.5, 0.9, 1.2, 2.0, 3.0}) EXPECT_LT(g7.cd(mach), g1.cd(mach)) << mach;
}

TEST(DragFunction, RefusesPointsThatDoNotRiseOrAreNotFinite) {
  const std::vector<DragFunction::Point> flat{{0.0, 0.2}, {0.0, 0.3}};
  const std::vector<DragFunction::Point> one{{0.5, 0.2}};
  // The Mach numbers rise here, so only the infinite Cd can cause the refusal.
  const std::vector<DragFunction::Point> endless{{0.0, 0.2}, {1.0, HUGE_VAL}};
  // Every ordered comparison with NaN is false, so a check that only looks for a Mach number not
  // above the last would let this through.
  const std::vector<DragFunction::Point> no_number{{0.0, 0.2}, {std::nan(""), 0.3}};
  EXPECT_THROW(DragFunction{flat}, std::invalid_argument);
  EXPECT_THROW(DragFunction{one}, std::invalid_argument);
  EXPECT_THROW(DragFunction{endless}, std::invalid_argument);
  EXPECT_THROW(DragFunction{no_number}, std::invalid_argument);
}

TEST(DragFunction, ALookupOfNoNumberOrInfinityStaysInsideTheTable) {
  // A flight gone wrong asks for the Cd at NaN or infinity, from any segment: the lookup
  // clamps (NaN takes the first point) instead of walking off the table.
  const DragFunction& g1 = standard_drag(DragModel::g1);
  // The first point, a middle one, the last of the 79 (index 78) and a hint far past the end.
  for (std::size_t hint : {std::size_t{0}, std::size_t{40}, std::size_t{78}, std::size_t{1000}}) {
    std::size_t at = hint;
    EXPECT_DOUBLE_EQ(g1.cd(std::nan(""), at), 0.2629) << hint;
    EXPECT_DOUBLE_EQ(g1.cd(HUGE_VAL, at), 0.4988) << hint;
    EXPECT_DOUBLE_EQ(g1.cd(-HUGE_VAL, at), 0.2629) << hint;
    // Runs last on the same `at`, so the NaN and infinite lookups must leave it fit for an
    // ordinary one.
    EXPECT_DOUBLE_EQ(g1.cd(1.0, at), 0.4805) << hint;
  }
}

TEST(DragModel, NamedEitherCase) {
  EXPECT_EQ(drag_model_named("G1"), DragModel::g1);
  EXPECT_EQ(drag_model_named("g7"), DragModel::g7);
  EXPECT_EQ(drag_model_named("G2"), std::nullopt);
  EXPECT_EQ(drag_model_named(""), std::nullopt);
  EXPECT_EQ(drag_model_name(DragModel::g7), "G7");
}

TEST(BallisticCoefficient, BandsHoldAboveTheirVelocity) {
  BallisticCoefficient bc({{2400, 0.119}, {1800, 0.153}, {0, 0.186}});
  EXPECT_DOUBLE_EQ(bc.at(2570), 0.119);
  // A threshold belongs to the band below it: 2400 is not above 2400, so the 1800 band's 0.153
  // holds.
  EXPECT_DOUBLE_EQ(bc.at(2400), 0.153);
  EXPECT_DOUBLE_EQ(bc.at(1801), 0.153);
  EXPECT_DOUBLE_EQ(bc.at(1800), 0.186);
  EXPECT_DOUBLE_EQ(bc.at(0), 0.186);
  EXPECT_THROW(BallisticCoefficient({{1800, 0.153}, {2400, 0.119}, {0, 0.186}}),
               std::invalid_argument);
  // The last band must start at 0, or speeds of 2400 and less would have no coefficient.
  EXPECT_THROW(BallisticCoefficient({{2400, 0.119}}), std::invalid_argument);
  EXPECT_THROW(BallisticCoefficient(0.0), std::invalid_argument);
  EXPECT_THROW(BallisticCoefficient(-0.3), std::invalid_argument);
}

}  // namespace
}  // namespace ballistics
