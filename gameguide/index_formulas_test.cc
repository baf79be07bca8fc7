/*
 * Checks the marks and limit of the weight index, its zero at very low velocity and the neutral
 * handling of the semi-wadcutter multiplier, all on the reference settings. The formulas take
 * their input from the shared state, so a test sets side.xp and values.vel before the call and
 * then reads the results from values, side and cls.
 */
#include "gameguide/index_formulas.h"

#include <gtest/gtest.h>

#include "gameguide/classify.h"
#include "gameguide/guide_fixture.h"

namespace gameguide {
namespace {

// googletest builds a new fixture object for each test, so settings changed in one do not reach
// the next.
struct IndexFormulas : ::testing::Test {
  Working w = testing::reference_working();
};

TEST_F(IndexFormulas, WeightIndexMarksAndLimit) {
  struct Case {
    float gmin;
    const char* limit;
    float vel;
    float gel;  // about, at the multiplier 2
    char m1, m2;
    bool shows_pen_idx;
  };
  const Case cases[] = {
      {-1, "Y", 2900, 33.7f, '-', ' ', true},  // the diameter weight exceeds PEN_IDX
      {-1, "y", 2900, 33.7f, '-', ' ', true},
      {-1, "N", 2900, 33.7f, '-', ' ', false},
      {12, "Y", 430, 5, '-', '!', true},
      {12, "Y", 688, 8, '-', '*', true},
      {12, "Y", 860, 10, '-', '-', true},
      {12, "Y", 1036, 12.05f, '-', '+', false},  // reached: no longer limited
      {12, "N", 430, 5, '-', '!', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gel);
    w.settings.gmin = c.gmin;
    w.settings.limit = c.limit;
    w.side.xp = 2;
    w.values.vel = c.vel;
    calc_wgt_idx(w);
    EXPECT_NEAR(w.side.gel, c.gel, 0.1);
    EXPECT_EQ(w.values.m1, c.m1);
    EXPECT_EQ(w.values.m2, c.m2);
    EXPECT_GT(w.values.wi, w.values.pi);
    EXPECT_EQ(w.values.wx, c.shows_pen_idx ? w.values.pi : w.values.wi);
    EXPECT_EQ(w.cls.ggn, gg_classify(w.values.wx, w.guide.ggw));
  }
}

TEST_F(IndexFormulas, WeightIndexBelowThePenetrationIndexIsMarkedPlus) {
  // At multiplier 1 WI is (0.308 x 5.5)^6, about 23.6 lb, while the gel is four times that at 2,
  // so PEN_IDX is the larger.
  w.side.xp = 1;
  w.values.vel = 2900;
  calc_wgt_idx(w);
  EXPECT_EQ(w.values.m1, '+');
  EXPECT_EQ(w.values.wx, w.values.wi);
}

TEST_F(IndexFormulas, VelocityOfOneOrLessGivesWeightIndexZero) {
  for (float vel : {1.0f, 0.5f, 0.0f}) {
    w.side.xp = 1;
    w.values.vel = vel;
    calc_wgt_idx(w);
    EXPECT_EQ(w.values.wx, 0);
    EXPECT_EQ(w.cls.ggn, 0);
  }
  w.values.vel = 1.5f;
  calc_wgt_idx(w);
  EXPECT_GT(w.values.wx, 0);
}

TEST_F(IndexFormulas, CalcGellLeavesTheMultiplierAsItWas) {
  w.values.vel = 2900;
  w.side.xp = w.guide.xd[2];
  calc_gell(w);
  const float swc_gel = w.side.gel;
  EXPECT_EQ(w.side.xp, w.guide.xd[2]);
  w.side.xp = 1;
  calc_gell(w);
  EXPECT_EQ(swc_gel, w.side.gel);
  w.side.xp = 2;
  calc_gell(w);
  // Gel falls with the square of the multiplier: 2 gives a quarter. Dividing by 4 is exact in
  // binary floating point, so equality can be asked for.
  EXPECT_EQ(w.side.gel, static_cast<float>(swc_gel / 4.0));
}

}  // namespace
}  // namespace gameguide
