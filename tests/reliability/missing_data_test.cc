// A data file that cannot be opened: the screen keeps its own message, and one line on
// standard error names the file, the folder it was looked for in and where the shipped
// copies are; on a terminal that line waits until the program has ended.

#include <gtest/gtest.h>

#include <string>

#include "common/testing/run_program.h"

namespace {

using common::testing::run_program;
using common::testing::TempDir;

std::string note(const std::string& program, const std::string& file, const TempDir& dir) {
  return program + ": " + file + ": cannot be opened in " + dir.path().string() +
         " (No such file or directory); the shipped data files are in ";
}

TEST(MissingData, OneLineOnStandardErrorAndTheScreenAsBefore) {
  TempDir dir;
  const auto probul = run_program("probul", dir.path(), "");
  EXPECT_EQ(probul.status, 1);
  EXPECT_EQ(probul.output, "\fError 53\n");
  EXPECT_EQ(probul.errors.rfind(note("probul", "PROBUL.DTA", dir), 0), 0u) << probul.errors;
  EXPECT_EQ(probul.errors.find('\n'), probul.errors.size() - 1) << probul.errors;

  const auto spcalc = run_program("spcalc", dir.path(), "8\n");
  EXPECT_EQ(spcalc.status, 0);
  EXPECT_NE(spcalc.output.find("\nFILE NOT FOUND\n"), std::string::npos);
  EXPECT_EQ(spcalc.errors.rfind(note("spcalc", "DEFAULT.DFT", dir), 0), 0u) << spcalc.errors;
}

// On a terminal (a pseudo-terminal here) the line comes after all the program showed.
TEST(MissingData, OnATerminalTheLineWaitsForTheEnd) {
  TempDir dir;
  const auto terminal = common::testing::run_on_terminal("probul", dir.path());
  EXPECT_EQ(terminal.status, 1);
  const std::string& shown = terminal.output;
  const std::size_t error = shown.find("Error 53");
  const std::size_t line = shown.find(note("probul", "PROBUL.DTA", dir));
  ASSERT_NE(error, std::string::npos) << shown;
  ASSERT_NE(line, std::string::npos) << shown;
  EXPECT_LT(error, line);
}

}  // namespace
