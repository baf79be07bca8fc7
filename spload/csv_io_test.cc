/*
 * Tests the CSV export and import, apart and as a round trip. Good input is compared by the
 * resulting content or bytes, bad input by the full list of formatted findings, so that wording,
 * position and order are all fixed. The velocity model is replaced by a lambda that records what
 * it is given, which keeps ballistics out of these tests.
 */
#include "spload/csv_io.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/testing/run_program.h"

namespace spload {
namespace {

// Gives the findings as lines under the file name L.csv, or an empty list when the import
// succeeds, so a case that wrongly passes shows up as a mismatch.
std::vector<std::string> import_findings(std::string_view csv, const ImportSettings& settings) {
  try {
    import_csv(csv, settings);
  } catch (const ImportError& error) {
    std::vector<std::string> lines;
    for (const Finding& f : error.findings()) lines.push_back(format_finding("L.csv", f));
    return lines;
  }
  return {};
}

// The ranges are deliberately out of order: the columns must follow the catalog's order, not a
// sorted one. Of the texts, only those beginning with =, +, - or @ get a ', and only the one with
// a comma and quotes is quoted.
TEST(CsvExport, HeaderRowsQuotingAndFormulaDefence) {
  CatalogContent catalog{
      {0, 100, 12.5f},
      {{.308f, "308 WIN", "2", "1.5", "SAYS \"HI\", TWICE", 150, {2820, 2533, 2400}},
       {.5f, "=HYPERLINK(1)", "-", "+P", "@SUM", 300.5f, {1800, 1600, 1500}}}};
  EXPECT_EQ(export_csv(catalog),
            "diameter_in,name,class,cxp,description,weight_gr,v0_fps,v100_fps,v12.5_fps\r\n"
            ".308,308 WIN,2,1.5,\"SAYS \"\"HI\"\", TWICE\",150,2820,2533,2400\r\n"
            ".5,'=HYPERLINK(1),'-,'+P,'@SUM,300.5,1800,1600,1500\r\n");
}

// Every shipped catalog, whatever the data folder holds.
TEST(CsvImport, ShippedCatalogsComeBackByteForByte) {
  int catalogs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SUITE_SOURCE_DIR "/data")) {
    const std::string name = entry.path().filename().string();
    if (kind_of(name) != FileKind::catalog) continue;
    ++catalogs;
    const std::string catalog = common::testing::shipped_file(name);
    CatalogLayout layout;
    // check_bytes also fills the layout, whose content is what gets exported, so a catalog with
    // errors must end the test here.
    ASSERT_FALSE(has_errors(check_bytes(catalog, FileKind::catalog, &layout))) << name;
    // Guards against a layout left nearly empty, which would make the comparison say little.
    ASSERT_GT(layout.content.records.size(), 10u) << name;
    CatalogContent back = import_csv(export_csv(layout.content), ImportSettings{});
    // Compares the written catalog text and not the fields, so a number that changed its form
    // would fail too.
    EXPECT_EQ(files::catalog_text(back.ranges, back.records), catalog) << name;
  }
  // Without this, a folder in which no catalog was recognised would let the test pass with nothing
  // compared.
  EXPECT_GE(catalogs, 4);
}

// The four texts begin with the four formula signs, one each; the ' that export adds must be gone
// after import.
TEST(CsvImport, TextsWithFormulaMarksSurviveTheRoundTrip) {
  CatalogContent catalog{{0}, {{.5f, "=1+1", "-", "+P", "@X", 300, {1800}}}};
  CatalogContent back = import_csv(export_csv(catalog), ImportSettings{});
  ASSERT_EQ(back.records.size(), 1u);
  EXPECT_EQ(back.records[0].name, "=1+1");
  EXPECT_EQ(back.records[0].guide_class, "-");
  EXPECT_EQ(back.records[0].cxp, "+P");
  EXPECT_EQ(back.records[0].description, "@X");
}

