// The card's page in a real browser: headless Chromium, when it is installed. Narrow and
// wide screens, and print to PDF on A4 and Letter.

#include "spload/card_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/testing/headless_browser.h"
#include "common/testing/run_program.h"
#include "spload/card_fixture.h"
#include "spload/card_guide.h"

namespace spload {
namespace {

using common::testing::TempDir;

// A card of `ranges` ranges, by 50 yd, with a vital zone: the longest a hunter prints.
// `more` adds options of the shot (angles, clicks).
std::string page_of(int ranges, const std::vector<std::string>& more = {}) {
  std::string at;
  for (int i = 0; i < ranges; ++i) at += (i ? "," : "") + std::to_string(50 * i);
  std::vector<std::string> words = {"--mv", "2820",       "--bc", ".435",     "--weight",
                                    "165",  "--diameter", ".308", "--ranges", at};
  words.insert(words.end(), more.begin(), more.end());
  CardRequest r = testing::card_request(words, 11);
  r.vital_in = 8;
  r.point_blank = point_blank_range(r.setup, 8);
  CardGuide g;
  // 61 figures, fewer of them reaching a class as the bullet slows.
  g.rate = [](float velocity, std::vector<int>& classes) {
    classes.assign(61, 0);
    for (int i = 0; i < 61; ++i)
      classes[static_cast<std::size_t>(i)] =
          std::clamp(static_cast<int>(velocity / 200) - i / 8, 0, 15);
  };
  g.quarry_of = [](int cls) { return cls == 11 ? std::string("elk, moose") : "jack rabbit"; };
  g.code_of = [](int cls) { return cls == 11 ? std::string("3") : "1C"; };
  return card_page(make_card(r, g), g);
}

class CardPageInChromium : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string found = common::testing::HeadlessBrowser::find();
    if (found.empty()) GTEST_SKIP() << "chromium is not installed (apt-get install chromium)";
    browser_ = std::make_unique<common::testing::HeadlessBrowser>(found);
    dir_.write("card.html", page_of(21));
  }

  int number(const std::string& expression) {
    const common::testing::Json value = browser_->evaluate(expression);
    EXPECT_EQ(value.kind, common::testing::Json::Kind::number) << expression;
    return static_cast<int>(value.number);
  }

  std::unique_ptr<common::testing::HeadlessBrowser> browser_;
  TempDir dir_;
};

TEST_F(CardPageInChromium, NoSidewaysScrollOnAPhoneNorOnAWideScreenNorInPrint) {
  // A phone and a wide screen; in print, a sheet of A4 (at 96 px to the inch) and a wide one.
  for (const char* media : {"screen", "print"}) {
    for (int width : std::string(media) == "print" ? std::vector<int>{794, 1280}
                                                   : std::vector<int>{400, 1280}) {
      SCOPED_TRACE(std::string(media) + " " + std::to_string(width));
      ASSERT_TRUE(browser_->open(dir_.path() / "card.html", width, 900, media));
      EXPECT_EQ(number("window.innerWidth"), width);
      EXPECT_LE(number("document.documentElement.scrollWidth"), width);
      EXPECT_LE(number("document.body.scrollWidth"), width);
      // Every column of the table is within the page, not only within its scroll box.
      EXPECT_LE(number("document.querySelector('table.card').getBoundingClientRect().right"),
                width);
      EXPECT_EQ(number("document.querySelectorAll('table.card tbody tr').length"), 21);
      EXPECT_EQ(number("document.querySelectorAll('svg').length"), 2);
    }
  }
  EXPECT_EQ(browser_->messages(), std::vector<std::string>{});
}

// On a phone 400 px wide the range, the path and the verdict of every range are in view
// without scrolling sideways, neither the page nor the table's box, however many columns
// the card has; a wide screen shows every column (in its box when they are too many).
TEST_F(CardPageInChromium, APhoneShowsTheRangePathAndVerdictOfEveryRange) {
  dir_.write("wide.html", page_of(21, {"--angles", "mil", "--click", "0.1mil", "--twist", "1:10",
                                       "--length", "1.2"}));
  // The cells of the columns headed range, path (in) and enough that lie within the screen.
  const std::string in_view =
      "(() => { const table = document.querySelector('table.card');"
      " const heads = [...table.tHead.rows[0].cells].map(c => c.textContent);"
      " const wanted = ['rangeyd', 'pathin', 'enough'].map(h => heads.indexOf(h));"
      " if (wanted.includes(-1)) return -1;"
      " let n = 0;"
      " for (const row of table.tBodies[0].rows) for (const k of wanted) {"
      "  const r = row.cells[k].getBoundingClientRect();"
      "  if (r.width > 0 && r.left >= 0 && r.right <= window.innerWidth) ++n; }"
      " return n; })()";
  for (int width : {400, 360, 1280}) {
    SCOPED_TRACE(width);
    ASSERT_TRUE(browser_->open(dir_.path() / "wide.html", width, 900, "screen"));
    EXPECT_EQ(number(in_view), 3 * 21);
    EXPECT_LE(number("document.documentElement.scrollWidth"), width);
    // The other columns: left out on the phone, shown on the wide screen.
    const int shown = number(
        "[...document.querySelector('table.card').tHead.rows[0].cells]"
        ".filter(c => c.getBoundingClientRect().width > 0).length");
    if (width < 600) {
      EXPECT_EQ(shown, 5);  // range, path, drift, figures, enough
      const std::string box = "document.querySelector('.scroll')";
      EXPECT_LE(number(box + ".scrollWidth"), number(box + ".clientWidth"));
    } else {
      EXPECT_GT(shown, 10);
    }
  }
  EXPECT_EQ(browser_->messages(), std::vector<std::string>{});
}

