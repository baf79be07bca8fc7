// The standard terminal, seen from outside: console_demo run with piped input (stream mode)
// and on a real terminal through tmux (raw mode).
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "common/testing/run_program.h"
#include "console/testing/tmux_session.h"

namespace console {
namespace {

using common::testing::run_program;
using common::testing::TempDir;
using testing::TmuxSession;

// The questions offer the previous answer in brackets, starting from 1, so each test can tell from
// the next question which value the program took.
constexpr const char* kDemo = "console_demo";

TEST(StreamMode, TranscriptIsWhatTheScreenShows) {
  TempDir dir;
  // An empty answer keeps the offered value, so the second question repeats 2. "abc" holds no
  // number and counts as 0, and 8 ends the demo with the normal status.
  auto result = run_program(kDemo, dir.path(), "2\n\n1,5\r\nabc\n8");
  EXPECT_EQ(result.status, common::kExitNormal);
  EXPECT_EQ(result.output,
            "\f"  // clear screen on a stream
            "CONSOLE DEMO\n"
            " ENTER CHOISE  [ 1 ] ? 2\n"
            "CHOISE= 2 \n"
            " ENTER CHOISE  [ 2 ] ? \n"
            "CHOISE= 2 \n"
            " ENTER CHOISE  [ 2 ] ? 1,5\n"  // CR LF ended; the item ends at the comma
            "CHOISE= 1 \n"
            " ENTER CHOISE  [ 1 ] ? abc\n"
            "CHOISE= 0 \n"
            " ENTER CHOISE  [ 0 ] ? 8\n"  // a last line without its line feed
            "CHOISE= 8 \n");
  EXPECT_EQ(result.errors, "");
}

TEST(StreamMode, EndOfInputEndsTheLineWithStatus3) {
  TempDir dir;
  auto result = run_program(kDemo, dir.path(), "");
  EXPECT_EQ(result.status, common::kExitInputEnded);
  // The question is already on the screen when the input ends, so its line is still closed with a
  // line feed before the program exits.
  EXPECT_EQ(result.output, "\fCONSOLE DEMO\n ENTER CHOISE  [ 1 ] ? \n");

  // One answer and then the end: 4 is taken and offered again, and only the second question runs
  // out of input.
  auto later = run_program(kDemo, dir.path(), "4\n");
  EXPECT_EQ(later.status, common::kExitInputEnded);
  EXPECT_TRUE(later.output.ends_with("CHOISE= 4 \n ENTER CHOISE  [ 4 ] ? \n")) << later.output;
}

TEST(StreamMode, UnhandledErrorIsReportedWithStatus1) {
  TempDir dir;
  auto result = run_program(kDemo, dir.path(), "9\n");
  EXPECT_EQ(result.status, common::kExitError);
  // The report goes to standard output, on a line of its own below the last value.
  EXPECT_TRUE(result.output.ends_with("CHOISE= 9 \nError 5\n")) << result.output;
}

TEST(StreamMode, ExitCallStillShowsAllOutput) {
  TempDir dir;
  auto result = run_program(kDemo, dir.path(), "7\n");
  EXPECT_EQ(result.status, common::kExitNormal);
  // Answer 7 leaves through exit() inside the program's callback, which never returns, so output
  // still held in a buffer has to be sent on during exit.
  EXPECT_EQ(result.output, "\fCONSOLE DEMO\n ENTER CHOISE  [ 1 ] ? 7\nCHOISE= 7 \n");
}

TEST(StreamMode, LongLinesAreReadWholeAndCutAt255) {
  TempDir dir;
  std::string answer = "3" + std::string(199999, ' ');
  // The line is 200000 characters long. The 8 behind it must answer the second question, which
  // shows that the surplus of the long line was read and dropped, not kept as further answers.
  auto result = run_program(kDemo, dir.path(), answer + "\n8\n");
  EXPECT_EQ(result.status, common::kExitNormal);
  std::vector<std::string> lines = common::testing::split_lines(result.output);
  // The checks below index up to lines[5], so a shorter output has to stop the test here.
  ASSERT_GE(lines.size(), 6u);
  // " ENTER CHOISE  [ 1 ] ? " is 23 characters; 255 typed ones make 278, so the typing
  // fills three lines and ends in column 39 of the fourth.
  EXPECT_EQ(lines[1], " ENTER CHOISE  [ 1 ] ? 3" + std::string(56, ' '));
  EXPECT_EQ(lines[2], std::string(80, ' '));
  EXPECT_EQ(lines[3], std::string(80, ' '));
  // The first row takes 80 - 23 = 57 typed characters and the next two take 80 each, which leaves
  // 255 - 217 = 38 for this one.
  EXPECT_EQ(lines[4], std::string(38, ' '));
  EXPECT_EQ(lines[5], "CHOISE= 3 ");
}

TEST(StreamMode, ManyAnswersArriveInOrder) {
  TempDir dir;
  std::string input;
  std::string expected = "\fCONSOLE DEMO\n";
  std::string previous = "1";
  for (int i = 0; i <= 20000; ++i) {
    // The remainder by 7 gives 0 to 6, so the ending answers 7, 8 and 9 cannot occur before the
    // final 8.
    std::string answer = i == 20000 ? "8" : std::to_string(i % 7);
    input += answer + "\n";
    expected += " ENTER CHOISE  [ " + previous + " ] ? " + answer + "\nCHOISE= " + answer + " \n";
    previous = answer;
  }
  auto result = run_program(kDemo, dir.path(), input);
  EXPECT_EQ(result.status, common::kExitNormal);
  EXPECT_EQ(result.output, expected);
}

// Terminal tests: each starts console_demo on an 80 x 25 terminal and compares the
// terminal settings before and after.
class RawMode : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so no session is started without
    // tmux.
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }

