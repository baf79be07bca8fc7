#include "common/number_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace common {
namespace {

struct PlainCase {
  float value;
  const char* text;
};

TEST(PlainNumber, SingleExamples) {
  const PlainCase cases[] = {
      {100, " 100 "},
      {0.5f, " .5 "},
      {-0.5f, "-.5 "},
      {0, " 0 "},
      {-0.0f, " 0 "},
      {0.0075f, " .0075 "},  // stored as 0.0074999998
      {1234567, " 1234567 "},
      {12345678, " 1.234568E+7 "},
      {0.0000001f, " .0000001 "},
      {0.00000015f, " 1.5E-7 "},
      {1000, " 1000 "},
      {-1, "-1 "},
      {1.35f, " 1.35 "},
      {2300, " 2300 "},
      {0.308f, " .308 "},
      {10000000, " 1E+7 "},
      {9999999.5f, " 1E+7 "},  // half up carries into a new digit
      {0.1f, " .1 "},          // 0.100000001490116... cut and rounded to 7 digits
      {1.0e-10f, " 1E-10 "},
      {3.4028235e38f, " 3.402823E+38 "},
      {123.456f, " 123.456 "},
      {-2.5e-7f, "-2.5E-7 "},
      {25600, " 25600 "},
      {0.78f, " .78 "},
  };
  for (const auto& c : cases) EXPECT_EQ(plain_number(c.value), c.text) << c.value;
}

TEST(PlainNumber, DoubleExamples) {
  EXPECT_EQ(plain_number_double(0.271), " .271 ");
  EXPECT_EQ(plain_number_double(1.28), " 1.28 ");
  EXPECT_EQ(plain_number_double(1.3), " 1.3 ");
  EXPECT_EQ(plain_number_double(123456789012345.0), " 123456789012345 ");
  EXPECT_EQ(plain_number_double(1234567890123456.0), " 1.23456789012346E+15 ");
  EXPECT_EQ(plain_number_double(0.1), " .1 ");
  EXPECT_EQ(plain_number_double(54321987654.0), " 54321987654 ");
}

TEST(ExactDecimal, CutsAfterEighteenDigits) {
  // 0.1 in double is 0.1000000000000000055511151231257827...
  Decimal d = exact_decimal(0.1);
  EXPECT_EQ(std::string(d.digits, d.count), "100000000000000005");
  EXPECT_EQ(d.exponent, 0);
  // 0.0075f is 0.007499999832361936569213867187...
  d = exact_decimal(0.0075f);
  EXPECT_EQ(std::string(d.digits, d.count), "749999983236193656");
  EXPECT_EQ(d.exponent, -2);
  d = exact_decimal(std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(std::string(d.digits, d.count), "140129846432481707");
  EXPECT_EQ(d.exponent, -44);
}

TEST(ExactDecimal, RoundingHalfUpOnTheCutDigits) {
  Decimal d = exact_decimal(0.125);
  round_decimals(d, 2);  // exact tie rounds up
  EXPECT_EQ(std::string(d.digits, d.count), "13");
  d = exact_decimal(0.004);
  round_decimals(d, 2);
  EXPECT_EQ(d.count, 0);
  d = exact_decimal(0.006);
  round_decimals(d, 2);  // only the rounding digit remains
  EXPECT_EQ(std::string(d.digits, d.count), "1");
  EXPECT_EQ(d.exponent, -1);
}

}  // namespace
}  // namespace common
