/*
 * Checks the functions behind the class code and the CXP text with fixed inputs: the game-weight
 * formula, the ladder lookup on and around its bounds, the word search in descriptions, and the
 * fixed names and texts. Most expected values are literals, while one test walks the generators'
 * ladder itself. A changed ladder weight therefore passes through that test but can break the
 * literal cases.
 */
#include "tools/record_texts.h"

#include <gtest/gtest.h>

#include "generators/ladder.h"

namespace tools {
namespace {

TEST(OptimalGameWeight, CubesVelocityAndSquaresWeight) {
  // 150 gr at 2533 ft/s: 2533^3 x 150^2 x 1.5e-12 = 548.503 lb.
  EXPECT_NEAR(optimal_game_weight(2533, 150), 548.503, 0.001);
  // Doubling the velocity multiplies the result by 2^3 = 8, doubling the weight by 2^2 = 4. The
  // tolerance is wider here because the rounding of 548.503 is multiplied as well.
  EXPECT_NEAR(optimal_game_weight(2 * 2533, 150), 8 * 548.503, 0.01);
  EXPECT_NEAR(optimal_game_weight(2533, 300), 4 * 548.503, 0.01);
}

TEST(ClassCode, ReachesTheLowerBound) {
  EXPECT_EQ(class_code(0), "P");
  EXPECT_EQ(class_code(0.7799), "P");
  EXPECT_EQ(class_code(0.78), "1A");
  EXPECT_EQ(class_code(3.125), "1C");
  EXPECT_EQ(class_code(99.9), "1G");
  // Together with 99.9 above, this pins the bound as inclusive: 100 lb already belongs to the
  // higher class.
  EXPECT_EQ(class_code(100), "2L");
  EXPECT_EQ(class_code(548.503), "2M");
  EXPECT_EQ(class_code(1600), "3D");
  EXPECT_EQ(class_code(12799), "4M");
  EXPECT_EQ(class_code(12800), "4H");
  // There is no upper limit; whatever lies above the last bound stays in the top class.
  EXPECT_EQ(class_code(1e9), "4H");
}

TEST(ClassCode, EveryBoundOfTheLadderStartsItsCode) {
  std::string_view below = "P";
  // The loop leaves out the last entry, just as class_code does.
  for (std::size_t i = 0; i + 1 < generators::kLadder.size(); ++i) {
    const generators::GameClass& c = generators::kLadder[i];
    EXPECT_EQ(class_code(c.weight), c.code);
    // The factor 0.999 goes just under the bound without reaching the one before: 100 lb becomes
    // 99.9 lb, which is still "1G".
    EXPECT_EQ(class_code(c.weight * 0.999), below);
    below = c.code;
  }
  // The 25600 lb bound of "5" only ends "4H".
  EXPECT_EQ(class_code(25600), "4H");
}

TEST(Expansion, FromTheWordsOfTheDescription) {
  struct Case {
    const char* description;
    std::optional<Expansion> expected;
  };
  // Several rows hold more than one listed phrase, such as CORE LOKT and PSP; phrases of the same
  // kind do not change the result, and only a mix of both kinds gives the combined value. "HP-GC"
  // counts because the hyphen splits it and leaves HP as a whole word.
  const std::vector<Case> cases{
      {"SELLIER & BELLOT FMJ", Expansion::solid},
      {"FEDERAL GOLD MEDAL TARGET LRN", Expansion::solid},
      {"PATCHED ROUND BALL .490 (wt calc)", Expansion::solid},
      {"LEAD SWC POLICE LOAD", Expansion::solid},
      {"DOUBLETAP WFNGC (7.5in)", Expansion::solid},
      {"NORMA SOLID", Expansion::solid},
      {"SPITZER (original factory load)", Expansion::expanding},
      {"REMINGTON CORE-LOKT PSP", Expansion::expanding},
      {"FEDERAL HYDRA-SHOK JHP", Expansion::expanding},
      {"BUFFALO BORE HP-GC (6.5in)", Expansion::expanding},
      {"BLACK HILLS ELD-X", Expansion::expanding},
      {"winchester hollow point", Expansion::expanding},
      {"SOFT POINT / FMJ", Expansion::solid_or_expanding},
      {"HORNADY DGX / DGS", Expansion::solid_or_expanding},
      {"KYNOCH SOFT / SOLID (28in)", Expansion::solid_or_expanding},
      // Bullet lines named by their maker's word, "-" read as a blank.
      {"WEATHERBY BARNES-X", Expansion::expanding},
      {"REMINGTON V-MAX BOAT TAIL (24in)", Expansion::expanding},
      {"WEATHERBY POINTED EXPANDING", Expansion::expanding},
      {"NORMA WOODLEIGH FMJ (24in barrel)", Expansion::solid},
      // Words inside other words do not count: no SP in SPIRIT, no HP in BTHPX.
      {"SPIRIT BTHPX", std::nullopt},
      {"FACTORY LOAD", std::nullopt},
      {"A-SQUARE TRIAD", std::nullopt},
      {"WEATHERBY VARMINT LOAD", std::nullopt},
      {"KYNOCH (28in)", std::nullopt},
      {"WINCHESTER (bullet type not stated)", std::nullopt},
  };
  for (const Case& c : cases) {
    // The description is added to the message because a failure in the loop would not otherwise
    // show which row it came from.
    EXPECT_EQ(expansion_from_description(c.description), c.expected) << c.description;
  }
}

TEST(Expansion, NamesAndTexts) {
  EXPECT_EQ(expansion_from_name("solid"), Expansion::solid);
  EXPECT_EQ(expansion_from_name("expanding"), Expansion::expanding);
  EXPECT_EQ(expansion_from_name("solid or expanding"), Expansion::solid_or_expanding);
  // Names must match exactly, capitals included, unlike descriptions, which are converted to upper
  // case first.
  EXPECT_EQ(expansion_from_name("Solid"), std::nullopt);
  EXPECT_EQ(cxp_text(Expansion::solid), "1.0");
  EXPECT_EQ(cxp_text(Expansion::expanding), "1.5");
  EXPECT_EQ(cxp_text(Expansion::solid_or_expanding), "1.0/1.5");
}

}  // namespace
}  // namespace tools
