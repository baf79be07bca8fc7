#include "spload/shot_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace spload {
namespace {

std::size_t widest_line(const std::string& text) {
  std::size_t widest = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    widest = std::max(widest, end - start);
    start = end + 1;
  }
  return widest;
}

ShotColumn column(std::string head, std::size_t width, std::vector<std::string> cells,
                  std::string none = "") {
  return ShotColumn{head, head, "yd", width, std::move(cells), std::move(none)};
}

// The width a card fits its tables by is the widest line the aligned columns write: the
// head and unit lines, or a row whose cells (or what an empty cell shows) reach further,
// without the blanks that end a row.
TEST(ColumnsWidth, TheWidestLineOfTheAlignedColumns) {
  const struct {
    const char* what;
    std::vector<ShotColumn> columns;
    std::size_t width;
  } cases[] = {
      {"none", {}, 0},
      {"the head line", {column("range", 6, {"0", "100"}), column("drop", 7, {"0.0", "-2.1"})}, 13},
      {"an empty cell shows what is longer than its column",
       {column("range", 6, {"0", "100"}), column("v", 4, {"", "2820"}, "beyond the table")},
       22},
      {"empty cells at the end of a row",
       {column("range", 6, {"0", "100"}), column("v", 5, {"", ""}, "  ")},
       11},
      {"what an empty cell shows ends in blanks",
       {column("range", 6, {"0", "100"}), column("note", 3, {"", "far"}, "not reached   ")},
       17},
      {"a line end in a cell",
       {column("range", 6, {"0"}), column("x", 3, {"ab\nlonger text"})},
       21},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(columns_width(c.columns), c.width) << c.what;
    EXPECT_EQ(columns_width(c.columns), widest_line(columns_aligned(c.columns))) << c.what;
  }
}

}  // namespace
}  // namespace spload
