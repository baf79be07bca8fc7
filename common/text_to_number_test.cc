/*
 * Checks the conversion on texts that break off at different stages, the rounding next to a
 * midpoint between two floats, and the overflow error.
 */
#include "common/text_to_number.h"

#include <gtest/gtest.h>

#include "common/testing/run_program.h"

namespace common {
namespace {

TEST(TextToNumber, Examples) {
  const std::pair<const char*, float> cases[] = {
      {"12abc", 12},
      {"", 0},
      {"abc", 0},
      {" 1.5", 1.5f},
      {"1e3", 1000},
      {"3E", 3},
      {"3E+", 3},
      {"-.5", -0.5f},
      {"+7", 7},
      {".", 0},
      {"\t\n 42", 42},
      {"1.5.5", 1.5f},
      {"2d2", 200},
      {"2D-1", 0.2f},
      {"1,5", 1},
      {"0.0075", 0.0075f},
      {"1e-50", 0},
      {"1e0000000000000000002", 100},
      {"-", 0},
      {"E5", 0},
      {"&H10", 0},
      {"1e-99999999999", 0},
      {"3.4028235e38", 3.4028235e38f},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(text_to_number(text), value) << text;
}

TEST(TextToNumber, RoundsTheDecimalTextDirectlyToFloat) {
  // 1.00000005960464477539 is exactly half way between two floats; ties go to even.
  EXPECT_EQ(text_to_number("1.00000005960464477539"), 1.0f);
  // The midpoint is 1 + 2^-24, and this text lies above it by less than a double can resolve. Read
  // as a double first, it would become the midpoint and then tie to 1.0.
  EXPECT_EQ(text_to_number("1.00000005960464477540"), 1.00000012f);
}

TEST(TextToNumber, BeyondTheFloatRangeOverflows) {
  EXPECT_ERROR(text_to_number("1e39"), ErrorCode::overflow);
  EXPECT_ERROR(text_to_number("-1e999"), ErrorCode::overflow);
  EXPECT_ERROR(text_to_number("1e99999999999999"), ErrorCode::overflow);
  // A hundred digits overflow without any exponent: the value is about 1e100.
  EXPECT_ERROR(text_to_number(std::string(100, '9')), ErrorCode::overflow);
}

}  // namespace
}  // namespace common
