/*
 * Rates a reference bullet through the free rate() and through Rater, and checks names, order,
 * values, classes and errors. Known screen values anchor the numbers, while the remaining tests
 * compare one rating with another, exactly where the results must be identical. The fixture
 * supplies the guide and settings, and tests that need different multipliers or bounds change a
 * copy of the guide. The last test compares whole ratings as byte strings, across raters, guides
 * and threads.
 */
#include "gameguide/rate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <thread>

#include "common/error.h"
#include "gameguide/guide_fixture.h"

namespace gameguide {
namespace {

// The 150 grain .308 bullet of the screen tests, every table the reference ladder.
struct Rate : ::testing::Test {
  // GoogleTest builds a new fixture for each test, so settings changed in one do not reach the
  // next.
  Working w = testing::reference_working();
  Load load{0.308f, 150, 2900};

  // Rates with the fixture's settings as they are at the call, so calling it before and after a
  // change shows the effect. Figures of equal name would overwrite one another in the map.
  std::map<std::string, RatedFigure> by_name(const Load& l) const {
    std::map<std::string, RatedFigure> figures;
    for (const RatedFigure& f : rate(l, w.guide, w.settings)) figures[std::string(f.name)] = f;
    return figures;
  }
};

TEST_F(Rate, EveryFigureInTheOrderOfTheListWithItsName) {
  const std::vector<RatedFigure> rated = rate(load, w.guide, w.settings);
  const std::vector<Figure> list = figure_list(w.guide);
  // The sizes are asserted first because the loop and the fixed positions below index both lists.
  ASSERT_EQ(rated.size(), 62u);
  ASSERT_EQ(list.size(), rated.size());
  int rated_count = 0;
  for (std::size_t i = 0; i < rated.size(); ++i) {
    EXPECT_EQ(rated[i].name, list[i].key) << i;
    EXPECT_EQ(rated[i].rated, list[i].rated()) << rated[i].name;
    if (rated[i].rated) {
      ++rated_count;
      EXPECT_GE(rated[i].cls, 0) << rated[i].name;
      EXPECT_LE(rated[i].cls, 15) << rated[i].name;
    } else {
      EXPECT_EQ(rated[i].cls, -1) << rated[i].name;
    }
  }
  EXPECT_EQ(rated_count, 61);
  EXPECT_EQ(rated.front().name, "TLR");
  EXPECT_EQ(rated[28].name, "JAM");
  // The index figures fill the last 29 places, 8 for WGT_IDX and 7 for each of the other three
  // kinds, so they start at 62 - 29 = 33.
  EXPECT_EQ(rated[33].name, "WGT_IDX 1.00");
  EXPECT_EQ(rated.back().name, "GELL 3.00xD");
}

// The values and classes the screens show for the same bullet at 2900 and 2650 ft/s.
TEST_F(Rate, ValuesAndClassesOfTheScreens) {
  struct Case {
    float velocity;
    const char* name;
    float value;  // as the screens round it
    // Half a unit of the last digit shown: 0.05 for a value with one decimal, 0.5 for a whole
    // number.
    float within;
    int cls;
  };
  // Pairs at two velocities show that a class follows the value: OGW drops from 823.1 to 628.1 and
  // from class 11 to 10, while TLR drops too but stays in class 5.
  const Case cases[] = {
      {2900, "TLR", 19.1f, 0.05f, 5},           {2650, "TLR", 17.5f, 0.05f, 5},
      {2900, "OGW", 823.1f, 0.05f, 11},         {2650, "OGW", 628.1f, 0.05f, 10},
      {2900, "WTR", 2406.2f, 0.05f, 12},        {2900, "KRP", 0.51f, 0.005f, 0},
      {2900, "JAM", 3907.5f, 0.05f, -1},        {2900, "MPGW", 1293.9f, 0.05f, 11},
      {2900, "GEL", 134.9f, 0.05f, 8},          {2900, "MOM", 1.93f, 0.005f, 2},
      {2900, "WGT_IDX 1.00", 24, 0.5f, 5},      {2900, "WGT_IDX SWC", 71, 0.5f, 7},
      {2900, "WGT_IDX 2.00", 959, 0.5f, 11},    {2650, "WGT_IDX 2.00", 732, 0.5f, 10},
      {2900, "PEN_IDX 1.00", 61355, 0.5f, 15},  {2650, "PEN_IDX 1.40", 6218, 0.5f, 13},
      {2900, "WETPK 1.00xD", 67.4f, 0.05f, 15}, {2900, "WETPK 3.00xD", 7.5f, 0.05f, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.velocity));
    // at() throws on a name missing from the list, where operator[] would supply an empty figure.
    // The result is copied because the map is a temporary.
    const RatedFigure f = by_name(Load{0.308f, 150, c.velocity}).at(c.name);
    EXPECT_NEAR(f.value, c.value, c.within);
    EXPECT_EQ(f.cls, c.cls);
  }
}

TEST_F(Rate, ValueTextIsTheShortestThatReadsBack) {
  const auto figures = by_name(load);
  // 150 x 2900 x 0.308 / 7000 = 19.14.
  EXPECT_EQ(figures.at("TLR").value_text(), "19.14");
  for (const auto& [name, f] : figures) {
    // Exact equality is intended: the text must carry enough digits to restore the same float.
    EXPECT_EQ(std::stof(f.value_text()), f.value) << name;
  }
}

TEST_F(Rate, SettingsReachTheFigures) {
  const auto before = by_name(load);
  // Twice the start value of 1000, so RSP must double.
  w.settings.rsp = 2000;
  w.settings.limit = "N";
  const auto after = by_name(load);
  EXPECT_FLOAT_EQ(after.at("RSP").value, 2 * before.at("RSP").value);
  // Unlimited, WGT_IDX 2.00 is the diameter weight, no longer PEN_IDX 2.00.
  EXPECT_EQ(before.at("WGT_IDX 2.00").value, before.at("PEN_IDX 2.00").value);
  EXPECT_GT(after.at("WGT_IDX 2.00").value, after.at("PEN_IDX 2.00").value);
  // TLR uses neither setting and must not move at all.
  EXPECT_EQ(after.at("TLR").value, before.at("TLR").value);
}

TEST_F(Rate, NamesFollowTheMultipliersOfEachGuide) {
  GameGuide other = w.guide;
  other.xd[3] = 1.25f;
  // Position 35 is slot 3: WGT_IDX starts at 33 with slot 1, and the SWC row of slot 2 sits at 34
  // without a multiplier in its name.
  EXPECT_EQ(rate(load, other, w.settings)[35].name, "WGT_IDX 1.25");
  EXPECT_EQ(rate(load, w.guide, w.settings)[35].name, "WGT_IDX 1.40");
}

// Each free rate() call builds its own Rater, so anything carried over would have to live outside
// it. Two very different loads run in between to disturb such state.
TEST_F(Rate, NoStateIsKeptBetweenCalls) {
  const std::vector<RatedFigure> first = rate(load, w.guide, w.settings);
  rate(Load{0.45f, 300, 1800}, w.guide, w.settings);
  rate(Load{0.308f, 150, 1}, w.guide, w.settings);
  const std::vector<RatedFigure> again = rate(load, w.guide, w.settings);
  ASSERT_EQ(first.size(), again.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].value, again[i].value) << first[i].name;
    EXPECT_EQ(first[i].cls, again[i].cls) << first[i].name;
  }
}

