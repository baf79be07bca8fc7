/*
 * Checks the bullet table from the arithmetic of one block up to the whole question-and-repeat
 * loop, without a real terminal or real waiting. A scripted terminal supplies answers and pending
 * keys and collects the output, while a fake clock moves only when it is asked to sleep. The block
 * tests compare with literal text; the table tests then build their expected output from
 * block_text, so they rest on the block tests. Data errors are tried on strings in place of the
 * data file.
 */
#include "probul/probul.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/testing/run_program.h"
#include "console/testing/scripted_terminal.h"

namespace probul {
namespace {

using console::testing::ScriptedTerminal;

// Time moves only when the program sleeps, by the amount it asks for.
class FakeClock : public Clock {
 public:
  double now() override { return time; }
  // Records the requested time, not the time that passes: with step 0.5 a request of 0.3 is stored
  // as 0.3 but moves the clock by 0.15.
  void sleep_for(double seconds) override {
    slept.push_back(seconds);
    time += seconds * step;
  }
  double time = 0;
  double step = 1;  // fraction of a requested sleep that really passes
  std::vector<double> slept;
};

// Uses a terminal of its own, so the text holds one block and nothing else and can be joined into
// longer expected outputs.
std::string block_text(float diameter) {
  ScriptedTerminal terminal;
  console::Console console(terminal);
  print_block(console, compute_block(diameter));
  return terminal.output;
}

// The labels line up with weight fields five characters wide after a diameter of four: BALL ends
// at character 9 under column 0, P-L at 19 under column 2, and R-H at 69 under column 13.
constexpr char kLabels[] =
    "     BALL       P-L            P-M  R-L       P-H  R-M            R-H\n";

TEST(ProbulBlock, WeightDensityAndLabelLines) {
  const struct {
    float diameter;
    const char* weights;
    const char* densities;
  } kCases[] = {
      {0.308f, ".308   44   56   63   72   81   91  103  117  132  149  168  190  215  243",
       "     .066 .084 .095 .108 .122 .138 .155 .176 .198 .224 .253 .286 .324 .366"},
      // Columns 12 and 13 pass 7000 grains and show pounds; column 11 shows 6507 grains.
      {1, "1.00 1501 1917 2166 2448 2766 3125 3532 3991 4510 5096 5758 6507 1.05 1.19",
       "     .214 .274 .309 .350 .395 .446 .505 .570 .644 .728 .823 .930 1.05 1.19"},
      // All in pounds through "#####"; column 8 shows 1751 with pi in double precision.
      {13.957f, "14.0  583  744  841  951 1074 1214 1372 1550 1752 1979 2236 2527 2856 3227",
       "     2.99 3.82 4.32 4.88 5.51 6.23 7.04 7.96 8.99 10.2 11.5 13.0 14.7 16.6"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(block_text(c.diameter), std::string(c.weights) + "\n" + c.densities + "\n" + kLabels)
        << c.diameter;
  }
}

// The ball's weight is multiplied once before the loop and again in each of its 13 rounds. Column
// 1 therefore holds 1.13 squared, 1.2769 times the ball, and column 13 holds 1.13 to the 14th
// power, 5.5348 times.
TEST(ProbulBlock, ColumnsGrowFromTheBallByOnePointThirteenSquared) {
  const Block block = compute_block(0.308f);
  EXPECT_NEAR(block.weight[0], 43.86, 0.005);
  EXPECT_NEAR(block.weight[1], 56.01, 0.005);
  EXPECT_NEAR(block.weight[13], 242.76, 0.005);
  EXPECT_NEAR(block.weight[1] / block.weight[0], 1.2769, 1e-4);
  EXPECT_NEAR(block.weight[13] / block.weight[0], 5.5348, 1e-4);
  const Block inch = compute_block(1);
  EXPECT_NEAR(inch.weight[11], 6506.8, 0.05);
  EXPECT_NEAR(inch.weight[12], 7352.7, 0.05);
  EXPECT_NEAR(inch.weight[13], 8308.5, 0.05);
}

TEST(ProbulBlock, ZeroDiameterDividesByZero) {
  EXPECT_ERROR(compute_block(0), common::ErrorCode::division_by_zero);
}

// Both limits belong to the smaller mask: .999 keeps three decimals and 9.99 keeps two, and only a
// value above them moves on.
TEST(ProbulFields, DiameterMaskThresholds) {
  EXPECT_EQ(diameter_field(0.999f), ".999");
  EXPECT_EQ(diameter_field(1.0f), "1.00");
  EXPECT_EQ(diameter_field(9.99f), "9.99");
  EXPECT_EQ(diameter_field(10.0f), "10.0");
}

// The form is chosen by the weight before rounding. 69999 grains are 9.99986 pounds, still under
// ten, so they show as 10.00 with two decimals, while 70000 shows 10.0 with one.
TEST(ProbulFields, WeightInGrainsOrPounds) {
  EXPECT_EQ(weight_field(2), " 2.00");
  EXPECT_EQ(weight_field(2.5f), "    3");  // floor(w + 0.5): halves go up
  EXPECT_EQ(weight_field(6506.8f), " 6507");
  EXPECT_EQ(weight_field(6999.5f), " 7000");  // still grains below 7000
  EXPECT_EQ(weight_field(7000), " 1.00");
  EXPECT_EQ(weight_field(69999), "10.00");
  EXPECT_EQ(weight_field(70000), " 10.0");
  EXPECT_EQ(weight_field(699999), "100.0");
  EXPECT_EQ(weight_field(700000), "  100");
  EXPECT_EQ(weight_field(8308528), " 1187");
}

TEST(ProbulFields, DensityRoundedToThreeDecimalsBeforeItsMask) {
  EXPECT_EQ(density_field(0.999f), ".999");
  // 1000 times 0.0625 is 62.5; adding 0.5 and taking the floor gives 63, so a half goes up.
  EXPECT_EQ(density_field(0.0625f), ".063");
  // 0.9995 chooses "#.##" and is first rounded to 1.000.
  EXPECT_EQ(density_field(0.9995f), "1.00");
  // Rounded to 1.235 first, so the mask shows 1.24 where 1.2345 alone would show 1.23.
  EXPECT_EQ(density_field(1.2345f), "1.24");
  EXPECT_EQ(density_field(9.99f), "9.99");
  EXPECT_EQ(density_field(11.94f), "11.9");
}

// The reader works on the stream's buffer, so the stream is declared first and outlives it.
// read_diameters fills the problem text on failure but does not clear it, so callers pass in an
// empty string.
std::vector<float> read_from(const std::string& bytes, std::string* problem) {
  std::istringstream in(bytes);
  files::ItemReader reader(in.rdbuf());
  return read_diameters(reader, problem);
}

TEST(ProbulData, CountThenDiametersByAnySeparator) {
  std::string problem;
  EXPECT_EQ(read_from("3\r\n.308,.375 .458\r\n", &problem),
            (std::vector<float>{0.308f, 0.375f, 0.458f}));
  EXPECT_EQ(problem, "");
  // Nothing after the last counted field is read.
  EXPECT_EQ(read_from("1 .5 junk", &problem), (std::vector<float>{0.5f}));
  EXPECT_EQ(problem, "");
}

TEST(ProbulData, BadContentsNameTheProblem) {
  // The count is field 1, so the second diameter, .30-06, is reported as field 3. A comma straight
  // after the count leaves field 2 empty, which is no number either.
  const struct {
    const char* bytes;
    const char* problem;
  } kCases[] = {
      {"0\r\n.308\r\n", "THE COUNT 0 IS NOT A WHOLE NUMBER OF AT LEAST 1"},
      {"-2\r\n.308\r\n", "THE COUNT -2 IS NOT A WHOLE NUMBER OF AT LEAST 1"},
      {"2.5\r\n.308\r\n", "THE COUNT 2.5 IS NOT A WHOLE NUMBER OF AT LEAST 1"},
      {"three\r\n.308\r\n", "THE COUNT \"three\" IS NOT A NUMBER"},
      {"3\r\n.308\r\n.30-06\r\n.375\r\n", "FIELD 3 \".30-06\" IS NOT A NUMBER"},
      {"2\r\n,.308\r\n", "FIELD 2 \"\" IS NOT A NUMBER"},
  };
  for (const auto& c : kCases) {
    std::string problem;
    // The list is empty even when good diameters came first, as .308 did before .30-06.
    EXPECT_TRUE(read_from(c.bytes, &problem).empty()) << c.bytes;
    EXPECT_EQ(problem, c.problem) << c.bytes;
  }
}

TEST(ProbulData, FileEndingEarlyIsInputPastEnd) {
  std::string problem;
  // A count of 3 asks for fields 2 to 4 and the data stops after field 3. The empty input below
  // already fails at the count.
  EXPECT_ERROR(read_from("3\r\n.308\r\n.375\r\n", &problem), common::ErrorCode::input_past_end);
  EXPECT_ERROR(read_from("", &problem), common::ErrorCode::input_past_end);
}

TEST(ProbulPause, LastsItsTimeAndAlwaysEnds) {
  FakeClock clock;
  pause(clock, 0.3);
  EXPECT_EQ(clock.slept, std::vector<double>{0.3});

  // Sleeps that come back early are made up for.
  FakeClock slow;
  // Each sleep covers half of what is left, so 0.3 leaves 0.15, then 0.075, until the shortest
  // sleep of a millisecond finishes the wait.
  slow.step = 0.5;
  pause(slow, 0.3);
  EXPECT_GE(slow.time, 0.3);
  EXPECT_GT(slow.slept.size(), 1u);

  // A clock that runs backwards ends the wait.
  FakeClock back;
  // One sleep takes the clock from 0 to -0.3, and the negative elapsed time ends the wait.
  back.step = -1;
  pause(back, 0.3);
  EXPECT_EQ(back.slept.size(), 1u);
}

constexpr char kTitleLine[] = "               PROPROTIONAL BULLET WEIGHT AND SECTIONAL DENSITY\n";

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ProbulTable, RepeatsFromMemoryUntilN) {
  ScriptedTerminal terminal;
  // Only a lone N or n ends the loop, so "no" repeats the table like an empty answer does. A
  // repeat adds an empty line after the answer; the final "n" does not.
  terminal.lines = {"", "no", "Y", "n"};
  console::Console console(terminal);
  FakeClock clock;
  EXPECT_EQ(show_table(console, clock, {0.308f}), common::kExitNormal);
  const std::string once = kTitleLine + block_text(0.308f) + "DO AGAIN (Y/n) ? ";
  EXPECT_EQ(terminal.output, once + "\n\n" + once + "no\n\n" + once + "Y\n\n" + once + "n\n");
  // One pause of 0.3 s after each of the four blocks.
  EXPECT_GE(clock.time, 1.2);
  // The bound leaves room for extra millisecond sleeps: adding 0.3 repeatedly can round to just
  // under the wanted time, and pause then sleeps once more.
  EXPECT_LT(clock.time, 1.21);
}

TEST(ProbulTable, CapitalNEndsToo) {
  ScriptedTerminal terminal;
  terminal.lines = {"N"};
  console::Console console(terminal);
  FakeClock clock;
  EXPECT_EQ(show_table(console, clock, {0.308f, 1}), common::kExitNormal);
  EXPECT_EQ(count_of(terminal.output, "PROPROTIONAL"), 1);
  // Two labels under one title show that the title is printed once per pass, not once per
  // diameter.
  EXPECT_EQ(count_of(terminal.output, "BALL"), 2);
}

TEST(ProbulTable, QuitKeyEndsAfterTheBlockAndOtherKeysAreConsumed) {
  ScriptedTerminal terminal;
  // One key per block: "x" after block 1 is dropped, "q" after block 2 ends the run.
  terminal.pending = {"x", "q", "z"};
  console::Console console(terminal);
  FakeClock clock;
  EXPECT_EQ(show_table(console, clock, {0.308f, 1, 0.5f, 0.6f}), common::kExitNormal);
  // The quit key skips the remaining two diameters and the repeat question as well.
  EXPECT_EQ(terminal.output, kTitleLine + block_text(0.308f) + block_text(1));
  EXPECT_EQ(terminal.pending, std::deque<std::string>{"z"});
  // The key is looked at after the pause, so the block that ends the run still has its full wait.
  EXPECT_EQ(clock.slept, (std::vector<double>{0.3, 0.3}));
}

TEST(ProbulTable, CapitalQEnds) {
  ScriptedTerminal terminal;
  terminal.pending = {"Q"};
  console::Console console(terminal);
  FakeClock clock;
  EXPECT_EQ(show_table(console, clock, {0.308f, 1}), common::kExitNormal);
  EXPECT_EQ(terminal.output, kTitleLine + block_text(0.308f));
}

}  // namespace
}  // namespace probul