  // Ends the demo with "8" at its question and checks that it left the terminal as it was.
  static void expect_clean_end(TmuxSession& session) {
    // The demo has to be waiting at its question, because a key typed before that is discarded and
    // the program would not end.
    session.type("8");
    session.send_keys({"Enter"});
    EXPECT_EQ(session.wait_exit(), common::kExitNormal);
    expect_settings_kept(session);
  }

  static void expect_settings_kept(const TmuxSession& session) {
    // Two empty texts would compare equal, so a failed recording has to be caught before the
    // comparison.
    EXPECT_NE(session.settings_before(), "");
    EXPECT_EQ(session.settings_after(), session.settings_before());
    // stty prints a switched-off flag with a minus, as "-icanon". The leading blank makes sure
    // that line mode was on at the start.
    EXPECT_NE(session.settings_before().find(" icanon"), std::string::npos);
  }

  TempDir dir_;
};

TEST_F(RawMode, BackspaceLeftArrowAndEscEdit) {
  TmuxSession session(kDemo, dir_.path());
  ASSERT_TRUE(session.wait_for("[ 1 ] ?"));
  session.type("123");
  // All three keys delete one character, so "123" becomes empty. If one of them did nothing, a 1
  // would stay in front of the 4.
  session.send_keys({"BSpace", "Left", "C-h"});
  session.type("45");
  session.send_keys({"BSpace", "Enter"});
  ASSERT_TRUE(session.wait_for("CHOISE= 4"));
  ASSERT_TRUE(session.wait_for("[ 4 ] ?"));
  session.type("999");
  // Esc throws away the whole typed "999", and the line goes on with "6".
  session.send_keys({"Escape"});
  session.type("6");
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for("CHOISE= 6"));
  std::vector<std::string> rows = common::testing::split_lines(session.capture());
  // The next question may or may not be on the screen yet, so only the first five rows are
  // compared.
  rows.resize(5);
  EXPECT_EQ(rows, (std::vector<std::string>{"CONSOLE DEMO", " ENTER CHOISE  [ 1 ] ? 4", "CHOISE= 4",
                                            " ENTER CHOISE  [ 4 ] ? 6", "CHOISE= 6"}));
  expect_clean_end(session);
}

