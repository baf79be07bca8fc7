/*
 * Runs the solver over a table of printed velocities and compares the result with each printed
 * figure past the muzzle. A row's muzzle velocity, BC and drag function form the load, and its
 * weather becomes the air, so the later velocities are predictions rather than inputs. Ranges and
 * velocities are matched by index, so both must keep the same order. Two closing counts guard
 * against rows or figures dropping out of the comparison unnoticed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ballistics/trajectory.h"

namespace ballistics {
namespace {

// Every maker table of the shared data's downrange-published.tsv: the BC as printed, the
// drag function it belongs to, the atmosphere that reproduces the table (its `air` column),
// and the printed velocities at 0-500 yd (0 = not printed).
struct PublishedTable {
  // Used only in failure messages. It need not be unique: one label appears on both a G7 and a G1
  // row.
  const char* load;
  // Meaningful only together with `drag`: the same printed velocities appear below with 0.287 for
  // G7 and with 0.560 for G1.
  double bc;
  DragModel drag;
  // Matters as much as the BC: two rows share 0.338 and 2900 ft/s, yet the warmer one prints 1739
  // instead of 1690 at 500 yd.
  Weather air;
  // Index i stands for i * 100 yd. Entry 0 is the muzzle velocity given to the solver, which
  // rejects 0, so it must be filled in.
  double velocities[6];
};

// A new row also changes both totals checked at the end of the test.
constexpr PublishedTable kTables[] = {
    {"6.5 Creedmoor Hornady LE 140 gr OTM-A (item 81480)",
     0.608,
     DragModel::g1,
     kArmyStandardMetro,
     {2700, 2553, 2412, 2274, 2141, 2013}},
    {"6.5 Creedmoor Federal Gold Medal Berger 130 gr AR Hybrid OTM (GM65CRDBH130)",
     0.287,
     DragModel::g7,
     kIcao,
     {2875, 2709, 2550, 2396, 2247, 2104}},
    {".30 cal (Hornady example) Hornady 180 gr spire point (External Ballistics page example)",
     0.425,
     DragModel::g1,
     kArmyStandardMetro,
     {3000, 2777, 2565, 2362, 2169, 1985}},
    {".30 cal (Hornady example) Hornady 180 gr round nose (External Ballistics page example)",
     0.241,
     DragModel::g1,
     kArmyStandardMetro,
     {3000, 2614, 2259, 1933, 1639, 1385}},
    {".30 cal (Hornady example) Hornady BC-correction worked example 1, standard conditions",
     0.338,
     DragModel::g1,
     kArmyStandardMetro,
     {2900, 2627, 2371, 2129, 1901, 1690}},
    {".30 cal (Hornady example) Hornady BC-correction worked example 2, higher temperature",
     0.338,
     DragModel::g1,
     Weather{89, 29.53, 78},
     {2900, 2640, 2395, 2162, 1943, 1739}},
    {".308 Win Federal Gold Medal Sierra MatchKing 168 gr BTHP (GM308M)",
     0.462,
     DragModel::g1,
     kArmyStandardMetro,
     {2650, 2460, 2277, 2103, 1936, 1778}},
    {".308 Win Federal Gold Medal Sierra MatchKing 175 gr BTHP (GM308M2), law-enforcement page",
     0.505,
     DragModel::g1,
     kArmyStandardMetro,
     {2600, 2427, 2262, 2102, 1949, 1803}},
    {"6.5 Creedmoor Federal Gold Medal Berger 130 gr AR Hybrid OTM (GM65CRDBH130)",
     0.560,
     DragModel::g1,
     kArmyStandardMetro,
     {2875, 2709, 2550, 2396, 2247, 2104}},
    {".300 Win Mag Hornady Precision Hunter 200 gr ELD-X (item 82002)",
     0.301,
     DragModel::g7,
     kArmyStandardMetro,
     {2860, 2707, 2558, 2414, 2274, 2140}},
    {".308 Win Hornady Match 168 gr ELD Match (80966)",
     0.263,
     DragModel::g7,
     kArmyStandardMetro,
     {2700, 2530, 2366, 2209, 2057, 1912}},
    {"6.5 Creedmoor Hornady Precision Hunter 143 gr ELD-X (81499)",
     0.314,
     DragModel::g7,
     kArmyStandardMetro,
     {2700, 2556, 2417, 2282, 2151, 2025}},
    {".223 Rem Hornady Match 73 gr ELD Match (80269)",
     0.200,
     DragModel::g7,
     kArmyStandardMetro,
     {2790, 2563, 2348, 2143, 1949, 1766}},
    {".300 Win Mag Hornady Precision Hunter 178 gr ELD-X (82041)",
     0.278,
     DragModel::g7,
     kArmyStandardMetro,
     {2960, 2789, 2625, 2467, 2314, 2166}},
    {".223 Rem Federal Gold Medal 69 gr Sierra MatchKing (GM223M)",
     0.301,
     DragModel::g1,
     kArmyStandardMetro,
     {2950, 2642, 2353, 2084, 1832, 1604}},
    {".300 Win Mag Federal Gold Medal 190 gr Sierra MatchKing (GM300WM)",
     0.533,
     DragModel::g1,
     kArmyStandardMetro,
     {2900, 2725, 2557, 2395, 2239, 2089}},
    {"7.62x39 Federal Power-Shok 123 gr JSP (76239B)",
     0.274,
     DragModel::g1,
     kArmyStandardMetro,
     {2350, 2055, 1783, 1539, 1329, 1164}},
    {"6.5 Creedmoor Berger 140 gr Hybrid Target loaded ammunition (31011)",
     0.311,
     DragModel::g7,
     kIcao,
     {2750, 2602, 2459, 2320, 2186, 0}},
    {".308 Win Berger 185 gr Juggernaut OTM Tactical loaded ammunition (60050)",
     0.283,
     DragModel::g7,
     kIcao,
     {2608, 2450, 2298, 2152, 2011, 0}},
    {".243 Win Federal Fusion 95 gr (F243FS1)",
     0.376,
     DragModel::g1,
     kArmyStandardMetro,
     {2980, 2730, 2493, 2268, 2056, 1854}},
    {"7mm-08 Rem Federal Fusion 140 gr (F708FS1)",
     0.390,
     DragModel::g1,
     kArmyStandardMetro,
     {2850, 2615, 2393, 2181, 1980, 1791}},
    {"7mm Rem Mag Federal Terminal Ascent 155 gr (P7RTA1)",
     0.586,
     DragModel::g1,
     kArmyStandardMetro,
     {3000, 2837, 2680, 2528, 2382, 2240}},
    {".30-06 Sprg Federal Gold Medal 168 gr Sierra MatchKing (GM3006M)",
     0.463,
     DragModel::g1,
     kArmyStandardMetro,
     {2700, 2508, 2324, 2148, 1980, 1819}},
    {"7mm PRC Federal Terminal Ascent 155 gr (P7PRCTA1)",
     0.586,
     DragModel::g1,
     kArmyStandardMetro,
     {3100, 2933, 2773, 2618, 2468, 2324}},
    {".300 PRC Berger 215 gr Hybrid Target loaded ammunition (55030)",
     0.691,
     DragModel::g1,
     kArmyStandardMetro,
     {2940, 2805, 2674, 2546, 2421, 0}},
    {".450 Bushmaster Federal Fusion 260 gr (F450BMFS1)",
     0.180,
     DragModel::g1,
     kArmyStandardMetro,
     {2200, 1777, 1419, 1155, 0, 0}},
    {"5.56 NATO Federal American Eagle 55 gr FMJ-BT (AE193)",
     0.246,
     DragModel::g1,
     kArmyStandardMetro,
     {3165, 2772, 2412, 2080, 1776, 1506}},
};

// The solver as the load tool runs it meets every printed velocity within 0.5 %.
TEST(PublishedTables, EveryPrintedVelocityWithinHalfAPerCent) {
  // Has to line up with the indices of `velocities` and rise from 0, or the solver throws.
  const std::vector<double> ranges{0, 100, 200, 300, 400, 500};
  int checked = 0;
  for (const PublishedTable& table : kTables) {
    Load load{table.velocities[0], BallisticCoefficient(table.bc), table.drag};
    Trajectory flight = solve(load, air_of(table.air), ranges);
    // The solver leaves out ranges the bullet does not reach, so a short result would make the
    // indexing below run past its end. ASSERT ends the whole test here, leaving later rows
    // unchecked.
    ASSERT_EQ(flight.points.size(), ranges.size()) << table.load;
    // Starts at 1 because the point at 0 yd merely returns the muzzle velocity that was put in.
    for (std::size_t i = 1; i < ranges.size(); ++i) {
      const double printed = table.velocities[i];
      // Without this skip, an unprinted entry would demand a velocity of exactly 0, as its
      // tolerance would be 0 too.
      if (printed == 0) continue;
      // The tolerance scales with the figure: 2553 ft/s allows about 12.8 either way, 1155 only
      // about 5.8.
      EXPECT_NEAR(flight.points[i].velocity_fps, printed, printed * 0.005)
          << table.load << " at " << ranges[i] << " yd";
      ++checked;
    }
  }
  EXPECT_EQ(std::size(kTables), 27u);
  // 27 rows of 5 ranges make 135, less the 5 entries not printed.
  EXPECT_EQ(checked, 130);
}

}  // namespace
}  // namespace ballistics
