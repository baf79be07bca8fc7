/*
 * Compares the writers' output byte for byte with literal texts, so blanks, quotes and line ends
 * count as much as the values.
 */
#include "files/catalog_file.h"

#include <gtest/gtest.h>

namespace files {
namespace {

TEST(TextItem, QuotesOnlyWhatHoldsAComma) {
  EXPECT_EQ(text_item("308 WIN"), "308 WIN");
  EXPECT_EQ(text_item(".50 cal 28in, 90gr Goex FFFg"), "\".50 cal 28in, 90gr Goex FFFg\"");
  EXPECT_EQ(text_item("charge not stated; \"low end\" velocity"),
            "charge not stated; 'low end' velocity");
  EXPECT_EQ(text_item("a \"b\", c"), "\"a 'b', c\"");
  EXPECT_EQ(text_item(""), "");
}

TEST(CatalogText, HeaderRecordsAndEndRecordWithCrLf) {
  std::vector<CatalogRecord> records{
      {.308f, "308 WIN", "2M", "1.5", "PSP", 150, {2820, 2533, 2263}},
      {.49f, ".50 cal, 70gr FFg", "1F", "1.0", "ROUND BALL", 177.5f, {1471, 1110, 937}},
  };
  // Only the name that holds a comma is quoted, and .308 and .49 are written without a zero before
  // the point.
  EXPECT_EQ(catalog_text({0, 100, 200}, records),
            "3, 0, 100, 200\r\n"
            ".308, 308 WIN, 2M, 1.5, PSP, 150, 2820, 2533, 2263\r\n"
            ".49, \".50 cal, 70gr FFg\", 1F, 1.0, ROUND BALL, 177.5, 1471, 1110, 937\r\n"
            "100, END, -, -, -, 0, 0, 0, 0\r\n");
}

TEST(CatalogText, EndRecordHasAVelocityPerRange) {
  // With no records the text is just the header and the end record: weight 0 and six velocities
  // make seven zeros.
  EXPECT_EQ(catalog_text({0, 25, 50, 75, 100, 150}, {}),
            "6, 0, 25, 50, 75, 100, 150\r\n100, END, -, -, -, 0, 0, 0, 0, 0, 0, 0\r\n");
}

TEST(CatalogText, RefusesARecordWithTheWrongNumberOfVelocities) {
  // One velocity stands against the two ranges passed below.
  std::vector<CatalogRecord> records{{.308f, "308 WIN", "2", "1.5", "PSP", 150, {2820}}};
  EXPECT_THROW(catalog_text({0, 100}, records), FormatError);
}

TEST(DiameterListText, CountThenOnePerLine) {
  EXPECT_EQ(diameter_list_text({.172f, .308f, .62f}), "3\r\n.172\r\n.308\r\n.62\r\n");
}

}  // namespace
}  // namespace files
