#include "common/number_form.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

// The 128-bit path must give exactly what the long multiplication gives: sign, digits
// and exponent.
void expect_same_expansion(double value) {
  const Decimal fast = exact_decimal(value);
  const Decimal reference = exact_decimal_by_limbs(value);
  const std::string fast_digits(fast.digits, fast.count);
  const std::string reference_digits(reference.digits, reference.count);
  ASSERT_EQ(fast_digits, reference_digits) << std::hexfloat << value;
  ASSERT_EQ(fast.exponent, reference.exponent) << std::hexfloat << value;
  ASSERT_EQ(fast.negative, reference.negative) << std::hexfloat << value;
}

float float_of(std::uint32_t bits) { return std::bit_cast<float>(bits); }
double double_of(std::uint64_t bits) { return std::bit_cast<double>(bits); }

TEST(ExactDecimal, IntegerPathAgreesOnEdgeCases) {
  std::vector<double> values = {
      0.0, -0.0, 1, -1, 0.1, 0.5, 0.125, 0.0075f, 1e-10f, 9999999.5f, FLT_MAX, FLT_MIN,
      std::numeric_limits<float>::denorm_min(), DBL_MAX, DBL_MIN,
      std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(),
      // Where m x 2^e and m x 5^k stop fitting in 128 bits.
      std::ldexp(1.0, 127), std::ldexp(1.0, 128), std::ldexp(1.0, 129),
      std::ldexp(0x1.fffffffffffffp0, 74), std::ldexp(0x1.fffffffffffffp0, 75),
      std::ldexp(0x1.fffffffffffffp0, 76), std::ldexp(1.0, -55), std::ldexp(1.0, -56),
      std::ldexp(0x1.fffffffffffffp0, -32), std::ldexp(0x1.fffffffffffffp0, -33),
      std::ldexp(0x1.fffffep0, -44), std::ldexp(0x1.fffffep0, -45), std::ldexp(0x1.fffffep0, -46)};
  // Every float exponent with the smallest, largest and a middle mantissa, both signs.
  for (std::uint32_t field = 0; field <= 0xff; ++field) {
    for (std::uint32_t mantissa : {0u, 1u, 0x400000u, 0x7fffffu, 0x2aaaaau}) {
      const std::uint32_t bits = field << 23 | mantissa;
      values.push_back(float_of(bits));
      values.push_back(float_of(bits | 0x80000000u));
    }
  }
  // Powers of ten and their neighbours, where the digit count changes.
  for (int power = -45; power <= 38; ++power) {
    const float near = std::pow(10.0f, static_cast<float>(power));
    values.push_back(near);
    values.push_back(std::nextafter(near, 0.0f));
    values.push_back(std::nextafter(near, FLT_MAX));
  }
  for (int power = -320; power <= 308; ++power) values.push_back(std::pow(10.0, power));
  for (double value : values) expect_same_expansion(value);
}

TEST(ExactDecimal, IntegerPathAgreesOnRandomFloatsAndDoubles) {
  std::mt19937_64 random(20041025);
  for (int i = 0; i < 2000000; ++i) {
    expect_same_expansion(float_of(static_cast<std::uint32_t>(random())));
  }
  // Doubles: any bit pattern, and patterns of the moderate sizes that take the fast path.
  std::uniform_int_distribution<std::uint64_t> moderate_field(1023 - 60, 1023 + 75);
  for (int i = 0; i < 20000; ++i) expect_same_expansion(double_of(random()));
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t fraction = random() & ((std::uint64_t{1} << 52) - 1);
    expect_same_expansion(double_of(moderate_field(random) << 52 | fraction));
  }
}

// Rounding straight from the binary form must give what rounding the expansion gives, for
// every number of decimals the masks use and a few more.
void expect_same_rounding(double value) {
  const Decimal expansion = exact_decimal_by_limbs(value);
  for (int decimals = 0; decimals <= 10; ++decimals) {
    Decimal reference = expansion;
    round_decimals(reference, decimals);
    const Decimal direct = rounded_to_decimals(value, decimals);
    ASSERT_EQ(std::string(direct.digits, direct.count),
              std::string(reference.digits, reference.count))
        << std::hexfloat << value << " to " << decimals << " decimals";
    ASSERT_EQ(direct.exponent, reference.exponent) << std::hexfloat << value << " " << decimals;
    ASSERT_EQ(direct.negative, reference.negative) << std::hexfloat << value << " " << decimals;
  }
}

TEST(RoundedToDecimals, AgreesWithTheExpansionOnEdgeCases) {
  const double values[] = {
      0.0, -0.0, 0.125, 2.5, 0.5, 0.05f, 0.005, 0.0005f, 9.9996, 999.95f, 9999.5f, -0.01, -0.5,
      1e-40f, std::numeric_limits<double>::denorm_min(), 1e-30, 1e16, 1e17, 1e18, 99999999999999.95,
      9999999999999999.0, 12345678901234567.0, std::ldexp(1.0, 63), std::ldexp(1.0, 64),
      std::ldexp(1.0, 200), DBL_MAX, FLT_MAX,
      // Halves of the last place at several scales, where half up differs from half even.
      0.25, 0.375, 1.5, 1234.5, 0.0625, 1.0 / 1024, 3.0 / 2048};
  for (double value : values) {
    expect_same_rounding(value);
    expect_same_rounding(-value);
  }
}

TEST(RoundedToDecimals, AgreesWithTheExpansionOnRandomValues) {
  std::mt19937_64 random(19451123);
  for (int i = 0; i < 300000; ++i) {
    expect_same_rounding(float_of(static_cast<std::uint32_t>(random())));
  }
  for (int i = 0; i < 20000; ++i) expect_same_rounding(double_of(random()));
  // The sizes the screens and files show, in single and double precision.
  std::uniform_real_distribution<double> decade(-4, 8);
  for (int i = 0; i < 200000; ++i) {
    const double value = std::pow(10.0, decade(random));
    expect_same_rounding(static_cast<float>(value));
    expect_same_rounding(value);
  }
}

}  // namespace
}  // namespace common
