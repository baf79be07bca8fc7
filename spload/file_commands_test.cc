/*
 * Runs the file commands on real files in a temporary directory and compares exit status, messages
 * and the bytes left on disk. The fixture supplies the directory and two string streams, and one
 * sample load serves the add tests. The streams gather text over several calls, so a test empties
 * them where it wants the output of one call alone. The refusal tests also look at the old file or
 * the directory listing, to show that nothing was changed or left behind.
 */
#include "spload/file_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "common/testing/run_program.h"
#include "spload/units.h"

namespace spload {
namespace {

using common::testing::TempDir;

using common::testing::shipped_file;

mode_t permissions(const std::filesystem::path& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  // The mask drops the file type bits and keeps the permission, set-id and sticky bits. After a
  // failed stat the zeroed struct gives 0, which does not match the mode expected below.
  return status.st_mode & 07777;
}

// GoogleTest builds a new fixture for each test, so no files or messages carry over from one to
// the next.
class FileCommands : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return (dir_.path() / name).string(); }

  TempDir dir_;
  std::ostringstream out_, err_;
};

NewLoad hand_load() {
  // The values follow the order of NewLoad's fields. The comma in the description matters: it
  // forces quotes around that text in the record line.
  return NewLoad{"30-06 SPRG HANDLOAD",
                 "2M",
                 "1.5",
                 "165 GR SPITZER, 50.0 GR POWDER",
                 .308f,
                 165,
                 {2810, ballistics::BallisticCoefficient(0.447), ballistics::DragModel::g1},
                 ballistics::air_of(ballistics::kIcao)};
}

TEST_F(FileCommands, CheckListsFindingsAndRefusesWhatIsNoRegularFile) {
  dir_.write("OK.DAT", shipped_file("RIFLE.DAT"));
  dir_.write("BAD.DAT", "1, 0\r\n.308, A, 2, 1, X, 150, 2800\r\n");
  dir_.write("notes.txt", "x");
  std::filesystem::create_directory(dir_.path() / "DIR.DAT");
  // No process writes to this FIFO, so a plain blocking open would hang the test instead of
  // failing it.
  ASSERT_EQ(mkfifo(at("PIPE.LVL").c_str(), 0600), 0);
  EXPECT_EQ(check_files({at("OK.DAT")}, out_, err_), 0);
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(check_files({at("OK.DAT"), at("BAD.DAT")}, out_, err_), 1);
  // The second line of BAD.DAT has 27 characters, so column 28 is the place just after its last
  // one. OK.DAT adds nothing, which is why the whole stream can be compared.
  EXPECT_EQ(out_.str(), at("BAD.DAT") +
                            ":2:28: error: no end record (a record with diameter 100) after "
                            "record 1: spcalc stops with ERROR # 62 after the last record\n");
  for (const char* name : {"DIR.DAT", "PIPE.LVL", "notes.txt", "MISSING.CHK"}) {
    err_.str("");
    EXPECT_EQ(check_files({at(name)}, out_, err_), 1) << name;
    EXPECT_NE(err_.str().find(at(name)), std::string::npos) << err_.str();
  }
  // The stream was last emptied for MISSING.CHK, the final name of the loop, so this message is
  // about that file.
  EXPECT_NE(err_.str().find("no such file"), std::string::npos) << err_.str();
}