TEST_F(RawMode, CursorAndFunctionKeysAreIgnored) {
  TmuxSession session(kDemo, dir_.path());
  ASSERT_TRUE(session.wait_for("[ 1 ] ?"));
  session.send_keys({"F1", "Up", "Home", "Right", "Delete", "F10", "Tab"});
  session.type("3");
  session.send_keys({"End", "PageDown", "Enter"});
  ASSERT_TRUE(session.wait_for("CHOISE= 3"));
  EXPECT_NE(session.capture().find(" ENTER CHOISE  [ 1 ] ? 3\nCHOISE= 3\n"), std::string::npos)
      << session.capture();
  expect_clean_end(session);
}

TEST_F(RawMode, EscFollowedAtOnceByAKeyIsStillEsc) {
  TmuxSession session(kDemo, dir_.path());
  ASSERT_TRUE(session.wait_for("[ 1 ] ?"));
  session.type("77");
  // If Esc and "5" were taken together as one unknown key, the answer would still be 77.
  session.send_keys({"Escape", "5", "Enter"});  // one write: Esc and "5" arrive together
  ASSERT_TRUE(session.wait_for("CHOISE= 5"));
  EXPECT_NE(session.capture().find("[ 1 ] ? 5\n"), std::string::npos) << session.capture();
  expect_clean_end(session);
}

TEST_F(RawMode, KeyTypedAheadIsDiscarded) {
  TmuxSession session(kDemo, dir_.path(), {"--pause-ms=1500"});
  ASSERT_TRUE(session.wait_for("WORKING"));
  session.type("7");  // while the program works, before it asks
  ASSERT_TRUE(session.wait_for("[ 1 ] ?"));
  // Enter alone accepts the offered 1. A 7 that survived would be the answer instead and would end
  // the demo.
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for("CHOISE= 1"));
  EXPECT_EQ(session.capture().find('7'), std::string::npos) << session.capture();
  // The second round pauses as well, so the closing "8" must wait for its question or it would be
  // discarded like the 7.
  ASSERT_TRUE(session.wait_for("CHOISE= 1\nWORKING\n ENTER CHOISE  [ 1 ] ?"));
  expect_clean_end(session);
}

TEST_F(RawMode, InterruptionEndsWithStatus130AndASaneTerminal) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    TmuxSession session(kDemo, dir_.path());
    ASSERT_TRUE(session.wait_for("[ 1 ] ?"));
    session.type("12");
    // Waiting for the echo makes sure that the signal arrives in the middle of editing, while the
    // terminal is in raw mode.
    ASSERT_TRUE(session.wait_for("[ 1 ] ? 12"));
    if (signal_number == SIGINT) {
      session.send_keys({"C-c"});  // typed, so the terminal raises it
    } else {
      ASSERT_TRUE(session.signal(signal_number));
    }
    EXPECT_EQ(session.wait_exit(), common::kExitInterrupted) << "signal " << signal_number;
    expect_settings_kept(session);
  }
}

TEST_F(RawMode, ErrorEndAndExitCallRestoreTheTerminal) {
  struct Case {
    const char* answer;
    int status;
    const char* shown;
  };
  const Case cases[] = {
      {"9", common::kExitError, "CHOISE= 9\nError 5"},
      {"7", common::kExitNormal, "CHOISE= 7"},
  };
  for (const Case& c : cases) {
    TmuxSession session(kDemo, dir_.path());
    ASSERT_TRUE(session.wait_for("[ 1 ] ?"));
    session.type(c.answer);
    session.send_keys({"Enter"});
    // The exit is awaited before the capture, so the screen is final. The pane stays open after
    // the program has ended.
    EXPECT_EQ(session.wait_exit(), c.status) << c.answer;
    EXPECT_NE(session.capture().find(c.shown), std::string::npos) << session.capture();
    expect_settings_kept(session);
  }
}

}  // namespace
}  // namespace console
