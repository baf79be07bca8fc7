// The HTML page in a real browser: headless Chromium, when it is installed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/testing/headless_browser.h"
#include "report/figures.h"
#include "report/options.h"
#include "report/report_fixtures.h"

namespace ggreport {
namespace {

namespace fs = std::filesystem;
using common::testing::TempDir;

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

// The console messages of a run with logging to standard error.
std::vector<std::string> console_lines(const std::string& errors) {
  std::vector<std::string> lines;
  for (const std::string& line : common::testing::split_lines(errors)) {
    if (line.find(":CONSOLE") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

class PageInChromium : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_ = common::testing::HeadlessBrowser::find();
    if (browser_.empty()) {
      GTEST_SKIP() << "chromium is not installed (apt-get install -y chromium)";
    }
    testing::write_working_files(dir_);
    auto run = testing::run_ggreport(dir_, {"--class", "2", "--html", "rifle.html", "RIFLE.DAT"});
    ASSERT_EQ(run.status, 0) << run.errors;
    html_ = dir_.read("rifle.html");
  }

  // Runs the browser on a page of the directory, with a profile of its own and no network.
  common::testing::ProgramResult open(const std::string& page, std::vector<std::string> args) {
    TempDir profile;
    std::vector<std::string> all{"--headless",
                                 "--disable-gpu",
                                 "--no-first-run",
                                 "--disable-background-networking",
                                 "--disable-component-update",
                                 "--disable-sync",
                                 "--user-data-dir=" + profile.path().string(),
                                 "--host-resolver-rules=MAP * ~NOTFOUND",
                                 "--enable-logging=stderr",
                                 "--log-level=0"};
    if (geteuid() == 0) all.push_back("--no-sandbox");
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("file://" + (dir_.path() / page).string());
    return common::testing::run_program(browser_, dir_.path(), "", all, 90);
  }

  std::string browser_;
  TempDir dir_;
  std::string html_;
};

TEST_F(PageInChromium, LoadsWithoutConsoleMessagesWithOneChartPerFigure) {
  auto run = open("rifle.html", {"--dump-dom"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(console_lines(run.errors), std::vector<std::string>{});
  gameguide::GameGuide guide;
  guide.xd = {0, 1, 1.2f, 1.4f, 1.6f, 1.71f, 2, 2.5f, 3};
  const std::size_t figures = report_figures(guide).size();
  EXPECT_EQ(count(run.output, "<svg class=\"chart\""), figures);
  EXPECT_EQ(count(run.output, "<figure class=\"chart\""), figures);
  // One summary row per load shown: the catalog holds more than the page shows.
  EXPECT_EQ(count(run.output, "<tr data-load="), kDefaultMaxLoads);
}

TEST_F(PageInChromium, ClickOnALoadMarksItEverywhere) {
  // The page with a click on the first load of the list, and a report of what it marked.
  std::string page = html_;
  page.insert(page.rfind("</body>"),
              "<script>document.querySelector('.loads li').click();"
              "console.log('marked ' + document.querySelectorAll('.on').length + ' ' +"
              "document.body.classList.contains('picked'));</script>\n");
  dir_.write("clicked.html", page);
  auto run = open("clicked.html", {"--dump-dom"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto lines = console_lines(run.errors);
  ASSERT_EQ(lines.size(), 1u) << run.errors;
  // The entry of the list, the row of the table and the load's line in each chart.
  const std::size_t first = html_.find("<li data-load=\"");
  ASSERT_NE(first, std::string::npos);
  const std::string load = html_.substr(first + 15, html_.find('"', first + 15) - first - 15);
  const std::size_t marked = count(html_, "data-load=\"" + load + "\"");
  EXPECT_GT(marked, 2u);
  EXPECT_NE(lines[0].find("\"marked " + std::to_string(marked) + " true\""), std::string::npos)
      << lines[0];
}

// The text a console line logged after `tag`, up to the closing quote of the message.
std::string logged(const std::vector<std::string>& lines, const std::string& tag) {
  for (const std::string& line : lines) {
    const std::size_t at = line.find("\"" + tag + " ");
    if (at == std::string::npos) continue;
    const std::size_t start = at + tag.size() + 2;
    return line.substr(start, line.find('"', start) - start);
  }
  ADD_FAILURE() << "nothing logged as " << tag;
  return "";
}

// The parts between separators, empty ones at either end too.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts{""};
  for (char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// A click on a header sorts the rows by its column, longest range first and blanks last,
// a second click the other way round; a click on a row still marks its load.
TEST_F(PageInChromium, HeaderClickSortsTheTableAndRowsStillMark) {
  std::string page = html_;
  page.insert(page.rfind("</body>"), R"(<script>
function column(i) {
  return Array.prototype.map.call(document.querySelectorAll('table.summary tbody tr'),
    function (r) { return r.cells[i].textContent; }).join('|');
}
var keys = document.querySelectorAll('table.summary tr.keys th');
// The figure column whose cells differ the most.
var sorted_by = 3, most = 0;
for (var i = 3; i < keys.length; ++i) {
  var distinct = new Set(column(i).split('|')).size;
  if (distinct > most) { most = distinct; sorted_by = i; }
}
keys[sorted_by].click();
console.log('down ' + column(sorted_by));
console.log('loads ' + column(0));
keys[sorted_by].click();
console.log('up ' + column(sorted_by));
keys[1].click();
console.log('names ' + column(1));
var row = document.querySelector('table.summary tbody tr');
row.cells[1].click();
console.log('marked ' + row.getAttribute('data-load') + ' ' +
  document.querySelectorAll('.on[data-load="' + row.getAttribute('data-load') + '"]').length);
</script>
)");
  dir_.write("sorted.html", page);
  auto run = open("sorted.html", {"--dump-dom"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto lines = console_lines(run.errors);
  // Ranges: numbers from the longest down, blank cells (short at the first range) last.
  auto ranges = [](const std::string& text) {
    std::vector<double> values;
    for (const std::string& cell : split(text, '|'))
      values.push_back(cell.empty() ? -1 : std::stod(cell));
    return values;
  };
  const std::vector<double> down = ranges(logged(lines, "down"));
  ASSERT_EQ(down.size(), kDefaultMaxLoads);
  EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
  EXPECT_GT(down.front(), down.back());
  // Loads that tie keep the catalog order.
  const std::vector<std::string> loads = split(logged(lines, "loads"), '|');
  for (std::size_t i = 1; i < loads.size(); ++i) {
    if (down[i] == down[i - 1]) {
      EXPECT_LT(std::stoi(loads[i - 1]), std::stoi(loads[i])) << i;
    }
  }
  std::vector<double> up = ranges(logged(lines, "up"));
  ASSERT_EQ(up.size(), kDefaultMaxLoads);
  const auto blanks = std::count(up.begin(), up.end(), -1.0);
  EXPECT_TRUE(std::all_of(up.end() - blanks, up.end(), [](double v) { return v == -1; }));
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end() - blanks));
  const std::vector<std::string> names = split(logged(lines, "names"), '|');
  ASSERT_EQ(names.size(), kDefaultMaxLoads);
  EXPECT_LE(names.front(), names.back());
  // The row that came first is marked: its row, its entry of the list and its chart lines.
  const std::vector<std::string> marked = split(logged(lines, "marked"), ' ');
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_EQ(marked[1], std::to_string(count(html_, "data-load=\"" + marked[0] + "\"")));
}

TEST_F(PageInChromium, ScreenshotKeptAsTestArtefact) {
  const fs::path folder = REPORT_ARTIFACT_DIR;
  fs::create_directories(folder);
  const fs::path shot = folder / "ggreport_rifle.png";
  fs::remove(shot);
  auto run = open("rifle.html", {"--window-size=1280,1600", "--screenshot=" + shot.string()});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(fs::exists(shot));
  EXPECT_GT(fs::file_size(shot), 20000u);
  std::ifstream in(shot, std::ios::binary);
  char signature[8] = {};
  in.read(signature, sizeof signature);
  EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n");
}

// Nothing outside the file is named: no addresses, no fetched scripts, styles, fonts or
// pictures.
TEST(PageText, SelfContained) {
  TempDir dir;
  testing::write_working_files(dir);
  auto run = testing::run_ggreport(dir, {"--html", "rifle.html", "RIFLE.DAT"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string html = dir.read("rifle.html");
  // A page at all, with its one script: an empty file names nothing either.
  ASSERT_NE(html.find("</html>"), std::string::npos);
  EXPECT_EQ(count(html, "<script>"), 1u);
  for (const char* outside : {"http:", "https:", "//", "src=", "href=", "url(", "@import",
                              "@font-face", "<link", "<img", "<iframe", "<object", "<embed"}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
}

// Catalog texts are shown as text, never read as markup.
TEST(PageText, CatalogTextsEscaped) {
  TempDir dir;
  testing::write_working_files(dir);
  dir.write("X.DAT",
            "1, 0\r\n"
            ".308, <script>alert(1)</script>, 2, 2, A&B \"Q\" 'S', 150, 2820\r\n"
            "100, END, -, -, -, 0, 0\r\n");
  auto run = testing::run_ggreport(dir, {"--html", "x.html", "X.DAT"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string html = dir.read("x.html");
  EXPECT_EQ(html.find("<script>alert"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(html.find("A&amp;B &quot;Q&quot; &#39;S&#39;"), std::string::npos);
  EXPECT_EQ(count(html, "<script>"), 1u);
}

}  // namespace
}  // namespace ggreport
