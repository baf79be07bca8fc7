#include "spload/columns.h"

#include <gtest/gtest.h>

namespace spload {
namespace {

TEST(Columns, NumbersAsTheTablesShowThem) {
  EXPECT_EQ(fixed(-0.004, 2), "0.00");  // no sign on a value that rounds to zero
  EXPECT_EQ(fixed(-0.006, 2), "-0.01");
  EXPECT_EQ(fixed(2.5, 0), "2");  // the value itself, to even at a tie of the binary value
  EXPECT_EQ(brief(0.6080, 3), "0.608");
  EXPECT_EQ(brief(140.0, 1), "140");
  EXPECT_EQ(brief(-0.0001, 2), "0");
  EXPECT_EQ(pad("12", 5), "   12");
  EXPECT_EQ(pad("-1164.96", 6), "-1164.96");
}

}  // namespace
}  // namespace spload
