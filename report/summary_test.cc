// The "longest range" cells of the page's summary against a small catalog worked out by
// hand.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "report/figures.h"
#include "report/report_fixtures.h"

namespace ggreport {
namespace {

using common::testing::TempDir;

// Four .5 inch, 1000 grain loads at 0, 100, 200 and 300 yd. With WGT 1000, ACKLEY MOM is
// VEL / 10, so against the ladder limits (class 2 from 256, 2L from 128, 2M from 512):
//   ALPHA   2600 2570 2500 2400 ft/s: 260 257 250 240  class 2 out to 100 yd
//   BRAVO   2500 2400 2300 2200:      250 ...          short of 2 at 0 yd
//   CHARLIE 3000 2900 2800 2700:      300 ... 270      class 2 at every range, 300 yd
//   DELTA   2600 2500 2600 2600:      260 250 260 260  out to 0 yd only: it drops below at
//                                                       100 yd and comes back too late
// The raw weight index (1 x .5 x 5.5)^6 = (11 / 4)^6 = 432.51 lb is class 2M (400 to 800 lb) and
// far below PEN_IDX (a gel penetration of some 300 inches), so WGT_IDX 1.00 is 2M at every range.
// The catalog is testing::kHandCatalog.
using testing::kHandCatalog;

// The text of the summary cell of a load and a figure.
std::string cell(const std::string& html, int load, std::size_t figure) {
  const std::string id = "id=\"s" + std::to_string(load) + "-" + std::to_string(figure) + "\"";
  std::size_t at = html.find(id);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no cell " << id;
    return "?";
  }
  std::size_t start = html.find('>', at) + 1;
  return html.substr(start, html.find("</td>", start) - start);
}

std::size_t figure_index(const std::string& key) {
  gameguide::GameGuide guide;
  guide.xd = {0, 1, 1.2f, 1.4f, 1.6f, 1.71f, 2, 2.5f, 3};
  const std::vector<Figure> figures = report_figures(guide);
  for (std::size_t i = 0; i < figures.size(); ++i) {
    if (figures[i].key == key) return i;
  }
  ADD_FAILURE() << "no figure " << key;
  return 0;
}

std::string page_for(const TempDir& dir, const std::string& cls) {
  auto run = testing::run_ggreport(
      dir, {"--lvl", "LADDER.LVL", "--class", cls, "--html", cls + ".html", "HAND.DAT"});
  EXPECT_EQ(run.status, 0) << run.errors;
  return dir.read(cls + ".html");
}

TEST(SummaryCells, LongestRangeWorkedOutByHand) {
  TempDir dir;
  testing::write_working_files(dir);
  dir.write("LADDER.LVL", testing::ladder_limit_file());
  dir.write("HAND.DAT", kHandCatalog);
  const std::size_t ack = figure_index("ACK");
  const std::size_t wgt_idx = figure_index("WGT_IDX 1.00");
  struct Case {
    std::string cls;
    std::size_t figure;
    std::map<int, std::string> cells;  // load -> cell text
  };
  const Case cases[] = {
      {"2", ack, {{1, "100"}, {2, ""}, {3, "300"}, {4, "0"}}},
      {"2L", ack, {{1, "300"}, {2, "300"}, {3, "300"}, {4, "300"}}},
      {"2M", ack, {{1, ""}, {2, ""}, {3, ""}, {4, ""}}},
      {"2", wgt_idx, {{1, "300"}, {2, "300"}, {3, "300"}, {4, "300"}}},
      {"2M", wgt_idx, {{1, "300"}, {2, "300"}, {3, "300"}, {4, "300"}}},
      {"3", wgt_idx, {{1, ""}, {2, ""}, {3, ""}, {4, ""}}},
  };
  for (const Case& c : cases) {
    const std::string html = page_for(dir, c.cls);
    for (const auto& [load, text] : c.cells) {
      EXPECT_EQ(cell(html, load, c.figure), text)
          << "class " << c.cls << ", figure " << c.figure << ", load " << load;
    }
  }
}

TEST(SummaryCells, ValuesAndClassesOfTheHandCatalogInTheCsv) {
  TempDir dir;
  testing::write_working_files(dir);
  dir.write("LADDER.LVL", testing::ladder_limit_file());
  dir.write("HAND.DAT", kHandCatalog);
  auto run = testing::run_ggreport(dir, {"--lvl", "LADDER.LVL", "--csv", "hand.csv", "HAND.DAT"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto csv = testing::parse_csv(dir.read("hand.csv"));
  ASSERT_EQ(csv.size(), 1u + 4u * 4u);
  const std::vector<std::pair<float, std::string>> alpha{
      {260, "2"}, {257, "2"}, {250, "2L"}, {240, "2L"}};
  for (std::size_t r = 0; r < alpha.size(); ++r) {
    testing::CsvRow row{&csv[0], &csv[1 + r]};
    EXPECT_EQ(row.text("name"), "ALPHA");
    EXPECT_EQ(row.number("range"), 100.0f * static_cast<float>(r));
    EXPECT_EQ(row.number("ACK"), alpha[r].first);
    EXPECT_EQ(row.text("ACK class"), alpha[r].second);
    EXPECT_EQ(row.number("WGT_IDX 1.00"), 1771561.0f / 4096);
    EXPECT_EQ(row.text("WGT_IDX 1.00 class"), "2M");
  }
}

}  // namespace
}  // namespace ggreport
