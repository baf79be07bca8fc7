// Runs the built probul in a temporary directory with piped input (stream mode).

#include <gtest/gtest.h>

#include <string>

#include "common/testing/run_program.h"

namespace {

using common::testing::run_program;
using common::testing::TempDir;

constexpr char kTitleLine[] = "               PROPROTIONAL BULLET WEIGHT AND SECTIONAL DENSITY\n";
// The ball weighs 43.9 grains, shown as 44. The next column is 43.9 x 1.13 x 1.13 = 56.0, and
// later ones grow by 1.13 each. The ball's density is 43.9 / (0.308^2 x 7000) = .066.
constexpr char kBlock308[] =
    ".308   44   56   63   72   81   91  103  117  132  149  168  190  215  243\n"
    "     .066 .084 .095 .108 .122 .138 .155 .176 .198 .224 .253 .286 .324 .366\n"
    "     BALL       P-L            P-M  R-L       P-H  R-M            R-H\n";

TEST(ProbulProgram, OneDiameterThenNo) {
  TempDir dir;
  dir.write("PROBUL.DTA", "1\r\n.308\r\n");
  // The piped "n" has to reach the repeat question; the look at the keyboard after the block must
  // not take it.
  const auto result = run_program("probul", dir.path(), "n\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, std::string("\f") + kTitleLine + kBlock308 + "DO AGAIN (Y/n) ? n\n");
}

TEST(ProbulProgram, InputEndingAtTheQuestionIsStatus3) {
  TempDir dir;
  // A comma separates the fields as well as a line end does, and the last field needs no line end.
  dir.write("PROBUL.DTA", "1,.308");
  const auto result = run_program("probul", dir.path(), "");
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.output, std::string("\f") + kTitleLine + kBlock308 + "DO AGAIN (Y/n) ? \n");
}

// The form feed comes first in each output because the screen is cleared before the file is
// opened. The count is field 1, so the second diameter is reported as field 3.
TEST(ProbulProgram, FileErrorsEndBeforeTheTitle) {
  const struct {
    const char* contents;  // nullptr: no PROBUL.DTA at all
    int status;
    const char* output;
  } kCases[] = {
      {nullptr, 1, "\fError 53\n"},
      {"3\r\n.308\r\n.375\r\n", 1, "\fError 62\n"},
      {"2.5\r\n.308\r\n.375\r\n", 1,
       "\fPROBUL.DTA: THE COUNT 2.5 IS NOT A WHOLE NUMBER OF AT LEAST 1\n"},
      {"0\r\n", 1, "\fPROBUL.DTA: THE COUNT 0 IS NOT A WHOLE NUMBER OF AT LEAST 1\n"},
      {"2\r\n.308 abc\r\n", 1, "\fPROBUL.DTA: FIELD 3 \"abc\" IS NOT A NUMBER\n"},
  };
  for (const auto& c : kCases) {
    TempDir dir;
    if (c.contents) dir.write("PROBUL.DTA", c.contents);
    const auto result = run_program("probul", dir.path(), "n\n");
    EXPECT_EQ(result.status, c.status) << (c.contents ? c.contents : "missing");
    EXPECT_EQ(result.output, c.output) << (c.contents ? c.contents : "missing");
  }
}

// Blocks are computed and printed one at a time, so .308 is already on the screen when the density
// of diameter 0 raises error 11. The .375 after it is not reached.
TEST(ProbulProgram, ZeroDiameterEndsAtItsBlock) {
  TempDir dir;
  dir.write("PROBUL.DTA", "3 .308 0 .375");
  const auto result = run_program("probul", dir.path(), "n\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, std::string("\f") + kTitleLine + kBlock308 + "Error 11\n");
}

}  // namespace
