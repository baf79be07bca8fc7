/*
 * Checks, on real files in temporary folders, how existing files are recognised and which outputs
 * a command is refused. Sample bytes are written under chosen names and the wording from recognise
 * is compared, since the refusal messages quote it. The output checks go through refusal, which
 * turns the raised exception into its text, so an empty string stands for an accepted list of
 * outputs. The last test also compares same_output with check_outputs on the same pairs, since the
 * two must agree on what one file is.
 */
#include "outputs/output_rule.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "common/testing/run_program.h"
#include "spload/chrono_fixture.h"

namespace outputs {
namespace {

using common::testing::TempDir;

std::string sample(const std::string& name) { return spload::testing::chrono_sample(name); }

// Only files::OutputRefused becomes text; an exception of another type leaves the helper and fails
// the test that called it.
std::string refusal(const std::vector<std::string>& targets, files::FileKind writing,
                    const std::vector<std::string>& inputs, bool force) {
  try {
    check_outputs(targets, writing, inputs, force);
  } catch (const files::OutputRefused& e) {
    return e.what();
  }
  return "";
}

// Every reader's formats are known from the file's first bytes, the suite's own and those
// of chrono/ and ballistics/; anything else is no one's.
TEST(Recognise, AsksEveryPartOfItsFormats) {
  TempDir dir;
  struct Case {
    std::string name;
    std::string bytes;
    std::string said;
  };
  // Names and contents disagree on purpose in places: old.txt holds the bytes of a .LVL file and
  // is still known. The two drag tables show that commas or tabs, mixed case and a blank line
  // before the header are accepted. An empty wording means no reader knows the file.
  const Case cases[] = {
      {"MINE.DAT", common::testing::shipped_file("BRITISH.DAT"), "a catalog"},
      {"old.txt", common::testing::shipped_file("DEFAULT.LVL"), "a *.LVL file"},
      {"xero.csv", sample("garmin-xero-fps.csv"),
       "a chronograph export (Garmin Xero (ShotView CSV))"},
      {"lab.csv", sample("labradar-series.csv"), "a chronograph export (LabRadar report)"},
      {"shots.csv", sample("labradar-2023/series3Shots.csv"),
       "a chronograph export (LabRadar per-shot export)"},
      {"LOG.CSV", sample("magnetospeed-series.csv"), "a chronograph export (MagnetoSpeed V3 log)"},
      {"list.txt", sample("twobox-list.csv"), "a bare list of chronograph speeds"},
      {"drag.csv", "mach,cd\n0,0.2\n1,0.4\n", "a mach,cd drag table"},
      {"drag.tsv", "\xEF\xBB\xBF\n Mach\tCd\r\n0\t.2\r\n", "a mach,cd drag table"},
      {"page.html", "<!DOCTYPE html>\n<p>2700</p>\n", ""},
      {"note.txt", "2700\n", ""},  // one speed is no list
      {"empty.csv", "", ""},
  };
  for (const Case& c : cases) {
    dir.write(c.name, c.bytes);
    EXPECT_EQ(recognise((dir.path() / c.name).string()).name, c.said) << c.name;
  }
  // A path that does not exist and a path that is a folder both give an empty name instead of an
  // error.
  EXPECT_FALSE(recognise((dir.path() / "none.csv").string()).known());
  EXPECT_FALSE(recognise(dir.path().string()).known());  // a folder
}

TEST(CheckOutputs, KeepsWhatAnyReaderKnowsUnlessForced) {
  TempDir dir;
  dir.write("lab.csv", sample("labradar-series.csv"));
  dir.write("drag.csv", "mach,cd\n0,0.2\n1,0.4\n");
  dir.write("page.html", "<p>old</p>\n");
  const std::string lab = (dir.path() / "lab.csv").string();
  // With FileKind::none as the kind to write, a recognised file counts as another kind, so the old
  // export stays.
  EXPECT_EQ(refusal({lab}, files::FileKind::none, {}, false),
            lab +
                ": is a chronograph export (LabRadar report), not replaced by another kind of "
                "file; nothing is written (--force replaces it)");
  const std::string drag = (dir.path() / "drag.csv").string();
  EXPECT_EQ(refusal({drag}, files::FileKind::loads_csv, {}, false),
            drag +
                ": is a mach,cd drag table, not replaced by a CSV of loads; nothing is "
                "written (--force replaces it)");
  // Force lifts the refusal for both files at once. The check itself writes nothing, so the two
  // files are still there for the cases below.
  EXPECT_EQ(refusal({lab, drag}, files::FileKind::none, {}, true), "");
  // One target exists but no reader knows it, the other does not exist yet; both pass without
  // force.
  EXPECT_EQ(refusal({(dir.path() / "page.html").string(), (dir.path() / "new.csv").string()},
                    files::FileKind::none, {}, false),
            "");
  // A suite file of another kind and an input, as files/ words them.
  dir.write("MINE.DAT", common::testing::shipped_file("BRITISH.DAT"));
  const std::string mine = (dir.path() / "MINE.DAT").string();
  EXPECT_NE(refusal({mine}, files::FileKind::none, {}, false).find(": is a catalog, not replaced"),
            std::string::npos);
  // Force is on here and the output is still refused, because force does not lift the rule about
  // inputs.
  EXPECT_NE(refusal({lab}, files::FileKind::none, {lab}, true).find("is also read by this command"),
            std::string::npos);
}

// Two outputs of one command are one file by any name: the same inode once it exists, the
// same resolved folder and name before.
TEST(CheckOutputs, TwoOutputsThatAreOneFileAreRefused) {
  TempDir dir;
  const std::string folder = dir.path().string();
  std::filesystem::create_directory(dir.path() / "sub");
  std::filesystem::create_directory_symlink(dir.path() / "sub", dir.path() / "link");
  struct Case {
    std::string a, b;
    bool same;
  };
  // None of these y files exists when it is compared, so there is no inode to look at and the
  // resolved folder plus the name must decide. For example link/y.csv resolves to sub/y.csv, which
  // makes the third pair one file.
  const Case cases[] = {
      {folder + "/y.csv", folder + "/./y.csv", true},
      {folder + "/y.csv", folder + "/sub/../y.csv", true},
      {folder + "/sub/y.csv", folder + "/link/y.csv", true},
      {folder + "/y.csv", folder + "/y.html", false},
      {folder + "/sub/y.csv", folder + "/y.csv", false},
      {"y.csv", "./y.csv", true},  // relative to the working folder
      {"sub/../y.csv", "y.csv", true},
  };
  // The relative names are of the working folder; the test's own is put back after.
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  for (const Case& c : cases) {
    EXPECT_EQ(same_output(c.a, c.b), c.same) << c.a << " " << c.b;
    const std::string said = refusal({c.a, c.b}, files::FileKind::none, {}, false);
    // The refusal text must be empty exactly when the names differ: y.csv with y.html passes,
    // y.csv with ./y.csv is refused.
    EXPECT_EQ(said.empty(), !c.same) << said;
  }
  std::filesystem::current_path(was);
  dir.write("a.csv", "old\n");
  // A hard link gives one inode two names in the same folder, so comparing folder and name would
  // miss it. The link must exist for the next check to mean anything, hence ASSERT.
  ASSERT_EQ(link((dir.path() / "a.csv").c_str(), (dir.path() / "b.csv").c_str()), 0);
  EXPECT_EQ(refusal({folder + "/a.csv", folder + "/b.csv"}, files::FileKind::none, {}, true),
            folder + "/b.csv: is the same file as " + folder +
                "/a.csv, another output of this command; nothing is written");
}

}  // namespace
}  // namespace outputs
