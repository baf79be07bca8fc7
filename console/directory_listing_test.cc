#include "console/directory_listing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/file_system.h"
#include "common/testing/run_program.h"
#include "console/console.h"
#include "console/testing/scripted_terminal.h"

namespace console {
namespace {

using common::DirEntry;
using common::ErrorCode;
using common::free_bytes;
using common::list_matching;
using common::testing::TempDir;
using testing::ScriptedTerminal;

// Makes a directory the current one for the length of a scope.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& dir) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

struct Listing {
  ScriptedTerminal terminal;
  Console console{terminal};
};

TEST(PrintListing, FourCellsToALine) {
  Listing listing;
  print_listing(listing.console,
                {{"A.DAT", false},
                 {"BRITISH.DAT", false},
                 {"MUZZLE.DAT", false},
                 {"OLD", true},
                 {"PISTOL.DAT", false},
                 {"README", false},
                 {"RIFLE.DAT", false}},
                123456789.0);
  EXPECT_EQ(listing.terminal.output,
            "\n"
            "A       .DAT      BRITISH .DAT      MUZZLE  .DAT      OLD         <DIR> \n"
            "PISTOL  .DAT      README            RIFLE   .DAT      \n"
            " 123456789 Bytes free\n");
}

TEST(PrintListing, LongNamesPrintLonger) {
  Listing listing;
  print_listing(listing.console,
                {{"VERYLONGNAME.DATA", false},
                 {"VERYLONGNAME.DATB", false},
                 {"VERYLONGNAME.DATC", false},
                 {"X.Y", true},
                 {"A.DAT", false},
                 {"B.DAT", false},
                 {"C.DAT", false},
                 {"AVERYVERYLONGFILENAMEINDEED.TXT", false}},
                1.5e12);
  EXPECT_EQ(listing.terminal.output,
            "\n"
            // 23-character cells: the fourth would start in column 70, and 70 + 17 >= 80.
            "VERYLONGNAME.DATA      VERYLONGNAME.DATB      VERYLONGNAME.DATC      \n"
            "X       .Y  <DIR> A       .DAT      B       .DAT      C       .DAT      \n"
            // Starting in column 73, a line end comes first, as for any cell there.
            "AVERYVERYLONGFILENAMEINDEED.TXT      \n"
            " 1500000000000 Bytes free\n");
}

TEST(PrintListing, AWideCellInColumn55FollowsTheFitRule) {
  Listing listing;
  print_listing(
      listing.console,
      {{"A.DAT", false}, {"B.DAT", false}, {"C.DAT", false}, {"ANOTHERLONGNAMES.TEXT", false}}, 0);
  EXPECT_EQ(listing.terminal.output,
            "\n"
            "A       .DAT      B       .DAT      C       .DAT      \n"
            "ANOTHERLONGNAMES.TEXT      \n"
            " 0 Bytes free\n");
}

TEST(ListDirectory, ListsMatchingEntriesOfTheCurrentDirectory) {
  TempDir dir;
  dir.write("RIFLE.DAT", "");
  dir.write("pistol.dat", "");
  dir.write("NOTES.TXT", "");
  dir.write(".HIDDEN.DAT", "");
  std::filesystem::create_directory(dir.path() / "OLD.DAT");
  InDirectory inside(dir.path());

  std::vector<DirEntry> entries = list_matching("*.DAT");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "OLD.DAT");
  EXPECT_TRUE(entries[0].is_directory);
  EXPECT_EQ(entries[1].name, "RIFLE.DAT");
  EXPECT_FALSE(entries[1].is_directory);
  EXPECT_EQ(entries[2].name, "pistol.dat");
  EXPECT_EQ(list_matching(".H*").size(), 1u);  // hidden names only when asked for

  Listing listing;
  list_directory(listing.console, "*.DAT");
  std::vector<std::string> lines = common::testing::split_lines(listing.terminal.output);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "OLD     .DAT<DIR> RIFLE   .DAT      pistol  .dat      ");
  // The free space changes as other programs write; its form does not.
  EXPECT_EQ(lines[2].front(), ' ');
  EXPECT_TRUE(lines[2].ends_with(" Bytes free")) << lines[2];
  EXPECT_EQ(lines[2].find_first_not_of(" 0123456789E+."), lines[2].find("Bytes free"));
  EXPECT_GT(free_bytes(), 0);
}

TEST(ListDirectory, NothingMatchingRaises53AndPrintsNothing) {
  TempDir dir;
  dir.write("RIFLE.DAT", "");
  InDirectory inside(dir.path());
  Listing listing;
  listing.console.print_text("BEFORE");
  listing.terminal.output.clear();
  EXPECT_ERROR(list_directory(listing.console, "*.LVL"), common::ErrorCode::file_not_found);
  EXPECT_EQ(listing.terminal.output, "");
  EXPECT_EQ(listing.console.column(), 7);
}

}  // namespace
}  // namespace console
