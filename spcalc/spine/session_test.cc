#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/testing/run_program.h"
#include "spcalc/spine/spine_fixtures.h"

namespace spcalc::testing {
namespace {

using common::testing::split_lines;
using common::testing::TempDir;

const std::vector<std::string> kTitle{
    "\f VERAXIS v2.00, 25 October 2004",
    " STOPPING POWER AND PENETRATION OF HUNTING CARTRIDGES, RATED BY GAME GUIDE",
    " CATALOGS, LIMIT FILES AND DEFAULT.DFT ARE READ FROM THE CURRENT DIRECTORY"};

std::vector<std::string> concat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(MainMenu, StartUpShowsTitleAndMenuWithStartValues) {
  TempDir dir;
  write_standard_files(dir);
  auto result = run_spcalc(dir, "8\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(split_lines(result.output), concat({kTitle, main_menu_lines(" 1 ", "8")}));
}

TEST(MainMenu, OtherChoicesPrintTheMenuAgain) {
  TempDir dir;
  write_standard_files(dir);
  auto result = run_spcalc(dir, "9\n0\n1.5\n-2\n8\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(split_lines(result.output),
            concat({kTitle, main_menu_lines(" 1 ", "9"), main_menu_lines(" 1 ", "0"),
                    main_menu_lines(" 1 ", "1.5"), main_menu_lines(" 1 ", "-2"),
                    main_menu_lines(" 1 ", "8")}));
}

TEST(MainMenu, MissingSettingsFileStillGivesStartValues) {
  TempDir dir;
  auto result = run_spcalc(dir, "8\n");
  EXPECT_EQ(result.status, 0);
  // The gel multiplier of the file is missing; every other setting has its start value.
  EXPECT_EQ(split_lines(result.output),
            concat({kTitle, {"", "FILE NOT FOUND"}, main_menu_lines(" 0 ", "8")}));
}

TEST(MainMenu, ShortSettingsFileEndsTheProgram) {
  TempDir dir;
  dir.write("DEFAULT.DFT", "1, .5, 1.574, 1.983\r\n");
  auto result = run_spcalc(dir, "8\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(split_lines(result.output),
            concat({kTitle, {"", "UNEXPECTED ERROR, ENDING PROGRAM", "ERROR # 62 "}}));
}

// Running out of memory anywhere in a session is one more error for the main handler.
TEST(MainMenu, OutOfMemoryEndsThroughTheMainHandler) {
  TempDir dir;
  write_standard_files(dir);
  // Menu (1), the rifle catalog, then the memory runs out before the diameter is read.
  auto result = run_session(dir, {"1", "1", "", "8"}, [](int line) {
    if (line == 2) throw std::bad_alloc();
  });
  EXPECT_EQ(result.status, 1);
  auto lines = split_lines(result.output);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{"UNEXPECTED ERROR, ENDING PROGRAM", "ERROR # 7 "}));
}

// A library's exception that nothing caught is one more unexpected error: the message,
// number 51 and status 1, never an abort.
TEST(MainMenu, AnExceptionOfALibraryEndsThroughTheMainHandler) {
  TempDir dir;
  write_standard_files(dir);
  auto result = run_session(dir, {"1", "1", "", "8"}, [](int line) {
    if (line == 2) throw std::invalid_argument("ranges must rise from 0");
  });
  EXPECT_EQ(result.status, 1);
  auto lines = split_lines(result.output);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{"UNEXPECTED ERROR, ENDING PROGRAM", "ERROR # 51 "}));
}

TEST(MainMenu, EndOfInputEndsWithStatusThree) {
  TempDir dir;
  write_standard_files(dir);
  EXPECT_EQ(run_spcalc(dir, "").status, 3);
  // In the middle of a menu as well: the program does not loop on empty answers.
  auto result = run_spcalc(dir, "3\n\n");
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(count_lines(result.output, " (1) CARTRIDGE CATALOGS"), 1);
}

TEST(MainMenu, EnterChoosesTheCatalogs) {
  TempDir dir;
  write_standard_files(dir);
  auto result = run_spcalc(dir, "\n");
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(count_lines(result.output, " CARTRIDGE CATALOGS:"), 1);
  EXPECT_EQ(count_lines(result.output, " ENTER CHOISE  [ 1 ] ? "), 2);
}

}  // namespace
}  // namespace spcalc::testing
