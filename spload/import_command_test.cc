/*
 * Runs the whole spload program on small files in a temporary directory and compares its exit
 * status, its error text and the catalog's bytes. Status 0 goes with a catalog written, 1 with a
 * fault in the data and 2 with a bad option. The expected errors are spelled out to the line and
 * column, so a change to a message or to how cells are located shows up here.
 */
#include <gtest/gtest.h>

#include "common/testing/run_program.h"
#include "spload/command_fixture.h"

namespace spload {
namespace {

using common::testing::shipped_file;
using common::testing::TempDir;
using testing::Outcome;
using testing::run_spload;

class ImportCommand : public ::testing::Test {
 protected:
  // Error texts repeat the path as it was given, so the expected texts are built with this too.
  std::string at(const std::string& name) const { return (dir_.path() / name).string(); }

  // googletest makes a new fixture object for each test, so no two tests share this member.
  TempDir dir_;
};

// The comparison is byte for byte: a field, a range or a digit lost on either leg of the trip
// fails it. The first ASSERT stops the test early because the import needs the exported CSV.
TEST_F(ImportCommand, ExportThenImportGivesTheSameCatalogFile) {
  dir_.write("PISTOL.DAT", shipped_file("PISTOL.DAT"));
  Outcome exported = run_spload({"export", at("PISTOL.DAT"), "--out", at("pistol.csv")});
  ASSERT_EQ(exported.status, 0) << exported.err;
  Outcome imported = run_spload({"import", at("pistol.csv"), "--out", at("BACK.DAT")});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(dir_.read("BACK.DAT"), shipped_file("PISTOL.DAT"));
  EXPECT_EQ(exported.err + imported.err, "");
}

// The two CSVs fail at different stages. 'heavy' is no number, so reading the cells fails; a
// diameter of 0 reads well and is caught only by the check of the finished catalog.
TEST_F(ImportCommand, WritesNothingWhenTheCsvOrItsCatalogHasErrors) {
  // A file already stands at --out, so the test also shows that a failed import leaves the old one
  // whole.
  dir_.write("OLD.DAT", "old");
  const std::string header = "diameter_in,name,weight_gr,v0_fps,v100_fps\r\n";
  dir_.write("cells.csv", header + ".308,A,150,2800,2500\r\n.308,B,heavy,2800,2500\r\n");
  dir_.write("zero.csv", header + ".308,A,150,2800,2500\r\n0,B,150,2800,2500\r\n");
  Outcome cells = run_spload({"import", at("cells.csv"), "--out", at("OLD.DAT")});
  EXPECT_EQ(cells.status, 1);
  // Rows count the header as row 1, and the column counts characters: in '.308,B,heavy' the h is
  // the 8th.
  EXPECT_EQ(cells.err, at("cells.csv") +
                           ":3:8: error: row 3, column C (weight_gr): 'heavy' is not a number\n"
                           "spload: " +
                           at("OLD.DAT") + ": not written\n");
  Outcome zero = run_spload({"import", at("zero.csv"), "--out", at("OLD.DAT")});
  EXPECT_EQ(zero.status, 1);
  // The second stage knows records, not cells, so the column is 1 and both numbers appear: row 3
  // of the CSV is record 2 of the catalog.
  EXPECT_EQ(zero.err, at("zero.csv") +
                          ":3:1: error: row 3, record 2: a diameter of 0: spcalc stops with "
                          "ERROR # 11 when the catalog is browsed from minimum diameter 0\n"
                          "spload: " +
                          at("OLD.DAT") + ": not written\n");
  EXPECT_EQ(dir_.read("OLD.DAT"), "old");
}

// A row's load cells are read as the options of their names, so a fault is named at the
// cell its option came from, whatever the message says.
TEST_F(ImportCommand, ALoadCellsFaultIsNamedAtItsCell) {
  // Each row carries one fault of its own, and all six are expected from one run, so reading must
  // go on after a bad row. In row B the mv cell is empty and is named at the place where it would
  // begin. Row F has no bad cell: its bullet is too slow to reach the last range, and that is laid
  // to mv.
  dir_.write("loads.csv",
             "name,diameter_in,weight_gr,mv,bc,drag,humidity,altitude\r\n"
             "A,.308,150,2700,0,,,\r\n"
             "B,.308,150,,.4,,,\r\n"
             "C,.308,150,2700,.4,G9,,\r\n"
             "D,.308,150,2700,.4,,200,\r\n"
             "E,.308,150,2700,.4,,,90000\r\n"
             "F,.308,150,100,.05,,,\r\n");
  Outcome r = run_spload({"import", at("loads.csv"), "--out", at("L.DAT")});
  EXPECT_EQ(r.status, 1);
  const std::string csv = at("loads.csv");
  EXPECT_EQ(r.err,
            csv + ":2:17: error: row 2, column E (bc): 0 is outside 0.01 to 2\n" + csv +
                ":3:12: error: row 3, column D (mv): --mv (muzzle velocity) must be given\n" + csv +
                ":4:20: error: row 4, column F (drag): 'G9' is not G1 or G7\n" + csv +
                ":5:21: error: row 5, column G (humidity): must be 0 to 100 per cent\n" + csv +
                ":6:22: error: row 6, column H (altitude): outside -5000 to 36000 ft\n" + csv +
                ":7:12: error: row 7, column D (mv): given up at 30 yd, before the catalog's "
                "last range of 500 yd: the bullet is falling, not flying\nspload: " +
                at("L.DAT") + ": not written\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "L.DAT"));
}

// Under --units metric the plain numbers of the load and air cells are metric, as the
// same cells with their units are; the catalog still holds yards and ft/s.
TEST_F(ImportCommand, MetricPlainCellsReadAsTheirUnitsSay) {
  const std::string header = "name,diameter_in,weight_gr,mv,bc,temperature,pressure\r\n";
  dir_.write("plain.csv", header + "A,.308,150,850,.45,5,950\r\n");
  dir_.write("units.csv", header + "A,.308,150,850 m/s,.45,5C,950hPa\r\n");
  Outcome plain =
      run_spload({"import", at("plain.csv"), "--out", at("P.DAT"), "--units", "metric"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  // This run has no --units, so its cells must carry their own units to match the metric run byte
  // for byte.
  Outcome units = run_spload({"import", at("units.csv"), "--out", at("U.DAT")});
  ASSERT_EQ(units.status, 0) << units.err;
  EXPECT_EQ(dir_.read("P.DAT"), dir_.read("U.DAT"));
  // 850 m/s divided by 0.3048 is 2788.7 ft/s, which the catalog holds as 2789.
  EXPECT_NE(dir_.read("P.DAT").find(".308, A, , , , 150, 2789, "), std::string::npos)
      << dir_.read("P.DAT");
  // Read as imperial, 950 is no air pressure in inHg: the cell is refused, with the hint.
  Outcome imperial = run_spload({"import", at("plain.csv"), "--out", at("I.DAT")});
  EXPECT_EQ(imperial.status, 1);
  EXPECT_NE(imperial.err.find("(pressure): 950 inHg is not an air pressure; did you mean 950hPa?"),
            std::string::npos)
      << imperial.err;
  // An unknown system of units is a usage error, status 2, unlike the bad cell above with its
  // status 1.
  Outcome bad = run_spload({"import", at("plain.csv"), "--out", at("B.DAT"), "--units", "si"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "B.DAT"));
}

// The diameter and weight cells take units as add does; a plain one is in the column's
// unit, so under metric a plain diameter of millimetres is refused at its cell.
TEST_F(ImportCommand, DiameterAndWeightCellsTakeTheirUnits) {
  const std::string header = "name,diameter_in,weight_gr,mv,bc\r\n";
  dir_.write("inch.csv", header + "A,.308,150,2800fps,.45\r\n");
  // 7.8232 mm / 25.4 is .308 inch, and 9.7198365 g / 0.06479891 is 150 grains, so both files
  // describe the same bullet.
  dir_.write("mm.csv", header + "A,7.8232mm,9.7198365g,2800fps,.45\r\n");
  dir_.write("velocities.csv",
             "diameter_in,name,weight_gr,v0_fps,v100_fps\r\n"
             "7.8232 mm,A,9.7198365 g,2800,2600\r\n");
  // The result must not depend on --units. That is why mv is written as 2800fps: a plain 2800
  // would be m/s in the metric pass.
  for (const char* units : {"imperial", "metric"}) {
    Outcome inch = run_spload({"import", at("inch.csv"), "--out", at("I.DAT"), "--units", units});
    ASSERT_EQ(inch.status, 0) << inch.err;
    Outcome mm = run_spload({"import", at("mm.csv"), "--out", at("M.DAT"), "--units", units});
    ASSERT_EQ(mm.status, 0) << mm.err;
    EXPECT_EQ(dir_.read("M.DAT"), dir_.read("I.DAT")) << units;
  }
  EXPECT_NE(dir_.read("I.DAT").find(".308, A, , , , 150, 2800, "), std::string::npos)
      << dir_.read("I.DAT");
  // The form with velocity columns takes units in these two cells as well, here with a space
  // before the unit.
  Outcome given = run_spload({"import", at("velocities.csv"), "--out", at("V.DAT")});
  ASSERT_EQ(given.status, 0) << given.err;
  EXPECT_NE(dir_.read("V.DAT").find(".308, A, , , , 150, 2800, 2600"), std::string::npos)
      << dir_.read("V.DAT");

  // 7.82 is above 2, the most a plain diameter may be under metric, so it is refused rather than
  // taken as inches or quietly as millimetres.
  dir_.write("plain.csv", header + "A,7.82,150,850,.45\r\n");
  Outcome plain =
      run_spload({"import", at("plain.csv"), "--out", at("P.DAT"), "--units", "metric"});
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.err, at("plain.csv") +
                           ":2:3: error: row 2, column B (diameter_in): 7.82 is a diameter in "
                           "inch, the column's unit; write 7.82mm\n"
                           "spload: " +
                           at("P.DAT") + ": not written\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "P.DAT"));
  // Here the number is good and the unit is not; the message has to name both the cell's text and
  // the unit.
  dir_.write("odd.csv", header + "A,7.82zz,150,850,.45\r\n");
  Outcome odd = run_spload({"import", at("odd.csv"), "--out", at("O.DAT")});
  EXPECT_EQ(odd.status, 1);
  EXPECT_NE(odd.err.find("(diameter_in): '7.82zz': unknown unit 'zz' for a diameter"), std::string::npos) << odd.err;
}

// Under imperial a plain mv above 5000 is read as ft/s, and said of at its cell.
TEST_F(ImportCommand, AFastPlainMvUnderImperialIsWarnedOf) {
  // Only row A should warn: B is plain but below 5000, and C has the same speed with its unit
  // written.
  dir_.write("fast.csv",
             "name,diameter_in,weight_gr,mv,bc\r\nA,.308,150,5200,.45\r\n"
             "B,.308,150,2800,.45\r\nC,.308,150,5200fps,.45\r\n");
  Outcome o = run_spload({"import", at("fast.csv"), "--out", at("F.DAT")});
  // A warning leaves the status at 0 and the catalog written.
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, at("fast.csv") +
                       ":2:12: warning: row 2, column D (mv): 5200 is read as ft/s, above 5000; "
                       "write 5200fps to say so, or its unit\n");
  // Under metric the plain 5200 is in m/s, so a warning about ft/s would be wrong. Only the
  // absence of the warning is tested, not the status.
  Outcome metric =
      run_spload({"import", at("fast.csv"), "--out", at("G.DAT"), "--units", "metric"});
  EXPECT_EQ(metric.err.find("warning"), std::string::npos) << metric.err;
}

}  // namespace
}  // namespace spload
