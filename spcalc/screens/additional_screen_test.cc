/*
 * Tests the additional screen through show_record, on the lines the fixture's console collects.
 * They pin the exact text for one column, the layout for three columns, and which rows react to
 * two of the settings.
 */
#include <regex>
#include <set>

#include "spcalc/screens/screen_fixture.h"
#include "spcalc/screens/screens.h"

namespace spcalc {
namespace {

class AdditionalScreen : public testing::ScreenTest {
 protected:
  // The browser always shows a new record on the main screen first; key E follows.
  std::vector<std::string> after_key_e() {
    // This first pass goes to a screen that new_screen then replaces, so the returned lines come
    // from the second call.
    show_record(console, w, nullptr);
    new_screen();
    w.display.sw_e = -1;
    show_record(console, w, nullptr);
    return lines();
  }
};

TEST_F(AdditionalScreen, ReferenceBulletFirstColumn) {
  w.display.cat = 5;  // browsing the *.CHK file: one column
  const auto shown = after_key_e();
  // Six heading lines, seventeen formula rows and one closing line; the rows are cut out by these
  // counts.
  ASSERT_EQ(shown.size(), 6u + 17u + 1u);
  const std::vector<std::string> rows(shown.begin() + 6, shown.end() - 1);
  // A row shows its value, class code and class bounds: 1.93 lies in 1.6-3.1, hence 1B. JAM has no
  // class, so its line ends after the value.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "MOMENTUM MASS=  1.93 1B 1.6-3.1",
                      "MOMENTUM WGT=  62.14 1G 50.0-100",
                      "IPSC P.F.=     435.0 2M 400-800",
                      "COOPER RSP=     31.8 1F 25.0-50.0",
                      "HATCHER RSP S=  32.4 1F 25.0-50.0",
                      "HATCHER SP=    208.7 2  200-400",
                      "JOSSERAND=     185.7 2L 100-200",
                      "SABI=          632.6 2M 400-800",
                      "LOTT #1=       194.8 2L 100-200",
                      "LOTT #2=       862.6 3  800-1600",
                      "KRUPP IRON=     0.51 P  0-0.78",
                      "JAM=          3907.5 ",
                      "OGW=           823.1 3  800-1600",
                      "GRAYS=         612.6 2M 400-800",
                      "GRAY_1.4=      997.5 3  800-1600",
                      "GRAY_2.0=     1988.9 3D 1600-3200",
                      "MPGW=         1293.9 3  800-1600",
                  }));
}

TEST_F(AdditionalScreen, ThreeColumnsWithJamUnrated) {
  const auto shown = after_key_e();
  ASSERT_EQ(shown.size(), 6u + 17u + 1u);
  // Codes are two characters long, a blank included as in "P ", so the lookup below takes exactly
  // two.
  const std::set<std::string_view> codes(kClassCodes.begin(), kClassCodes.end());
  for (int row = 0; row < 17; ++row) {
    const std::string& line = shown[6 + row];
    // Row 11, counted from 0, is JAM: three values and no codes.
    if (row == 11) {
      EXPECT_TRUE(std::regex_match(line, std::regex(R"(JAM= +3907\.5 +3262\.8 +2721\.0 )")))
          << line;
    } else {
      // Each value's blank is followed by its class code in columns 22, 44 and 66.
      for (std::size_t at : {20, 42, 64}) {
        // Stops the test before the index reads below could run past a short line.
        ASSERT_GT(line.size(), at + 3) << line;
        EXPECT_EQ(line[at], ' ') << line;
        EXPECT_TRUE(codes.count(std::string_view(line).substr(at + 1, 2))) << line;
        EXPECT_EQ(line[at + 3], ' ') << line;
      }
    }
  }
}

// Each setting is changed on its own and compared with the same first screen, which shows that no
// other row depends on it.
TEST_F(AdditionalScreen, ShapeFactorAndWeightRemainingChangeOnlyTheirRows) {
  const auto before = after_key_e();
  new_screen();
  w.settings.rsp = 2000;
  EXPECT_EQ(testing::changed_rows(before, after_key_e()), (std::set<int>{4, 5, 6}));
  new_screen();
  // Put back so that the second comparison sees the change of wrf alone.
  w.settings.rsp = 1000;
  w.settings.wrf = 0.5f;
  EXPECT_EQ(testing::changed_rows(before, after_key_e()), (std::set<int>{8}));
}

}  // namespace
}  // namespace spcalc
