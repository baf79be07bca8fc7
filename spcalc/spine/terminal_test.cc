// The calculator on a real terminal (through tmux): line editing at the main menu,
// typed-ahead keys and the terminal settings after the end.

#include <gtest/gtest.h>

#include <string>

#include "common/error.h"
#include "common/testing/run_program.h"
#include "console/testing/tmux_session.h"
#include "spcalc/spine/spine_fixtures.h"

namespace spcalc::testing {
namespace {

using common::testing::TempDir;
using console::testing::TmuxSession;

class OnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    write_standard_files(dir_);
    dir_.write("RIFLE.DAT", "3, 0, 100, 200\r\n100, END, 0, 0, 0, 0, 0, 0, 0\r\n");
  }

  // Ends the program with (8) and checks that the terminal is as it was before.
  static void expect_clean_end(TmuxSession& session) {
    session.type("8");
    session.send_keys({"Enter"});
    EXPECT_EQ(session.wait_exit(), common::kExitNormal);
    EXPECT_NE(session.settings_before(), "");
    EXPECT_EQ(session.settings_after(), session.settings_before());
  }

  TempDir dir_;
};

TEST_F(OnTerminal, BackspaceLeftArrowAndEscEditTheChoice) {
  TmuxSession session("spcalc", dir_.path());
  ASSERT_TRUE(session.wait_for(" ENTER CHOISE  [ 1 ] ?"));
  session.type("12");
  session.send_keys({"BSpace"});  // "1"
  session.type("5");
  session.send_keys({"Left"});  // "1"
  session.type("99");
  session.send_keys({"Escape"});  // nothing
  session.type("43");
  session.send_keys({"C-h", "BSpace"});  // nothing again
  session.type("3");
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for(" ENTER BULLET SHAPE FACTOR [ 1000 ] ?")) << session.capture();
  EXPECT_NE(session.capture(true).find(" ENTER CHOISE  [ 1 ] ? 3\n\n HATCHER & COOPER"),
            std::string::npos)
      << session.capture(true);
  session.type("1250");
  // Each answer waits for its question: keys typed ahead of a question are dropped.
  for (const char* question :
       {"SHAPE FACTOR [ .0075 ] ?", "(%) [ 100 ] ?", "MUSHROOM_FACTOR [ 1 ] ?"}) {
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for(question)) << session.capture();
  }
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for("RSP= 1250 , MATUNAS ET= .0075")) << session.capture();
  ASSERT_TRUE(session.wait_for(" ENTER CHOISE  [ 1 ] ?"));
  expect_clean_end(session);
}

TEST_F(OnTerminal, KeyTypedAheadOfTheMenuQuestionIsDiscarded) {
  TmuxSession session("spcalc", dir_.path());
  ASSERT_TRUE(session.wait_for(" ENTER CHOISE  [ 1 ] ?"));
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for(" ENTER CHOISE  [ 1 ] ?\n\n CARTRIDGE CATALOGS:"))
      << session.capture();
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for("(INCH) [ .1 ] ?")) << session.capture();
  // Enter at the minimum diameter and a "7" in one write: the catalog holds only its end
  // record, so the main menu asks next and drops the "7".
  session.send_keys({"Enter", "7"});
  ASSERT_TRUE(session.wait_for(" (8) END\n\n ENTER CHOISE  [ 1 ] ?")) << session.capture();
  EXPECT_EQ(session.capture().find("? 7"), std::string::npos) << session.capture();
  expect_clean_end(session);
}

}  // namespace
}  // namespace spcalc::testing
