#include "console/key_codes.h"

#include <array>

namespace console {

namespace {

using namespace std::literals;

struct KeyRow {
  std::string_view sequence;  // what the terminal sends after Esc
  std::string_view code;      // character 0 and the traditional scan code
};

constexpr std::array kKeys{
    KeyRow{"[A", "\0H"sv},   KeyRow{"OA", "\0H"sv},                            // Up
    KeyRow{"[B", "\0P"sv},   KeyRow{"OB", "\0P"sv},                            // Down
    KeyRow{"[C", "\0M"sv},   KeyRow{"OC", "\0M"sv},                            // Right
    KeyRow{"[D", "\0K"sv},   KeyRow{"OD", "\0K"sv},                            // Left
    KeyRow{"[H", "\0G"sv},   KeyRow{"OH", "\0G"sv},                            // Home
    KeyRow{"[1~", "\0G"sv},  KeyRow{"[7~", "\0G"sv},                           //
    KeyRow{"[F", "\0O"sv},   KeyRow{"OF", "\0O"sv},                            // End
    KeyRow{"[4~", "\0O"sv},  KeyRow{"[8~", "\0O"sv},                           //
    KeyRow{"[2~", "\0R"sv},                                                    // Insert
    KeyRow{"[3~", "\0S"sv},                                                    // Delete
    KeyRow{"[5~", "\0I"sv},                                                    // Page Up
    KeyRow{"[6~", "\0Q"sv},                                                    // Page Down
    KeyRow{"OP", "\0;"sv},   KeyRow{"[11~", "\0;"sv}, KeyRow{"[[A", "\0;"sv},  // F1
    KeyRow{"OQ", "\0<"sv},   KeyRow{"[12~", "\0<"sv}, KeyRow{"[[B", "\0<"sv},  // F2
    KeyRow{"OR", "\0="sv},   KeyRow{"[13~", "\0="sv}, KeyRow{"[[C", "\0="sv},  // F3
    KeyRow{"OS", "\0>"sv},   KeyRow{"[14~", "\0>"sv}, KeyRow{"[[D", "\0>"sv},  // F4
    KeyRow{"[15~", "\0?"sv}, KeyRow{"[[E", "\0?"sv},                           // F5
    KeyRow{"[17~", "\0@"sv},                                                   // F6
    KeyRow{"[18~", "\0A"sv},                                                   // F7
    KeyRow{"[19~", "\0B"sv},                                                   // F8
    KeyRow{"[20~", "\0C"sv},                                                   // F9
    KeyRow{"[21~", "\0D"sv},                                                   // F10
};

}  // namespace

std::string_view key_for_sequence(std::string_view sequence) {
  for (const KeyRow& row : kKeys) {
    if (row.sequence == sequence) return row.code;
  }
  return "";
}

bool is_complete_sequence(std::string_view sequence) {
  if (sequence.size() < 2) return false;
  if (sequence[0] == 'O') return true;  // Esc O and one final character
  if (sequence[0] != '[') return true;
  if (sequence == "[[") return false;  // the console form of F1 to F5: Esc [ [ A
  if (sequence.size() == 3 && sequence[1] == '[') return true;
  // Esc [, parameters, then a final character in @ to ~.
  char last = sequence.back();
  return last >= 0x40 && last <= 0x7e && last != '[';
}

}  // namespace console
