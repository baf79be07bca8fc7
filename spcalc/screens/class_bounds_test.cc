/*
 * Checks the exact characters that class bounds and game weights leave on the terminal. Each case
 * prints through a real console into a scripted terminal, and the captured output is compared with
 * the expected text. Many values sit right at a mask's threshold, where a changed comparison or
 * constant would show first.
 */
#include "spcalc/screens/class_bounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/console.h"
#include "console/testing/scripted_terminal.h"

namespace spcalc {
namespace {

class Printed : public ::testing::Test {
 protected:
  std::string printed(const std::function<void(console::Console&)>& print) {
    console_.line_end();  // every case starts in column 1
    // Drops what the line end itself wrote, so that only the output of print is returned.
    terminal_.output.clear();
    print(console_);
    return terminal_.output;
  }

 private:
  // Declared before the console, which is built on it and must be destroyed first.
  console::testing::ScriptedTerminal terminal_;
  console::Console console_{terminal_};
};

using GgLimits = Printed;

TEST_F(GgLimits, Bounds) {
  struct Case {
    float lower, upper;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "0- - "},             // tables still zero
      {0, 0.78f, "0-0.78"},        //
      {0.78f, 1.56f, "0.78-1.6"},  //
      {6.25f, 12.5f, "6.3-12.5"},  //
      {50, 100, "50.0-100"},       //
      {6400, 12800, "6400-13K"},   //
      {12800, 25600, "12800-26K"},
      {0.04f, 0.05f, "0-0.05"},  // below 0.05 through "#"
      {0.994f, 0.995f, "0.99-1.0"},
      {999.4f, 999.5f, "999-1000"},
      {9999.4f, 9999.5f, "9999-10K"},
      {50000, 99999.5f, "50000-"},  // a bound of 99999.5 or more prints nothing
      {99999.5f, 200000, "-"},
  };
  const LimitsForm bounds{false, 0};
  for (const Case& c : cases) {
    EXPECT_EQ(printed([&](auto& con) { gg_limits(con, bounds, c.lower, c.upper); }), c.text)
        << c.lower << " " << c.upper;
  }
  EXPECT_EQ(printed([&](auto& con) { gg_limits_sp(con, bounds, 25, 50); }), " 25.0-50.0");
}

TEST_F(GgLimits, ExpandedScale) {
  struct Case {
    float value, lower, upper;
    const char* text;
  };
  // The position is (value - lower) / (upper - lower) * 100: 40 in 25 to 50 gives 15 / 25, or 60%.
  // The lone blank comes from gg_limits_sp, and a number too wide for the mask is printed in full
  // after a % sign.
  const Case cases[] = {
      {40, 25, 50, "  60%"},
      {25, 25, 50, "   0%"},
      {32000, 12800, 25600, " 150%"},  // above the last bound
      {20, 25, 50, " "},               // below the class prints nothing
      {0, 0, 0, " "},                  // a class of zero width prints nothing
      {7, 5, 5, " "},
      {1e6f, 0, 100, " %1000000%"},
  };
  for (const Case& c : cases) {
    const LimitsForm expanded{true, c.value};
    EXPECT_EQ(printed([&](auto& con) { gg_limits_sp(con, expanded, c.lower, c.upper); }), c.text)
        << c.value;
  }
}

using GgWeight = Printed;

TEST_F(GgWeight, MaskBySize) {
  struct Case {
    float weight;
    const char* text;
  };
  // A value equal to a threshold takes the next mask: 999999.5 becomes 1.00M, and 99990000 leaves
  // "##.##M" for "####M", which rounds 99.99 to 100.
  const Case cases[] = {
      {50, "50.0"},        {99.95f, "100"},       {1234, "1,234"},    {12345, "12,345"},
      {999999, "999,999"}, {999999.5f, " 1.00M"}, {2.5e6f, " 2.50M"}, {99989992, "99.99M"},
      {99990000, " 100M"}, {1.5e8f, " 150M"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printed([&](auto& con) { gg_weight(con, c.weight); }), c.text) << c.weight;
  }
}

}  // namespace
}  // namespace spcalc
