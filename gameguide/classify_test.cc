#include "gameguide/classify.h"

#include <gtest/gtest.h>

#include "gameguide/guide_fixture.h"

namespace gameguide {
namespace {

LimitTable rising_by_ten() {
  LimitTable table{};
  for (int i = 1; i <= 16; ++i) table[i] = 10.0f * i;
  return table;
}

TEST(GgClassify, Cases) {
  LimitTable uneven{};
  uneven.fill(100);
  uneven[0] = 0;
  uneven[3] = 5;
  LimitTable negative = rising_by_ten();
  negative[1] = -5;
  struct Case {
    float value;
    LimitTable table;
    int cls;
  };
  const Case cases[] = {
      {10, rising_by_ten(), 1},     // a value equal to a limit belongs to the higher class
      {9.99f, rising_by_ten(), 0},  //
      {200, rising_by_ten(), 15},   // above slot 16 is still the last class
      {50, uneven, 3},              // the highest slot reached, even out of order
      {0, LimitTable{}, 15},        // tables not loaded yet
      {-1, rising_by_ten(), 0},     // a negative value that reaches no limit
      {-1, negative, 1},            //
      {-1, testing::reference_ladder(), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gg_classify(c.value, c.table), c.cls) << c.value;
  }
}

}  // namespace
}  // namespace gameguide
