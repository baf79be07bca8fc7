/*
 * Tests the shared helpers without a real file: questions and screen rows go through a scripted
 * terminal, file rows into a string stream. Expected texts are compared whole, blanks included,
 * because the 14-column zones and the blanks around numbers are part of the format. The arithmetic
 * is checked against hand-worked values and by converting there and back.
 */
#include "generators/ladder.h"

#include <gtest/gtest.h>

#include <sstream>

#include "console/testing/scripted_terminal.h"

namespace generators {
namespace {

using console::testing::ScriptedTerminal;

TEST(Ladder, RiflePistolAnswer) {
  const struct {
    const char* answer;
    float factor;
    const char* name;
  } kCases[] = {
      {"R", 2.55f, "RIFLE"},       {"r", 2.55f, "RIFLE"},  {"P", 1.275f, "PISTOL"},
      {"p", 1.275f, "PISTOL"},     {"", 1.275f, "PISTOL"}, {"R ", 1.275f, "PISTOL"},
      {"RIFLE", 1.275f, "PISTOL"},
  };
  for (const auto& c : kCases) {
    // The message quotes the answer so that an empty one and one with a trailing blank can be told
    // apart.
    EXPECT_EQ(proportion_factor(c.answer), c.factor) << '"' << c.answer << '"';
    EXPECT_EQ(factor_name(c.answer), c.name) << '"' << c.answer << '"';
  }
}

TEST(Ladder, LeadBall) {
  // 4 x 2867 x pi / 3 grains per cubic inch of ball, (D / 2)^3.
  EXPECT_FLOAT_EQ(lead_ball_weight(1), 1501.15786f);
  // Half the diameter is an eighth of the weight, which catches a wrong power.
  EXPECT_FLOAT_EQ(lead_ball_weight(0.5f), 1501.15786f / 8);
  EXPECT_FLOAT_EQ(lead_ball_diameter(1501.15786f), 1);
  // There and back rounds to single twice, so the comparison allows a few units in the last place.
  EXPECT_FLOAT_EQ(lead_ball_diameter(lead_ball_weight(0.458f)), 0.458f);
}

TEST(Ladder, RowInZonesOnScreenAndInFile) {
  const Row row{"0.2429", "  74.0", "2300", " 100 ", "2L"};
  ScriptedTerminal terminal;
  console::Console console(terminal);
  // An ended line before the row shows that the zones start afresh on the new line.
  console.print_text("AB");
  console.line_end();
  print_row(console, row);
  EXPECT_EQ(terminal.output, "AB\n0.2429          74.0        2300           100          2L\n");

  // In the file the zones count from the start of the file line.
  std::ostringstream out;
  // The items start at columns 0, 14, 28, 42 and 56; " 100 " opens with its own blank, so its
  // digits begin at column 43.
  files::ItemWriter file(out);
  write_proportion_line(file, 1.35f, "R");
  write_row(file, row);
  EXPECT_EQ(out.str(),
            "BULLET PROPORTION = 1.35 , RIFLE\r\n"
            "0.2429          74.0        2300           100          2L\r\n");
}

TEST(Ladder, NumberQuestionRefusesZeroAndBelow) {
  ScriptedTerminal terminal;
  // The first call uses four of these lines and the second takes the 7. "abc" is refused just as a
  // zero is.
  terminal.lines = {"0", "-2", "abc", "", "7"};
  console::Console console(terminal);
  float value = 2300;
  ask_number(console, "ENTER VELOCITY ", value, true);
  // Enter after three refusals gives the value from before the call, not the refused -2.
  EXPECT_EQ(value, 2300);
  ask_number(console, "ENTER VELOCITY ", value, true);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(terminal.output,
            "ENTER VELOCITY  [ 2300 ] ? 0\n"
            "PLEASE ENTER A NUMBER ABOVE 0\n"
            "ENTER VELOCITY  [ 2300 ] ? -2\n"
            "PLEASE ENTER A NUMBER ABOVE 0\n"
            "ENTER VELOCITY  [ 2300 ] ? abc\n"
            "PLEASE ENTER A NUMBER ABOVE 0\n"
            "ENTER VELOCITY  [ 2300 ] ? \n"
            "\n"
            "ENTER VELOCITY  [ 2300 ] ? 7\n"
            "\n");
}

// With must_be_positive off, -1 is stored as typed. As a minimum it lies below any computed
// diameter and so has no effect on a row.
TEST(Ladder, MinimumDiameterQuestionTakesAnyNumber) {
  ScriptedTerminal terminal;
  terminal.lines = {"-1"};
  console::Console console(terminal);
  float value = 0.224f;
  ask_number(console, "ENTER MINIMUM BULLET DIAMETER ", value, false);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(terminal.output, "ENTER MINIMUM BULLET DIAMETER  [ .224 ] ? -1\n\n");
}

}  // namespace
}  // namespace generators
