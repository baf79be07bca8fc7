// The solver's paths and point-blank ranges against the makers' printed tables
// (tests/data/path-published.tsv and mpbr-published.tsv, copied from the data folder with
// PATH-NOTES.md, whose model check names the air that fits each path row).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ballistics/trajectory.h"
#include "common/testing/run_program.h"

namespace ballistics {
namespace {

using Row = std::map<std::string, std::string>;

// A file of tests/data; a file that cannot be read fails the test.
std::string test_data(const std::string& name) {
  std::ifstream in(common::testing::source_path("tests/data/" + name), std::ios::binary);
  if (!in) ADD_FAILURE() << "cannot read tests/data/" << name;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<Row> read_tsv(const std::string& name) {
  const std::string text = test_data(name);
  std::istringstream in(text);
  std::vector<std::string> header;
  std::vector<Row> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::istringstream split(line);
    for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
    if (!line.empty() && line.back() == '\t') cells.push_back("");
    if (header.empty()) {
      header = cells;
      continue;
    }
    Row row;
    for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
    rows.push_back(row);
  }
  return rows;
}

// The "better air" column of the notes' model check, one per path row in the file's order.
std::vector<std::string> notes_airs() {
  std::istringstream in(test_data("PATH-NOTES.md"));
  std::vector<std::string> airs;
  bool in_check = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("## ")) in_check = line.starts_with("## Model check");
    if (!in_check || !line.starts_with("| ") || line.starts_with("| cartridge")) continue;
    std::vector<std::string> cells;
    std::istringstream split(line);
    for (std::string cell; std::getline(split, cell, '|');) cells.push_back(cell);
    std::string air = cells.at(4);
    air.erase(0, air.find_first_not_of(' '));
    air.erase(air.find_last_not_of(' ') + 1);
    airs.push_back(air);
  }
  return airs;
}

double number(const Row& row, const std::string& key) { return std::stod(row.at(key)); }

TEST(MakerTables, EveryPrintedPathAtTheAirTheNotesName) {
  const std::vector<Row> rows = read_tsv("path-published.tsv");
  const std::vector<std::string> airs = notes_airs();
  ASSERT_EQ(rows.size(), 28u);
  ASSERT_EQ(airs.size(), rows.size());
  int compared = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const bool metric = row.at("units") == "m/mm/mps";
    const double to_yd = metric ? 1 / 0.9144 : 1;  // a range of the row in yd
    const double to_in = metric ? 1 / 25.4 : 1;    // a path of the row in in
    const double v0 = number(row, "v0") * (metric ? 1 / 0.3048 : 1);
    const Load load{v0, BallisticCoefficient(number(row, "bc")),
                    row.at("drag") == "G7" ? DragModel::g7 : DragModel::g1};
    ASSERT_TRUE(airs[i] == "asm" || airs[i] == "icao") << airs[i];
    const Air air = air_of(airs[i] == "asm" ? kArmyStandardMetro : kIcao);
    Shot shot;
    shot.sight_height_in = row.at("sight_height_in").empty() ? 1.5 : number(row, "sight_height_in");
    shot.zero_yd = number(row, "zero") * to_yd;
    std::vector<std::pair<double, double>> printed;  // range (row's unit), path (row's unit)
    for (int r = 100; r <= 500; r += 100) {
      const std::string cell = row.at("path" + std::to_string(r));
      if (!cell.empty()) printed.push_back({r, std::stod(cell)});
    }
    std::istringstream other(row.at("path_other"));
    for (std::string item; std::getline(other, item, ';');) {
      printed.push_back(
          {std::stod(item.substr(0, item.find(':'))), std::stod(item.substr(item.find(':') + 1))});
    }
    std::sort(printed.begin(), printed.end());
    std::vector<double> ranges;
    for (auto [range, path] : printed) ranges.push_back(range * to_yd);
    const Trajectory flight = solve(load, air, ranges, shot);
    ASSERT_EQ(flight.points.size(), printed.size()) << row.at("bullet");
    for (std::size_t k = 0; k < printed.size(); ++k) {
      const double yd = ranges[k];
      const double tolerance = yd <= 300.5 ? 0.3 : 0.6;
      EXPECT_NEAR(flight.points[k].path_in, printed[k].second * to_in, tolerance)
          << row.at("bullet") << " at " << printed[k].first << (metric ? " m" : " yd");
      ++compared;
    }
    // The wind drift Federal prints (10 mph, full value), where there is one, to 300 yd
    // (beyond, Federal's own model drifts the slow 7.62x39 an inch less at 500 yd).
    if (row.at("drift_wind") == "10 mph") {
      shot.cross_wind_fps = 10 * 5280 / 3600.0;
      const Trajectory windy = solve(load, air, {100, 200, 300, 400, 500}, shot);
      for (int r = 0; r < 3; ++r) {
        const double drift = number(row, "drift" + std::to_string(100 * (r + 1)));
        EXPECT_NEAR(windy.points[r].drift_in, drift, 0.3)
            << row.at("bullet") << " drift at " << 100 * (r + 1);
      }
    }
  }
  EXPECT_EQ(compared, 124);
}

TEST(MakerTables, PointBlankRangesAsPrinted) {
  const std::vector<Row> rows = read_tsv("mpbr-published.tsv");
  ASSERT_EQ(rows.size(), 2u);
  for (const Row& row : rows) {
    const Load load{number(row, "v0"), BallisticCoefficient(number(row, "bc"))};
    const Air air = air_of(kArmyStandardMetro);
    const double vital = number(row, "vital_in");
    const DragFunction& g1 = standard_drag(DragModel::g1);
    if (row.at("kind") == "MPBR") {
      const PointBlank pbr = point_blank(g1, load, air, vital, 1.5);
      EXPECT_NEAR(pbr.zero_yd, number(row, "zero_yd"), 3);
      EXPECT_NEAR(pbr.range_yd, number(row, "mpbr_yd"), 3);
      ASSERT_TRUE(pbr.near_zero_yd);
      EXPECT_NEAR(*pbr.near_zero_yd, number(row, "near_zero_yd"), 3);
      EXPECT_NEAR(pbr.highest.height_in, number(row, "highest_in"), 0.2);
      // Printed as "around 115 yards": the top of a path is flat, and the page's figure a
      // round one.
      EXPECT_NEAR(pbr.highest.range_yd, number(row, "highest_yd"), 5);
    } else {
      // A fixed zero: where the path leaves the zone. The page says "around 185 yards";
      // with the sight height that fits its maximum (1.5 in) the same load leaves the zone
      // at 173 yd, and no sight height fits both: the figure is checked for its sense.
      Shot shot;
      shot.zero_yd = number(row, "zero_yd");
      const double angle = bore_angle(g1, load, air, shot);
      const Path path = trace(g1, load, air, shot, angle, 1000);
      const std::optional<double> out = path.falls_through(-vital / 2, *shot.zero_yd);
      ASSERT_TRUE(out);
      EXPECT_NEAR(*out, number(row, "mpbr_yd"), 15);
    }
  }
}

}  // namespace
}  // namespace ballistics