TEST_F(Rate, ARaterRatesLoadAfterLoadAsRateDoes) {
  Rater rater(w.guide, w.settings);
  // The first load returns at the end, after velocities of 1 and 0, so values left in the Rater's
  // working state would show against the fresh rating.
  const std::vector<Load> loads{load, {0.45f, 300, 1800}, {0.224f, 55, 1}, {0.5f, 500, 0}, load};
  std::vector<RatedFigure> rated;
  for (const Load& l : loads) {
    rater.rate(l, rated);
    const std::vector<RatedFigure> fresh = rate(l, w.guide, w.settings);
    ASSERT_EQ(rated.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      EXPECT_EQ(rated[i].name, fresh[i].name);
      EXPECT_EQ(rated[i].value, fresh[i].value) << fresh[i].name << " " << l.velocity;
      EXPECT_EQ(rated[i].cls, fresh[i].cls) << fresh[i].name << " " << l.velocity;
    }
  }
  // The rater keeps its own copy of the tables.
  GameGuide changed = w.guide;
  // Must be built before the bounds in `changed` are zeroed; class 5 for TLR can then come only
  // from the Rater's copy.
  Rater own(changed, w.settings);
  changed.lim[0].fill(0);
  own.rate(load, rated);
  EXPECT_EQ(rated[0].cls, 5);
}

