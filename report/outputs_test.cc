#include "report/outputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "common/testing/run_program.h"
#include "report/catalog_report.h"

namespace ggreport {
namespace {

using common::testing::TempDir;

std::set<std::string> names_in(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The second file cannot take its place (a folder has appeared at its name meanwhile):
// the first is put back as it was, or removed when there was none before, and nothing is
// left behind.
// A first name as long as a folder allows keeps its old file under a name that fits too.
TEST(Outputs, AFailedSecondFilePutsTheFirstBack) {
  for (const std::string& first_name : {std::string("r.csv"), std::string(250, 'r') + ".csv"}) {
    for (bool old_first : {true, false}) {
      SCOPED_TRACE((old_first ? "an old first file, " : "no first file before, ") +
                   std::to_string(first_name.size()) + " bytes");
      TempDir dir;
      const std::string first = (dir.path() / first_name).string();
      const std::string second = (dir.path() / "PAGE").string();
      if (old_first) dir.write(first_name, "old\r\n");
      std::ostringstream standard_output;
      try {
        Outputs outputs(standard_output);
        outputs.write(outputs.add(first), "new CSV\r\n");
        outputs.write(outputs.add(second), "<html>");
        outputs.write(outputs.add("-"), "to standard output");
        std::filesystem::create_directory(second);
        outputs.commit();
        ADD_FAILURE() << "committed";
      } catch (const DataError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind(second + ": cannot be written: the new file cannot replace it", 0),
                  0u)
            << message;
      }
      std::set<std::string> names = names_in(dir);
      for (const std::string& name : names) {
        EXPECT_TRUE(name == first_name || name == "PAGE") << "left behind: " << name;
      }
      EXPECT_EQ(dir.exists(first_name), old_first);
      if (old_first) {
        EXPECT_EQ(dir.read(first_name), "old\r\n");
      }
    }
  }
}

TEST(Outputs, EveryFileInPlaceAfterCommit) {
  TempDir dir;
  dir.write("a.csv", "old");
  std::ostringstream standard_output;
  {
    Outputs outputs(standard_output);
    const std::size_t a = outputs.add((dir.path() / "a.csv").string());
    const std::size_t b = outputs.add((dir.path() / "b.html").string());
    const std::size_t out = outputs.add("-");
    outputs.write(a, "new a");
    outputs.write(out, "on ");
    outputs.write(b, "new b");
    outputs.write(out, "standard output");
    // Nothing takes its place before the commit.
    EXPECT_EQ(dir.read("a.csv"), "old");
    EXPECT_FALSE(dir.exists("b.html"));
    outputs.commit();
  }
  EXPECT_EQ(dir.read("a.csv"), "new a");
  EXPECT_EQ(dir.read("b.html"), "new b");
  EXPECT_EQ(standard_output.str(), "on standard output");
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"a.csv", "b.html"}));
}

}  // namespace
}  // namespace ggreport
