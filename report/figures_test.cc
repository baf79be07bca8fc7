/*
 * Pins the order and keys of the figure list, the rule for the longest range and the class codes.
 * The list is checked by fixed positions, so adding or moving a figure means updating the expected
 * indexes. The range tests use hand-made loads with a single figure, which leaves the game guide's
 * formulas out of them.
 */
#include "report/figures.h"

#include <gtest/gtest.h>

#include <set>

namespace ggreport {
namespace {

// The multipliers decide the keys of the index figures, such as "PEN_IDX 1.40", so the expected
// list below holds for these values only.
gameguide::GameGuide shipped_multipliers() {
  gameguide::GameGuide guide;
  guide.xd = {0, 1, 1.2f, 1.4f, 1.6f, 1.71f, 2, 2.5f, 3};
  return guide;
}

TEST(ReportFigures, EveryFigureOfTheScreensOnceWithItsKey) {
  const std::vector<Figure> figures = report_figures(shipped_multipliers());
  // 17 main rows, 16 additional rows (OGW is shown twice), 8 WGT_IDX and 7 each of
  // PEN_IDX, WETPK and GELL.
  ASSERT_EQ(figures.size(), 17u + 16u + 8u + 3u * 7u);
  std::set<std::string> keys;
  // insert reports false for a key already present, so a duplicate fails here and is named.
  for (const Figure& f : figures) EXPECT_TRUE(keys.insert(f.key).second) << f.key;
  for (std::string_view key : gameguide::kColumnKeys) EXPECT_EQ(keys.count(std::string(key)), 1u);
  // Spot checks at the edges of the groups: the 17 main rows are 0 to 16, the 16 additional ones
  // 17 to 32, WGT_IDX 33 to 40, PEN_IDX 41 to 47, WETPK 48 to 54 and GELL 55 to 61. PEN_IDX goes
  // from 1.00 straight to 1.40, so the multiplier 1.2 has no row there.
  const std::vector<std::pair<std::size_t, std::string>> expected{
      {0, "TLR"},           {9, "OGW"},           {16, "GEL"},          {17, "MOM"},
      {27, "KRP"},          {28, "JAM"},          {29, "GRAYS"},        {32, "MPGW"},
      {33, "WGT_IDX 1.00"}, {34, "WGT_IDX SWC"},  {40, "WGT_IDX 3.00"}, {41, "PEN_IDX 1.00"},
      {42, "PEN_IDX 1.40"}, {48, "WETPK 1.00xD"}, {55, "GELL 1.00xD"},  {61, "GELL 3.00xD"}};
  for (const auto& [index, key] : expected) EXPECT_EQ(figures[index].key, key) << index;
  // JAM is the one figure without a class, which is why it has no class column in the CSV.
  for (const Figure& f : figures) EXPECT_EQ(f.rated(), f.key != "JAM") << f.key;
  EXPECT_EQ(figures[0].label, "TAYLOR K.O.");
  EXPECT_EQ(figures[34].label, "WGT_IDX SWC");
}

// A load at the given ranges whose only figure reaches the given classes.
Load load_with(const std::vector<float>& ranges, const std::vector<int>& classes) {
  Load load;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    RangeFigures r;
    r.range = ranges[i];
    // The value 1 is arbitrary, as longest_range looks only at the class.
    r.figures.push_back(Rated{1, classes[i]});
    load.ranges.push_back(r);
  }
  return load;
}

// An answer of 0 yd differs from none: classes 9, 8, 9, 9 hold class 9 at the muzzle only and give
// 0, while 8, 9, 9, 9 fall short at once and give nullopt.
TEST(LongestRange, RunOfRangesFromTheShortestOn) {
  struct Case {
    std::vector<float> ranges;
    std::vector<int> classes;
    int cls;
    std::optional<float> longest;
  };
  const Case cases[] = {
      {{0, 100, 200, 300}, {10, 9, 9, 8}, 9, 200},          // leaves the class after 200
      {{0, 100, 200, 300}, {10, 10, 10, 9}, 9, 300},        // in it at every range
      {{0, 100, 200, 300}, {8, 9, 9, 9}, 9, std::nullopt},  // short at the first range
      {{0, 100, 200, 300}, {9, 8, 9, 9}, 9, 0},             // back in it too late
      {{200, 0, 100}, {8, 10, 9}, 9, 100},                  // ranges out of order
      {{0, 50}, {0, 0}, 0, 50},                             // every value reaches "P"
      {{0, 100}, {15, 15}, 15, 100},                        // the top class
      {{25}, {3}, 4, std::nullopt},                         // one range only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classes[0]);
    // Figure 0 is the only one that load_with makes.
    EXPECT_EQ(longest_range(load_with(c.ranges, c.classes), 0, c.cls), c.longest);
  }
}

TEST(ClassCodes, PrintedCodesWithoutTheirBlank) {
  EXPECT_EQ(class_code(0), "P");
  EXPECT_EQ(class_code(8), "2L");
  EXPECT_EQ(class_code(9), "2");
  EXPECT_EQ(class_code(15), "4H");
  // The empty braces stand for no class. Letters match in either case, but a blank before or after
  // the code is refused, and so is a letter that belongs to another number, as in "1H".
  const std::vector<std::pair<std::string, std::optional<int>>> cases{{"P", 0},
                                                                      {"p", 0},
                                                                      {"1A", 1},
                                                                      {"1g", 7},
                                                                      {"2L", 8},
                                                                      {"2", 9},
                                                                      {"2M", 10},
                                                                      {"3", 11},
                                                                      {"3D", 12},
                                                                      {"4", 13},
                                                                      {"4H", 15},
                                                                      {"2 ", {}},
                                                                      {"", {}},
                                                                      {"5", {}},
                                                                      {"2LL", {}},
                                                                      {"1H", {}},
                                                                      {"0", {}},
                                                                      {" 2", {}},
                                                                      {"4h ", std::nullopt}};
  for (const auto& [code, cls] : cases) EXPECT_EQ(parse_class_code(code), cls) << code;
}

}  // namespace
}  // namespace ggreport
