#include "spload/text_positions.h"

#include <gtest/gtest.h>

namespace spload {
namespace {

TEST(TextPositions, LinesColumnsAndLineStarts) {
  const std::string_view text = "ab\r\n  cd\n\t\r\n\nlast";
  const TextPositions p(text);
  struct Case {
    std::size_t offset;
    int line, column;
    bool starts_line;
  };
  const Case cases[] = {
      {0, 1, 1, true},  {1, 1, 2, false},  {2, 1, 3, false},  // the CR ends line 1
      {4, 2, 1, true},  {6, 2, 3, true},   {7, 2, 4, false},  // "cd" after two blanks
      {10, 3, 2, true}, {12, 4, 1, true},                     // the CR after a tab
      {13, 5, 1, true}, {17, 5, 5, false},                    // the end of the text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.at(c.offset).line, c.line) << c.offset;
    EXPECT_EQ(p.at(c.offset).column, c.column) << c.offset;
    EXPECT_EQ(p.starts_line(c.offset), c.starts_line) << c.offset;
  }
  EXPECT_EQ(p.line_start(7), 4u);
  EXPECT_EQ(p.line_end(4), 8u);
  EXPECT_EQ(p.line_end(14), text.size());
  EXPECT_EQ(text.size(), 17u);

  const TextPositions cr("ab\rcd\r\ne");  // a CR alone ends a line too
  EXPECT_EQ(cr.at(3).line, 2);
  EXPECT_EQ(cr.at(3).column, 1);
  EXPECT_EQ(cr.at(7).line, 3);
  EXPECT_TRUE(cr.starts_line(3));
}

}  // namespace
}  // namespace spload