TEST_F(FileCommands, AddInsertsTheLoadAndKeepsBytesAndPermissions) {
  const std::string rifle = shipped_file("RIFLE.DAT");
  dir_.write("RIFLE.DAT", rifle);
  // 0640 differs from the 0644 that a new file gets under the common umask 022, so finding it
  // again later shows that the bits were carried over.
  std::filesystem::permissions(at("RIFLE.DAT"), std::filesystem::perms(0640));
  NewLoad load = hand_load();
  ASSERT_EQ(add_to_catalog(at("RIFLE.DAT"), load, false, out_, err_), 0) << err_.str();
  EXPECT_EQ(err_.str(), "");
  const std::string after = dir_.read("RIFLE.DAT");
  // The expected velocities come from a direct call to the ballistics code. The ranges listed must
  // be those of RIFLE.DAT, because the record line is compared in full.
  std::vector<int> expected =
      ballistics::velocities_at(load.load, load.air, {0, 100, 200, 300, 400, 500});
  std::string line = ".308, 30-06 SPRG HANDLOAD, 2M, 1.5, \"165 GR SPITZER, 50.0 GR POWDER\", 165";
  for (int v : expected) line += ", " + std::to_string(v);
  // Searches from the back to find the end record. The expected file is the old bytes up to there,
  // the new line with CR LF, then the old rest.
  const std::size_t end_record = rifle.rfind("100, END");
  EXPECT_EQ(after, rifle.substr(0, end_record) + line + "\r\n" + rifle.substr(end_record));
  EXPECT_EQ(permissions(at("RIFLE.DAT")), 0640u);
  CatalogLayout layout;
  // Counts the records of the shipped file, so that the test does not depend on a fixed number.
  check_bytes(rifle, FileKind::catalog, &layout);
  EXPECT_NE(out_.str().find("record " + std::to_string(layout.records + 1) + " added: " + line),
            std::string::npos)
      << out_.str();
  EXPECT_EQ(dir_.names(), std::vector<std::string>{"RIFLE.DAT"});  // no temporary left

  out_.str("");
  // Works on the file already changed above: the line is printed alone and the bytes stay as the
  // first call left them.
  ASSERT_EQ(add_to_catalog(at("RIFLE.DAT"), load, true, out_, err_), 0);
  EXPECT_EQ(out_.str(), line + "\n");
  EXPECT_EQ(dir_.read("RIFLE.DAT"), after);
}

TEST_F(FileCommands, AddThroughALinkChangesTheFileItNamesAndKeepsTheLink) {
  std::filesystem::create_directory(dir_.path() / "shared");
  dir_.write("shared/CLUB.DAT", "1, 0\r\n100, END, -, -, -, 0, 0\r\n");
  // The relative target is resolved from the folder that holds the link, not from the working
  // directory of the test.
  std::filesystem::create_symlink("shared/CLUB.DAT", dir_.path() / "CLUB.DAT");
  ASSERT_EQ(add_to_catalog(at("CLUB.DAT"), hand_load(), false, out_, err_), 0) << err_.str();
  // A rename over the link itself would have left a regular file at this name.
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.path() / "CLUB.DAT"));
  // The catalog has the single range 0, so the one velocity in the record is the muzzle velocity,
  // 2810.
  EXPECT_EQ(dir_.read("shared/CLUB.DAT"),
            "1, 0\r\n.308, 30-06 SPRG HANDLOAD, 2M, 1.5, \"165 GR SPITZER, 50.0 GR POWDER\", 165, "
            "2810\r\n100, END, -, -, -, 0, 0\r\n");
}