// Expected findings stand in the order they are found, not by position: the repeated name at 1:6
// comes before the missing columns at 1:1, which are checked after the whole header is read.
TEST(CsvImport, NamesEveryBadColumnAndCell) {
  const std::string header = "diameter_in,name,class,cxp,description,weight_gr,v0_fps,v100_fps\r\n";
  struct Case {
    std::string_view what;
    std::string csv;
    std::vector<std::string> expected;
  };
  // The cases on columns have a header alone, since header faults stop the import before any
  // record. "bad cells" starts with a good row and then spreads its faults over four others, which
  // shows that reading goes on after a bad row and, in row 3, after a bad cell.
  const Case cases[] = {
      {"unknown columns",
       "diameter_in,name,weight_gr,v0_fps,speed,notes\r\n",
       {"L.csv:1:1: error: unknown columns: speed, notes"}},
      {"a missing and a repeated column",
       "name,name,v0_fps\r\n",
       {"L.csv:1:6: error: the column name is repeated",
        "L.csv:1:1: error: the column diameter_in is missing",
        "L.csv:1:1: error: the column weight_gr is missing"}},
      {"no velocities",
       "diameter_in,name,weight_gr\r\n",
       {"L.csv:1:1: error: no velocity columns (v0_fps, v100_fps ...) and no mv and bc columns"}},
      {"velocities and load columns",
       "diameter_in,name,weight_gr,v0_fps,mv,bc\r\n",
       {"L.csv:1:1: error: velocity columns and load columns (mv, bc ...) together: give one "
        "or the other"}},
      {"mv without bc",
       "diameter_in,name,weight_gr,mv\r\n",
       {"L.csv:1:1: error: load columns need both mv and bc"}},
      {"twelve ranges",
       "diameter_in,name,weight_gr,v0_fps,v1_fps,v2_fps,v3_fps,v4_fps,v5_fps,v6_fps,v7_fps,"
       "v8_fps,v9_fps,v10_fps,v11_fps\r\n",
       {"L.csv:1:1: error: more than 11 ranges: a catalog holds at most 11"}},
      {"bad cells",
       header + ".308,A,2,1.5,X,150,2820,2533\r\n"
                ".308,B,2,1.5,X,150lb,2820,n/a\r\n"
                "100,END,-,-,-,0,0,0\r\n"
                ".308,\"TAB\tHERE\",2,1.5,X,150,2820,-5\r\n"
                ".308,C,2\r\n",
       {"L.csv:3:16: error: row 3, column F (weight_gr): '150lb': unknown unit 'lb' for a weight "
        "(bare number, or gr, grain, g)",
        "L.csv:3:27: error: row 3, column H (v100_fps): 'n/a' is not a number",
        "L.csv:4:1: error: row 4, column A (diameter_in): a diameter of 100 marks a catalog's end",
        "L.csv:5:6: error: row 5, column B (name): the name holds a control character",
        "L.csv:5:34: error: row 5, column H (v100_fps): the velocity -5 is below 0",
        "L.csv:6:1: error: row 6 has 3 cells, the header 8"}},
      {"a quote inside a cell",
       header + ".308,24\" BARREL,2,1.5,X,150,2820,2533\r\n",
       {"L.csv:2:8: error: a double quote inside a cell that does not start with one"}},
      {"a double quote the catalog cannot hold",
       header + ".308,\"24\"\" BARREL, HANDLOAD\",2,1.5,X,150,2820,2533\r\n",
       {"L.csv:2:6: error: row 2, column B (name): the name holds a double quote, which a "
        "catalog cannot hold there (write '' or in.)"}},
  };
  // No model is set, so a case here must not reach a record with valid load columns: calling an
  // empty std::function throws std::bad_function_call.
  ImportSettings settings;
  settings.load_columns = {"mv", "bc"};
  for (const Case& c : cases) EXPECT_EQ(import_findings(c.csv, settings), c.expected) << c.what;
}

// Columns may come in any order; the ranges then follow the velocity columns as they stand, here
// 50 before 0, and each record's velocities do the same.
TEST(CsvImport, EmptyLinesAreSkippedAndTheVelocityColumnsGiveTheRanges) {
  CatalogContent content = import_csv(
      "v50_fps,name,diameter_in,weight_gr,v0_fps\r\n\r\n2500,A,.308,150,2800\r\n\r\n", {});
  EXPECT_EQ(content.ranges, (std::vector<float>{50, 0}));
  ASSERT_EQ(content.records.size(), 1u);
  EXPECT_EQ(content.records[0].velocities, (std::vector<float>{2500, 2800}));
  // The CSV has no class column, which gives an empty text and no fault.
  EXPECT_EQ(content.records[0].guide_class, "");
  // Numbers as the catalog holds them: seven significant digits.
  CatalogContent digits =
      import_csv("name,diameter_in,weight_gr,v0_fps\r\nA,.30787402,150.00004,2800\r\n", {});
  // .30787402 has eight significant digits and is held as .307874; 150.00004 becomes 150.
  EXPECT_EQ(digits.records.at(0).diameter, .307874f);
  EXPECT_EQ(digits.records.at(0).weight, 150);
}

// The first import has one good row and one the model refuses; the second, with the same settings,
// succeeds.
TEST(CsvImport, LoadColumnsGoToTheModelAndItsCellErrorsAreNamed) {
  std::vector<std::map<std::string, std::string>> seen;
  std::vector<std::size_t> progress;
  ImportSettings settings;
  settings.load_columns = {"mv", "bc", "drag", "temperature"};
  settings.ranges = {0, 100};
  settings.model = [&](const std::map<std::string, std::string>& cells,
                       const std::vector<float>& ranges) {
    seen.push_back(cells);
    // Stands for a model that refuses a cell: the importer must turn the column name "bc" into the
    // position of that cell in the row.
    if (cells.at("bc") == "0") throw CellError("bc", "a BC of 0 or below");
    return std::vector<float>(ranges.size(), 1000);
  };
  settings.progress = [&](std::size_t done, std::size_t total) {
    // Packs both numbers into one: 12 is row 1 of 2, 22 is row 2 of 2.
    progress.push_back(done * 10 + total);
  };
  const std::string csv =
      "name,diameter_in,weight_gr,mv,bc,drag\r\nA,.308,150,2800,.45,G7\r\nB,.308,150,2800,0,G1\r\n";
  EXPECT_EQ(
      import_findings(csv, settings),
      std::vector<std::string>{"L.csv:3:17: error: row 3, column E (bc): a BC of 0 or below"});
  // Both rows reached the model, the refused one included. This is checked before the next import,
  // which adds to `seen` again.
  ASSERT_EQ(seen.size(), 2u);
  // "temperature" is an allowed load column, but the CSV lacks it, so the model gets no entry for
  // it.
  EXPECT_EQ(seen[0],
            (std::map<std::string, std::string>{{"mv", "2800"}, {"bc", ".45"}, {"drag", "G7"}}));
  // Progress is reported for the row with the bad cell as well.
  EXPECT_EQ(progress, (std::vector<std::size_t>{12, 22}));

  CatalogContent content =
      import_csv("name,diameter_in,weight_gr,mv,bc\r\nA,.308,150,2800,.45\r\n", settings);
  // With load columns the ranges are those of the settings, and the model's two values become the
  // record's velocities.
  EXPECT_EQ(content.ranges, settings.ranges);
  EXPECT_EQ(content.records.at(0).velocities, (std::vector<float>{1000, 1000}));
}

}  // namespace
}  // namespace spload
