/*
 * Checks the rounding, unit conversion and SD of Statistics on short lists whose results can be
 * worked by hand, then on a list of 100,000 speeds. Speeds are given as text and go through
 * read_decimal, so their decimals reach the sums as written, and most results are compared as
 * printed text.
 */
#include "chrono/statistics.h"

#include <gtest/gtest.h>

namespace chrono {
namespace {

// Dereferences each result unchecked, so a text passed here must be one that read_decimal accepts.
std::vector<Decimal> speeds(std::initializer_list<const char*> texts) {
  std::vector<Decimal> list;
  for (const char* text : texts) list.push_back(*read_decimal(text));
  return list;
}

TEST(Statistics, TiesRoundHalfAwayFromZeroOnTheExactValue) {
  // 2707.135 and 2700.25 lie just below the tie as doubles.
  Statistics two(speeds({"2707.13", "2707.14"}), SpeedUnit::fps, SpeedUnit::fps);
  // The sum is 541427 steps of 0.01 over two shots, exactly 270713.5 steps, which goes up.
  EXPECT_EQ(two.mean(2).text(), "2707.14");
  Statistics spread(speeds({"2700", "2700.25"}), SpeedUnit::fps, SpeedUnit::fps);
  EXPECT_EQ(spread.spread(1)->text(), "0.3");
  EXPECT_EQ(spread.highest(1).text(), "2700.3");
  EXPECT_EQ(spread.mean(2).text(), "2700.13");  // 2700.125
  // Eight whole speeds: a mean of x.125 goes up at 2 decimals, x.5 at none.
  Statistics eight(speeds({"2700", "2700", "2700", "2700", "2700", "2700", "2700", "2701"}),
                   SpeedUnit::fps, SpeedUnit::fps);
  EXPECT_EQ(eight.mean(2).text(), "2700.13");
  Statistics half(speeds({"2700", "2701"}), SpeedUnit::fps, SpeedUnit::fps);
  EXPECT_EQ(half.mean(0).text(), "2701");
}

TEST(Statistics, EachShotIsConvertedAtExactly0Point3048MetresToTheFoot) {
  Statistics metric(speeds({"2780.5", "2781"}), SpeedUnit::fps, SpeedUnit::mps);
  EXPECT_EQ(metric.lowest(4).text(), "847.4964");
  EXPECT_EQ(metric.highest(4).text(), "847.6488");
  EXPECT_EQ(metric.spread(4)->text(), "0.1524");
  // The way back divides by 3048 and not by a rounded inverse: 8474964 / 3048 is exactly 2780.5.
  Statistics back(speeds({"847.4964"}), SpeedUnit::mps, SpeedUnit::fps);
  EXPECT_EQ(back.mean(2).text(), "2780.50");
  EXPECT_DOUBLE_EQ(back.mean_value(), 2780.5);
}

TEST(Statistics, SampleAndPopulationSd) {
  Statistics three(speeds({"2773", "2777", "2781"}), SpeedUnit::fps, SpeedUnit::fps);
  // The deviations are -4, 0 and 4, their squares add to 32: 32 / 2 = 16 for the sample, 32 / 3
  // for the population.
  EXPECT_DOUBLE_EQ(three.sd_value(), 4.0);
  EXPECT_NEAR(three.population_sd_value(), 3.265986, 1e-6);
  EXPECT_EQ(three.sd(3)->text(), "4.000");
  EXPECT_EQ(three.spread(1)->text(), "8.0");
}

TEST(Statistics, OneShotHasNoSdNorSpread) {
  Statistics one(speeds({"2750.5"}), SpeedUnit::fps, SpeedUnit::fps);
  EXPECT_EQ(one.count(), 1);
  EXPECT_EQ(one.mean(2).text(), "2750.50");
  EXPECT_FALSE(one.sd(3));
  EXPECT_FALSE(one.spread(1));
  EXPECT_EQ(one.sd_value(), 0);
}

TEST(Statistics, TheLargestFileStaysExact) {
  // 100,000 shots of the largest speed with the most decimals, converted.
  std::vector<Decimal> many(100000, *read_decimal("99999.9999"));
  // One speed lower by a single step makes n times the sum of squares exceed the squared sum by
  // 99999, with both near 10^28. Doubles would lose that difference.
  many.back() = *read_decimal("99999.9998");
  Statistics stats(many, SpeedUnit::mps, SpeedUnit::fps);
  EXPECT_EQ(stats.count(), 100000);
  EXPECT_GT(stats.sd_value(), 0);
  EXPECT_EQ(stats.highest(2).text(), "328083.99");  // 99999.9999 / 0.3048
}

}  // namespace
}  // namespace chrono
