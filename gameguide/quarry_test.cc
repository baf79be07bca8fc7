/*
 * Pins how typed quarry names resolve, how a failed match is worded, and how class numbers turn
 * into codes and back. The name cases run resolve_game and read whichever half of GameMatch
 * applies: the quarry or the candidate names. The code cases take class numbers 0 to 15 through
 * class_code and parse_class_code, so the two must stay inverse.
 */
#include "gameguide/quarry.h"

#include <gtest/gtest.h>

namespace gameguide {
namespace {

TEST(ResolveGame, NamesAndUniquePrefixes) {
  struct Case {
    const char* typed;
    const char* name;  // the quarry named
    int cls;
  };
  // "rab" is enough for rabbit because rat and racoon part from it at the third letter, and jack
  // rabbit starts with another word.
  const Case cases[] = {
      {"elk", "elk", 11},
      {"ELK", "elk", 11},
      {"Moose", "moose", 11},
      {"jack rabbit", "jack rabbit", 3},
      {"Jack-Rabbit", "jack rabbit", 3},
      {"jack_rabbit", "jack rabbit", 3},
      {"JACK", "jack rabbit", 3},
      {"rat", "rat", 0},
      {"rab", "rabbit", 2},
      {"ele", "elephant", 13},
      {"l", "lion", 12},
      {"deer", "deer", 9},
      {"antelope", "antelope", 8},
  };
  for (const Case& c : cases) {
    const GameMatch match = resolve_game(c.typed);
    // Stops the test here, since the lines below dereference the optional.
    ASSERT_TRUE(match.quarry) << c.typed;
    EXPECT_EQ(match.quarry->name, c.name) << c.typed;
    EXPECT_EQ(match.quarry->cls, c.cls) << c.typed;
    EXPECT_TRUE(match.names.empty()) << c.typed;
  }
}

TEST(ResolveGame, OtherwiseTheNamesThatMatchOrAll) {
  struct Case {
    const char* typed;
    std::vector<std::string_view> names;
  };
  // Candidates are expected in table order, so elk (11) precedes elephant (13). Only a single
  // separator is folded: two blanks, or none, match nothing.
  const Case cases[] = {
      {"e", {"elk", "elephant"}},
      {"ra", {"rat", "rabbit", "racoon"}},
      {"R", {"rat", "rabbit", "racoon"}},
      {"m", {"moose"}},  // one name: a match, below
      {"jack  rabbit", {}},
      {"jackrabbit", {}},
      {"elks", {}},
      {"buffalo", {}},
      {"", {}},
  };
  std::vector<std::string_view> all;
  for (const Quarry& q : kQuarries) all.push_back(q.name);
  for (const Case& c : cases) {
    const GameMatch match = resolve_game(c.typed);
    // A single expected name means the prefix is unique, so it must come back as the quarry and
    // not as a list.
    if (c.names.size() == 1) {
      ASSERT_TRUE(match.quarry) << c.typed;
      EXPECT_EQ(match.quarry->name, c.names.front());
      continue;
    }
    EXPECT_FALSE(match.quarry) << c.typed;
    // An empty text is a prefix of every name, as a text that matches none lists them all.
    EXPECT_EQ(match.names, c.names.empty() ? all : c.names) << c.typed;
  }
  // What both programs say after the name typed.
  EXPECT_EQ(unmatched_text(resolve_game("e")), "may be elk or elephant");
  EXPECT_EQ(unmatched_text(resolve_game("ra")), "may be rat, rabbit or racoon");
  EXPECT_EQ(unmatched_text(resolve_game("gnu")),
            "is not a quarry of the game guide: rat, squirrel, rabbit, jack rabbit, fox, racoon, "
            "coyote, wolf, antelope, deer, bear, elk, moose, lion or elephant");
}

TEST(ClassCodes, ParsedAsClassTakesThemAndShownWithTheirQuarry) {
  // The index is the class number: elk and moose share 11, and 14 and 15 repeat the elephant of
  // 13.
  const char* texts[] = {"P rat",       "1A squirrel", "1B rabbit",   "1C jack rabbit",
                         "1D fox",      "1E racoon",   "1F coyote",   "1G wolf",
                         "2L antelope", "2 deer",      "2M bear",     "3 elk, moose",
                         "3D lion",     "4 elephant",  "4M elephant", "4H elephant"};
  for (int cls = 0; cls <= 15; ++cls) {
    EXPECT_EQ(class_text(cls), texts[cls]);
    const std::string code = class_code(cls);
    EXPECT_EQ(parse_class_code(code), cls) << code;
    std::string lower = code;
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(parse_class_code(lower), cls) << lower;
  }
  // Parsing is exact: "P " fails for its blank and "4HH" is not cut back to "4H".
  for (const char* bad : {"", "2 ", " 2", "5", "1H", "P ", "elk", "4HH"}) {
    EXPECT_FALSE(parse_class_code(bad)) << "'" << bad << "'";
  }
}

// The list that messages give is made from the codes themselves, every code named or
// inside a run.
TEST(ClassCodes, ListedForAMessage) {
  // The seven codes 1A to 1G collapse; 2L, 2, 2M are just three and stay written out.
  EXPECT_EQ(class_code_list(), "P, 1A ... 1G, 2L, 2, 2M, 3, 3D, 4, 4M, 4H");
}

}  // namespace
}  // namespace gameguide
