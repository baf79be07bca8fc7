/*
 * Rates a small catalog written to a temporary directory and checks its CSV both parsed and as raw
 * text. The parsed rows show that values and texts survive the trip, and the raw text shows the
 * quoting and line ends that parsing hides.
 */
#include "report/csv_table.h"

#include <gtest/gtest.h>

#include "report/report_fixtures.h"

namespace ggreport {
namespace {

using common::testing::TempDir;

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
  // One header row, then two loads at two ranges each; the end record gives no row.
  ASSERT_EQ(rows.size(), 1u + 2u * 2u);
  // 8 columns of the load, and a value and a class for each of 61 rated figures and JAM.
  ASSERT_EQ(rows[0].size(), 8u + 61u * 2u + 1u);
  for (const auto& row : rows) EXPECT_EQ(row.size(), rows[0].size());
  EXPECT_EQ(rows[0][0], "position");
  EXPECT_EQ(rows[0][8], "TLR");
  EXPECT_EQ(rows[0][9], "TLR class");
  // Pairs the header with a data row, so that cells are looked up by column name.
  testing::CsvRow first{&rows[0], &rows[1]};
  EXPECT_EQ(first.text("name"), "308 WIN, NEW");
  EXPECT_EQ(first.text("description"), "SP \"HOT\" LOAD");
  // The comma forces quotes around the name, and the quotes inside the description are doubled.
  EXPECT_NE(text.find(",\"308 WIN, NEW\",\"SP \"\"HOT\"\" LOAD\","), std::string::npos);
  EXPECT_EQ(first.number("diameter"), 0.308f);
  // Rows run by load and then by range, so row 4 is the second load at 100 yd.
  testing::CsvRow last{&rows[0], &rows[4]};
  EXPECT_EQ(last.text("position"), "2");
  EXPECT_EQ(last.number("range"), 100.0f);
  EXPECT_EQ(last.number("velocity"), 2700.0f);
  // The first line feed must directly follow a carriage return.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
}

}  // namespace
}  // namespace ggreport
