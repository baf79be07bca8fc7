#include "console/key_codes.h"

#include <gtest/gtest.h>

namespace console {
namespace {

using namespace std::literals;

TEST(KeyForSequence, CursorAndFunctionKeys) {
  struct Case {
    std::string_view sequence;
    std::string_view code;
  };
  const Case cases[] = {
      {"[D", "\0K"sv},   {"OD", "\0K"sv},   {"[C", "\0M"sv},   {"OC", "\0M"sv},  {"[A", "\0H"sv},
      {"OA", "\0H"sv},   {"[B", "\0P"sv},   {"OB", "\0P"sv},   {"[H", "\0G"sv},  {"[1~", "\0G"sv},
      {"OH", "\0G"sv},   {"[F", "\0O"sv},   {"[4~", "\0O"sv},  {"OF", "\0O"sv},  {"[3~", "\0S"sv},
      {"[2~", "\0R"sv},  {"OP", "\0;"sv},   {"[11~", "\0;"sv}, {"[[A", "\0;"sv}, {"OS", "\0>"sv},
      {"[15~", "\0?"sv}, {"[17~", "\0@"sv}, {"[21~", "\0D"sv}, {"[5~", "\0I"sv}, {"[1;5D", ""},
      {"[99~", ""},      {"[Z", ""},        {"Ox", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(key_for_sequence(c.sequence), c.code) << c.sequence;
    EXPECT_TRUE(c.code.empty() || c.code.size() == 2) << c.sequence;
  }
}

TEST(IsCompleteSequence, WaitsForTheFinalCharacter) {
  struct Case {
    std::string_view sequence;
    bool complete;
  };
  const Case cases[] = {
      {"[", false}, {"O", false}, {"[1", false},  {"[1;", false},  {"[1;5", false}, {"[[", false},
      {"[D", true}, {"OP", true}, {"[11~", true}, {"[1;5D", true}, {"[[A", true},   {"[3~", true},
  };
  for (const Case& c : cases) EXPECT_EQ(is_complete_sequence(c.sequence), c.complete) << c.sequence;
}

}  // namespace
}  // namespace console
