/*
 * Checks how source tables become catalogs, by running the real reader and builder over a small
 * folder of made-up tables. The fixture holds each table as text keyed by file name; a test edits
 * that text, then build() writes the folder, reads it into a Sources and builds the catalogs from
 * it. Successful builds are compared with velocities taken straight from the ballistics solver, so
 * the expected figures follow the solver rather than being copied numbers. Refusals are checked as
 * InputError, which may come from the reading or from the building. Edits must come before
 * build(), since results do not follow later changes to the text.
 */
#include "tools/catalog_build.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "ballistics/trajectory.h"
#include "common/testing/run_program.h"

namespace tools {
namespace {

// Every row of the fixture cites this address, and source_names.tsv must hold the same text for a
// build to succeed.
const char* const kUrl = "https://example.org/loads";

// A small sources folder: every table the builder reads, each with a row or two.
class CatalogBuildTest : public ::testing::Test {
 protected:
  // The default tables must build without error, because each test starts from them and changes
  // one thing. They are tied together: a row added here may also need an air rule, a typical
  // coefficient or a source name.
  CatalogBuildTest() {
    // The drag table is the real one from the source tree, since the builder accepts only a table
    // equal to the solver's own, point for point.
    std::ifstream g1(common::testing::source_path("tools/sources/g1-drag.tsv"));
    std::ostringstream drag;
    drag << g1.rdbuf();
    files_["g1-drag.tsv"] = drag.str();
    const std::string rifle_head =
        "diameter_in\tcartridge\tbullet\tweight_gr\tv0\tv100\tv200\tv300\tv400\tv500\tbc_g1\t"
        "bc_source\tsource\n";
    // Only the muzzle and 200 yd velocities are printed. The empty cells at 100, 300, 400 and 500
    // yd are the ones the solver has to fill.
    files_["rifle.tsv"] = rifle_head + ".308\t.308 Win\tSPITZER\t150\t2820\t\t2263\t\t\t\t.338\t" +
                          kHornady + "\t" + kUrl + "\n";
    // This table has no 400 or 500 yd column although the catalog has both ranges, and the row's
    // bc_g1 and bc_source cells are empty. Its coefficient therefore has to come from
    // typical_bc.tsv.
    files_["british.tsv"] =
        "diameter_in\tcartridge\tbullet\tweight_gr\tv0\tv100\tv200\tv300\tbc_g1\tbc_source\t"
        "source\n.620\t.600 NE\tFACTORY LOAD\t900\t1950\t1646\t\t\t\t\t" +
        std::string(kUrl) + "\n";
    files_["pistol.tsv"] =
        "diameter_in\tcartridge\tbullet\tweight_gr\tv0\tv25\tv50\tv75\tv100\tv150\tbc_g1\t"
        "bc_source\tsource\n.357\t.357 Mag\tJHP\t158\t1240\t\t\t\t\t\t.206\t" +
        std::string(kHornady) + "\t" + kUrl + "\n";
    // There are no coefficient columns at all here, and the printed ranges differ from the
    // catalog's: 25, 75 and 125 yd have no column, while 150 and 200 yd are no catalog ranges.
    files_["muzzle.tsv"] =
        "diameter_in\tload\tprojectile\tweight_gr\tv0\tv50\tv100\tv150\tv200\tsource\n"
        ".490\t.50 cal, 70gr FFg\tPATCHED ROUND BALL\t177\t1471\t1110\t\t\t\t" +
        std::string(kUrl) + "\n";
    files_["bullet_forms.tsv"] =
        "form\tform_factor\tbasis\nround nose\t1.08\tb\nround ball\t1.6\tb\n";
    files_["typical_bc.tsv"] = std::string(kTypicalHead) + kSixHundred + kBall;
    files_["left_out.tsv"] = kLeftOutHead;
    // Each rule must be used by some row or the build is refused. Hornady serves the rifle and
    // pistol rows, the general typical rule serves the british row, and the muzzle rule serves the
    // ball.
    files_["bc_air.tsv"] = std::string(kAirHead) + "*\tHornady\tasm\tb\n*\ttypical\tasm\tb\n" +
                           "muzzle\ttypical\ticao\tb\n";
    files_["source_names.tsv"] = "url\tname\n" + std::string(kUrl) + "\texample.org loads\n";
    files_["probul_diameters.tsv"] = "diameter_in\tuse\n.308\tx\n0.500\ty\n";
  }

