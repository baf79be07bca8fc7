/*
 * Checks the limit table file in both directions: the exact text of the header and of single
 * values, and the reading of sixteen rows into the tables. Writing tests collect the output in a
 * string stream and call finish before they look at it; reading tests hand the buffer of a built
 * text to the reader. The last test joins both by reading back what was written.
 */
#include "gameguide/lvl_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/testing/run_program.h"
#include "files/text_file.h"

namespace gameguide {
namespace {

// The writer emits the header in four pieces; they must join into this one line with nothing
// between them.
constexpr char kHeader[] =
    "    TLR,    TRN,    RSP,    MAT,    ARN,    ASS,    BEK,    BWS,    WOT,     OGW,"
    "    ACK,    WTR,    ASP,    BON,    PWD,    HWD,    GEL,    MOM,   MOMW,    IPS,"
    "    CPR,   RSPS,    HSP,    JOS,    SAB,    LT1,    LT2,    KRP\r\n";

std::string written(Column column, float value) {
  std::ostringstream out;
  files::ItemWriter writer(out);
  lvl_write_value(writer, column, value);
  writer.finish();
  return out.str();
}

TEST(LvlFile, HeaderLine) {
  std::ostringstream out;
  files::ItemWriter writer(out);
  lvl_write_header(writer);
  writer.finish();
  EXPECT_EQ(out.str(), kHeader);
}

TEST(LvlFile, ValueMasks) {
  struct Case {
    Column column;
    float value;
    const char* text;
  };
  // The mask is chosen before rounding, which is why 9.9996 prints as 10.000 but 10 as 10.0. A
  // leading % marks a number too wide for its mask, as 123456.7 is for five digits before the
  // point.
  const Case cases[] = {
      {Column::tlr, 19.14f, "   19.1,"},    {Column::tlr, 9.5f, "  9.500,"},
      {Column::gel, 9.9996f, " 10.000,"},  // below 10, so three decimals
      {Column::gel, 10, "   10.0,"},        {Column::mom, 1.93146f, "  1.931,"},
      {Column::ips, 435, "  435.0,"},       {Column::wtr, 123456.7f, "%123456.7,"},
      {Column::ogw, 823.1f, "   823.1,"},   {Column::ogw, 5.25f, "   5.250,"},
      {Column::krp, 0.51f, "  0.510\r\n"},  // the last column ends the row
      {Column::krp, 12.34f, "   12.3\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(written(c.column, c.value), c.text) << c.value;
}

// Every column of row i gets a value of its own: 100 x i + column.
std::string numbered_rows(int rows) {
  std::string text = kHeader;
  for (int i = 1; i <= rows; ++i) {
    for (int c = 0; c < kColumnCount; ++c) {
      text += std::to_string(100 * i + c);
      text += c + 1 < kColumnCount ? "," : "\r\n";
    }
  }
  return text;
}

TEST(LvlFile, ReadsSixteenRowsIntoSlotsOneToSixteen) {
  // Two rows more than are read: the surplus must not disturb the tables. Slot 0 has no row in the
  // file and keeps its zero.
  std::istringstream in(numbered_rows(18));
  files::ItemReader reader(in.rdbuf());
  GameGuide guide;
  lvl_read(reader, guide);
  for (int c = 0; c < kColumnCount; ++c) {
    EXPECT_EQ(guide.lim[c][0], 0);
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(guide.lim[c][i], 100 * i + c);
  }
  EXPECT_EQ(guide[Column::krp][16], 1627);
}

TEST(LvlFile, ShortFileLeavesTheTablesAsTheyWere) {
  // The text ends where row 16 should start. The reader fills a copy of the tables first, so the
  // fifteen good rows must not show up either.
  std::istringstream in(numbered_rows(15));
  files::ItemReader reader(in.rdbuf());
  GameGuide guide;
  guide[Column::tlr][1] = 7;
  EXPECT_ERROR(lvl_read(reader, guide), common::ErrorCode::input_past_end);
  EXPECT_EQ(guide[Column::tlr][1], 7);
  EXPECT_EQ(guide[Column::trn][1], 0);
}

TEST(LvlFile, WrittenRowsReadBack) {
  std::ostringstream out;
  files::ItemWriter writer(out);
  lvl_write_header(writer);
  // Values the masks hold exactly: three decimals below 10, one from 10 on.
  auto value = [](int row, int column) {
    // The parity of row + column alternates the two masks along a row. Row 16, column 27 gives 2 +
    // 6.75 = 8.75, still below 10; row 1, column 1 gives 1001.5.
    const float small = 0.125f * row + column * 0.25f;
    return (row + column) % 2 ? small : 1000.5f * row + column;
  };
  for (int i = 1; i <= 16; ++i) {
    for (int c = 0; c < kColumnCount; ++c) {
      lvl_write_value(writer, static_cast<Column>(c), value(i, c));
    }
  }
  writer.finish();
  std::istringstream in(out.str());
  files::ItemReader reader(in.rdbuf());
  GameGuide guide;
  lvl_read(reader, guide);
  for (int i = 1; i <= 16; ++i) {
    for (int c = 0; c < kColumnCount; ++c) EXPECT_EQ(guide.lim[c][i], value(i, c)) << i << c;
  }
}

}  // namespace
}  // namespace gameguide
