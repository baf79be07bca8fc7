/*
 * Checks that the checked arithmetic helpers return the rounded or exact value for good operands
 * and raise the matching ErrorCode for bad ones.
 */
#include "common/error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/testing/run_program.h"

namespace common {
namespace {

TEST(ToSingle, RoundsOnceToFloat) {
  EXPECT_EQ(to_single(0.1), 0.1f);
  EXPECT_EQ(to_single(1e-50), 0.0f);  // underflow is not an error
  EXPECT_EQ(to_single(-3.5), -3.5f);
}

TEST(ToSingle, RaisesOverflowAndInvalid) {
  EXPECT_ERROR(to_single(std::numeric_limits<double>::infinity()), ErrorCode::overflow);
  EXPECT_ERROR(to_single(1e39), ErrorCode::overflow);  // finite, but beyond the float range
  EXPECT_ERROR(to_single(std::nan("")), ErrorCode::illegal_function_call);
}

TEST(CheckedArithmetic, DivisionByZeroAndNegativeRoots) {
  EXPECT_EQ(divide(1, 4), 0.25);
  EXPECT_ERROR(divide(1, 0), ErrorCode::division_by_zero);
  // In plain floating-point arithmetic 0/0 is NaN, which to_single reports as 5; divide looks at
  // the divisor first, so the user sees 11.
  EXPECT_ERROR(divide(0, 0), ErrorCode::division_by_zero);
  EXPECT_ERROR(real_power(-2, 0.7), ErrorCode::illegal_function_call);
  EXPECT_ERROR(square_root(-1), ErrorCode::illegal_function_call);
  EXPECT_EQ(square_root(4), 2.0);
}

}  // namespace
}  // namespace common
