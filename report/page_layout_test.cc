// The page as people read it, in headless Chromium (skipped when it is not installed): on
// a phone 400 px wide and a screen 1280 px wide, and printed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/testing/headless_browser.h"
#include "report/report_fixtures.h"

namespace ggreport {
namespace {

using common::testing::HeadlessBrowser;
using common::testing::Json;
using common::testing::TempDir;

// A4 and Letter in landscape, less margins of 10 mm, in CSS pixels (96 to the inch).
constexpr int kA4Landscape = 1047;
constexpr int kLetterLandscape = 980;

class PageLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string executable = HeadlessBrowser::find();
    if (executable.empty()) GTEST_SKIP() << "chromium is not installed (apt-get install chromium)";
    browser_ = std::make_unique<HeadlessBrowser>(executable);
    testing::write_working_files(dir_);
    dir_.write("LADDER.LVL", testing::ladder_limit_file());
    dir_.write("HAND.DAT", testing::kHandCatalog);
    auto rifle = testing::run_ggreport(dir_, {"--class", "2", "--html", "rifle.html", "RIFLE.DAT"});
    ASSERT_EQ(rifle.status, 0) << rifle.errors;
    auto hand = testing::run_ggreport(
        dir_, {"--lvl", "LADDER.LVL", "--class", "2", "--html", "hand.html", "HAND.DAT"});
    ASSERT_EQ(hand.status, 0) << hand.errors;
    auto ranged = testing::run_ggreport(
        dir_, {"--class", "3", "--range", "300", "--html", "ranged.html", "RIFLE.DAT"});
    ASSERT_EQ(ranged.status, 0) << ranged.errors;
  }

  bool open(const std::string& page, int width, const char* media = "screen") {
    return browser_->open(dir_.path() / page, width, 900, media);
  }
  double number(const std::string& expression) {
    const Json value = browser_->evaluate(expression);
    EXPECT_EQ(value.kind, Json::Kind::number) << expression;
    return value.number;
  }
  std::string text(const std::string& expression) {
    const Json value = browser_->evaluate(expression);
    EXPECT_EQ(value.kind, Json::Kind::string) << expression;
    return value.string;
  }

  TempDir dir_;
  std::unique_ptr<HeadlessBrowser> browser_;
};

// The body never scrolls sideways: the table scrolls in its own box, and while it does the
// number, Load and Bullet columns (and the count of a page ranked by a range) stay where
// they were, in view, with the figures passing under them.
TEST_F(PageLayout, BodyFitsTheWindowAndTheLoadStaysInViewWhenTheTableScrolls) {
  struct Case {
    std::string page;
    int fixed;  // the columns that stay
  };
  for (const Case& c : {Case{"rifle.html", 3}, Case{"ranged.html", 4}}) {
    for (int width : {400, 1280}) {
      SCOPED_TRACE(c.page + " at " + std::to_string(width));
      ASSERT_TRUE(open(c.page, width));
      EXPECT_LE(number("document.documentElement.scrollWidth"), width);
      EXPECT_LE(number("document.body.scrollWidth"), width);
      // On a phone the narrow Load and Bullet cells wrap rather than cut their texts short,
      // which would leave ".308 Winch..." on every row.
      if (width == 400) {
        EXPECT_EQ(number("Array.prototype.filter.call(document.querySelectorAll("
                         "'td.name, td.bullet'), function (td) {"
                         " return td.scrollWidth > td.clientWidth; }).length"),
                  0);
      }
      const std::string box = "document.querySelector('.scroll')";
      EXPECT_GT(number(box + ".scrollWidth"), number(box + ".clientWidth"));
      const std::string row = "document.querySelector('table.summary tbody tr')";
      auto edge = [&](int cell, const char* side) {
        return number(row + ".cells[" + std::to_string(cell) + "].getBoundingClientRect()." + side);
      };
      std::vector<double> before;
      for (int cell = 0; cell <= c.fixed; ++cell) before.push_back(edge(cell, "left"));
      browser_->evaluate(box + ".scrollLeft = " + box + ".scrollWidth");
      for (int cell = 0; cell < c.fixed; ++cell) {
        EXPECT_EQ(edge(cell, "left"), before[cell]) << cell;
        // Side by side.
        if (cell > 0) {
          EXPECT_LT(before[cell - 1], before[cell]);
        }
      }
      EXPECT_LT(edge(c.fixed, "left"), before[c.fixed] - 100);
      // Inside the box, and their headers with them.
      EXPECT_GE(before[0], number(box + ".getBoundingClientRect().left"));
      EXPECT_LE(edge(c.fixed - 1, "right"), number(box + ".getBoundingClientRect().right"));
      EXPECT_EQ(number("document.querySelectorAll('tr.keys th')[" + std::to_string(c.fixed - 1) +
                       "].getBoundingClientRect().left"),
                before[c.fixed - 1]);
    }
  }
  EXPECT_EQ(browser_->messages(), std::vector<std::string>{});
}