TEST_F(FileCommands, AddChangesNothingWhenItCannot) {
  const std::string broken = "2, 0, 100\r\n.308, A, 2, 1, X, 150, 2800\r\n";  // no end record
  dir_.write("BROKEN.DAT", broken);
  dir_.write("ODD.DAT", "1, 12.5\r\n100, END, -, -, -, 0, 0\r\n");
  dir_.write("FAR.DAT", "2, 0, 9000\r\n100, END, -, -, -, 0, 0, 0\r\n");
  std::filesystem::create_directory(dir_.path() / "DIR.DAT");
  ASSERT_EQ(mkfifo(at("PIPE.DAT").c_str(), 0600), 0);
  NewLoad load = hand_load();
  struct Case {
    const char* catalog;
    int status;
    std::string message;
  };
  // The cases fail at different stages: BROKEN.DAT in the catalog check, ODD.DAT in the conversion
  // of ranges to whole yards, FAR.DAT in the flight, and the last two when the file is read.
  const Case cases[] = {
      {"BROKEN.DAT", 1, ": not used: it has errors"},
      {"ODD.DAT", 1, "the range 12.5 yd is not a whole number of yards; nothing added"},
      {"FAR.DAT", 1,
       " yd, before the catalog's last range of 9000 yd: the bullet is falling, not flying; "
       "nothing added"},
      {"DIR.DAT", 1, "is a folder, not a file"},
      {"PIPE.DAT", 1, "is a FIFO, not a regular file"},
  };
  for (const Case& c : cases) {
    err_.str("");
    EXPECT_EQ(add_to_catalog(at(c.catalog), load, false, out_, err_), c.status) << c.catalog;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.catalog << ": " << err_.str();
  }
  EXPECT_EQ(dir_.read("BROKEN.DAT"), broken);
  load.description = "TAB\tHERE";
  err_.str("");
  try {
    // ODD.DAT would end with status 1 because of its range of 12.5. That UsageError comes out
    // instead shows that the texts are checked before the catalog.
    add_to_catalog(at("ODD.DAT"), load, false, out_, err_);
    ADD_FAILURE() << "a tab in the description was taken";
  } catch (const UsageError& error) {
    EXPECT_STREQ(error.what(), "--description: the text holds a control character");
  }
  // Just the five entries made above remain, so no failed call left a temporary file behind.
  EXPECT_EQ(dir_.names(),
            (std::vector<std::string>{"BROKEN.DAT", "DIR.DAT", "FAR.DAT", "ODD.DAT", "PIPE.DAT"}));
}

TEST_F(FileCommands, ExportThenImportGivesTheSameCatalogFile) {
  dir_.write("PISTOL.DAT", shipped_file("PISTOL.DAT"));
  ASSERT_EQ(export_catalog(at("PISTOL.DAT"), at("pistol.csv"), out_, err_), 0) << err_.str();
  ASSERT_EQ(import_catalog(at("pistol.csv"), at("BACK.DAT"), ImportSettings{}, out_, err_), 0)
      << err_.str();
  // Compares bytes, not parsed records, so spacing, quoting and line ends must survive the trip
  // through CSV as well.
  EXPECT_EQ(dir_.read("BACK.DAT"), shipped_file("PISTOL.DAT"));
  EXPECT_EQ(err_.str(), "");
}

TEST_F(FileCommands, ImportWritesNothingWhenTheCsvOrItsCatalogHasErrors) {
  // These bytes are no valid catalog, but import does not read its target, so they serve as a
  // marker that shows any write.
  dir_.write("OLD.DAT", "old");
  const std::string header = "diameter_in,name,weight_gr,v0_fps,v100_fps\r\n";
  // heavy starts after ".308,B,", which is 7 bytes, hence column 8 in the message, and it is the
  // third cell, hence C. This file fails while the CSV is parsed.
  dir_.write("cells.csv", header + ".308,A,150,2800,2500\r\n.308,B,heavy,2800,2500\r\n");
  // These cells all parse as numbers; the error appears only when the finished catalog is checked.
  // Record 2 is traced back to row 3, since the header is row 1.
  dir_.write("zero.csv", header + ".308,A,150,2800,2500\r\n0,B,150,2800,2500\r\n");
  EXPECT_EQ(import_catalog(at("cells.csv"), at("OLD.DAT"), {}, out_, err_), 1);
  EXPECT_EQ(err_.str(), at("cells.csv") +
                            ":3:8: error: row 3, column C (weight_gr): 'heavy' is not a number\n"
                            "spload: " +
                            at("OLD.DAT") + ": not written\n");
  err_.str("");
  EXPECT_EQ(import_catalog(at("zero.csv"), at("OLD.DAT"), {}, out_, err_), 1);
  EXPECT_EQ(err_.str(), at("zero.csv") +
                            ":3:1: error: row 3, record 2: a diameter of 0: spcalc stops with "
                            "ERROR # 11 when the catalog is browsed from minimum diameter 0\n"
                            "spload: " +
                            at("OLD.DAT") + ": not written\n");
  EXPECT_EQ(dir_.read("OLD.DAT"), "old");
}

}  // namespace
}  // namespace spload
