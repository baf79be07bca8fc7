/*
 * Checks the verdict rules with hand-made class lists and the closing line with hand-made
 * verdicts, so no ballistics or game guide takes part. The closing line is compared as a whole
 * sentence, which makes any change of wording show up here. Later checks in that test copy and
 * alter the text settings of earlier ones, so their order matters.
 */
#include "spload/card_verdict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spload {
namespace {

// `n` figures of class `cls` each, in the order given.
std::vector<int> classes(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<int> out;
  // Expands the pairs into a flat list: {{2, kElk}, {2, kBear}} becomes 11, 11, 10, 10.
  for (auto [n, cls] : runs) out.insert(out.end(), static_cast<std::size_t>(n), cls);
  return out;
}

// Bear and elk are neighbouring classes, so the cases can test a majority that falls just one
// class short.
constexpr int kP = 0, kDeer = 9, kBear = 10, kElk = 11, kLion = 12;

TEST(Judge, CountsTheFiguresThatReachTheClassAndTakesTheMajority) {
  struct Case {
    const char* what;
    std::vector<int> classes;
    int quarry;
    Verdict want;
  };
  // The wanted verdicts are written in the order reaching, rated, enough, majority. In the second
  // case 30 * 2 = 60 does not exceed 61, but all 61 figures reach the bear class, so the majority
  // lands there.
  const Case cases[] = {
      {"31 of 61 reach: more than half",
       classes({{31, kElk}, {30, kBear}}),
       kElk,
       {31, 61, true, kElk}},
      {"30 of 61: not enough, the majority one class lower",
       classes({{30, kElk}, {31, kBear}}),
       kElk,
       {30, 61, false, kBear}},
      {"exactly half is not more than half",
       classes({{2, kElk}, {2, kBear}}),
       kElk,
       {2, 4, false, kBear}},
      {"a higher class reaches the lower ones",
       classes({{1, kLion}, {1, kElk}, {1, kDeer}}),
       kElk,
       {2, 3, true, kElk}},
      {"the majority counts from the top",
       classes({{1, 15}, {1, kLion}, {3, kDeer}}),
       kP,
       {5, 5, true, kDeer}},
      {"below P never counts, not even for P", classes({{3, -1}, {1, kP}}), kP, {1, 4, false, -1}},
      {"no figure at all", {}, kDeer, {0, 0, false, -1}},
  };
  for (const Case& c : cases) {
    // Adds the case's description to a failure, which would otherwise show just the differing
    // numbers.
    SCOPED_TRACE(c.what);
    const Verdict v = judge(c.classes, c.quarry);
    EXPECT_EQ(v.reaching, c.want.reaching);
    EXPECT_EQ(v.rated, c.want.rated);
    EXPECT_EQ(v.enough, c.want.enough);
    EXPECT_EQ(v.majority, c.want.majority);
  }
}

TEST(Judge, OneFigureDecidesWhenNamed) {
  const std::vector<int> cls = {kBear, kLion, kLion, -1};
  // The named figure has class 10 against a quarry of 11, so the answer is no although two others
  // reach it.
  Verdict v = judge(cls, kElk, 0);
  EXPECT_FALSE(v.enough);
  EXPECT_EQ(v.majority, kBear);
  EXPECT_EQ(v.reaching, 2);  // the counts stay those of every figure
  EXPECT_EQ(v.rated, 4);
  v = judge(cls, kElk, 1);
  EXPECT_TRUE(v.enough);
  EXPECT_EQ(v.majority, kLion);
  // Even the lowest quarry class is out of reach for a figure below P.
  v = judge(cls, kP, 3);
  EXPECT_FALSE(v.enough);
  EXPECT_EQ(v.majority, -1);
}

TEST(EnoughRanges, CountsFromTheFirstRangeToTheFirstNo) {
  // The counts play no part here; enough_ranges looks at the enough flag alone.
  const Verdict yes{1, 1, true, 0}, no{0, 1, false, 0};
  // The last yes lies beyond the gap and must not be counted.
  EXPECT_EQ(enough_ranges(std::vector<Verdict>{yes, yes, no, yes}), 2u);
  EXPECT_EQ(enough_ranges(std::vector<Verdict>{no, yes}), 0u);
  EXPECT_EQ(enough_ranges(std::vector<Verdict>{yes, yes}), 2u);
}

TEST(ClosingLine, SaysHowFarTheLoadIsEnoughAndWhatForBeyond) {
  // ClosingText holds a span on these strings, not a copy, so the vectors behind it have to
  // outlive the texts that use them.
  const std::vector<std::string> ranges = {"0 yd", "100 yd", "200 yd"};
  // muzzle_first keeps its default of false, so a first range of "0 yd" is treated like any other
  // until a later copy sets it.
  const ClosingText text{
      kElk, ranges, "",
      [](int cls) { return cls == kElk ? std::string("elk, moose") : std::string("bear"); },
      [](int cls) { return cls == kElk ? std::string("3") : std::string("2M"); }};
  // The two enough verdicts differ in their counts, 40 and 33, so the expected text shows which
  // range's count was quoted.
  const Verdict yes{40, 61, true, kElk}, yes2{33, 61, true, kElk}, no{20, 61, false, kBear};
  struct Case {
    std::vector<Verdict> by_range;
    std::string want;
  };
  const Case cases[] = {
      {{yes, yes, yes2},
       "Elk, moose (class 3): enough at every range out to 200 yd (33 of 61 figures at 200 yd)"},
      {{yes, yes2, no},
       "Elk, moose (class 3): enough out to 100 yd (33 of 61 figures at 100 yd); at 200 yd: 2M, "
       "bear"},
      // Enough at a later range but not at the first (a record whose velocity rises): the
      // line says where it is enough, never "at any" nor "out to".
      {{no, yes, no},
       "Elk, moose (class 3): not enough at 0 yd (20 of 61 figures at 0 yd), but enough at "
       "100 yd (40 of 61 figures at 100 yd); at 200 yd: 2M, bear"},
      {{no, yes, yes2},
       "Elk, moose (class 3): not enough at 0 yd (20 of 61 figures at 0 yd), but enough from "
       "100 yd out to 200 yd (33 of 61 figures at 200 yd)"},
      // Enough nowhere: the best count and where.
      {{no, Verdict{25, 61, false, kBear}, Verdict{0, 61, false, -1}},
       "Elk, moose (class 3): not enough at any range (25 of 61 figures at 100 yd); at 200 yd: "
       "below every class"},
  };
  for (const Case& c : cases) EXPECT_EQ(closing_line(c.by_range, text), c.want);

  ClosingText by_figure = text;
  // With a figure named, the brackets give the class code of the majority field instead of the
  // counts.
  by_figure.figure = "OGW";
  EXPECT_EQ(closing_line(std::vector<Verdict>{no, yes, no}, by_figure),
            "Elk, moose (class 3): not enough at 0 yd (OGW 2M at 0 yd), but enough at 100 yd "
            "(OGW 3 at 100 yd); at 200 yd: 2M, bear");
  // The first and last ranges tie at the bear class, and the sentence names the first; the middle
  // one, below P, can't win.
  EXPECT_EQ(closing_line(std::vector<Verdict>{no, Verdict{20, 61, false, -1}, no}, by_figure),
            "Elk, moose (class 3): not enough at any range (OGW 2M at 0 yd); at 200 yd: 2M, bear");
  // Enough only at the first range: "out to 0 yd" never; the muzzle when it is range 0.
  ClosingText muzzle = by_figure;
  muzzle.muzzle_first = true;
  // The wording names the muzzle, yet the ending still tells of the last range, not of 100 yd
  // where the load first fell short.
  EXPECT_EQ(closing_line(std::vector<Verdict>{yes, no, no}, muzzle),
            "Elk, moose (class 3): enough only at the muzzle (OGW 3 at 0 yd); at 200 yd: 2M, bear");
  // Enough again after it fell short: "only" would be false, and the later range is told.
  EXPECT_EQ(closing_line(std::vector<Verdict>{yes, no, yes}, muzzle),
            "Elk, moose (class 3): enough at the muzzle (OGW 3 at 0 yd), not at 100 yd, again at "
            "200 yd (OGW 3 at 200 yd)");
  // Ranges that do not start at the muzzle: out to the first.
  const std::vector<std::string> further = {"100 yd", "200 yd", "300 yd"};
  // Copied from by_figure rather than muzzle, so the first range counts as an ordinary distance.
  ClosingText from_100 = by_figure;
  from_100.ranges = further;
  EXPECT_EQ(closing_line(std::vector<Verdict>{yes, no, no}, from_100),
            "Elk, moose (class 3): enough out to 100 yd (OGW 3 at 100 yd); at 300 yd: 2M, bear");
  const std::vector<std::string> muzzle_only = {"0 yd"};
  muzzle.ranges = muzzle_only;
  // One range that is enough is also every range, but the muzzle wording takes precedence and
  // drops "only".
  EXPECT_EQ(closing_line(std::vector<Verdict>{yes}, muzzle),
            "Elk, moose (class 3): enough at the muzzle (OGW 3 at 0 yd)");
  // Undoes the single range and the named figure, since the two checks that follow need three or
  // more ranges and the counts.
  muzzle.ranges = ranges;
  muzzle.figure = "";
  const std::vector<std::string> five = {"0 yd", "100 yd", "200 yd", "300 yd", "400 yd"};
  ClosingText gap = muzzle;
  gap.ranges = five;
  // The first run ends at 100 yd and the second covers 300 and 400 yd; each is quoted with the
  // count at its far end. The last range is enough, so no class is added.
  EXPECT_EQ(closing_line(std::vector<Verdict>{yes, yes2, no, yes, yes}, gap),
            "Elk, moose (class 3): enough out to 100 yd (33 of 61 figures at 100 yd), not at 200 "
            "yd, again from 300 yd out to 400 yd (40 of 61 figures at 400 yd)");
  // muzzle_first changes nothing once the load is enough past the first range.
  EXPECT_EQ(closing_line(std::vector<Verdict>{yes, yes, no}, muzzle),
            "Elk, moose (class 3): enough out to 100 yd (40 of 61 figures at 100 yd); at 200 yd: "
            "2M, bear");
}

}  // namespace
}  // namespace spload