// The column the rows are sorted by carries its direction: the record number upwards when
// the page opens, a figure downwards (longest range first) after one click on it and
// upwards after a second; one column at a time.
TEST_F(PageLayout, SortedColumnShowsItsDirection) {
  ASSERT_TRUE(open("rifle.html", 1280));
  const std::string marks =
      "Array.prototype.map.call(document.querySelectorAll('tr.keys th'), function (th) {"
      " return (th.querySelector('.dir').textContent || '.') + (th.getAttribute('aria-sort') ||"
      " '').charAt(0); }).join('')";
  const std::string opened = text(marks);
  ASSERT_GT(opened.size(), 10u);
  EXPECT_EQ(opened.substr(0, 4), "\u25b2a");  // ▲ and "ascending"
  EXPECT_EQ(opened.find("\u25b2", 1), std::string::npos);
  EXPECT_EQ(opened.find("\u25bc"), std::string::npos);
  const std::string header = "document.querySelectorAll('tr.keys th')[5]";
  browser_->evaluate(header + ".click()");
  EXPECT_EQ(text(header + ".querySelector('.dir').textContent"), "\u25bc");
  EXPECT_EQ(text(header + ".getAttribute('aria-sort')"), "descending");
  EXPECT_EQ(text("document.querySelector('tr.keys th.pos .dir').textContent"), "");
  browser_->evaluate(header + ".click()");
  EXPECT_EQ(text(header + ".querySelector('.dir').textContent"), "\u25b2");
  EXPECT_EQ(text(marks).find("\u25bc"), std::string::npos);
  // The mark can be seen: it is not turned with the vertical key beside it.
  EXPECT_EQ(text("getComputedStyle(" + header + ".querySelector('.dir')).transform"), "none");
  EXPECT_GT(number(header + ".querySelector('.dir').getBoundingClientRect().height"), 0);
  // A page ranked by a range opens sorted by its count, the most first.
  ASSERT_TRUE(open("ranged.html", 1280));
  const std::string ranked = text(marks);
  EXPECT_EQ(ranked.substr(0, 7), "...\u25bcd");
  EXPECT_EQ(text("document.querySelectorAll('tr.keys th')[3].textContent"), "at 300 yd\u25bc");
}

