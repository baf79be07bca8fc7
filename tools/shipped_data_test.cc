// Reads the shipped catalogs, the game guide and the diameter list with the programs' own
// readers and checks what a user relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <set>
#include <sstream>

#include "ballistics/trajectory.h"
#include "common/text_to_number.h"
#include "files/catalog_file.h"
#include "generators/ladder.h"
#include "tools/ogw_table.h"
#include "tools/shipped_fixture.h"
#include "tools/tsv_table.h"

namespace tools {
namespace {

using testing::read_shipped;

// What every record of a catalog or the *.CHK file must hold.
void expect_sound_record(const gameguide::Cartridge& r, int velocity_count) {
  SCOPED_TRACE(r.name + ", " + r.desc + ", " + files::number_item(r.wgt) + " gr");
  EXPECT_GT(r.dia, 0.1f);
  EXPECT_LT(r.dia, 1.0f);
  EXPECT_GT(r.wgt, 0);
  EXPECT_GT(r.v[velocity_count - 1], 0);
  for (int i = 1; i < velocity_count; ++i) {
    EXPECT_LE(r.v[i], r.v[i - 1]) << "velocity rises at range slot " << i;
  }
  EXPECT_FALSE(r.name.empty());
  EXPECT_FALSE(r.desc.empty());
}

// A line of its own, ended by CR LF.
void expect_one_line(const std::string& line, const std::string& what) {
  EXPECT_TRUE(line.ends_with("\r\n")) << what << ": " << line;
  EXPECT_EQ(line.find('\n'), line.size() - 1) << what << " is not one line: " << line;
}

std::set<std::string> catalog_class_codes() {
  std::set<std::string> codes{"P"};
  for (std::size_t i = 0; i + 1 < generators::kLadder.size(); ++i) {
    codes.insert(std::string(generators::kLadder[i].code));
  }
  return codes;
}

TsvTable source_table(const CatalogPlan& plan) {
  return TsvTable::read(
      common::testing::source_path("tools/sources/" + std::string(plan.table) + ".tsv"));
}

// The rows of a table that left_out.tsv keeps out of its catalog, by 0-based row.
std::set<std::size_t> left_out_rows(const CatalogPlan& plan, const TsvTable& table) {
  TsvTable left_out = TsvTable::read(common::testing::source_path("tools/sources/left_out.tsv"));
  std::set<std::size_t> rows;
  for (std::size_t l = 0; l < left_out.size(); ++l) {
    if (left_out.cell(l, "table") != plan.table) continue;
    for (std::size_t row = 0; row < table.size(); ++row) {
      if (table.cell(row, plan.name_column) == left_out.cell(l, "name") &&
          table.cell(row, plan.bullet_column) == left_out.cell(l, "bullet") &&
          table.cell(row, "weight_gr") == left_out.cell(l, "weight_gr")) {
        rows.insert(row);
      }
    }
  }
  return rows;
}

TEST(ShippedCatalogs, ReadToTheEndRecordWithSoundRecords) {
  const std::set<std::string> codes = catalog_class_codes();
  for (const CatalogPlan& plan : kCatalogs) {
    const std::string file(plan.file);
    SCOPED_TRACE(file);
    testing::ReadFile c = read_shipped(file, testing::catalog_kind(plan));
    EXPECT_EQ(c.ranges, std::vector<float>(plan.ranges.begin(), plan.ranges.end()));
    expect_one_line(c.header_bytes, "header");
    EXPECT_EQ(c.after_end, "") << "something after the end record";
    ASSERT_FALSE(c.records.empty());
    const int count = static_cast<int>(plan.ranges.size());
    const gameguide::Cartridge* previous = nullptr;
    for (std::size_t i = 0; i < c.records.size(); ++i) {
      const gameguide::Cartridge& r = c.records[i];
      expect_sound_record(r, count);
      expect_one_line(c.record_lines[i], r.name);
      for (int k = 0; k < count; ++k) EXPECT_EQ(r.v[k], std::floor(r.v[k])) << r.name;
      EXPECT_TRUE(codes.count(r.guide_class)) << r.name << ": " << r.guide_class;
      EXPECT_TRUE(r.cxp == "1.0" || r.cxp == "1.5" || r.cxp == "1.0/1.5") << r.cxp;
      if (previous) {
        EXPECT_TRUE(previous->dia < r.dia || (previous->dia == r.dia && previous->wgt <= r.wgt))
            << r.name << " out of order";
      }
      previous = &r;
    }
  }
}

TEST(ShippedCatalogs, HoldEveryRowOfTheirSourceTableButTheOnesLeftOut) {
  for (const CatalogPlan& plan : kCatalogs) {
    SCOPED_TRACE(plan.file);
    TsvTable table = source_table(plan);
    const std::set<std::size_t> left_out = left_out_rows(plan, table);
    std::multiset<std::string> expected;
    for (std::size_t row = 0; row < table.size(); ++row) {
      if (left_out.count(row)) continue;
      std::string name = table.cell(row, plan.name_column);
      std::replace(name.begin(), name.end(), '"', '\'');
      expected.insert(name + "|" + table.cell(row, plan.bullet_column) + "|" +
                      files::number_item(common::text_to_number(table.cell(row, "weight_gr"))) +
                      "|" + files::number_item(common::text_to_number(table.cell(row, "v0"))));
    }
    std::multiset<std::string> found;
    for (const gameguide::Cartridge& r :
         read_shipped(std::string(plan.file), testing::catalog_kind(plan)).records) {
      found.insert(r.name + "|" + r.desc + "|" + files::number_item(r.wgt) + "|" +
                   files::number_item(r.v[0]));
    }
    EXPECT_EQ(found, expected);
    if (plan.file == "RIFLE.DAT") {
      EXPECT_GE(found.size(), 200u);
    }
  }
}

TEST(ShippedCatalogs, PrintedDownrangeVelocitiesAreKept) {
  int printed = 0;
  for (const CatalogPlan& plan : kCatalogs) {
    SCOPED_TRACE(plan.file);
    TsvTable table = source_table(plan);
    std::vector<gameguide::Cartridge> records =
        read_shipped(std::string(plan.file), testing::catalog_kind(plan)).records;
    const std::set<std::size_t> left_out = left_out_rows(plan, table);
    for (std::size_t row = 0; row < table.size(); ++row) {
      if (left_out.count(row)) continue;
      auto match = std::find_if(records.begin(), records.end(), [&](const gameguide::Cartridge& r) {
        return r.desc == table.cell(row, plan.bullet_column) &&
               r.wgt == common::text_to_number(table.cell(row, "weight_gr")) &&
               r.v[0] == common::text_to_number(table.cell(row, "v0"));
      });
      ASSERT_NE(match, records.end());
      for (std::size_t i = 0; i < plan.ranges.size(); ++i) {
        std::string column = "v" + std::to_string(plan.ranges[i]);
        if (!table.has_column(column) || table.cell(row, column).empty()) continue;
        EXPECT_EQ(match->v[i], common::text_to_number(table.cell(row, column)))
            << match->name << " at " << plan.ranges[i] << " yd";
        if (i > 0) ++printed;
      }
    }
  }
  // The tables print 65 velocities beyond the muzzle of shipped rows: a renamed column would
  // otherwise leave nothing to compare.
  EXPECT_GT(printed, 50);
}

// The velocity column of `spload table --csv` for a load at the ranges, in a standard air.
std::vector<float> spload_table(float v0, double bc, StandardAir air,
                                const std::vector<int>& ranges) {
  std::ostringstream bc_text;
  bc_text << std::setprecision(17) << bc;
  std::string range_list;
  for (int r : ranges) range_list += (range_list.empty() ? "" : ",") + std::to_string(r);
  common::testing::TempDir dir;
  common::testing::ProgramResult run = common::testing::run_program(
      "spload", dir.path(), "",
      {"table", "--mv", files::number_item(v0), "--bc", bc_text.str(), "--air",
       air == StandardAir::icao ? "icao" : "asm", "--ranges", range_list, "--csv"});
  EXPECT_EQ(run.status, 0) << run.errors;
  std::vector<float> velocities;
  std::istringstream lines(run.output);
  std::string line;
  std::getline(lines, line);
  EXPECT_TRUE(line.starts_with("range_yd,velocity_fps,")) << line;
  while (std::getline(lines, line)) {
    std::size_t comma = line.find(',');
    velocities.push_back(std::stof(line.substr(comma + 1)));
  }
  return velocities;
}

// Every velocity that the source row does not print is what `spload table` gives for the
// row's muzzle velocity, G1 coefficient and air (the ones SOURCES.md names), to the last
// ft/s.
TEST(ShippedCatalogs, ComputedVelocitiesAreTheSolvers) {
  const Sources sources = Sources::read(common::testing::source_path("tools/sources"));
  const std::vector<BuiltCatalog> built = build_catalogs(sources);
  int computed = 0;
  for (const BuiltCatalog& catalog : built) {
    const CatalogPlan& plan = *catalog.plan;
    SCOPED_TRACE(plan.file);
    const TsvTable& table = sources.tables.at(std::string(plan.table));
    const std::vector<gameguide::Cartridge> records =
        read_shipped(std::string(plan.file), testing::catalog_kind(plan)).records;
    ASSERT_EQ(records.size(), catalog.rows.size());
    const std::vector<int> ranges(plan.ranges.begin(), plan.ranges.end());
    for (std::size_t i = 0; i < records.size(); ++i) {
      const gameguide::Cartridge& r = records[i];
      const BuiltRow& row = catalog.rows[i];
      ASSERT_EQ(r.desc, table.cell(row.source_row, plan.bullet_column));
      // spload table takes one coefficient; a row with a maker's velocity bands is checked
      // against the function spload table prints with, given the bands.
      std::vector<float> expected;
      if (row.bc_bands.size() < 2) {
        expected = spload_table(r.v[0], row.bc, row.air, ranges);
      } else {
        std::vector<int> v = ballistics::velocities_at(
            {r.v[0], ballistics::BallisticCoefficient(row.bc_bands), ballistics::DragModel::g1},
            ballistics::air_of(standard_weather(row.air)), ranges);
        expected.assign(v.begin(), v.end());
      }
      ASSERT_EQ(expected.size(), ranges.size()) << r.name << ", " << r.desc;
      for (std::size_t k = 1; k < ranges.size(); ++k) {
        const std::string column = "v" + std::to_string(ranges[k]);
        if (table.has_column(column) && !table.cell(row.source_row, column).empty()) continue;
        EXPECT_EQ(r.v[k], expected[k]) << r.name << ", " << r.desc << " at " << ranges[k] << " yd";
        ++computed;
      }
    }
  }
  EXPECT_GT(computed, 1000);
}

// `spload check` reads every shipped file it knows the way spcalc reads it and finds
// nothing: no error and no warning.
TEST(ShippedFiles, SploadCheckFindsNothing) {
  std::vector<std::string> args{"check"};
  for (const CatalogPlan& plan : kCatalogs)
    args.push_back(testing::shipped_path(std::string(plan.file)));
  for (const char* name : {"DEFAULT.CHK", "DEFAULT.LVL", "DEFAULT.DFT"}) {
    args.push_back(testing::shipped_path(name));
  }
  common::testing::TempDir dir;
  common::testing::ProgramResult run = common::testing::run_program("spload", dir.path(), "", args);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "");
}

// DEFAULT.CHK: the sixteen rows of the optimum-game-weight table of ogwtab's defaults, in
// ladder order, then the end record.
TEST(ShippedReferenceCartridges, SixteenClassBoundariesInLadderOrder) {
  testing::ReadFile chk = read_shipped("DEFAULT.CHK", testing::kReferenceKind);
  EXPECT_EQ(chk.after_end, "") << "something after the end record";
  ASSERT_EQ(chk.records.size(), generators::kLadder.size());
  for (std::size_t i = 0; i < chk.records.size(); ++i) {
    const gameguide::Cartridge& r = chk.records[i];
    const generators::GameClass& c = generators::kLadder[i];
    SCOPED_TRACE(c.code);
    expect_sound_record(r, 1);
    expect_one_line(chk.record_lines[i], std::string(c.code));
    EXPECT_EQ(r.guide_class, c.code);
    EXPECT_EQ(r.gamewt, c.weight);
    EXPECT_EQ(r.name, "OGW 2300 FPS");
    EXPECT_EQ(r.desc, "PROP 1.35 RIFLE");
    EXPECT_EQ(r.cxp, kReferenceCxp);
    // The minimum diameter holds the light classes at .224 inch below 2300 ft/s.
    EXPECT_GE(r.dia, 0.224f);
    EXPECT_LE(r.v[0], 2300);
    EXPECT_TRUE(r.dia == 0.224f || r.v[0] == 2300);
    // The bullet reaches the class's game weight, within what the table's rounding of
    // diameter, weight and velocity leaves.
    double ogw = std::pow(r.v[0], 3) * r.wgt * r.wgt * 1.5e-12;
    EXPECT_NEAR(ogw / c.weight, 1, 0.005) << ogw;
    if (i > 0) {
      const gameguide::Cartridge& below = chk.records[i - 1];
      EXPECT_TRUE(r.v[0] > below.v[0] || r.dia > below.dia);
    }
  }
}

// DEFAULT.LVL: sixteen rows that load into the limit tables, every table rising from row
// to row as its class boundaries do.
TEST(ShippedLimitFile, LoadsSixteenRisingRowsAndNothingElse) {
  std::string after;
  gameguide::GameGuide guide = testing::read_shipped_lvl(&after);
  EXPECT_EQ(after, "");
  for (int c = 0; c < gameguide::kColumnCount; ++c) {
    SCOPED_TRACE("column " + std::to_string(c + 1));
    const gameguide::LimitTable& lim = guide.lim[c];
    EXPECT_EQ(lim[0], 0);
    EXPECT_GT(lim[1], 0);
    for (int slot = 2; slot <= 16; ++slot) EXPECT_GT(lim[slot], lim[slot - 1]) << slot;
  }
  // The optimal-game-weight column holds the class weights, to the written decimals.
  const gameguide::LimitTable& ogw = guide[gameguide::Column::ogw];
  for (int slot = 1; slot <= 16; ++slot) {
    EXPECT_NEAR(ogw[slot] / generators::kLadder[slot - 1].weight, 1, 0.005) << slot;
  }
  const std::string bytes = testing::shipped_bytes("DEFAULT.LVL");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 17);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 17);
}

