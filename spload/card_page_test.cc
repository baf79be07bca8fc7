// The card's page in a real browser: headless Chromium, when it is installed. Narrow and
// wide screens, and print to PDF on A4 and Letter.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/testing/run_program.h"
#include "spload/card_page.h"

namespace spload {
namespace {

namespace fs = std::filesystem;
using common::testing::TempDir;

std::string chromium_path() {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    for (const char* name : {"chromium", "chromium-browser"}) {
      fs::path candidate = fs::path(folder) / name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
  }
  return "";
}

// A card of `ranges` ranges, by 50 yd, with a vital zone: the longest a hunter prints.
std::string page_of(int ranges) {
  ShotOptions shot;
  shot.shot.zero_yd = 200;
  shot.wind_mph = 10;
  shot.shot.cross_wind_fps = 10 * 5280.0 / 3600;
  CardRequest r{LoadOptions{ballistics::Load{2820, ballistics::BallisticCoefficient(.435)}, 165,
                            .308},
                ballistics::kIcao, shot};
  for (int i = 0; i < ranges; ++i) r.ranges.push_back(50 * i);
  r.quarry = 11;
  r.vital_in = 8;
  r.guide_name = "DEFAULT.LVL";
  CardGuide g;
  // 61 figures, fewer of them reaching a class as the bullet slows.
  g.rate = [](float velocity, std::vector<int>& classes) {
    classes.assign(61, 0);
    for (int i = 0; i < 61; ++i) classes[static_cast<std::size_t>(i)] =
        std::clamp(static_cast<int>(velocity / 200) - i / 8, 0, 15);
  };
  g.quarry_of = [](int cls) { return cls == 11 ? std::string("elk, moose") : "jack rabbit"; };
  g.code_of = [](int cls) { return cls == 11 ? std::string("3") : "1C"; };
  return card_page(make_card(r, g), g);
}

class CardPageInChromium : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_ = chromium_path();
    if (browser_.empty()) GTEST_SKIP() << "chromium is not installed (apt-get install chromium)";
  }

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

  // The page's width as laid out in a window `width` px wide: the widest of the document
  // and the body, and the window's own, read back from what the page's script wrote.
  std::vector<int> widths(int width) {
    std::string page = page_of(21);
    page.insert(page.rfind("</body>"),
                "<script>document.body.setAttribute('data-widths', "
                "[document.documentElement.scrollWidth, document.body.scrollWidth, "
                "window.innerWidth].join(' '));</script>");
    dir_.write("w.html", page);
    auto run = open("w.html", {"--window-size=" + std::to_string(width) + ",900", "--dump-dom"});
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::size_t at = run.output.find("data-widths=\"");
    if (at == std::string::npos) {
      ADD_FAILURE() << run.output;
      return {};
    }
    std::istringstream in(run.output.substr(at + 13));
    std::vector<int> out(3);
    in >> out[0] >> out[1] >> out[2];
    return out;
  }

  // The pages of the card printed to PDF on a paper size.
  int printed_pages(const std::string& paper) {
    std::string page = page_of(21);
    page.insert(page.find("</style>"), "@page{size:" + paper + "}");
    dir_.write("p.html", page);
    auto run = open("p.html", {"--no-pdf-header-footer", "--print-to-pdf=" +
                                                             (dir_.path() / "p.pdf").string()});
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string pdf = dir_.read("p.pdf");
    int pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1)) {
      if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
    }
    return pages;
  }

  std::string browser_;
  TempDir dir_;
};

TEST_F(CardPageInChromium, NoSidewaysScrollOnAPhoneNorOnAWideScreen) {
  for (int width : {400, 1280}) {
    SCOPED_TRACE(width);
    const std::vector<int> w = widths(width);
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[2], width);  // the window is as wide as asked
    EXPECT_LE(w[0], width);
    EXPECT_LE(w[1], width);
  }
}

TEST_F(CardPageInChromium, TwentyOneRangesPrintOnOnePageOfA4AndOfLetter) {
  EXPECT_EQ(printed_pages("A4"), 1);
  EXPECT_EQ(printed_pages("letter"), 1);
}

TEST(CardPageText, SelfContainedAndSmall) {
  const std::string html = page_of(21);
  EXPECT_LT(html.size(), 100u * 1024);
  ASSERT_NE(html.find("</html>"), std::string::npos);
  for (const char* outside : {"http:", "https:", "//", "src=", "href=", "url(", "@import",
                              "@font-face", "<link", "<img", "<iframe", "<object", "<embed",
                              "<script"}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
}

}  // namespace
}  // namespace spload
