#include "tools/tsv_table.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

TEST(TsvTable, ReadsNamedCellsTrimmedAndKeepsEmptyOnes) {
  TsvTable t = TsvTable::parse("a\tb\tc\r\n1\t two \t\n\n4\t5\t6\n", "t.tsv");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t.cell(0, "b"), "two");
  EXPECT_EQ(t.cell(0, "c"), "");
  EXPECT_EQ(t.cell(1, "a"), "4");
  EXPECT_TRUE(t.has_column("c"));
  EXPECT_FALSE(t.has_column("d"));
  EXPECT_THROW(t.column("d"), InputError);
}

TEST(TsvTable, RefusesRowsOfAnotherWidth) {
  EXPECT_THROW(TsvTable::parse("a\tb\n1\t2\t3\n", "t.tsv"), InputError);
  EXPECT_THROW(TsvTable::parse("a\tb\n1\n", "t.tsv"), InputError);
  EXPECT_THROW(TsvTable::parse("", "t.tsv"), InputError);
}

TEST(Decimal, AcceptsDigitsWithOnePoint) {
  EXPECT_DOUBLE_EQ(parse_decimal(".308", "d"), 0.308);
  EXPECT_DOUBLE_EQ(parse_decimal("0.308", "d"), 0.308);
  EXPECT_DOUBLE_EQ(parse_decimal("2820", "v"), 2820);
  for (const char* bad : {"", ".", "1.2.3", "-5", "1e3", "12a", " 1"}) {
    EXPECT_THROW(parse_decimal(bad, "x"), InputError) << bad;
  }
}

}  // namespace
}  // namespace tools
