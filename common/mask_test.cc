/*
 * Checks mask parsing and number formatting by comparing whole output strings, so padding, sign,
 * overflow marker and literals are all verified together. The table-driven tests hand the mask
 * over as text, which makes each row run parse_mask and then append_masked. The remaining tests
 * cover values far wider than their field, and the parsed Mask itself.
 */
#include "common/mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/testing/run_program.h"

namespace common {
namespace {

// The value is a double, so a float literal such as 1.065f widens exactly and keeps its
// single-precision error; that is why it can round differently from 1.065.
struct MaskCase {
  double value;
  const char* mask;
  const char* text;
};

TEST(Mask, Examples) {
  // Fit is decided after rounding and grouping: 999.96 in "###.#" becomes 1000.0, four digits for
  // three positions, hence "%". In "#,###" the comma is a fifth position, so 1,234 fits exactly
  // while 12,345 needs six.
  const MaskCase cases[] = {
      {5.25, "####.# ", "   5.3 "},
      {9.9996, "###.###,", " 10.000,"},
      {1234.56, "#####.#,", " 1234.6,"},
      {12.34, "  ###.# ", "   12.3 "},
      {1.5, "#.##=", "1.50="},
      {12.3, "##K", "12K"},
      {45.6, "###%", " 46%"},
      {1.234, "##.##M", " 1.23M"},
      {1234, "#,###", "1,234"},
      {123, "#,###", "  123"},
      {3, "      #", "      3"},
      {-123, "####", "-123"},
      {0, "#.##", "0.00"},
      {0, ".###", ".000"},
      {0.4, "####", "   0"},
      {0.5, "####", "   1"},
      {0.125, "#.##", "0.13"},
      {0.5, ".###", ".500"},
      {-1234.5, "####.# ", "%-1234.5 "},
      {-0.5, "#.##", "-.50"},
      {12345, "####", "%12345"},
      {999.96, "###.#", "%1000.0"},
      {12345, "#,###", "%12,345"},
      {99999, "##,###", "99,999"},
      {1234567, "###,###", "%1,234,567"},
      {19.14f, "#####.#,", "   19.1,"},
      {9.5, "###.###,", "  9.500,"},
      {10, "#####.#,", "   10.0,"},
      {1.93146f, "###.###,", "  1.931,"},
      {0.51f, "###.###", "  0.510"},
      {39.75, "####.# ", "  39.8 "},
      {1.065f, "#.##", "1.07"},  // the float is 1.06500006
      {1.065, "#.##", "1.06"},   // the double is 1.06499999...
      {0.05, "#", "0"},
      {12800, "#####", "12800"},
      {25.6, "##K", "26K"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(format_masked(c.value, c.mask), c.text) << c.mask << " " << c.value;
}

TEST(Mask, NegativeValuesKeepTheirSign) {
  // The sign comes from value < 0 before rounding, so -0.01 keeps it and -0.0 has none. For -0.3
  // in "#" the sign uses the only position, leaving no room for a zero.
  const MaskCase cases[] = {
      {-0.01, "##.#", "-0.0"},  {-0.01, "###.#", " -0.0"}, {-0.3, "#", "-"},
      {-0.0, " ###", "   0"},   {-0.0, "#.##", "0.00"},    {-0.5, "##.#", "-0.5"},
      {-0.5, ".###", "%-.500"}, {-0.7, "#", "%-1"},        {-1234, "#,###", "%-1,234"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(format_masked(c.value, c.mask), c.text) << c.mask << " " << c.value;
}

TEST(Mask, WideValuesArePrintedWhole) {
  // Past the 18th significant digit the expansion prints as zeros.
  EXPECT_EQ(format_masked(std::numeric_limits<float>::max(), "#"),
            "%340282346638528859000000000000000000000");
  // The marker, 301 integer digits, then the point and one decimal.
  EXPECT_EQ(format_masked(1e300, "#.#").size(), 1 + 301 + 2u);
  // Non-finite values return before any layout, so the field width plays no part.
  EXPECT_EQ(format_masked(std::numeric_limits<double>::infinity(), "##"), "%INF");
  EXPECT_EQ(format_masked(std::numeric_limits<float>::denorm_min(), "#.##"), "0.00");
}

TEST(Mask, ParsesLiteralsAroundTheField) {
  // Three "#" and one "," before the point give four integer positions; the blank ends the field,
  // so the later comma stays literal.
  Mask m = parse_mask("  ##,#.## K,");
  EXPECT_EQ(m.literal_before, "  ");
  EXPECT_EQ(m.int_positions, 4);
  EXPECT_TRUE(m.thousands);
  EXPECT_EQ(m.decimals, 2);
  EXPECT_EQ(m.literal_after, " K,");
  // A comma after the point ends the field and is a literal.
  m = parse_mask("###.###,");
  EXPECT_EQ(m.decimals, 3);
  EXPECT_EQ(m.literal_after, ",");
  // A point not followed by "#" before the field is a literal.
  m = parse_mask(". #");
  EXPECT_EQ(m.literal_before, ". ");
  EXPECT_ERROR(parse_mask("no field"), ErrorCode::illegal_function_call);
}

}  // namespace
}  // namespace common
