/*
 * Checks the cards built by make_card, and their CSV, text and HTML page forms, against a made-up
 * guide whose classes can be worked out by hand. Each test turns command-line words into a
 * request, builds the card with fake_guide and then looks at the card's lines or at its printed
 * form. The first test takes its expected velocities, paths and verdicts from the ballistics
 * functions and judge directly, so it checks which source the card uses rather than the physics.
 */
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
    // The caller may hand in the same vector for several velocities, so the classes of the
    // previous call have to go first.
    classes.clear();
    for (int i = 0; i < 10; ++i) {
      // At 2700 ft/s the base is 17, so the ten figures get 15, 15, 15, 14, 13, 12, 11, 10, 9 and
      // 8. The clamp holds the top at 15 and turns anything lower than -1 into -1, the value for
      // below P.
      classes.push_back(std::clamp(static_cast<int>((velocity - 1000) / 100) - i, -1, 15));
    }
  };
  g.quarry_of = [](int cls) { return "quarry " + std::to_string(cls); };
  g.code_of = [](int cls) { return "C" + std::to_string(cls); };
  return g;
}

const std::vector<std::string> kLoad = {"--mv",     "2700", "--bc",       ".45",
                                        "--weight", "150",  "--diameter", ".308"};

CardRequest request(const std::string& ranges, int quarry, std::vector<std::string> more = {}) {
  // Works on a copy, so the words added for one request don't leak into the next.
  std::vector<std::string> words = kLoad;
  words.insert(words.end(), {"--ranges", ranges});
  words.insert(words.end(), more.begin(), more.end());
  return testing::card_request(words, quarry);
}

TEST(Card, RatesTheCatalogVelocityAndKeepsThePathOfTheShot) {
  // The slope makes the shot differ from the level one, which lets the checks below tell the
  // catalog velocity from the velocity along the solved trajectory.
  const CardRequest r = request("0,100,200,300,400,500", 12, {"--slope", "20"});
  const Card card = make_card(r, fake_guide());
  const ballistics::Air air = ballistics::air_of(ballistics::kIcao);
  const std::vector<int> yards = {0, 100, 200, 300, 400, 500};
  const std::vector<int> catalog = ballistics::velocities_at(r.setup.load.load, air, yards);
  const ballistics::Trajectory shot = ballistics::solve(
      r.setup.load.load, air, std::vector<double>(yards.begin(), yards.end()), r.setup.shot.shot);
  // An assertion rather than an expectation, because the loop uses the line index on the catalog
  // velocities and the trajectory points as well.
  ASSERT_EQ(card.lines.size(), 6u);
  std::vector<int> classes;
  for (std::size_t i = 0; i < card.lines.size(); ++i) {
    const CardLine& line = card.lines[i];
    EXPECT_EQ(line.velocity_fps, catalog[i]);
    // The velocity shown is the catalog's, not that of the uphill shot.
    EXPECT_EQ(card_columns(card, fake_guide(), kCsvPrinter)[1].cells[i],
              std::to_string(catalog[i]));
    EXPECT_EQ(line.shot.path_in, shot.points[i].path_in);
    EXPECT_EQ(line.shot.drift_in, shot.points[i].drift_in);
    fake_guide().rate(static_cast<float>(catalog[i]), classes);
    const Verdict want = judge(classes, 12);
    EXPECT_EQ(line.verdict.reaching, want.reaching);
    EXPECT_EQ(line.verdict.majority, want.majority);
  }
  // Without a difference between the two velocities at 500 yd, the velocity checks in the loop
  // would pass whichever of them the card showed.
  EXPECT_NE(ballistics::whole_fps(shot.points[5].velocity_fps), catalog[5]);
  // At 2700 ft/s six figures reach class 12 or more; the load slows below it on the way.
  EXPECT_TRUE(card.lines.front().verdict.enough);
  // The closing line's C2 at 500 yd pins the velocity there: the sixth best figure, i = 5, must be
  // in class 2, so the base is 7 and the velocity lies from 1700 up to but not including 1800
  // ft/s. No figure is then near class 12.
  EXPECT_FALSE(card.lines.back().verdict.enough);
  // Enough at 0 yd and not at 100: at the muzzle only, never "out to 0 yd".
  EXPECT_TRUE(
      card.closing.starts_with("Quarry 12 (class C12): enough only at the muzzle (6 of 10 "
                               "figures at 0 yd); at 500 yd: C2"))
      << card.closing;
}

TEST(Card, CsvHasOneRowPerRangeWithTheVerdictColumns) {
  const Card card = make_card(request("0,250,500", 12), fake_guide());
  const std::vector<std::string> rows = common::testing::split_lines(card_csv(card, fake_guide()));
  // The heading plus one row for each of the three ranges.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0],
            "range_yd,velocity_fps,energy_ftlbf,time_s,path_in,drift_in,"
            "figures_reaching,figures_rated,enough,majority_class");
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const CardLine& line = card.lines[i - 1];
    // The 10 is the number of figures fake_guide rates at any velocity, those below P included.
    const std::string tail = "," + std::to_string(line.verdict.reaching) + ",10," +
                             (line.verdict.enough ? "yes" : "no") + ",C" +
                             std::to_string(line.verdict.majority);
    EXPECT_TRUE(rows[i].starts_with(line.range + "," + std::to_string(line.velocity_fps) + ","))
        << rows[i];
    EXPECT_TRUE(rows[i].ends_with(tail)) << rows[i] << " / " << tail;
  }
  // The path is 0 at the zero range, the angles and clicks after path and drift.
  const std::string zeroed = card_csv(
      make_card(request("0,250,500", 12, {"--zero", "250", "--angles", "mil", "--click", "0.1mil"}),
                fake_guide()),
      fake_guide());
  const std::vector<std::string> lines = common::testing::split_lines(zeroed);
  EXPECT_EQ(lines[0],
            "range_yd,velocity_fps,energy_ftlbf,time_s,path_in,drift_in,path_mil,drift_mil,"
            "up_clicks,right_clicks,figures_reaching,figures_rated,enough,majority_class");
  // Row 0 is the heading and row 1 the muzzle, so row 2 is the 250 yd zero range. The commas on
  // both sides keep a value such as 10.00 from matching.
  EXPECT_NE(lines[2].find(",0.00,"), std::string::npos) << zeroed;
}