  // Writes the whole folder afresh, so a test can edit files_ and call this again. The Sources is
  // kept in the fixture, which lets a test look at it after the build; the next call replaces it,
  // so pointers into the earlier one must not be used after that.
  std::vector<BuiltCatalog> build() {
    for (const auto& [name, text] : files_) dir_.write(name, text);
    sources_.emplace(Sources::read(dir_.path()));
    return build_catalogs(*sources_);
  }

  // The result refers into the vector passed in, so that vector must be a named variable that
  // outlives it; passing build() directly would leave a dangling reference.
  static const BuiltCatalog& catalog(const std::vector<BuiltCatalog>& all, std::string_view file) {
    for (const BuiltCatalog& c : all) {
      if (c.plan->file == file) return c;
    }
    throw std::logic_error("no catalog");
  }

  // The first word is what counts: bc_from_key turns this cell into "Hornady", the key that the
  // air rule must carry.
  static constexpr const char* kHornady = "Hornady #3031 .308 150 gr InterLock SP";
  static constexpr const char* kTypicalHead =
      "table\tname\tbullet\tweight_gr\tform\tbc_g1\tbc_bands\texpansion\tnote\n";
  static constexpr const char* kLeftOutHead = "table\tname\tbullet\tweight_gr\twhy\n";
  static constexpr const char* kAirHead = "table\tbc_from\tair\tbasis\n";
  // .600 NE 900 gr: SD = 900 / 7000 / .62^2 = .33449, / 1.08 = .310.
  static constexpr const char* kSixHundred =
      "british\t.600 NE\tFACTORY LOAD\t900\tround nose\t.310\t\texpanding\tassumed\n";
  // .490 ball 177 gr: SD .10531, / 1.6 = .066.
  static constexpr const char* kBall =
      "muzzle\t.50 cal, 70gr FFg\tPATCHED ROUND BALL\t177\tround ball\t.066\t\t-\t\n";

  // What the solver gives for a load, whole ft/s: what computed catalog velocities must be.
  static std::vector<float> solver(double v0, double bc, StandardAir air,
                                   const std::vector<int>& ranges) {
    // The solver returns whole ft/s as int; they are turned into float so that they compare
    // directly with a record's velocities.
    std::vector<int> v = ballistics::velocities_at(
        {v0, ballistics::BallisticCoefficient(bc), ballistics::DragModel::g1},
        ballistics::air_of(standard_weather(air)), ranges);
    return std::vector<float>(v.begin(), v.end());
  }

