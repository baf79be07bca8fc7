/*
 * Checks table parsing and the two number conversions on short literal texts, without touching
 * files. The source number cases also pin the text that files::number_item writes, since the
 * conversion relies on it to compare values.
 */
#include "tools/tsv_table.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

TEST(TsvTable, ReadsNamedCellsTrimmedAndKeepsEmptyOnes) {
  // Covers a CR before the line end, padding, a trailing empty cell and a blank line, which adds
  // no row.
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

TEST(SourceNumber, WritesBackAsTheSameDecimalInThePlainForm) {
  struct Case {
    const char* source;
    const char* item;
  };
  // The last case writes an exponent, which parse_decimal would refuse as input; the round trip
  // reads it with std::stod instead.
  for (Case c : {Case{"0.308", ".308"},
                 {".308", ".308"},
                 {".500", ".5"},
                 {"0.0075", ".0075"},
                 {"2820", "2820"},
                 {"100", "100"},
                 {"100.0", "100"},
                 {"0", "0"},
                 {"0.000", "0"},
                 {"1234567", "1234567"},
                 {".00012345", "1.2345E-4"}}) {
    EXPECT_EQ(files::number_item(source_number(c.source, "x")), c.item) << c.source;
  }
  // The value is the float the programs read from the text.
  EXPECT_EQ(source_number(".308", "d"), 0.308f);
}

TEST(SourceNumber, RefusesWhatASingleCannotHoldExactlyOrIsNoDecimal) {
  // 12345678 is below 2^24, so a float holds it exactly; it is refused because its written item
  // differs. The last four fail the decimal check earlier.
  for (const char* bad : {"12345678", ".12345678", "1e3", "-5", "", "1.2.3"}) {
    EXPECT_THROW(source_number(bad, "x"), InputError) << bad;
  }
}

}  // namespace
}  // namespace tools