// The pages of the card printed to PDF: a page object for each sheet.
int pages_of(const std::string& pdf) {
  int pages = 0;
  for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
       at = pdf.find("/Type /Page", at + 1)) {
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  }
  return pages;
}

TEST_F(CardPageInChromium, TwentyOneRangesPrintOnOnePageOfA4AndOfLetter) {
  ASSERT_TRUE(browser_->open(dir_.path() / "card.html", 1280, 900, "print"));
  const std::string a4 = browser_->print_to_pdf(8.27, 11.69);
  const std::string letter = browser_->print_to_pdf(8.5, 11);
  ASSERT_TRUE(a4.starts_with("%PDF")) << a4.substr(0, 20);
  ASSERT_TRUE(letter.starts_with("%PDF"));
  EXPECT_EQ(pages_of(a4), 1);
  EXPECT_EQ(pages_of(letter), 1);
  // Twice as many ranges do not fit: the count is of real pages.
  dir_.write("long.html", page_of(60));
  ASSERT_TRUE(browser_->open(dir_.path() / "long.html", 1280, 900, "print"));
  EXPECT_GT(pages_of(browser_->print_to_pdf(8.27, 11.69)), 1);
}

// The card of the shipped game guide, with its 61 figures spelt out in the grid: on a phone
// the page itself never scrolls sideways, the grid in its own box does, and the range, path
// and verdict of every range are within the screen; printed, it is one sheet.
TEST_F(CardPageInChromium, TheShippedGuidesGridScrollsInItsOwnBoxOnAPhone) {
  for (const char* name : {"DEFAULT.DFT", "DEFAULT.LVL"}) {
    dir_.write(name, common::testing::shipped_file(name));
  }
  std::ostringstream err;
  const LoadedGuide guide = load_guide(
      GuideFiles{(dir_.path() / "DEFAULT.LVL").string(), (dir_.path() / "DEFAULT.DFT").string()},
      .308f, 180, err);
  CardRequest r =
      testing::card_request({"--mv", "2700", "--bc", ".48", "--weight", "180", "--diameter", ".308",
                             "--angles", "moa", "--click", "0.25moa", "--step", "50"},
                            11);
  dir_.write("real.html", card_page(make_card(r, guide.card), guide.card));
  for (int width : {400, 360}) {
    SCOPED_TRACE(width);
    ASSERT_TRUE(browser_->open(dir_.path() / "real.html", width, 900, "screen"));
    EXPECT_LE(number("document.documentElement.scrollWidth"), width);
    EXPECT_LE(number("document.body.scrollWidth"), width);
    EXPECT_EQ(number("document.querySelectorAll('table.grid tbody tr').length"), 61);
    EXPECT_EQ(number("[...document.querySelectorAll('table.grid tbody th .meaning')]"
                     ".filter(m => m.textContent.length > 5).length"),
              61);
    // The grid is wider than the phone: its box scrolls, within the screen.
    const std::string box = "document.querySelector('table.grid').parentElement";
    EXPECT_GT(number(box + ".scrollWidth"), number(box + ".clientWidth"));
    EXPECT_LE(number(box + ".getBoundingClientRect().right"), width);
    EXPECT_EQ(number("[...document.querySelectorAll('table.card tbody tr')].filter(row =>"
                     " [...row.cells].filter(c => c.getBoundingClientRect().width > 0 &&"
                     " c.getBoundingClientRect().right <= window.innerWidth).length == 5).length"),
              11);
  }
  // Printed, the grid is left out and the card is still one sheet.
  ASSERT_TRUE(browser_->open(dir_.path() / "real.html", 1280, 900, "print"));
  EXPECT_EQ(pages_of(browser_->print_to_pdf(8.27, 11.69)), 1);
  EXPECT_EQ(pages_of(browser_->print_to_pdf(8.5, 11)), 1);
  EXPECT_EQ(browser_->messages(), std::vector<std::string>{});
}

TEST(CardPageText, SelfContainedAndSmall) {
  const std::string html = page_of(21);
  EXPECT_LT(html.size(), 100u * 1024);
  ASSERT_NE(html.find("</html>"), std::string::npos);
  for (const char* outside :
       {"http:", "https:", "//", "src=", "href=", "url(", "@import", "@font-face", "<link", "<img",
        "<iframe", "<object", "<embed", "<script"}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
}

}  // namespace
}  // namespace spload
