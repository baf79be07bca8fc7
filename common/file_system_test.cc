/*
 * Checks wildcard_match on a table of short pairs, then on a long name with many stars.
 */
#include "common/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace common {
namespace {

TEST(WildcardMatch, Examples) {
  struct Case {
    std::string_view pattern;
    std::string_view name;
    bool matches;
  };
  // In "*A*B" against "XAYBC" the B matches, but C is left over; the matcher goes back to the
  // second star, finds no later B and fails.
  const Case cases[] = {
      {"*.DAT", "RIFLE.DAT", true},
      {"*.DAT", "rifle.dat", true},  // case does not matter
      {"*.dat", "RIFLE.DAT", true},
      {"*.DAT", "RIFLE.DATA", false},
      {"*.DAT", "DAT", false},
      {"*.DAT", ".DAT", true},
      {"*.LVL", "DEFAULT.LVL", true},
      {"R?FLE.*", "RIFLE.DAT", true},
      {"R?FLE.*", "RFLE.DAT", false},
      {"?", "A", true},
      {"?", "AB", false},
      {"*", "", true},
      {"", "", true},
      {"", "A", false},
      {"*A*B", "XAYB", true},
      {"*A*B", "XAYBC", false},
      {"A*", "BA", false},
      {"**.DAT", "X.DAT", true},
      {"DEFAULT.DFT", "DEFAULT.DFT", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

// The first pattern fails only at the end of the name. Since a mismatch goes back to the last star
// alone, the work stays within 18 x 5000 steps.
TEST(WildcardMatch, ManyStarsOnALongNameStayQuick) {
  std::string name(5000, 'a');
  EXPECT_FALSE(wildcard_match("*a*a*a*a*a*a*a*a*b", name));
  EXPECT_TRUE(wildcard_match("*a*a*a*a*a*a*a*a*", name));
}

}  // namespace
}  // namespace common
