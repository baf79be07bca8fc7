#include "report/csv_table.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "report/report_fixtures.h"
#include "report/text_forms.h"

namespace ggreport {
namespace {

using common::testing::TempDir;

TEST(CsvField, QuotedOnlyWhenItMustBe) {
  EXPECT_EQ(csv_field("308 WIN"), "308 WIN");
  EXPECT_EQ(csv_field(""), "");
  EXPECT_EQ(csv_field(".50 in-line, two pellets"), "\".50 in-line, two pellets\"");
  EXPECT_EQ(csv_field("6.5\" Creedmoor"), "\"6.5\"\" Creedmoor\"");
  EXPECT_EQ(csv_field("two\nlines"), "\"two\nlines\"");
  EXPECT_EQ(csv_field("cr\r"), "\"cr\r\"");
  EXPECT_EQ(csv_field(" blanks kept "), " blanks kept ");
}

TEST(RoundTrip, ShortestTextThatReadsBackToTheSameSingle) {
  EXPECT_EQ(round_trip(0.1f), "0.1");
  EXPECT_EQ(round_trip(0.0075f), "0.0075");
  EXPECT_EQ(round_trip(150), "150");
  EXPECT_EQ(round_trip(0), "0");
  EXPECT_EQ(round_trip(-1), "-1");
  // Fixed and exponent forms of the same length: the fixed one.
  EXPECT_EQ(round_trip(1.0029e9f), "1002899968");
  EXPECT_EQ(round_trip(1e-7f), "1e-07");
  std::mt19937 random_bits(12345);
  std::uniform_int_distribution<std::uint32_t> any;
  for (int i = 0; i < 100000; ++i) {
    std::uint32_t bits = any(random_bits);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    const std::string text = round_trip(value);
    float back = std::numeric_limits<float>::quiet_NaN();
    std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
  }
}

// A catalog whose texts need quoting, rated in this process.
TEST(CsvTable, HeaderRowsAndQuotedTexts) {
  TempDir dir;
  testing::write_working_files(dir);
  dir.write("Q.DAT",
            "2, 0, 100\r\n"
            ".308, \"308 WIN, NEW\", 2, 2, SP \"HOT\" LOAD, 150, 2820, 2533\r\n"
            ".243, 243 WIN, 1B, 2, SP, 100, 2960, 2700\r\n"
            "100, END, -, -, -, 0, 0, 0\r\n");
  ReportInput input;
  input.catalog = (dir.path() / "Q.DAT").string();
  input.lvl = (dir.path() / "DEFAULT.LVL").string();
  input.dft = (dir.path() / "DEFAULT.DFT").string();
  const Report report = build_report(input);
  const std::string text = csv_table(report);
  const auto rows = testing::parse_csv(text);
  ASSERT_EQ(rows.size(), 1u + 2u * 2u);
  // 8 columns of the load, and a value and a class for each of 61 rated figures and JAM.
  ASSERT_EQ(rows[0].size(), 8u + 61u * 2u + 1u);
  for (const auto& row : rows) EXPECT_EQ(row.size(), rows[0].size());
  EXPECT_EQ(rows[0][0], "position");
  EXPECT_EQ(rows[0][8], "TLR");
  EXPECT_EQ(rows[0][9], "TLR class");
  testing::CsvRow first{&rows[0], &rows[1]};
  EXPECT_EQ(first.text("name"), "308 WIN, NEW");
  EXPECT_EQ(first.text("description"), "SP \"HOT\" LOAD");
  EXPECT_NE(text.find(",\"308 WIN, NEW\",\"SP \"\"HOT\"\" LOAD\","), std::string::npos);
  EXPECT_EQ(first.number("diameter"), 0.308f);
  testing::CsvRow last{&rows[0], &rows[4]};
  EXPECT_EQ(last.text("position"), "2");
  EXPECT_EQ(last.number("range"), 100.0f);
  EXPECT_EQ(last.number("velocity"), 2700.0f);
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
}

}  // namespace
}  // namespace ggreport
