#ifndef GAMEGUIDE_QUARRY_H_
#define GAMEGUIDE_QUARRY_H_

// The quarry of the classes by name, as the game guide's help names it, and the class
// codes as a reader types and reads them.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gameguide {

/// One quarry of the help and the lowest class whose help line names it.
struct Quarry {
  std::string_view name;  // lower case: "jack rabbit"
  int cls;                // 0 "P " to 13 "4 "
};

/// The fifteen quarry names of the help, lightest class first. 4M and 4H name no quarry of
/// their own (their lines name the elephant of class 4): they are reached by code only.
inline constexpr std::array<Quarry, 15> kQuarries{{
    {"rat", 0},
    {"squirrel", 1},
    {"rabbit", 2},
    {"jack rabbit", 3},
    {"fox", 4},
    {"racoon", 5},
    {"coyote", 6},
    {"wolf", 7},
    {"antelope", 8},
    {"deer", 9},
    {"bear", 10},
    {"elk", 11},
    {"moose", 11},
    {"lion", 12},
    {"elephant", 13},
}};

/// What a quarry name typed by a reader stands for.
struct GameMatch {
  std::optional<Quarry> quarry;         // the one quarry it names
  std::vector<std::string_view> names;  // otherwise: the names it is a prefix of, or every
                                        // name when it is a prefix of none
};

/// Resolves a quarry name: case does not count and a blank, "-" and "_" are taken alike
/// ("Jack-Rabbit", "jack_rabbit"); a name matches in full, or a prefix when it is the
/// prefix of one name only ("ele" is the elephant, "e" is elk or elephant).
GameMatch resolve_game(std::string_view text);

/// Why a match names no one quarry, to follow the name as it was typed: "may be elk or
/// elephant", or "is not a quarry of the game guide: rat, squirrel, ... lion or elephant".
std::string unmatched_text(const GameMatch& match);

/// The class code without the blank of the one-digit codes: "P", "1A", "2", "4H".
std::string class_code(int cls);

/// Every class code for a message, as class_code gives them: "P, 1A ... 1G, 2L, 2, 2M, 3,
/// 3D, 4, 4M, 4H" (a run of more than three codes of one first character as its first and
/// last).
std::string class_code_list();

/// The class of a code as class_code gives it, in upper or lower case ("2", "1a", "4H");
/// none for anything else.
std::optional<int> parse_class_code(std::string_view code);

/// The quarry that a class's help line names: "elk, moose" for 3, "elephant" for 4, 4M and
/// 4H.
std::string quarry_names(int cls);

/// A class as a reader outside the calculator's screens sees it: its code, a blank and its
/// quarry, "3 elk, moose", "P rat", "4H elephant".
std::string class_text(int cls);

}  // namespace gameguide

#endif  // GAMEGUIDE_QUARRY_H_
