// Runs the built probul on a real terminal (tmux), where keys typed during the table are
// seen between the blocks.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/testing/run_program.h"
#include "console/testing/tmux_session.h"

namespace {

using common::testing::TempDir;
using console::testing::TmuxSession;

constexpr char kTitle[] = "PROPROTIONAL BULLET WEIGHT AND SECTIONAL DENSITY";
// As the screen shows it, the blank after the marker trimmed.
constexpr char kQuestion[] = "DO AGAIN (Y/n) ?";

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The blocks of a screen whose label lines follow a density and a weight line.
int whole_blocks(const std::string& screen) {
  const std::vector<std::string> lines = common::testing::split_lines(screen + "\n");
  int blocks = 0;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    if (lines[i].find("BALL") == std::string::npos) continue;
    if (lines[i - 1].rfind("     .", 0) == 0 && lines[i - 2].rfind(".", 0) == 0) ++blocks;
  }
  return blocks;
}

// Polls the whole screen, scrolled-off rows included, until `part` shows `times` times.
bool wait_for_count(const TmuxSession& session, const std::string& part, int times) {
  for (int tries = 0; tries < 500; ++tries) {
    if (count_of(session.capture(true), part) >= times) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A list of `count` diameters from .100 inch up, .010 apart.
std::string diameter_list(int count) {
  std::string text = std::to_string(count) + "\r\n";
  for (int i = 0; i < count; ++i) text += "." + std::to_string(100 + 10 * i) + "\r\n";
  return text;
}

TEST(ProbulTerminal, QuitKeyEndsAfterTheBlockBeingShown) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  constexpr int kDiameters = 60;  // 18 s of pauses: far longer than the test waits
  dir.write("PROBUL.DTA", diameter_list(kDiameters));
  TmuxSession session("probul", dir.path());
  ASSERT_TRUE(session.wait_for(".110"));
  session.type("q");
  ASSERT_EQ(session.wait_exit(5000), 0);
  const std::string screen = session.capture(true);
  const int blocks = count_of(screen, "BALL");
  EXPECT_GE(blocks, 2);
  EXPECT_LT(blocks, kDiameters);
  // Every block shown is whole: its weight, density and label lines.
  EXPECT_EQ(whole_blocks(screen), blocks);
  EXPECT_EQ(screen.substr(screen.rfind('\n') + 1),
            "     BALL       P-L            P-M  R-L       P-H  R-M            R-H");
  EXPECT_EQ(screen.find(kQuestion), std::string::npos);
  EXPECT_EQ(session.settings_after(), session.settings_before());
}

TEST(ProbulTerminal, OtherKeyIsConsumedThenEnterRepeatsAndNEnds) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  constexpr int kDiameters = 8;  // 2.4 s of pauses, time enough to type the key
  dir.write("PROBUL.DTA", diameter_list(kDiameters));
  TmuxSession session("probul", dir.path());
  ASSERT_TRUE(session.wait_for(kTitle));
  session.type("x");
  ASSERT_TRUE(session.wait_for(kQuestion));
  std::string screen = session.capture(true);
  EXPECT_EQ(whole_blocks(screen), kDiameters);
  // The "x" was taken between two blocks, so it is not the answer.
  EXPECT_EQ(screen.substr(screen.rfind('\n') + 1), kQuestion);

  session.send_keys({"Enter"});
  ASSERT_TRUE(wait_for_count(session, "DO AGAIN", 2));
  session.type("n");
  session.send_keys({"Enter"});
  ASSERT_EQ(session.wait_exit(5000), 0);
  screen = session.capture(true);
  EXPECT_EQ(count_of(screen, kTitle), 2);
  EXPECT_EQ(whole_blocks(screen), 2 * kDiameters);
  // Enter leaves the answer line and one empty line before the title again.
  EXPECT_NE(screen.find("DO AGAIN (Y/n) ?\n\n               PROPROTIONAL"), std::string::npos);
  EXPECT_EQ(screen.substr(screen.rfind('\n') + 1), "DO AGAIN (Y/n) ? n");
  EXPECT_EQ(session.settings_after(), session.settings_before());
}

}  // namespace
