// The loads a report is made of: filters, the page's share of them and how it is chosen.

#include "report/selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <tuple>

#include "report/report_fixtures.h"

namespace ggreport {
namespace {

using common::testing::TempDir;

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The loads of a CSV table: position -> the first row of the load.
std::map<int, std::vector<std::string>> csv_loads(const std::string& text,
                                                  std::vector<std::string>* header = nullptr) {
  const auto rows = testing::parse_csv(text);
  std::map<int, std::vector<std::string>> loads;
  for (std::size_t i = 1; i < rows.size(); ++i) loads.emplace(std::stoi(rows[i][0]), rows[i]);
  if (header != nullptr && !rows.empty()) *header = rows[0];
  return loads;
}

// The loads of a page's summary table, in the order of its rows.
std::vector<int> page_loads(const std::string& html) {
  std::vector<int> loads;
  const std::string row = "<tr data-load=\"";
  for (std::size_t at = html.find(row); at != std::string::npos; at = html.find(row, at + 1)) {
    loads.push_back(std::stoi(html.substr(at + row.size())));
  }
  return loads;
}

std::string notice(const std::string& html) {
  const std::size_t start = html.find("<p class=\"notice\">");
  if (start == std::string::npos) return "";
  return html.substr(start, html.find("</p>", start) - start);
}

TEST(Filters, MatchNameOrBulletInAnyCaseAndTheIntervals) {
  gameguide::Cartridge c;
  c.name = ".308 Winchester";
  c.desc = "Nosler PARTITION";
  c.dia = 0.308f;
  c.wgt = 165;
  struct Case {
    Filters filters;
    bool match;
  };
  const Case cases[] = {
      {{}, true},
      {{"WINCH", {}, {}}, true},
      {{"partition", {}, {}}, true},
      {{"308 win", {}, {}}, true},
      {{"Hornady", {}, {}}, false},
      {{"", {0.308f, 0.308f}, {}}, true},  // both ends belong to the interval
      {{"", {0.31f, {}}, {}}, false},
      {{"", {{}, 0.3f}, {}}, false},
      {{"", {}, {165, 180}}, true},
      {{"", {}, {166, {}}}, false},
      {{"win", {0.3f, 0.31f}, {{}, 150}}, false},  // every filter must match
  };
  for (const Case& k : cases) EXPECT_EQ(k.filters.match(c), k.match) << k.filters.text();
}

// The filters choose the loads of the CSV and of the page alike.
TEST(ReportLoads, FiltersChooseTheLoadsOfBothFiles) {
  TempDir dir;
  testing::write_working_files(dir);
  ASSERT_EQ(testing::run_ggreport(dir, {"--csv", "all.csv", "RIFLE.DAT"}).status, 0);
  auto run =
      testing::run_ggreport(dir, {"--name", "wIN", "--diameter", ".3:.36", "--weight",
                                  "150:", "--csv", "some.csv", "--html", "some.html", "RIFLE.DAT"});
  ASSERT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> header;
  const auto all = csv_loads(dir.read("all.csv"), &header);
  std::set<int> expected;
  for (const auto& [position, row] : all) {
    testing::CsvRow r{&header, &row};
    const bool named =
        lower(r.text("name") + "|" + r.text("description")).find("win") != std::string::npos;
    if (named && r.number("diameter") >= 0.3f && r.number("diameter") <= 0.36f &&
        r.number("weight") >= 150) {
      expected.insert(position);
    }
  }
  ASSERT_GE(expected.size(), 3u);
  ASSERT_LE(expected.size(), 100u);
  ASSERT_LT(expected.size(), all.size());
  std::set<int> in_csv;
  for (const auto& [position, row] : csv_loads(dir.read("some.csv"))) {
    in_csv.insert(position);
    EXPECT_EQ(row, all.at(position));
  }
  EXPECT_EQ(in_csv, expected);
  const std::string html = dir.read("some.html");
  const std::vector<int> shown = page_loads(html);
  EXPECT_EQ(std::set<int>(shown.begin(), shown.end()), expected);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_NE(notice(html).find("The catalog holds " + std::to_string(all.size()) + " loads; " +
                              std::to_string(expected.size()) +
                              " match the filters (name or bullet contains &quot;wIN&quot;, "
                              "diameter .3 to .36 in, weight from 150 gr); the page shows them "
                              "all, in catalog order."),
            std::string::npos)
      << notice(html);
}

TEST(ReportLoads, NoMatchingLoadIsAMessageAndStatusOne) {
  TempDir dir;
  testing::write_working_files(dir);
  dir.write("old.csv", "old\r\n");
  auto run = testing::run_ggreport(
      dir, {"--name", "no such load", "--csv", "old.csv", "--html", "new.html", "BRITISH.DAT"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors,
            "ggreport: no load of BRITISH.DAT (38 loads) matches the filters: name or bullet "
            "contains \"no such load\"\n");
  EXPECT_EQ(dir.read("old.csv"), "old\r\n");
  EXPECT_FALSE(dir.exists("new.html"));
  // Nothing reaches standard output either.
  auto piped = testing::run_ggreport(dir, {"--weight", "1:2", "--csv", "-", "BRITISH.DAT"});
  EXPECT_EQ(piped.status, 1);
  EXPECT_EQ(piped.output, "");
}

// The hand catalog of the summary test: by ACK, class 2 is reached out to 100 yd by ALPHA,
// not at all by BRAVO, out to 300 yd by CHARLIE and to 0 yd by DELTA.
using testing::kHandCatalog;

TEST(ReportLoads, SortRanksByOneFigure) {
  TempDir dir;
  testing::write_working_files(dir);
  dir.write("LADDER.LVL", testing::ladder_limit_file());
  dir.write("HAND.DAT", kHandCatalog);
  struct Case {
    std::string max_loads;
    std::vector<int> shown;
  };
  const Case cases[] = {{"1", {3}}, {"2", {1, 3}}, {"3", {1, 3, 4}}, {"4", {1, 2, 3, 4}}};
  for (const Case& c : cases) {
    auto run =
        testing::run_ggreport(dir, {"--lvl", "LADDER.LVL", "--sort", "ack", "--max-loads",
                                    c.max_loads, "--html", "p.html", "--csv", "p.csv", "HAND.DAT"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string html = dir.read("p.html");
    EXPECT_EQ(page_loads(html), c.shown) << c.max_loads;
    // The CSV holds every load whatever the page shows.
    EXPECT_EQ(csv_loads(dir.read("p.csv")).size(), 4u);
    if (c.shown.size() < 4) {
      EXPECT_NE(
          notice(html).find("The catalog holds 4 loads; the page shows " + c.max_loads +
                            " of them, in catalog order: those that reach class 2 deer farthest "
                            "by ACK (ties: by the most figures out to the longest range, "
                            "300 yd, then"),
          std::string::npos)
          << notice(html);
      EXPECT_NE(notice(html).find("The CSV table p.csv holds all 4"), std::string::npos);
    }
  }
  for (const char* figure : {"JAM", "NOPE"}) {
    auto bad = testing::run_ggreport(dir, {"--sort", figure, "--html", "p.html", "HAND.DAT"});
    EXPECT_EQ(bad.status, 2) << figure;
    EXPECT_EQ(bad.errors.rfind(std::string("ggreport: --sort: "), 0), 0u) << bad.errors;
  }
}

// Loads that tie on every key: the page keeps the earlier ones in the catalog, by the
// default ranking and by one figure alike.
TEST(ReportLoads, TiesGoToTheEarlierLoads) {
  TempDir dir;
  testing::write_working_files(dir);
  dir.write("LADDER.LVL", testing::ladder_limit_file());
  std::string same = "4, 0, 100, 200, 300\r\n";
  for (int i = 0; i < 5; ++i) same += ".5, TWIN, 2, 1, TEST, 1000, 2600, 2570, 2500, 2400\r\n";
  dir.write("SAME.DAT", same + "100, END, -, -, -, 0, 0, 0, 0, 0\r\n");
  for (const std::vector<std::string>& sort :
       std::vector<std::vector<std::string>>{{}, {"--sort", "ack"}}) {
    std::vector<std::string> args{"--lvl", "LADDER.LVL", "--max-loads", "2", "--html", "p.html"};
    args.insert(args.end(), sort.begin(), sort.end());
    args.push_back("SAME.DAT");
    auto run = testing::run_ggreport(dir, args);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(page_loads(dir.read("p.html")), (std::vector<int>{1, 2})) << sort.size();
  }
}

// The summary cells of a page: for each load, the cells in bold (the class reached out to
// the last range) and the sum of the ranges in the cells.
std::map<int, std::pair<int, double>> reach_by_load(const std::string& html) {
  std::map<int, std::pair<int, double>> reach;
  const std::string cell = "<td id=\"s";
  for (std::size_t at = html.find(cell); at != std::string::npos; at = html.find(cell, at + 1)) {
    const int load = std::stoi(html.substr(at + cell.size()));
    const std::size_t tag_end = html.find('>', at);
    const std::string tag = html.substr(at, tag_end - at);
    const std::string text = html.substr(tag_end + 1, html.find("</td>", tag_end) - tag_end - 1);
    auto& [full, sum] = reach[load];
    if (tag.find(" all\"") != std::string::npos) ++full;
    if (!text.empty()) sum += std::stod(text);
  }
  return reach;
}

// The page shows the loads that reach the class out to the last range by the most
// figures, worked out again here from the cells of the page that shows them all.
TEST(ReportLoads, DefaultRankingByTheMostFiguresOutToTheLastRange) {
  TempDir dir;
  testing::write_working_files(dir);
  for (const auto& [cls, quarry] :
       std::map<std::string, std::string>{{"2", "deer"}, {"3", "elk, moose"}}) {
    ASSERT_EQ(
        testing::run_ggreport(dir, {"--class", cls, "--html", "all.html", "BRITISH.DAT"}).status,
        0);
    auto reach = reach_by_load(dir.read("all.html"));
    ASSERT_EQ(reach.size(), 38u);
    std::vector<std::tuple<int, double, int>> ranked;
    for (const auto& [load, r] : reach) ranked.emplace_back(-r.first, -r.second, load);
    std::sort(ranked.begin(), ranked.end());
    std::vector<int> expected;
    for (std::size_t i = 0; i < 10; ++i) expected.push_back(std::get<2>(ranked[i]));
    std::sort(expected.begin(), expected.end());
    auto run = testing::run_ggreport(
        dir, {"--class", cls, "--max-loads", "10", "--html", "ten.html", "BRITISH.DAT"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string html = dir.read("ten.html");
    EXPECT_EQ(page_loads(html), expected) << "class " << cls;
    EXPECT_NE(notice(html).find("The catalog holds 38 loads; the page shows 10 of them, in "
                                "catalog order: those that reach class " +
                                cls + " " + quarry +
                                " by the most figures out to the longest range, 500 yd "
                                "(ties: the longer ranges reached by all figures together, "
                                "then the earlier in the catalog)."),
              std::string::npos)
        << notice(html);
    EXPECT_NE(notice(html).find("The CSV table (--csv) holds them all."), std::string::npos);
  }
}

// The classes of a CSV table at one range: position -> the class of every rated figure.
std::map<int, std::vector<int>> csv_classes_at(const std::string& text, float range) {
  const auto rows = testing::parse_csv(text);
  std::map<int, std::vector<int>> classes;
  if (rows.empty()) return classes;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const testing::CsvRow row{&rows[0], &rows[i]};
    if (row.number("range") != range) continue;
    std::vector<int>& load = classes[std::stoi(rows[i][0])];
    for (std::size_t c = 0; c < rows[0].size(); ++c) {
      const std::string& name = rows[0][c];
      if (name.size() < 6 || name.compare(name.size() - 6, 6, " class") != 0) continue;
      const std::optional<int> cls = parse_class_code(rows[i][c]);
      EXPECT_TRUE(cls) << name << " '" << rows[i][c] << "'";
      load.push_back(cls.value_or(-1));
    }
  }
  return classes;
}

// The count column of a page ranked by a range: load -> its cell.
std::map<int, int> page_counts(const std::string& html) {
  std::map<int, int> counts;
  const std::string row = "<tr data-load=\"", cell = "<td class=\"r count\">";
  for (std::size_t at = html.find(row); at != std::string::npos; at = html.find(row, at + 1)) {
    const std::size_t count = html.find(cell, at);
    if (count == std::string::npos) break;
    counts[std::stoi(html.substr(at + row.size()))] = std::stoi(html.substr(count + cell.size()));
  }
  return counts;
}

// With --range the page ranks its loads by how many rated figures reach the class at that
// range, as the CSV's classes count them, then by the ranges reached, then the catalog's
// order; it shows them best first, with the count.
TEST(ReportLoads, RangeRanksByTheFiguresThatReachTheClassThere) {
  TempDir dir;
  testing::write_working_files(dir);
  struct Case {
    std::string cls, range, quarry;
  };
  for (const Case& c :
       {Case{"3", "300", "elk, moose"}, Case{"2", "500", "deer"}, Case{"1G", "0", "wolf"}}) {
    SCOPED_TRACE(c.cls + " at " + c.range);
    auto all = testing::run_ggreport(
        dir, {"--class", c.cls, "--csv", "all.csv", "--html", "all.html", "BRITISH.DAT"});
    ASSERT_EQ(all.status, 0) << all.errors;
    const auto classes = csv_classes_at(dir.read("all.csv"), std::stof(c.range));
    const auto reach = reach_by_load(dir.read("all.html"));
    ASSERT_EQ(classes.size(), 38u);
    const int cls = parse_class_code(c.cls).value();
    std::map<int, int> counts;
    std::vector<std::tuple<int, double, int>> ranked;
    for (const auto& [load, figures] : classes) {
      EXPECT_EQ(figures.size(), 61u);
      counts[load] = static_cast<int>(
          std::count_if(figures.begin(), figures.end(), [&](int k) { return k >= cls; }));
      ranked.emplace_back(-counts[load], -reach.at(load).second, load);
    }
    std::sort(ranked.begin(), ranked.end());
    // Loads that differ in their counts, or the test could not tell the order.
    EXPECT_GT(std::get<0>(ranked.back()), std::get<0>(ranked.front()));
    std::vector<int> expected;
    for (std::size_t i = 0; i < 10; ++i) expected.push_back(std::get<2>(ranked[i]));
    auto run = testing::run_ggreport(dir, {"--class", c.cls, "--range", c.range, "--max-loads",
                                           "10", "--html", "ten.html", "BRITISH.DAT"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string html = dir.read("ten.html");
    EXPECT_EQ(page_loads(html), expected);
    const auto shown = page_counts(html);
    ASSERT_EQ(shown.size(), 10u);
    for (const auto& [load, count] : shown) EXPECT_EQ(count, counts.at(load)) << load;
    EXPECT_NE(notice(html).find("The catalog holds 38 loads; the page shows 10 of them, ranked by "
                                "how many of the 61 rated figures reach class " +
                                c.cls + " " + c.quarry + " at " + c.range + " yd"),
              std::string::npos)
        << notice(html);
  }
}

// A quarry asked for by name: the page rates its class as --class does and names the
// quarry in its titles and its notice; the CSV is the same whatever the quarry.
TEST(ReportLoads, GameNamesTheQuarryOnThePage) {
  TempDir dir;
  testing::write_working_files(dir);
  auto by_name = testing::run_ggreport(dir, {"--game", "Elk", "--range", "300", "--html",
                                             "elk.html", "--csv", "elk.csv", "BRITISH.DAT"});
  ASSERT_EQ(by_name.status, 0) << by_name.errors;
  auto by_code = testing::run_ggreport(dir, {"--class", "3", "--range", "300", "--html",
                                             "three.html", "--csv", "three.csv", "BRITISH.DAT"});
  ASSERT_EQ(by_code.status, 0) << by_code.errors;
  const std::string elk = dir.read("elk.html"), three = dir.read("three.html");
  auto table = [](const std::string& html) {
    const std::size_t start = html.find("<tbody>");
    return html.substr(start, html.find("</tbody>") - start);
  };
  EXPECT_GT(table(elk).size(), 1000u);
  EXPECT_EQ(table(elk), table(three));
  EXPECT_EQ(dir.read("elk.csv"), dir.read("three.csv"));
  EXPECT_NE(elk.find("<title>Game-guide report of BRITISH.DAT for elk, class 3 elk, moose</title>"),
            std::string::npos);
  EXPECT_NE(elk.find("<h1>Game-guide report of BRITISH.DAT for elk</h1>"), std::string::npos);
  EXPECT_NE(elk.find("<h2>How far each load reaches elk: class 3 elk, moose (800-1600 lb)</h2>"),
            std::string::npos);
  EXPECT_NE(notice(elk).find("ranked by how many of the 61 rated figures reach elk (class 3 elk, "
                             "moose) at 300 yd"),
            std::string::npos)
      << notice(elk);
  // Without the name, the class is shown with its quarry all the same.
  EXPECT_NE(three.find("<title>Game-guide report of BRITISH.DAT, class 3 elk, moose</title>"),
            std::string::npos);
  EXPECT_NE(three.find("<b>3</b> elk, moose 800-1600 lb"), std::string::npos);
  EXPECT_EQ(three.find("for elk"), std::string::npos);
  auto unknown = testing::run_ggreport(dir, {"--game", "gnu", "--html", "p.html", "BRITISH.DAT"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.errors.find("rat, squirrel, rabbit"), std::string::npos) << unknown.errors;
  EXPECT_FALSE(dir.exists("p.html"));
}

// A range the catalog does not list is refused, naming those it does; nothing is written.
TEST(ReportLoads, RangeMustBeOneOfTheCatalog) {
  TempDir dir;
  testing::write_working_files(dir);
  auto run = testing::run_ggreport(
      dir, {"--range", "350", "--html", "p.html", "--csv", "p.csv", "BRITISH.DAT"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors,
            "ggreport: --range: 350 yd is not a range of BRITISH.DAT; its ranges are 0, 100, "
            "200, 300, 400, 500 yd; usage: ggreport [options] CATALOG.DAT\n");
  EXPECT_FALSE(dir.exists("p.html"));
  EXPECT_FALSE(dir.exists("p.csv"));
}

// A catalog far larger than the page, with texts far longer than any real one, at eleven
// ranges: the page stays under 8 MB at the most loads it may show.
TEST(ReportLoads, PageOfALargeCatalogStaysSmall) {
  TempDir dir;
  testing::write_working_files(dir);
  const int loads = 1200;
  std::string catalog = "11, 0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500\r\n";
  unsigned state = 12345;
  auto next = [&state](unsigned n) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % n;
  };
  for (int i = 0; i < loads; ++i) {
    const std::string name(2000, static_cast<char>('A' + i % 26));
    const std::string bullet = "B" + std::to_string(i) + std::string(2000, '&');
    catalog += "." + std::to_string(224 + next(250)) + ", " + name + ", 2, 1.5, " + bullet + ", " +
               std::to_string(40 + next(400));
    int velocity = 1800 + static_cast<int>(next(2400));
    for (int r = 0; r < 11; ++r) {
      catalog += ", " + std::to_string(velocity) + "." + std::to_string(next(10));
      velocity -= static_cast<int>(next(150));
    }
    catalog += "\r\n";
  }
  catalog += "100, END, -, -, -, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n";
  dir.write("LARGE.DAT", catalog);
  auto run = testing::run_ggreport(
      dir, {"--max-loads", "100", "--csv", "large.csv", "--html", "large.html", "LARGE.DAT"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string html = dir.read("large.html");
  EXPECT_LT(html.size(), 8u << 20);
  EXPECT_EQ(page_loads(html).size(), 100u);
  EXPECT_NE(
      notice(html).find("The catalog holds 1200 loads; the page shows 100 of them, in "
                        "catalog order: those that reach class 2 deer by the most figures out "
                        "to the longest range, 500 yd"),
      std::string::npos)
      << notice(html).substr(0, 400);
  EXPECT_NE(notice(html).find("The CSV table large.csv holds all 1200 with every figure at every "
                              "range."),
            std::string::npos);
  // The CSV keeps the texts whole.
  const auto csv = csv_loads(dir.read("large.csv"));
  ASSERT_EQ(csv.size(), 1200u);
  EXPECT_EQ(csv.at(1)[1], std::string(2000, 'A'));
}

}  // namespace
}  // namespace ggreport
