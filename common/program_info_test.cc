/*
 * Compares what program_info returns with a separate list of the programs and their files, so that
 * a usage text that loses a file name or outgrows the screen is noticed. The layout is measured on
 * a copy with a fixed data path, while names and commands are looked up in the real text. The last
 * test checks the suite's name and the form of its version, then the version line of each program.
 */
#include "common/program_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/run_program.h"

namespace common {
namespace {

// Lines are measured as if the data were installed under /usr/local, so a long install
// prefix does not fail the test.
std::vector<std::string> usage_lines(const ProgramInfo& info) {
  std::string text(info.usage);
  const std::string data(installed_data_dir());
  // The search goes on one character after the last hit. With an install under /usr/local the path
  // is replaced by itself, and a search from the same place would find it again without end.
  for (auto at = text.find(data); at != std::string::npos; at = text.find(data, at + 1)) {
    text.replace(at, data.size(), "/usr/local/share/stopcalc/data");
  }
  return testing::split_lines(text);
}

struct Expected {
  Program program;
  std::string name;
  std::vector<std::string> files;  // every file it reads or writes in the current directory
};

const Expected kExpected[] = {
    {Program::spcalc,
     "spcalc",
     {"DEFAULT.DFT", "RIFLE.DAT", "PISTOL.DAT", "MUZZLE.DAT", "BRITISH.DAT", "*.DAT", "DEFAULT.LVL",
      "*.LVL", "DEFAULT.CHK", "*.CHK"}},
    {Program::probul, "probul", {"PROBUL.DTA"}},
    {Program::ogwtab, "ogwtab", {"OGW.TXT"}},
    {Program::dwtab, "dwtab", {"DW.TXT"}},
};

TEST(ProgramInfo, UsageFitsOneScreenAndNamesTheFiles) {
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.name);
    const ProgramInfo& info = program_info(e.program);
    EXPECT_EQ(info.name, e.name);
    const std::string usage(info.usage);
    // back() must not be called on an empty string, so the test stops here if there is no text.
    ASSERT_FALSE(usage.empty());
    EXPECT_EQ(usage.back(), '\n');
    const std::vector<std::string> lines = usage_lines(info);
    EXPECT_LE(lines.size(), 24u);
    EXPECT_EQ(lines.front(), "Usage: " + e.name + " [--help | --version]");
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), 79u) << line;
      EXPECT_EQ(line.find('\t'), std::string::npos) << line;
      // The test for an empty line comes first because back() needs at least one character.
      EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
    }
    for (const std::string& file : e.files) {
      // A plain text search: "*.DAT" must appear with its asterisk and is not met by RIFLE.DAT.
      EXPECT_NE(usage.find(file), std::string::npos) << file;
    }
    EXPECT_NE(usage.find("man " + e.name), std::string::npos);
  }
}

TEST(ProgramInfo, UsageTellsHowToSetUpAFolderFromTheInstalledData) {
  const std::string data(installed_data_dir());
  EXPECT_EQ(data.substr(0, 1), "/");
  EXPECT_TRUE(data.ends_with("/share/stopcalc/data")) << data;
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.name);
    const std::string usage(program_info(e.program).usage);
    EXPECT_NE(usage.find("Installed data: " + data + "\n"), std::string::npos);
    EXPECT_NE(usage.find("  cp " + data + "/* . && " + e.name + "\n"), std::string::npos);
  }
}

TEST(ProgramInfo, AllProgramsShareTheSuiteVersion) {
  EXPECT_EQ(suite_name(), "stopcalc");
  // Three whole numbers with points between them, as the build defines it.
  const std::string version(suite_version());
  // Starts at 1 because there is one number more than there are points: 1.0.0 has two points and
  // three parts.
  int parts = 1;
  for (char c : version) {
    if (c == '.') {
      ++parts;
    } else {
      EXPECT_TRUE(c >= '0' && c <= '9') << version;
    }
  }
  EXPECT_EQ(parts, 3) << version;
  for (const Expected& e : kExpected) {
    EXPECT_EQ(version_line(program_info(e.program)), e.name + " (stopcalc) " + version);
  }
}

}  // namespace
}  // namespace common