// Under the table, in view, a legend names every column key of the table and says what a
// range, a 0 and a blank cell mean; a 0 and a blank cell look different.
TEST_F(PageLayout, LegendSpellsOutTheKeysAndZeroAndBlankLookDifferent) {
  ASSERT_TRUE(open("hand.html", 1280));
  const std::string legend = "document.querySelector('.legend')";
  EXPECT_GT(number(legend + ".getBoundingClientRect().height"), 100);
  EXPECT_GE(number(legend + ".getBoundingClientRect().top"),
            number("document.querySelector('.scroll').getBoundingClientRect().bottom"));
  const std::string missing = text(
      "var terms = Array.prototype.map.call(document.querySelectorAll('.legend dt'),"
      " function (t) { return t.textContent; });"
      "Array.prototype.filter.call(document.querySelectorAll('tr.keys th .k'), function (k) {"
      " return !terms.some(function (t) { return t.split(', ').indexOf(k.textContent) >= 0; });"
      "}).map(function (k) { return k.textContent; }).join('|')");
  EXPECT_EQ(missing, "");
  EXPECT_GT(number("document.querySelectorAll('.legend dl.keys dt').length"), 60);
  // By ACK, DELTA (load 4) reaches class 2 at 0 yd only and BRAVO (load 2) not at all.
  const std::string ack =
      "Array.prototype.findIndex.call(document.querySelectorAll('tr.keys th .k'),"
      " function (k) { return k.textContent === 'ACK'; })";
  const std::string zero = "document.querySelector('tr[data-load=\"4\"]').cells[" + ack + "]";
  const std::string blank = "document.querySelector('tr[data-load=\"2\"]').cells[" + ack + "]";
  EXPECT_EQ(text(zero + ".textContent"), "0");
  EXPECT_EQ(text(blank + ".textContent"), "");
  EXPECT_EQ(text("getComputedStyle(" + blank + ", '::after').content"), "\"\u2013\"");
  EXPECT_EQ(text("getComputedStyle(" + zero + ", '::after').content"), "none");
  // The legend shows both as the table does and says what each means.
  EXPECT_EQ(text("getComputedStyle(document.querySelector('.legend .short'), '::after').content"),
            "\"\u2013\"");
  const std::string words = text(legend + ".textContent");
  EXPECT_NE(words.find("reaches class 2 deer at 0 yd, the first range but no longer at 100 yd"),
            std::string::npos)
      << words;
  EXPECT_NE(words.find("short of class 2 deer already at 0 yd"), std::string::npos) << words;
  EXPECT_NE(words.find("TLRTaylor knock-out value"), std::string::npos);
}

// Printed, nothing scrolls, every column of the table is on the paper and the page is
// black on white.
TEST_F(PageLayout, PrintShowsEveryColumnBlackOnWhite) {
  for (const auto& [page, width] :
       std::vector<std::pair<std::string, int>>{{"rifle.html", kA4Landscape},
                                                {"rifle.html", kLetterLandscape},
                                                {"ranged.html", kLetterLandscape}}) {
    SCOPED_TRACE(page + " at " + std::to_string(width));
    ASSERT_TRUE(open(page, width, "print"));
    EXPECT_EQ(text("matchMedia('print').matches ? 'print' : 'screen'"), "print");
    const std::string box = "getComputedStyle(document.querySelector('.scroll'))";
    EXPECT_EQ(text(box + ".overflowX"), "visible");
    EXPECT_EQ(text(box + ".maxHeight"), "none");
    EXPECT_LE(number("document.documentElement.scrollWidth"), width);
    EXPECT_LE(number("document.querySelector('table.summary').getBoundingClientRect().right"),
              width);
    EXPECT_EQ(text("getComputedStyle(document.querySelector('tbody td.name')).position"), "static");
    // Every column of every row, as many as the header has.
    EXPECT_EQ(number("document.querySelector('tbody tr').cells.length"),
              number("document.querySelectorAll('tr.keys th').length"));
    const std::string colours = text(
        "var odd = {};"
        "document.querySelectorAll('body, body *:not(svg *)').forEach(function (e) {"
        " var s = getComputedStyle(e);"
        " if (s.color !== 'rgb(0, 0, 0)') { odd['color ' + s.color] = 1; }"
        " var b = s.backgroundColor;"
        " if (b !== 'rgb(255, 255, 255)' && b !== 'rgba(0, 0, 0, 0)') { odd['background ' + b] = "
        "1; }"
        "});"
        "Object.keys(odd).join('|')");
    EXPECT_EQ(colours, "");
  }
}

}  // namespace
}  // namespace ggreport
