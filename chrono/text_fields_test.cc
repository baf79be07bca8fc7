/*
 * Runs the readers of export text on fixed inputs: numbers, quoted fields, lines with NULs or
 * byte-order marks, the line limit and whole numbers. Decimals are compared through
 * Decimal::text(), which shows the count of decimals as well as the value. Inputs holding NULs are
 * built with an explicit length, since a string made from a bare literal would end at the first
 * NUL.
 */
#include "chrono/text_fields.h"

#include <gtest/gtest.h>

namespace chrono {
namespace {

TEST(TextFields, DecimalsWithPointCommaOrThousandsGroups) {
  struct Case {
    const char* text;
    const char* read;  // nullptr: does not read
  };
  // "1,369,000" has well-formed groups and is refused for its size, seven digits against a bound
  // of 100000, while "1,36.8" is refused for its group of two.
  const Case cases[] = {
      {"2780.8", "2780.8"},
      {" 2755 ", "2755"},
      {"488,3", "488.3"},
      {"1,369.8", "1369.8"},
      {"1.369,8", "1369.8"},
      {"1,369,000", nullptr},
      {"12,345,678", nullptr},
      {"1,234,567.5", nullptr},
      {"0", "0"},
      {"0007", "7"},
      {".5", "0.5"},
      {"5.", "5"},
      {"2700.1234", "2700.1234"},
      {"2700.12345", nullptr},
      {"99999.9", "99999.9"},
      {"100000", nullptr},
      {"-5", nullptr},
      {"+5", nullptr},
      {"1e3", nullptr},
      {"", nullptr},
      {".", nullptr},
      {"1,36.8", nullptr},
      {"13,69.8", nullptr},
      {"1 369", nullptr},
      {"nan", nullptr},
      {"2.7.1", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<Decimal> number = read_decimal(c.text);
    if (c.read == nullptr) {
      EXPECT_FALSE(number) << c.text << " read as " << number->text();
    } else {
      // ASSERT ends the test here, before the next line would read an empty optional.
      ASSERT_TRUE(number) << c.text;
      EXPECT_EQ(number->text(), c.read) << c.text;
    }
  }
}

TEST(TextFields, FieldsAreTrimmedAndMayBeQuoted) {
  EXPECT_EQ(split_fields("1, 2808.2, , \"\" ", ','),
            (std::vector<std::string>{"1", "2808.2", "", ""}));
  EXPECT_EQ(split_fields("DATE, \"March 14, 2026\",,", ','),
            (std::vector<std::string>{"DATE", "March 14, 2026", "", ""}));
  EXPECT_EQ(split_fields("1,\"1,369.8\",\"a \"\"b\"\"\"", ','),
            (std::vector<std::string>{"1", "1,369.8", "a \"b\""}));
  EXPECT_EQ(split_fields("Series No;0007;;", ';'),
            (std::vector<std::string>{"Series No", "0007", "", ""}));
  EXPECT_EQ(split_fields("\"open, never closed", ','),
            (std::vector<std::string>{"open, never closed"}));
}

TEST(TextFields, LinesLoseTheirNulsAndByteOrderMarks) {
  int binary = -1;
  // Fifteen bytes stop after the d, so the last line has no line end and must still be kept. The
  // literal is broken before c because \xBFc would be one hex escape.
  std::string bytes = std::string(
      "a\0b\r\n\xEF\xBB\xBF"
      "c\xEF\xBB\xBF\r\rd\n",
      15);
  std::vector<Line> lines = split_lines(bytes, &binary);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, "ab");
  EXPECT_EQ(lines[1].text, "c");
  EXPECT_EQ(lines[2].text, "");
  EXPECT_EQ(lines[3].text, "d");
  EXPECT_EQ(lines[3].number, 4);
  EXPECT_EQ(binary, 0);
  split_lines("x\n\ty\nz\x7f\n\x02", &binary);
  EXPECT_EQ(binary, 3);
}

// A NUL between two characters of a field joins what should not be joined; padding before
// or after a field, or whole lines of NULs, are something else.
TEST(TextFields, SaysWhereANulStoodAndWhetherItFilledTheLine) {
  int binary = -1;
  // Digits after a NUL are written \x30 and \x34, since \00 and \04 would be octal escapes, and
  // the literal breaks off before the 5 so that it does not join the hex one.
  const std::string bytes(
      "27\0\x30"
      "5\n"                        // inside a number
      "\0Series No;0007;;\0   \n"  // the LabRadar padding
      "\0\0\0\0\n"                 // a line of NULs
      "2705\0\0\n"                 // after the last field
      "12;\0\x34"
      "5\n"          // after a delimiter
      "a b\0\0c\n",  // inside a word
      54);
  std::vector<Line> lines = split_lines(bytes, &binary);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].text, "2705");
  const bool inside[] = {true, false, false, false, false, true};
  const std::size_t only[] = {0, 0, 4, 0, 0, 0};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].nul_inside, inside[i]) << i;
    EXPECT_EQ(lines[i].nuls_only, only[i]) << i;
  }
  EXPECT_EQ(lines[1].text, "Series No;0007;;   ");
  EXPECT_EQ(lines[2].text, "");
  EXPECT_EQ(binary, 0);
}

TEST(TextFields, KeepsAtMostTheLinesAskedFor) {
  int binary = 0, cut = -1;
  std::vector<Line> lines = split_lines("1\n2\n3\n4\n", &binary, 2, &cut);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "2");
  EXPECT_EQ(cut, 3);
  // Two lines just fill the limit, so nothing is cut, and cut goes from 3 back to 0.
  lines = split_lines("1\n2\n", &binary, 2, &cut);
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(cut, 0);
}

TEST(TextFields, WholeNumbers) {
  EXPECT_EQ(read_whole("0007"), 7);
  EXPECT_EQ(read_whole("#014"), 14);
  EXPECT_EQ(read_whole(" 4"), 4);
  EXPECT_FALSE(read_whole("4.0"));
  EXPECT_FALSE(read_whole("1234567890"));
  EXPECT_FALSE(read_whole(""));
}

}  // namespace
}  // namespace chrono