TEST(ShippedDiameterList, CountThenRisingDiametersIncludingTheCommonOnes) {
  const std::string bytes = testing::shipped_bytes("PROBUL.DTA");
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
            std::count(bytes.begin(), bytes.end(), '\r'))
      << "CR LF line ends";
  files::FileTable files;
  files.open_read(1, testing::shipped_path("PROBUL.DTA"));
  files::ItemReader& in = files.reader(1);
  int count = static_cast<int>(in.read_number());
  std::vector<float> diameters;
  for (int i = 0; i < count; ++i) diameters.push_back(in.read_number());
  EXPECT_TRUE(in.at_end());
  EXPECT_GE(count, 25);
  EXPECT_TRUE(std::is_sorted(diameters.begin(), diameters.end()));
  EXPECT_EQ(diameters.front(), 0.172f);
  EXPECT_EQ(diameters.back(), 0.620f);
  for (float d :
       {.172f, .204f, .224f, .243f, .257f, .264f, .277f, .284f, .308f, .311f, .323f, .338f, .355f,
        .357f, .358f, .375f, .400f, .410f, .429f, .452f, .458f, .475f, .500f, .510f, .620f}) {
    EXPECT_NE(std::find(diameters.begin(), diameters.end(), d), diameters.end()) << d;
  }
}

}  // namespace
}  // namespace tools
