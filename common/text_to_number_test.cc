/*
 * Tests text_to_number on three sides: exact results for a table of texts, rounding to the nearest
 * float, and error 6 beyond the float range. The table and the half-way cases pin single texts. A
 * larger run compares bit patterns with std::from_chars over fixed edge cases and 200000 generated
 * short numbers. The generator starts from a constant, so a failing text turns up again on the
 * next run.
 */
#include "common/text_to_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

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
  // This text lies above the half-way point by less than 1e-20, while doubles near 1 are about
  // 2.2e-16 apart. A conversion by way of double would land on the tie and give 1.0f.
  EXPECT_EQ(text_to_number("1.00000005960464477540"), 1.00000012f);
}

// The short numbers of the suite's files are divided out in single precision: each gives
// the float from_chars rounds the text to, bit for bit, up to and past 2^24 and ten
// decimals, where the long way takes over.
TEST(TextToNumber, ShortNumbersAsFromChars) {
  auto from_chars = [](const std::string& text) {
    float value = 0;
    // std::from_chars takes a leading "-" but no "+", so the plus is stepped over.
    std::from_chars(text.data() + (text[0] == '+' ? 1 : 0), text.data() + text.size(), value);
    return value;
  };
  std::vector<std::string> texts = {
      "16777216",  "16777217", "1677721.7", "0.16777215", "0.0000000001", "0.00000000001",
      "9999999.9", "99999999", "-0",        "0.1",        "0.3",          "2.675",
      "-1.005",    "5.",       "+.7",       "00000.5"};
  std::uint64_t state = 12345;
  auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state >> 33);
  };
  for (int i = 0; i < 200000; ++i) {
    const int count = 1 + static_cast<int>(next() % 9);
    std::string digits;
    for (int d = 0; d < count; ++d) digits += static_cast<char>('0' + next() % 10);
    // One value past the end means no point: for "123", 0 gives ".123", 3 gives "123." and 4
    // leaves "123".
    const std::size_t point = next() % (digits.size() + 2);
    if (point <= digits.size()) digits.insert(point, ".");
    const char* signs[] = {"", "-", "+"};
    texts.push_back(signs[next() % 3] + digits);
  }
  for (const std::string& text : texts) {
    if (text.find_first_of("0123456789") == std::string::npos) continue;
    const float expected = from_chars(text);
    const float got = text_to_number(text);
    // Bits are compared because -0 and 0 are equal as floats, and "-0" must keep its sign.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected)) << text;
  }
}

TEST(TextToNumber, BeyondTheFloatRangeOverflows) {
  EXPECT_ERROR(text_to_number("1e39"), ErrorCode::overflow);
  EXPECT_ERROR(text_to_number("-1e999"), ErrorCode::overflow);
  EXPECT_ERROR(text_to_number("1e99999999999999"), ErrorCode::overflow);
  EXPECT_ERROR(text_to_number(std::string(100, '9')), ErrorCode::overflow);
}

}  // namespace
}  // namespace common
