#include "spload/card.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/run_program.h"
#include "spload/card_fixture.h"
#include "spload/card_page.h"

namespace spload {
namespace {

// A guide of ten figures: figure i reaches class (velocity - 1000) / 100 - i, so that a
// load slows into fewer figures reaching a class.
CardGuide fake_guide() {
  CardGuide g;
  g.rate = [](float velocity, std::vector<int>& classes) {
    classes.clear();
    for (int i = 0; i < 10; ++i) {
      classes.push_back(std::clamp(static_cast<int>((velocity - 1000) / 100) - i, -1, 15));
    }
  };
  g.quarry_of = [](int cls) { return "quarry " + std::to_string(cls); };
  g.code_of = [](int cls) { return "C" + std::to_string(cls); };
  return g;
}

CardRequest request(std::vector<int> ranges, int quarry) {
  return testing::card_request(2700, .45, 150, .308, std::move(ranges), quarry);
}

TEST(Card, RatesTheCatalogVelocityAndKeepsThePathOfTheShot) {
  const CardRequest r = request({0, 100, 200, 300, 400, 500}, 12);
  const Card card = make_card(r, fake_guide());
  const ballistics::Air air = ballistics::air_of(ballistics::kIcao);
  const std::vector<int> catalog = ballistics::velocities_at(r.load.load, air, r.ranges);
  const ballistics::Trajectory shot = ballistics::solve(
      r.load.load, air, std::vector<double>(r.ranges.begin(), r.ranges.end()), r.shot.shot);
  ASSERT_EQ(card.lines.size(), 6u);
  std::vector<int> classes;
  for (std::size_t i = 0; i < card.lines.size(); ++i) {
    const CardLine& line = card.lines[i];
    EXPECT_EQ(line.velocity_fps, catalog[i]);
    EXPECT_EQ(line.shot.path_in, shot.points[i].path_in);
    EXPECT_EQ(line.shot.drift_in, shot.points[i].drift_in);
    fake_guide().rate(static_cast<float>(catalog[i]), classes);
    const Verdict want = judge(classes, 12);
    EXPECT_EQ(line.verdict.reaching, want.reaching);
    EXPECT_EQ(line.verdict.majority, want.majority);
  }
  // At 2700 ft/s six figures reach class 12 or more; the load slows below it on the way.
  EXPECT_TRUE(card.lines.front().verdict.enough);
  EXPECT_FALSE(card.lines.back().verdict.enough);
  EXPECT_TRUE(card.closing.starts_with("Quarry 12 (class C12): enough out to ")) << card.closing;
}

TEST(Card, CsvHasOneRowPerRangeWithTheVerdictColumns) {
  const Card card = make_card(request({0, 250, 500}, 12), fake_guide());
  const std::vector<std::string> rows = common::testing::split_lines(card_csv(card, fake_guide()));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0],
            "range_yd,velocity_fps,energy_ftlbf,time_s,path_in,drift_in,"
            "figures_reaching,figures_rated,enough,majority_class");
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const CardLine& line = card.lines[i - 1];
    const std::string tail = "," + std::to_string(line.verdict.reaching) + ",10," +
                             (line.verdict.enough ? "yes" : "no") + ",C" +
                             std::to_string(line.verdict.majority);
    EXPECT_TRUE(rows[i].starts_with(std::to_string(line.range_yd) + "," +
                                    std::to_string(line.velocity_fps) + ","))
        << rows[i];
    EXPECT_TRUE(rows[i].ends_with(tail)) << rows[i] << " / " << tail;
  }
  // The path is 0 at the zero range... of a card zeroed at 250 yd.
  CardRequest r = request({0, 250, 500}, 12);
  r.shot.shot.zero_yd = 250;
  const std::string zeroed = card_csv(make_card(r, fake_guide()), fake_guide());
  EXPECT_NE(zeroed.find("\n250,"), std::string::npos);
  EXPECT_NE(common::testing::split_lines(zeroed)[2].find(",0.00,"), std::string::npos) << zeroed;
}

TEST(Card, TextFitsEightyColumnsAndEndsWithTheClosingLine) {
  CardRequest r = request({}, 3);
  for (int yd = 0; yd <= 1000; yd += 50) r.ranges.push_back(yd);
  const Card card = make_card(r, fake_guide());
  const std::string text = card_text(card, fake_guide());
  const std::vector<std::string> lines = common::testing::split_lines(text);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
  ASSERT_GE(lines.size(), 21u + 7u);
  EXPECT_NE(text.find("Quarry: quarry 3 (class C3), by the figures of DEFAULT.LVL\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n" + card.closing.substr(0, 40)), std::string::npos);
  EXPECT_NE(text.find("     0     2700"), std::string::npos) << text;
}

TEST(Card, ABulletGivenUpEndsTheTableWhereItStopped) {
  CardRequest r = request({0, 500, 1500, 3000}, 0);
  r.load.load = ballistics::Load{900, ballistics::BallisticCoefficient(.05)};
  r.shot.shot.zero_yd = 50;
  const Card card = make_card(r, fake_guide());
  ASSERT_LT(card.lines.size(), 4u);
  ASSERT_FALSE(card.lines.empty());
  EXPECT_NE(card_text(card, fake_guide()).find("given up at "), std::string::npos);
}

TEST(CardPage, OnePageWithTheClosingLineFirstAndBothPictures) {
  CardRequest r = request({0, 100, 200, 300}, 12);
  r.vital_in = 8;
  r.guide_name = "<b>&.LVL";
  const Card card = make_card(r, fake_guide());
  const std::string page = card_page(card, fake_guide());
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  const std::size_t verdict = page.find("<p class=\"verdict\">");
  ASSERT_NE(verdict, std::string::npos);
  EXPECT_LT(verdict, page.find("<table"));
  EXPECT_NE(page.find("class=\"band\""), std::string::npos);
  EXPECT_NE(page.find("class=\"path-picture\""), std::string::npos);
  EXPECT_NE(page.find("class=\"verdict-picture\""), std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;&amp;.LVL"), std::string::npos);
  EXPECT_EQ(page.find("<b>&"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  // No vital zone given: no band.
  r.vital_in.reset();
  EXPECT_EQ(card_page(make_card(r, fake_guide()), fake_guide()).find("class=\"band\""),
            std::string::npos);
}

}  // namespace
}  // namespace spload
