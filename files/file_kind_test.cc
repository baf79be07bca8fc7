/*
 * Checks how kinds are told by name and by content, and then the rule that guards outputs. The
 * first group feeds byte strings and names straight to the recognisers and uses scratch files
 * where a file must be opened. The second builds targets in a scratch folder and asks check_output
 * through a helper that turns a refusal into its message, an empty string meaning that the target
 * was accepted.
 */
#include "files/file_kind.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/testing/run_program.h"
#include "common/testing/scratch_nodes.h"

namespace files {
namespace {

using common::testing::TempDir;

// Two numbers in the first line and 42 more, eight to a line, make the 44 of a settings file. The
// last number is followed by a comma and a blank, which add no item. The leading 1 would also do
// as a catalog's range count, but item 3, where a catalog has its name, is a number here.
std::string settings_numbers() {
  std::string text = "1, .5\r\n";
  for (int i = 0; i < 42; ++i) text += std::to_string(i + 2) + (i % 8 == 7 ? "\r\n" : ", ");
  return text + "\r\n";
}

TEST(FileKind, ContentShowsTheSuiteFilesAndNothingElse) {
  // The END row is a catalog at its smallest: one range, then the end record's diameter 100 and
  // its name. In the row with the quoted Mauser, the count 2 puts the diameter at item 3, where a
  // text stands instead. The report's CSV does contain TLR, but not as its first item.
  const struct {
    std::string bytes;
    FileKind kind;
  } cases[] = {
      {"3, 0, 100, 200\r\n.308, 308 WIN, 2, 2, PSP, 150, 2820, 2533, 2263\r\n", FileKind::catalog},
      {"3,0,100,200\r.308,308 WIN,2,2,PSP,150,2820,2533,2263\r", FileKind::catalog},  // CR only
      {"1, 0\n100, END, -, -, -, 0, 0\n", FileKind::catalog},                         // no load
      {"2, 0, 100\r\n\"7x57, Mauser\", ", FileKind::none},  // a header, then no diameter
      {".224, OGW 2300 FPS, 1A, 1.5, PROP 1.35 RIFLE, 58.1, 536, .78\r\n", FileKind::reference},
      {"    TLR,    TRN,    RSP\r\n  0.997,  5.261\r\n", FileKind::limits},
      {settings_numbers(), FileKind::settings},
      {"diameter_in,name,class,cxp,description,weight_gr,v0_fps\r\n", FileKind::loads_csv},
      {"ggreport,figure,range\r\n.308,TLR,0\r\n", FileKind::none},  // a report's CSV
      {"<!DOCTYPE html>\n<html>", FileKind::none},
      {"", FileKind::none},
      {"12, 0, 100\r\n", FileKind::none},  // more ranges than a catalog holds
  };
  // One loop covers the table; the bytes are printed on failure to show which row it was.
  for (const auto& c : cases) EXPECT_EQ(kind_by_content(c.bytes), c.kind) << c.bytes;
}

TEST(FileKind, NameCountsWhateverTheFileHolds) {
  // These names need no files behind them, as kind_by_name looks at the text of the path alone.
  EXPECT_EQ(kind_by_name("RIFLE.DAT"), FileKind::catalog);
  EXPECT_EQ(kind_by_name("sub/my.dat"), FileKind::catalog);
  EXPECT_EQ(kind_by_name("DEFAULT.CHK"), FileKind::reference);
  EXPECT_EQ(kind_by_name("x.Lvl"), FileKind::limits);
  EXPECT_EQ(kind_by_name("./default.dft"), FileKind::settings);
  EXPECT_EQ(kind_by_name("OTHER.DFT"), std::nullopt);
  EXPECT_EQ(kind_by_name("loads.csv"), std::nullopt);
  // The dot belongs to the suffix.
  EXPECT_EQ(kind_by_name("DAT"), std::nullopt);

  TempDir dir;
  // An empty file has no content to recognise, so the limits expected below can come from the name
  // alone.
  dir.write("EMPTY.LVL", "");
  dir.write("loads.txt", "3, 0, 100, 200\r\n.308, 308 WIN, 2, 2, PSP, 150, 1, 2, 3\r\n");
  EXPECT_EQ(kind_of_file((dir.path() / "EMPTY.LVL").string()), FileKind::limits);
  EXPECT_EQ(kind_of_file((dir.path() / "loads.txt").string()), FileKind::catalog);
  // The name says nothing and the file cannot be opened, so an empty head is judged, which gives
  // none.
  EXPECT_EQ(kind_of_file((dir.path() / "missing.txt").string()), FileKind::none);
}

TEST(FileKind, ASuffixTellsTheKindAReaderIsGivenAnyName) {
  // A reader given a file by name (spload check, --dft) takes *.DFT as settings; the
  // output rule only DEFAULT.DFT. Bytes above 127 in a name are no letters of a suffix.
  const struct {
    // Some names hold raw bytes above 127. The literal with \xc4 is split in two because the A
    // after it is a hex digit and would join the escape.
    std::string_view name;
    std::optional<FileKind> by_suffix, by_name;
  } cases[] = {
      {"MY.DFT", FileKind::settings, std::nullopt},
      {"dir/default.Dft", FileKind::settings, FileKind::settings},
      {"XDEFAULT.DFT", FileKind::settings, std::nullopt},
      {"\xe9t\xe9.dat", FileKind::catalog, FileKind::catalog},
      {"x.D\xc1T", std::nullopt, std::nullopt},
      {"x.\xc4"
       "AT",
       std::nullopt, std::nullopt},
      {"lvl/x", std::nullopt, std::nullopt},
      {"loads.csv", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kind_by_suffix(c.name), c.by_suffix) << c.name;
    EXPECT_EQ(kind_by_name(c.name), c.by_name) << c.name;
  }

  TempDir dir;
  // The same catalog bytes go under two names, so a difference between the results below comes
  // from the name.
  const std::string catalog = "1, 0\r\n100, END, -, -, -, 0, 0\r\n";
  dir.write("MY.DFT", catalog);
  dir.write("notes", catalog);
  const std::string mine = (dir.path() / "MY.DFT").string();
  const std::string notes = (dir.path() / "notes").string();
  // The reader's rule goes by the suffix *.DFT; the output rule on the next line wants the full
  // name DEFAULT.DFT, and so falls back on the content.
  EXPECT_EQ(kind_to_read(mine), FileKind::settings);
  EXPECT_EQ(kind_of_file(mine), FileKind::catalog);
  EXPECT_EQ(kind_to_read(notes), FileKind::catalog);
  EXPECT_EQ(file_head(notes), catalog);
  EXPECT_EQ(kind_of(notes, file_head(notes)), FileKind::catalog);
  // kind_of opens nothing: the name answers first and the empty head is not looked at.
  EXPECT_EQ(kind_of("RIFLE.DAT", ""), FileKind::catalog);
  EXPECT_EQ(kind_of("x.txt", "    TLR,    TRN\r\n"), FileKind::limits);
  EXPECT_EQ(file_head((dir.path() / "missing").string()), "");
  EXPECT_EQ(file_head(dir.path().string()), "");  // a folder is not read

  // A head cut at the limit: one byte more than kind_by_content looks at.
  dir.write("long.txt", std::string(2 * kKindHeadBytes, 'x'));
  EXPECT_EQ(file_head((dir.path() / "long.txt").string()).size(), kKindHeadBytes + 1);
}

TEST(FileKind, NamesInWords) {
  EXPECT_EQ(std::string(kind_noun(FileKind::catalog)) + ", not " +
                std::string(kind_noun(FileKind::limits)),
            "a catalog, not a limit file");
  EXPECT_EQ(kind_noun(FileKind::settings), "a settings file");
  EXPECT_EQ(kind_noun(FileKind::reference), "a reference-cartridge file");
  EXPECT_EQ(kind_noun(FileKind::none), "no suite file");
}

// Catches OutputRefused alone, so any other exception fails the calling test. Each refusal has a
// text, so "" can stand for an accepted target.
std::string refusal(const std::string& target, FileKind writing,
                    const std::vector<std::string>& inputs, bool force = false) {
  try {
    check_output(target, writing, inputs, force);
  } catch (const OutputRefused& refused) {
    return refused.what();
  }
  return "";
}

TEST(OutputRule, AnInputIsNeverTheOutputThroughAnyName) {
  TempDir dir;
  const std::string catalog = (dir.path() / "RIFLE.DAT").string();
  dir.write("RIFLE.DAT", "1, 0\r\n100, END, -, -, -, 0, 0\r\n");
  // A hard link shares the inode and a symbolic link leads to it, so both are the input itself,
  // whatever their names say. The relative link target is resolved from the link's own folder.
  std::filesystem::create_hard_link(catalog, dir.path() / "HARD.DAT");
  std::filesystem::create_symlink("RIFLE.DAT", dir.path() / "soft.csv");
  for (const std::string& target :
       {catalog, (dir.path() / "." / "RIFLE.DAT").string(), (dir.path() / "HARD.DAT").string(),
        (dir.path() / "soft.csv").string()}) {
    // --force never lets an output over its own input.
    EXPECT_NE(refusal(target, FileKind::loads_csv, {catalog}, true).find("is also read"),
              std::string::npos)
        << target;
  }
  // A target that does not exist yet is no input and replaces nothing.
  EXPECT_EQ(refusal((dir.path() / "new.csv").string(), FileKind::loads_csv, {catalog}), "");
}

TEST(OutputRule, AnotherKindIsReplacedOnlyWithForce) {
  TempDir dir;
  dir.write("DEFAULT.LVL", "");
  dir.write("PISTOL.DAT", "1, 0\r\n100, END, -, -, -, 0, 0\r\n");
  dir.write("loads.csv", "diameter_in,name,class,cxp,description,weight_gr,v0_fps\r\n");
  dir.write("notes.txt", "my notes\n");
  dir.write("cat.txt", "1, 0\r\n100, END, -, -, -, 0, 0\r\n");
  // The targets are tried without inputs and are writable, which leaves the kind as the one ground
  // for refusal.
  const struct {
    const char* target;
    FileKind writing;
    bool refused;
  } cases[] = {
      {"DEFAULT.LVL", FileKind::catalog, true},   // by name, though empty
      {"PISTOL.DAT", FileKind::loads_csv, true},  // a catalog under a CSV
      {"PISTOL.DAT", FileKind::catalog, false},   // the same kind
      {"loads.csv", FileKind::catalog, true},     // a CSV of loads under a catalog
      {"loads.csv", FileKind::loads_csv, false},
      {"cat.txt", FileKind::loads_csv, true},   // a catalog by its content
      {"notes.txt", FileKind::catalog, false},  // no suite file
      {"notes.txt", FileKind::none, false},
      {"PISTOL.DAT", FileKind::none, true},  // a report over a catalog
  };
  for (const auto& c : cases) {
    const std::string target = (dir.path() / c.target).string();
    const std::string message = refusal(target, c.writing, {});
    EXPECT_EQ(!message.empty(), c.refused) << c.target << ": " << message;
    // A refusal over the kind has to mention --force, and force must then lift it.
    if (c.refused) {
      EXPECT_NE(message.find("--force"), std::string::npos) << message;
      EXPECT_EQ(refusal(target, c.writing, {}, true), "") << c.target;
    }
  }
  // Pins the whole message once: the path, the kind found, the kind to be written and the way out.
  EXPECT_EQ(refusal((dir.path() / "DEFAULT.LVL").string(), FileKind::catalog, {}),
            (dir.path() / "DEFAULT.LVL").string() +
                ": is a *.LVL file, not replaced by a catalog; nothing is written (--force "
                "replaces it)");
}

TEST(OutputRule, AWriteProtectedFileIsRefusedEvenWithForce) {
  TempDir dir;
  dir.write("RIFLE.DAT", "1, 0\r\n100, END, -, -, -, 0, 0\r\n");
  // The counterpart with ordinary permissions: without it, a rule that refused everything would
  // pass.
  dir.write("open.DAT", "1, 0\r\n100, END, -, -, -, 0, 0\r\n");
  chmod((dir.path() / "RIFLE.DAT").c_str(), 0444);
  const std::string locked = (dir.path() / "RIFLE.DAT").string();
  const std::string open = (dir.path() / "open.DAT").string();
  // Root may write a read-only file: the rule is an ordinary user's.
  std::string why;
  const auto status = common::testing::as_ordinary_user(
      dir.path(),
      [&] {
        // Force is on and the kinds agree, so the missing write permission is the only reason left
        // to refuse.
        const std::string message = refusal(locked, FileKind::catalog, {}, true);
        if (message.find("a file you may not write") == std::string::npos) return 1;
        return refusal(open, FileKind::catalog, {}) == "" ? 0 : 2;
      },
      why);
  // Where the check cannot be run as an ordinary user, the test is skipped with the reason and
  // does not fail.
  if (!status) GTEST_SKIP() << why;
  EXPECT_EQ(*status, 0) << "1: the protected file was not refused, 2: the open one was";
}

}  // namespace
}  // namespace files