  common::testing::TempDir dir_;
  // File name to full file text. The tables are tab-separated, so an added row needs a tab for
  // every empty cell or its later values land in the wrong columns.
  std::map<std::string, std::string> files_;
  std::optional<Sources> sources_;
};

TEST_F(CatalogBuildTest, PrintedVelocitiesStayAndTheSolverFillsTheRest) {
  std::vector<BuiltCatalog> all = build();
  const BuiltRow& row = catalog(all, "RIFLE.DAT").rows.at(0);
  // The printed 2263 at 200 yd does not restart the computation: 300 yd and beyond are still
  // worked out from the muzzle velocity of 2820.
  std::vector<float> v = solver(2820, 0.338, StandardAir::army_metro, {100, 300, 400, 500});
  EXPECT_EQ(row.record.velocities, (std::vector<float>{2820, v[0], 2263, v[1], v[2], v[3]}));
  EXPECT_EQ(row.computed, (std::vector<bool>{false, true, false, true, true, true}));
  // The muzzle velocity is printed too but does not count here, as published holds only ranges
  // above 0.
  ASSERT_EQ(row.published.size(), 1u);
  EXPECT_EQ(row.published[0].range, 200);
  // The model also keeps its own figure at a range with a printed velocity, so the two can be
  // compared while the record holds the printed one.
  EXPECT_GT(row.model.at(200), 2263);  // this generic row's coefficient runs sleek
  EXPECT_EQ(row.source_name, "example.org loads");
  EXPECT_EQ(row.bc_origin, BcOrigin::source_table);
  EXPECT_EQ(row.bc_from, "Hornady");
  EXPECT_EQ(row.air, StandardAir::army_metro);
}

TEST_F(CatalogBuildTest, MuzzleLoaderRangesMixPrintedAndComputed) {
  std::vector<BuiltCatalog> all = build();
  const BuiltCatalog& muzzle = catalog(all, "MUZZLE.DAT");
  const BuiltRow& ball = muzzle.rows.at(0);
  // Slots follow the catalog's ranges, not the table's columns: slot 0 is the muzzle, slot 1 is 25
  // yd and slot 2 is 50 yd.
  EXPECT_EQ(ball.record.velocities[0], 1471);
  EXPECT_EQ(ball.record.velocities[2], 1110);  // printed at 50 yd
  EXPECT_EQ(ball.computed, (std::vector<bool>{false, true, false, true, true, true}));
  EXPECT_EQ(ball.record.diameter, .49f);
  EXPECT_EQ(ball.record.name, ".50 cal, 70gr FFg");
  EXPECT_EQ(ball.record.cxp, "1.0");
  EXPECT_DOUBLE_EQ(ball.bc, 0.066);
  EXPECT_EQ(ball.bc_origin, BcOrigin::typical);
  // The table's own rule comes before the rule for every table.
  EXPECT_EQ(ball.air, StandardAir::icao);
  EXPECT_EQ(ball.record.velocities[1], solver(1471, 0.066, StandardAir::icao, {25})[0]);
  EXPECT_EQ(catalog(all, "BRITISH.DAT").rows.at(0).air, StandardAir::army_metro);
  // The 150 and 200 yd columns are outside the catalog's ranges but hold no figures, so they are
  // not reported.
  EXPECT_TRUE(muzzle.unused_columns.empty());
}

TEST(BcFromKey, FirstWordWithoutSchemeAndPath) {
  EXPECT_EQ(bc_from_key("Hornady #3031 .308 150 gr InterLock SP -- via x"), "Hornady");
  EXPECT_EQ(bc_from_key("https://www.chuckhawks.com/22-250rem.htm (\"BC about .255\")"),
            "chuckhawks.com");
  EXPECT_EQ(bc_from_key("http://chuckhawks.com/7mmSTW.htm"), "chuckhawks.com");
  // The first word here is "ammunitiontogo.com/lodge/65-creedmoor-ballistics,"; the cut at its
  // first slash leaves the host name.
  EXPECT_EQ(bc_from_key("ammunitiontogo.com/lodge/65-creedmoor-ballistics, Sellier"),
            "ammunitiontogo.com");
  EXPECT_EQ(bc_from_key(""), "");
}

// The same load with a Berger coefficient is computed in ICAO air, denser than Army
// Standard Metro air, so it slows more.
TEST_F(CatalogBuildTest, EachRowInTheAirOfItsCoefficientsMaker) {
  files_["rifle.tsv"] +=
      ".308\t.308 Win\tBERGER VLD SP\t150\t2820\t\t2263\t\t\t\t.338\t"
      "Berger #30510 (same bullet)\t" +
      std::string(kUrl) + "\n";
  // Without this rule the new row would be refused, since a computed row must find the rule for
  // its maker.
  files_["bc_air.tsv"] += "*\tBerger\ticao\tb\n";
  std::vector<BuiltCatalog> all = build();
  // Both rows have diameter .308 and weight 150, so table order decides: Hornady is row 0 and the
  // appended Berger row is row 1.
  const BuiltRow& hornady = catalog(all, "RIFLE.DAT").rows.at(0);
  const BuiltRow& berger = catalog(all, "RIFLE.DAT").rows.at(1);
  EXPECT_EQ(berger.bc_from, "Berger");
  EXPECT_EQ(berger.air, StandardAir::icao);
  std::vector<float> v = solver(2820, 0.338, StandardAir::icao, {100, 300, 400, 500});
  EXPECT_EQ(berger.record.velocities, (std::vector<float>{2820, v[0], 2263, v[1], v[2], v[3]}));
  // Slot 5 is 500 yd, computed in both rows. Slot 2 would not do, because both print 2263 there.
  EXPECT_LT(berger.record.velocities[5], hornady.record.velocities[5]);
}

TEST_F(CatalogBuildTest, RefusesMissingOrIdleAirRules) {
  const std::string rules = files_["bc_air.tsv"];
  struct Case {
    const char* fault;
    std::string rules;
  };
  // Each list breaks one thing and keeps the rest valid. The check sees only that an InputError
  // was raised, not which one, so a second fault in a case would hide the one it is named for.
  const std::vector<Case> cases{
      {"no rule for a maker", std::string(kAirHead) + "*\ttypical\tasm\tb\n"},
      {"a rule no row uses", rules + "*\tSierra\tasm\tb\n"},
      {"a rule written twice", rules + "*\tHornady\ticao\tb\n"},
      {"an unknown atmosphere", std::string(kAirHead) + "*\tHornady\tsea level\tb\n" +
                                    "*\ttypical\tasm\tb\nmuzzle\ttypical\ticao\tb\n"},
  };
  for (const Case& c : cases) {
    files_["bc_air.tsv"] = c.rules;
    EXPECT_THROW(build(), InputError) << c.fault;
  }
  // The good rules go back first; otherwise the last bad list would raise the error and the row
  // without a bc_source would go untested.
  files_["bc_air.tsv"] = rules;
  files_["rifle.tsv"] +=
      ".308\t.308 Win\tSP\t165\t2700\t\t\t\t\t\t.387\t\t" + std::string(kUrl) + "\n";
  EXPECT_THROW(build(), InputError) << "a coefficient without its bc_source";
}

TEST_F(CatalogBuildTest, GameGuideTextComesFromTheWrittenHundredYardVelocity) {
  std::vector<BuiltCatalog> all = build();
  for (const BuiltCatalog& c : all) {
    for (const BuiltRow& row : c.rows) {
      // The search relies on every catalog having a 100 yd range: slot 1 for rifle and british,
      // slot 4 for pistol and muzzle. A plan without it would send the loop past the end of the
      // array.
      std::size_t slot = 0;
      while (c.plan->ranges[slot] != 100) ++slot;
      // Taken from the record, so it is the printed figure where the source has one and the
      // computed figure elsewhere.
      double v100 = row.record.velocities[slot];
      EXPECT_DOUBLE_EQ(row.game_weight, optimal_game_weight(v100, row.weight));
      EXPECT_EQ(row.record.guide_class, class_code(row.game_weight)) << row.record.name;
    }
  }
  // .600 NE 900 gr at its printed 1646 ft/s: 1646^3 x 900^2 x 1.5e-12 = 5418 lb.
  EXPECT_EQ(catalog(all, "BRITISH.DAT").rows.at(0).record.guide_class, "4");
  EXPECT_EQ(catalog(all, "BRITISH.DAT").rows.at(0).record.cxp, "1.5");
  EXPECT_TRUE(catalog(all, "BRITISH.DAT").rows.at(0).expansion_assumed);
}

TEST_F(CatalogBuildTest, OrdersByDiameterThenWeightKeepingTableOrder) {
  const std::string bc_source = "\t" + std::string(kHornady) + "\t" + kUrl + "\n";
  // The .30-06 row ties with the fixture's .308 Win row at .308 and 150 gr. It comes later in the
  // table, so it must come later in the catalog, although its name would sort first.
  files_["rifle.tsv"] += ".224\t.223 Rem\tSP\t55\t3240\t\t\t\t\t\t.235" + bc_source +
                         ".308\t.30-06\tSP\t150\t2910\t\t\t\t\t\t.338" + bc_source +
                         ".308\t.308 Win\tSP\t125\t3100\t\t\t\t\t\t.279" + bc_source;
  std::vector<BuiltCatalog> all = build();
  std::vector<std::string> order;
  for (const BuiltRow& row : catalog(all, "RIFLE.DAT").rows) {
    order.push_back(row.record.name + " " + files::number_item(row.record.weight));
  }
  EXPECT_EQ(order, (std::vector<std::string>{".223 Rem 55", ".308 Win 125", ".308 Win 150",
                                             ".30-06 150"}));
}

// Assumption tables that contradict the rules or the sources, each refused.
TEST_F(CatalogBuildTest, RefusesInconsistentAssumptions) {
  // These prefixes stop just before the bc_g1 cell, so each case supplies the coefficient, bands,
  // expansion and note itself.
  const std::string six = "british\t.600 NE\tFACTORY LOAD\t900\tround nose\t";
  const std::string ball = "muzzle\t.50 cal, 70gr FFg\tPATCHED ROUND BALL\t177\tround ball\t";
  struct Case {
    const char* fault;
    std::string rows;
  };
  const std::vector<Case> cases{
      {"typical BC not SD / form factor", six + ".311\t\texpanding\t\n" + kBall},
      {"no coefficient at all", six + "\t\texpanding\t\n" + kBall},
      {"form not in the form table",
       six.substr(0, six.size() - 11) + "spire\t.310\t\texpanding\t\n" + kBall},
      {"row matching no source row",
       std::string(kSixHundred) + kBall + "rifle\t.308 Win\tSPITZER\t165\tround nose\t\t\t-\t\n"},
      {"expansion neither described nor stated", six + ".310\t\t-\t\n" + kBall},
      {"expansion stated for a described bullet", kSixHundred + ball + ".066\t\tsolid\t\n"},
      {"unknown expansion", six + ".310\t\tsoftish\t\n" + kBall},
      {"typical BC for a row with its own",
       std::string(kSixHundred) + kBall +
           "rifle\t.308 Win\tSPITZER\t150\tround nose\t.194\t\t-\t\n"},
  };
  for (const Case& c : cases) {
    files_["typical_bc.tsv"] = kTypicalHead + c.rows;
    EXPECT_THROW(build(), InputError) << c.fault;
  }
  // With the fixture's own assumptions back, the same folder must build, which shows that the
  // refusals came from the typical_bc.tsv rows and not from the other tables.
  files_["typical_bc.tsv"] = std::string(kTypicalHead) + kSixHundred + kBall;
  EXPECT_NO_THROW(build());
}

TEST_F(CatalogBuildTest, EverySourceNeedsAName) {
  files_["source_names.tsv"] = "url\tname\nhttps://example.org/other\tother\n";
  EXPECT_THROW(build(), InputError);
}

// A printed 100 yd figure above the muzzle velocity, and a printed 200 yd figure below what
// the coefficient gives at 300 yd: neither can be a record.
TEST_F(CatalogBuildTest, RefusesAVelocityThatRises) {
  const std::string tail = "\t" + std::string(kHornady) + "\t" + kUrl + "\n";
  const std::string rifle = files_["rifle.tsv"];
  for (const char* row : {".308\t.308 Win\tSP\t165\t2700\t2710\t\t\t\t\t.387",
                          ".358\t.358 Norma\tSP\t250\t2799\t\t2112\t\t\t\t.375"}) {
    // Starts again from the saved table each time, so the second row is not refused merely because
    // the first is still there.
    files_["rifle.tsv"] = rifle + row + tail;
    EXPECT_THROW(build(), InputError) << row;
  }
}

TEST_F(CatalogBuildTest, LeavesOutOnlyTheListedRowsThatCannotBeBuilt) {
  const std::string tail = "\t" + std::string(kHornady) + "\t" + kUrl + "\n";
  files_["rifle.tsv"] += ".358\t.358 Norma\tSP\t250\t2799\t\t2112\t\t\t\t.375" + tail;
  files_["left_out.tsv"] += "rifle\t.358 Norma\tSP\t250\tthe coefficient is too sleek\n";
  std::vector<BuiltCatalog> all = build();
  const BuiltCatalog& rifle = catalog(all, "RIFLE.DAT");
  ASSERT_EQ(rifle.rows.size(), 1u);
  ASSERT_EQ(rifle.left_out.size(), 1u);
  // Rows count from 0 below the header, so the appended second row is number 1.
  EXPECT_EQ(rifle.left_out[0].source_row, 1u);
  EXPECT_EQ(rifle.left_out[0].why, "the coefficient is too sleek");
  // The computed 300 yd velocity comes out above the printed 2112 at 200 yd, so the fault is found
  // at 300 yd.
  EXPECT_TRUE(rifle.left_out[0].fault.starts_with("velocity at 300 yd is "))
      << rifle.left_out[0].fault;
  EXPECT_EQ(catalog_file_text(rifle).find(".358 Norma"), std::string::npos);

  // A listed row that builds, and a listed row that is in no table, are refused.
  files_["left_out.tsv"] = std::string(kLeftOutHead) + "rifle\t.308 Win\tSPITZER\t150\tx\n";
  EXPECT_THROW(build(), InputError);
  // The .358 Norma row is listed again so that it causes no refusal; what remains wrong is the
  // .300 Savage entry, which matches no source row.
  files_["left_out.tsv"] = std::string(kLeftOutHead) + "rifle\t.358 Norma\tSP\t250\tx\n" +
                           "rifle\t.300 Savage\tSP\t150\tx\n";
  EXPECT_THROW(build(), InputError);
}

// A maker's velocity bands go to the solver as they are, the band of the muzzle velocity
// being the table's bc_g1.
TEST_F(CatalogBuildTest, BandedCoefficientMustHoldTheTableFigureAtTheMuzzle) {
  // The typical coefficient cell stays empty because the pistol row has its own .206; only the
  // bands are added. At 1240 ft/s the band from 1200 up applies, and its .206 agrees with the
  // table.
  files_["typical_bc.tsv"] += "pistol\t.357 Mag\tJHP\t158\thandgun\t\t1200:.206 0:.180\t-\t\n";
  // The form named in an assumption row must exist in the form table, even where no typical
  // coefficient is worked out from it.
  files_["bullet_forms.tsv"] += "handgun\t.94\tb\n";
  std::vector<BuiltCatalog> all = build();
  const BuiltRow& row = catalog(all, "PISTOL.DAT").rows.at(0);
  ASSERT_EQ(row.bc_bands.size(), 2u);
  // Called directly because solver() takes only a single coefficient, not bands.
  std::vector<int> banded = ballistics::velocities_at(
      {1240, ballistics::BallisticCoefficient({{1200, 0.206}, {0, 0.180}}),
       ballistics::DragModel::g1},
      ballistics::air_of(ballistics::kArmyStandardMetro), {150});
  EXPECT_EQ(row.model.at(150), banded[0]);
  // Below 1200 ft/s the lower .180 holds.
  EXPECT_LT(row.model.at(150), solver(1240, 0.206, StandardAir::army_metro, {150})[0]);

  // Raising the first limit to 1300 puts the 1240 ft/s muzzle velocity into the .180 band, which
  // contradicts the table's .206.
  files_["typical_bc.tsv"] = std::string(kTypicalHead) + kSixHundred + kBall +
                             "pistol\t.357 Mag\tJHP\t158\thandgun\t\t1300:.206 0:.180\t-\t\n";
  EXPECT_THROW(build(), InputError);
}

TEST(ParseBcBands, ReadsBandsAndRefusesBadOnes) {
  ballistics::BallisticCoefficient bc = parse_bc_bands("2400:.119 1800:.153 0:.186", "t");
  ASSERT_EQ(bc.bands().size(), 3u);
  // A band holds from its limit upwards: 2570 is above 2400 and gives .119, 2000 lies between 1800
  // and 2400 and gives .153, and 100 falls to the last band.
  EXPECT_DOUBLE_EQ(bc.at(2570), 0.119);
  EXPECT_DOUBLE_EQ(bc.at(2000), 0.153);
  EXPECT_DOUBLE_EQ(bc.at(100), 0.186);
  // The four refused texts have, in turn, rising limits, no band reaching down to 0, a missing
  // colon and a coefficient of zero.
  EXPECT_THROW(parse_bc_bands("1800:.153 2400:.119 0:.186", "t"), InputError);
  EXPECT_THROW(parse_bc_bands("2400:.119", "t"), InputError);
  EXPECT_THROW(parse_bc_bands("2400 .119 0:.186", "t"), InputError);
  EXPECT_THROW(parse_bc_bands("2400:.119 0:0", "t"), InputError);
}

TEST_F(CatalogBuildTest, CatalogFileTextHoldsEveryRecord) {
  std::vector<BuiltCatalog> all = build();
  std::string text = catalog_file_text(catalog(all, "MUZZLE.DAT"));
  // The first line gives the number of ranges and then the ranges. The load name is quoted because
  // it contains a comma, which would otherwise split it into two fields.
  EXPECT_TRUE(text.starts_with(
      "6, 0, 25, 50, 75, 100, 125\r\n.49, \".50 cal, 70gr FFg\", 1F, 1.0, PATCHED ROUND BALL, "
      "177, 1471, "))
      << text;
  // The closing END record has as many fields as a real one: its seven zeros stand in the weight
  // and the six velocity places. Lines end in CR LF, the last one included.
  EXPECT_TRUE(text.ends_with("\r\n100, END, -, -, -, 0, 0, 0, 0, 0, 0, 0\r\n")) << text;
  // Both ".308" and "0.500" are accepted as diameters, with or without the leading zero.
  EXPECT_EQ(sources_->probul_diameters, (std::vector<float>{.308f, .5f}));
}

TEST_F(CatalogBuildTest, ADragTableOtherThanTheSolversIsRefused) {
  // A reference, so the edit changes the fixture's copy of the text that build() writes out, not
  // the table in the source tree.
  std::string& drag = files_["g1-drag.tsv"];
  std::size_t at = drag.find("0.4805");
  // Stops the test if the figure is no longer in the table; replace() at npos would throw an
  // exception of its own instead.
  ASSERT_NE(at, std::string::npos);
  // A change of .0001 in a single drag coefficient is enough to be refused, so the comparison
  // allows no such rounding difference.
  drag.replace(at, 6, "0.4806");
  EXPECT_THROW(build(), InputError);
}

}  // namespace
}  // namespace tools