TEST_F(Rate, FiguresThatCannotBeWorkedOutRaiseTheirError) {
  // Gives the error number, or 0 when the load rates without error. Other exception types are not
  // caught and fail the test.
  const auto error_of = [&](const Load& l) {
    try {
      rate(l, w.guide, w.settings);
    } catch (const common::ProgramError& e) {
      return e.number();
    }
    return 0;
  };
  EXPECT_EQ(error_of(Load{0, 150, 2900}), 11);
  EXPECT_EQ(error_of(Load{-0.308f, 150, 2900}), 5);
}

}  // namespace
}  // namespace gameguide

namespace gameguide {
namespace {

// Every figure of a rating as bytes: its name, the bits of its value, its class.
std::string bytes_of(const std::vector<RatedFigure>& rated) {
  std::string bytes;
  for (const RatedFigure& f : rated) {
    char value[sizeof f.value];
    // Copying the bits makes the comparison stricter than ==, which takes 0 and -0 as equal.
    std::memcpy(value, &f.value, sizeof value);
    // The value is appended with its length because its bytes may include zeros. Adding 1 moves
    // the classes -1 to 15 to 0 to 16.
    bytes += f.name + '\0' + std::string(value, sizeof value) + static_cast<char>(f.cls + 1);
  }
  return bytes;
}

// Nothing a rating leaves behind in the process changes another: the same load rated by
// the entry point, by one Rater twice, by a new Rater after raters of other multipliers
// (whose figure names differ) and on other threads gives the same bytes.
TEST_F(Rate, TheSameLoadTwiceInOneProcessGivesTheSameBytes) {
  const std::string first = bytes_of(rate(load, w.guide, w.settings));
  // Shows that the slot 3 name is part of the bytes, so the searches for 1.40 and 1.25 below mean
  // something.
  ASSERT_NE(first.find("WGT_IDX 1.40"), std::string::npos);

  Rater rater(w.guide, w.settings);
  // rate() returns a reference to the Rater's own list, so the bytes are taken before the next
  // rating overwrites it.
  EXPECT_EQ(bytes_of(rater.rate(load)), first);
  rater.rate(Load{0.45f, 300, 1800});
  EXPECT_EQ(bytes_of(rater.rate(load)), first);

  GameGuide other = w.guide;
  other.xd[3] = 1.25f;
  Rater others(other, w.settings);
  const std::string with_others = bytes_of(others.rate(load));
  EXPECT_EQ(with_others.find("WGT_IDX 1.40"), std::string::npos);
  EXPECT_NE(with_others.find("WGT_IDX 1.25"), std::string::npos);
  EXPECT_EQ(bytes_of(rate(load, w.guide, w.settings)), first);
  EXPECT_EQ(bytes_of(Rater(w.guide, w.settings).rate(load)), first);
  EXPECT_EQ(bytes_of(rater.rate(load)), first);

  // A reused output of another guide's rater gets this one's names.
  std::vector<RatedFigure> reused = others.rate(load);
  // The whole list is assigned, names included, so no "WGT_IDX 1.25" survives from the other
  // guide.
  rater.rate(load, reused);
  EXPECT_EQ(bytes_of(reused), first);

  // Sized before the threads start: each writes only its own element and the vector never
  // reallocates.
  std::vector<std::string> on_threads(4);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < on_threads.size(); ++i) {
    // The index is captured by value because the loop goes on changing it. The rest is shared by
    // reference and outlives the threads, which are joined below.
    threads.emplace_back([&, i] {
      // Even threads reuse their own Rater after another load; odd ones first run a Rater of the
      // other guide, then the free rate() with the reference guide. All four must give the same
      // bytes.
      Rater own(i % 2 == 0 ? w.guide : other, w.settings);
      own.rate(Load{0.224f, 55, 3000});
      on_threads[i] = bytes_of(i % 2 == 0 ? own.rate(load) : rate(load, w.guide, w.settings));
    });
  }
  // Joining comes before the results are read, and a std::thread destroyed while still joinable
  // would end the process.
  for (std::thread& t : threads) t.join();
  for (const std::string& bytes : on_threads) EXPECT_EQ(bytes, first);
}

}  // namespace
}  // namespace gameguide
