/*
 * Runs the check command on small files written to a temporary directory and compares its status,
 * standard output and standard error. Findings are expected on the output and refusals on the
 * error stream, and either kind of error gives status 1. Most messages are compared whole, line
 * and column included, so rewording a finding or moving an item in the sample bytes means changing
 * the expected text too. Each test has its own directory and shares no state with the others.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/testing/run_program.h"
#include "spload/command_fixture.h"

namespace spload {
namespace {

using common::testing::shipped_file;
using common::testing::TempDir;
using testing::Outcome;
using testing::run_spload;

TEST(CheckCommand, ListsFindingsAndRefusesWhatIsNoRegularFile) {
  TempDir dir;
  auto at = [&dir](const std::string& name) { return (dir.path() / name).string(); };
  dir.write("OK.DAT", shipped_file("RIFLE.DAT"));
  dir.write("BAD.DAT", "1, 0\r\n.308, A, 2, 1, X, 150, 2800\r\n");
  dir.write("notes.txt", "x");
  std::filesystem::create_directory(dir.path() / "DIR.DAT");
  // Opening a pipe for reading normally blocks until a writer appears, so a check that simply
  // opened it would hang here.
  ASSERT_EQ(mkfifo(at("PIPE.LVL").c_str(), 0600), 0);
  Outcome ok = run_spload({"check", at("OK.DAT")});
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.out, "");
  Outcome bad = run_spload({"check", at("OK.DAT"), at("BAD.DAT")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, at("BAD.DAT") +
                         ":2:28: error: no end record (a record with diameter 100) after "
                         "record 1: spcalc stops with ERROR # 62 after the last record\n");
  std::string all_errors;
  // The suffix alone gives three of these a kind, so they are refused only when their bytes are
  // read; notes.txt is refused earlier, for having no kind.
  for (const char* name : {"DIR.DAT", "PIPE.LVL", "notes.txt", "MISSING.CHK"}) {
    Outcome r = run_spload({"check", at(name)});
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_NE(r.err.find(at(name)), std::string::npos) << r.err;
    all_errors += r.err;
  }
  EXPECT_NE(all_errors.find("no such file"), std::string::npos) << all_errors;
  // A file that cannot be checked does not stop the others: one message each, then the
  // findings of the rest.
  Outcome mixed = run_spload({"check", at("notes.txt"), at("BAD.DAT"), at("MISSING.CHK")});
  EXPECT_EQ(mixed.status, 1);
  EXPECT_EQ(mixed.err, "spload: " + at("notes.txt") +
                           ": not a *.DAT, *.CHK, *.LVL or *.DFT file, nor one by its "
                           "content\nspload: " +
                           at("MISSING.CHK") + ": no such file\n");
  EXPECT_EQ(mixed.out, bad.out);
}

// A name that tells nothing: the file is checked as what its first bytes show.
TEST(CheckCommand, ANameOfNoKindIsCheckedByItsContent) {
  TempDir dir;
  // The end record keeps the bad weight the only finding. Its dashes raise none, since the item
  // rules look only at an end record's diameter.
  dir.write("mine.txt", "1, 0\r\n.308, A, 2, 1, X, 150gr, 2800\r\n100, END, -, -, -, 0, 0\r\n");
  const std::string name = (dir.path() / "mine.txt").string();
  const Outcome r = run_spload({"check", name});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, name +
                       ":2:19: error: record 1: text where the weight belongs: '150gr' reads "
                       "as 150\n");
}

// A name or a text from outside reaches the terminal with its control bytes shown, never
// as they are.
TEST(CheckCommand, ControlBytesInNamesAndTextsAreShown) {
  TempDir dir;
  const std::string bell = (dir.path() / "NO\aSUCH.DAT").string();
  Outcome missing = run_spload({"check", bell});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "spload: " + (dir.path() / "NO").string() + "\\x07SUCH.DAT: no such file\n");
  dir.write("ESC\x1b.DAT",
            "1, 0\r\n.308, A, 2, 1, X, 150\x85\ag, 2800\r\n100, END, -, -, -, 0, 0\r\n");
  Outcome found = run_spload({"check", (dir.path() / "ESC\x1b.DAT").string()});
  EXPECT_EQ(found.status, 1);
  EXPECT_EQ(found.out, (dir.path() / "ESC").string() +
                           "\\x1b.DAT:2:19: error: record 1: text where the weight belongs: "
                           "'150??g' reads as 150\n");
  EXPECT_EQ(found.out.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace spload
