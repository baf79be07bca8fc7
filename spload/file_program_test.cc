/*
 * Runs spload's subcommands on small files in a temporary folder and compares exit statuses,
 * messages and the bytes written. The first test sends the same loads through add, import and
 * table and expects one set of velocities from all three. The second walks a list of command lines
 * for their status and message, then looks closely at what check, import and export print. The
 * third runs one import on a terminal and again without one, since only the terminal may show
 * progress. Each test makes its own folder, so none depends on files left by another.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/testing/run_program.h"
#include "files/catalog_file.h"
#include "spload/check.h"
#include "spload/command_fixture.h"

namespace spload {
namespace {

using common::testing::TempDir;

using testing::Outcome;
constexpr auto spload = testing::run_spload;

// A separator at the end adds no empty part: "a\nb\n" gives two parts, and an empty text gives
// none. The row counts below rely on this. Quotes get no special treatment, so it suits only CSV
// whose cells hold no separator.
std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, at);) parts.push_back(part);
  return parts;
}

// The velocity column of `spload table --csv`.
std::vector<std::string> table_velocities(const std::vector<std::string>& load) {
  // These ranges must be the ones in the header of MINE.DAT and in the import call of the test, or
  // the lists compared would differ.
  std::vector<std::string> args{"table", "--csv", "--ranges", "0,50,100,200,300,400,500"};
  args.insert(args.end(), load.begin(), load.end());
  Outcome table = spload(args);
  EXPECT_EQ(table.status, 0) << table.err;
  std::vector<std::string> velocities;
  std::vector<std::string> rows = split(table.out, '\n');
  // Row 0 is the column header. at(1) throws when a row has no second cell, so a changed table
  // layout fails the test instead of reading past the end.
  for (std::size_t i = 1; i < rows.size(); ++i) velocities.push_back(split(rows[i], ',').at(1));
  return velocities;
}

// The loads of the test: option words as `table` takes them, and the same load as CSV cells
// (mv, bc, drag, temperature, pressure, humidity, altitude).
struct Load {
  std::vector<std::string> options;
  // Empty cells keep their commas: the third load leaves drag, temperature and pressure empty and
  // ends in 40 for humidity and 6000 for altitude.
  std::string cells;
};

const Load kLoads[] = {
    {{"--mv", "2810", "--bc", ".447"}, "2810,.447,,,,,"},
    {{"--mv", "823m/s", "--bc", ".243", "--drag", "G7", "--temperature", "5C"},
     "823m/s,.243,G7,5C,,,"},
    {{"--mv", "1350", "--bc", ".180", "--altitude", "6000", "--humidity", "40"},
     "1350,.180,,,,40,6000"},
    {{"--mv", "3200", "--bc", ".305", "--pressure", "1013hPa", "--temperature", "95"},
     "3200,.305,,95,1013hPa,,"},
};

TEST(FilePrograms, AddAndImportGiveTheVelocitiesOfTable) {
  TempDir dir;
  const std::string catalog = (dir.path() / "MINE.DAT").string();
  // The catalog starts with only its header (7 ranges and their distances) and the END record; the
  // adds put their records between the two.
  dir.write("MINE.DAT",
            "7, 0, 50, 100, 200, 300, 400, 500\r\n100, END, -, -, -, 0, 0, 0, 0, "
            "0, 0, 0, 0\r\n");
  std::string csv =
      "name,diameter_in,weight_gr,mv,bc,drag,temperature,pressure,humidity,"
      "altitude\r\n";
  for (const Load& load : kLoads) {
    // Name, weight and diameter must equal the "L,.308,150," put before the cells below, because
    // the two catalogs are compared byte for byte.
    std::vector<std::string> add{"add",      catalog, "--name",     "L",
                                 "--weight", "150",   "--diameter", ".308"};
    add.insert(add.end(), load.options.begin(), load.options.end());
    ASSERT_EQ(spload(add).status, 0);
    csv += "L,.308,150," + load.cells + "\r\n";
  }
  dir.write("loads.csv", csv);
  const std::string imported = (dir.path() / "IMPORTED.DAT").string();
  Outcome import = spload({"import", (dir.path() / "loads.csv").string(), "--out", imported,
                           "--ranges", "0,50,100,200,300,400,500"});
  ASSERT_EQ(import.status, 0) << import.err;
  // Both catalogs hold the same records, and their velocities are table's.
  EXPECT_EQ(dir.read("IMPORTED.DAT"), dir.read("MINE.DAT"));
  CatalogLayout layout;
  // check_bytes also fills layout. The count of records is asserted next because the loop pairs
  // record i with load i.
  ASSERT_FALSE(has_errors(check_bytes(dir.read("MINE.DAT"), FileKind::catalog, &layout)));
  ASSERT_EQ(layout.content.records.size(), std::size(kLoads));
  for (std::size_t i = 0; i < std::size(kLoads); ++i) {
    std::vector<std::string> stored;
    // Velocities are compared as text, so number_item must write a stored float exactly as the
    // table's CSV cell shows it.
    for (float v : layout.content.records[i].velocities) stored.push_back(files::number_item(v));
    EXPECT_EQ(stored, table_velocities(kLoads[i].options)) << "load " << i;
  }
}

TEST(FilePrograms, StatusesAndMessages) {
  TempDir dir;
  // The two catalogs differ only in the weight, "150gr" against "150", so that item alone explains
  // a different result.
  dir.write("BAD.DAT", "1, 0\r\n.308, A, 2, 1, X, 150gr, 2800\r\n100, END, -, -, -, 0, 0\r\n");
  dir.write("GOOD.DAT", "1, 0\r\n.308, A, 2, 1, X, 150, 2800\r\n100, END, -, -, -, 0, 0\r\n");
  const std::string bad = (dir.path() / "BAD.DAT").string();
  const std::string good = (dir.path() / "GOOD.DAT").string();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // a part of the standard error
  };
  // The cases share the same two files, and none may change GOOD.DAT, which is compared after the
  // loop. x.csv is never created: the "-" given to --out is refused before the CSV is needed.
  const Case cases[] = {
      {{"check", good}, 0, ""},
      {{"check", good, bad}, 1, ""},
      {{"check"}, 2, "spload: check: no file to check; usage: spload check FILE..."},
      {{"add", good, "--mv", "2800", "--bc", ".4", "--weight", "150", "--diameter", ".308"},
       2,
       "spload: add: --name (cartridge name) must be given"},
      {{"add", good, "--name", "A", "--mv", "2800", "--bc", ".4", "--diameter", ".308"},
       2,
       "spload: add: --weight (bullet weight) must be given"},
      {{"add", good, "--name", "A\"B, C", "--mv", "2800", "--bc", ".4", "--weight", "150",
        "--diameter", ".308"},
       2,
       "spload: add: --name: the text holds a double quote"},
      {{"add", good, "--name", "A", "--mv", "2800", "--bc", ".4", "--weight", "150", "--diameter",
        "100"},
       2,
       "spload: add: --diameter: a diameter of 100 in. marks the end of a catalog"},
      {{"add", bad, "--name", "A", "--mv", "2800", "--bc", ".4", "--weight", "150", "--diameter",
        ".308"},
       1,
       "BAD.DAT: not used: it has errors"},
      {{"export", bad}, 1, "BAD.DAT:2:19: error: record 1: text where the weight belongs"},
      {{"export", good, "extra"}, 2, "spload: export: unexpected argument 'extra'"},
      {{"import", good}, 2, "spload: import: --out (the catalog to write) must be given"},
      {{"import", "x.csv", "--out", "-"}, 2, "--out: a catalog is written to a file"},
  };
  for (const Case& c : cases) {
    Outcome r = spload(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << ": " << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  EXPECT_EQ(dir.read("GOOD.DAT"),
            "1, 0\r\n.308, A, 2, 1, X, 150, 2800\r\n100, END, -, -, -, 0, 0\r\n");
  // GOOD.DAT adds no line of its own. In 2:19 the line is 2, the first after the header, and the
  // column is where 150gr begins: ".308, A, 2, 1, X, " is 18 characters long.
  Outcome checked = spload({"check", good, bad});
  EXPECT_EQ(checked.out,
            bad + ":2:19: error: record 1: text where the weight belongs: '150gr' reads as 150\n");
  // A load cell is read as its option, and its fault named at the cell.
  dir.write("bad.csv",
            "name,diameter_in,weight_gr,mv,bc,air\r\nA,.308,150,fast,.4,\r\n"
            "B,.308,150,2800,.4,moon\r\n");
  // Both rows are reported in one run, so a bad row does not end the reading. "A,.308,150," is 11
  // characters long, which puts 'fast' at column 12; 'moon' follows 19 characters and stands at
  // 20.
  Outcome cells = spload(
      {"import", (dir.path() / "bad.csv").string(), "--out", (dir.path() / "NEW.DAT").string()});
  EXPECT_EQ(cells.status, 1);
  const std::string csv_name = (dir.path() / "bad.csv").string();
  EXPECT_EQ(cells.err, csv_name + ":2:12: error: row 2, column D (mv): 'fast' is not a velocity\n" +
                           csv_name +
                           ":3:20: error: row 3, column F (air): 'moon' is not icao or "
                           "asm\nspload: " +
                           (dir.path() / "NEW.DAT").string() + ": not written\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "NEW.DAT"));
  // The END record closes the catalog and gives no CSV row.
  Outcome exported = spload({"export", good});
  EXPECT_EQ(exported.out,
            "diameter_in,name,class,cxp,description,weight_gr,v0_fps\r\n.308,A,2,1,X,150,2800\r\n");
}

TEST(FilePrograms, ALongImportShowsProgressOnlyOnATerminal) {
  TempDir dir;
  std::string csv = "name,diameter_in,weight_gr,v0_fps,v100_fps\r\n";
  for (int i = 0; i < 1200; ++i) csv += "L" + std::to_string(i) + ",.308,150,2800,2500\r\n";
  dir.write("many.csv", csv);
  const auto terminal = common::testing::run_on_terminal("spload", dir.path(),
                                                         {"import", "many.csv", "--out", "A.DAT"});
  EXPECT_EQ(terminal.status, 0) << terminal.output;
  const std::string& shown = terminal.output;
  EXPECT_NE(shown.find("\rspload import: 500 of 1200 rows"), std::string::npos) << shown;
  // 1200 is not a multiple of 500, so this count appears only because the last row is always
  // reported.
  EXPECT_NE(shown.find("\rspload import: 1200 of 1200 rows"), std::string::npos) << shown;
  common::testing::ProgramResult piped = common::testing::run_program(
      "spload", dir.path(), "", {"import", "many.csv", "--out", "B.DAT"});
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.errors, "");
  // The same catalog either way, and a catalog at all: the header, 1200 records, the end.
  const std::string written = dir.read("A.DAT");
  EXPECT_EQ(split(written, '\n').size(), 1202u);
  // The header's 2 ranges, 0 and 100, come from the v0_fps and v100_fps columns of the CSV.
  EXPECT_TRUE(written.starts_with("2, 0, 100\r\n.308, L0, ")) << written.substr(0, 100);
  EXPECT_EQ(written, dir.read("B.DAT"));
}

}  // namespace
}  // namespace spload