TEST(Card, TextFitsEightyColumnsAndEndsWithTheClosingLine) {
  for (const std::vector<std::string>& more :
       {std::vector<std::string>{}, {"--angles", "moa", "--click", "0.25moa"}}) {
    // Twenty-one ranges, 0 to 1000 yd in steps of 50, so that the widths are tried with one to
    // four digits in the range column.
    const Card card = make_card(request("0,50,100,150,200,250,300,350,400,450,500,550,600,650,700,"
                                        "750,800,850,900,950,1000",
                                        3, more),
                                fake_guide());
    const std::string text = card_text(card, fake_guide());
    const std::vector<std::string> lines = common::testing::split_lines(text);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
    // The installed limit file, by its whole name, too.
    Card installed = card;
    // Changing the name on a copy of the finished card is enough to try a long path in the
    // heading, without building the card again.
    installed.request.guide_name = "/usr/local/share/stopcalc/data/DEFAULT.LVL";
    for (const std::string& line : common::testing::split_lines(card_text(installed, fake_guide())))
      EXPECT_LE(line.size(), 79u) << line;
    // Twenty-one table rows and at least seven lines around them.
    ASSERT_GE(lines.size(), 21u + 7u);
    EXPECT_NE(text.find("Quarry: quarry 3 (class C3), by the figures of DEFAULT.LVL\n"),
              std::string::npos)
        << text;
    // Compares just the first 40 characters at the start of a line, so the check still holds if
    // the closing text is broken over several lines further on.
    EXPECT_NE(text.find("\n" + card.closing.substr(0, 40)), std::string::npos);
    EXPECT_NE(text.find("\n     0      2700"), std::string::npos) << text;
  }
}

TEST(Card, ABulletGivenUpEndsTheTableWhereItStopped) {
  // Calls the fixture directly because request() would start from kLoad, with its much faster and
  // less draggy bullet.
  CardRequest r =
      testing::card_request({"--mv", "900", "--bc", ".05", "--weight", "150", "--diameter", ".308",
                             "--ranges", "0,500,1500,3000", "--zero", "50"},
                            0);
  const Card card = make_card(r, fake_guide());
  // Together with the next check this asks for one to three of the four ranges: the table is cut
  // short but still has something to show.
  ASSERT_LT(card.lines.size(), 4u);
  ASSERT_FALSE(card.lines.empty());
  EXPECT_NE(card_text(card, fake_guide()).find("given up at "), std::string::npos);
}

TEST(CardPage, OnePageWithTheClosingLineFirstAndBothPictures) {
  CardRequest r = request("0,100,200,300", 12);
  r.vital_in = 8;
  // A name made of markup characters, to show that the page escapes it: the escaped form must be
  // present and the raw one absent.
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
  // The request has no --at range yet, so there is no hold line; the one built further down does
  // have it.
  EXPECT_EQ(page.find("<p class=\"hold\">"), std::string::npos);
  EXPECT_NE(page.find("<p class=\"signs\">Path and drift: where the bullet strikes, + high and + "
                      "right.</p>"),
            std::string::npos);
  // The figures by range: a row a figure, a cell a range, shaded where it reaches the class.
  ASSERT_NE(page.find("<table class=\"grid\">"), std::string::npos);
  // Starting at the body of the grid leaves its heading row and the tables before it out of the
  // counts.
  const std::size_t grid = page.find("<tbody>", page.find("<table class=\"grid\">"));
  auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = page.find(what, grid); at != std::string::npos;
         at = page.find(what, at + 1)) {
      ++n;
    }
    return n;
  };
  // A figure that reaches the class at a range gives one shaded cell, so the shaded cells must add
  // up to the reaching counts of all the lines.
  std::size_t reaching = 0;
  for (const CardLine& line : card.lines)
    reaching += static_cast<std::size_t>(line.verdict.reaching);
  EXPECT_EQ(count("<tr><th class=\"figure\">"), 10u);
  EXPECT_EQ(count("<td class=\"reach\">"), reaching);
  // The open-ended "<td" matches shaded and plain cells alike; four ranges would make 40 cells.
  EXPECT_EQ(count("<td"), 10 * card.lines.size());
  // --at: the hold line under the verdict, as the text has it.
  CardRequest at = r;
  at.at = GivenRange{200, false};
  const Card held = make_card(at, fake_guide());
  ASSERT_TRUE(held.hold.starts_with("At 200 yd: the bullet strikes ")) << held.hold;
  EXPECT_NE(card_page(held, fake_guide()).find("<p class=\"hold\">" + held.hold + "</p>"),
            std::string::npos);
  // No vital zone given: no band.
  r.vital_in.reset();
  // The same request without the vital zone is the counterpart of the band check above, and shows
  // that the band depends on it.
  EXPECT_EQ(card_page(make_card(r, fake_guide()), fake_guide()).find("class=\"band\""),
            std::string::npos);
}

}  // namespace
}  // namespace spload
