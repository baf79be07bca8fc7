/*
 * Feeds byte strings to the CSV reader and compares what comes back: cell texts, positions, error
 * messages and column names. The table tests pair each input with its expected result, and a small
 * helper strips parsed rows down to their texts so that they compare as plain nested vectors. No
 * file on disk is involved.
 */
#include "spload/csv_reader.h"

#include <gtest/gtest.h>

namespace spload {
namespace {

std::vector<std::vector<std::string>> texts(std::string_view bytes) {
  std::vector<std::vector<std::string>> rows;
  for (const CsvRow& row : read_csv(bytes)) {
    rows.emplace_back();
    for (const CsvCell& cell : row) rows.back().push_back(cell.text);
  }
  return rows;
}

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvReader, ReadsRowsAndCells) {
  struct Case {
    std::string_view bytes;
    Rows rows;
  };
  // Empty input gives no row at all, while a line end alone gives one row with one empty cell.
  const Case cases[] = {
      {"", {}},
      {"a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"a,b\n1,2", {{"a", "b"}, {"1", "2"}}},  // LF alone, no line end after the last row
      {"a,,\r\n", {{"a", "", ""}}},
      {"\r\n", {{""}}},
      {"\"x, y\",\"say \"\"hi\"\"\"\r\n", {{"x, y", "say \"hi\""}}},
      {"\"two\r\nlines\",b\r\n", {{"two\r\nlines", "b"}}},
      {"\"\",\"\"\r\n", {{"", ""}}},
      {" a , b \r\n", {{" a ", " b "}}},  // blanks belong to the cell
      {"\xEF\xBB\xBFname\r\n", {{"name"}}},
      {"a\rb\r\n", {{"a\rb"}}},  // a CR alone is no line end
  };
  for (const Case& c : cases) EXPECT_EQ(texts(c.bytes), c.rows) << c.bytes;
}

TEST(CsvReader, PositionsCountLinesColumnsRowsAndCells) {
  std::vector<CsvRow> rows = read_csv("ab,\"q\r\nq\",c\r\nd,ee\r\n");
  ASSERT_EQ(rows.size(), 2u);
  const CsvPosition& c = rows[0][2].position;
  EXPECT_EQ(c.line, 2);  // after the line end inside the quoted cell
  EXPECT_EQ(c.column, 4);
  EXPECT_EQ(c.row, 1);
  EXPECT_EQ(c.cell, 3);
  EXPECT_TRUE(rows[0][1].quoted);
  EXPECT_FALSE(rows[0][2].quoted);
  const CsvPosition& e = rows[1][1].position;
  EXPECT_EQ(e.line, 3);
  EXPECT_EQ(e.column, 3);
  EXPECT_EQ(e.row, 2);
  EXPECT_EQ(e.cell, 2);
}

TEST(CsvReader, RefusesMalformedCellsWithTheirPosition) {
  struct Case {
    std::string_view bytes;
    std::string_view message;
    int line, column;
  };
  // The position is that of the offending byte, as c in a,"b"c is byte 6. For an unclosed quote it
  // is the opening quote, not the end of the text.
  const Case cases[] = {
      {"a,b\r\n1,2\"3\r\n", "a double quote inside a cell that does not start with one", 2, 4},
      {"a,\"b\"c\r\n", "text after the closing quote of a cell", 1, 6},
      {"a\r\n\"open,b\r\nmore\r\n", "the quote opened here is not closed", 2, 1},
  };
  for (const Case& c : cases) {
    try {
      read_csv(c.bytes);
      ADD_FAILURE() << "no error for " << c.bytes;
    } catch (const CsvError& error) {
      EXPECT_EQ(error.what(), c.message);
      EXPECT_EQ(error.position().line, c.line) << c.bytes;
      EXPECT_EQ(error.position().column, c.column) << c.bytes;
    }
  }
}

// There is no zero digit: 52 is 1*26 + 26, so AZ, and 703 is 26*26 + 26 + 1, so AAA.
TEST(CsvReader, ColumnLetters) {
  EXPECT_EQ(column_letters(1), "A");
  EXPECT_EQ(column_letters(26), "Z");
  EXPECT_EQ(column_letters(27), "AA");
  EXPECT_EQ(column_letters(52), "AZ");
  EXPECT_EQ(column_letters(703), "AAA");
}

}  // namespace
}  // namespace spload
