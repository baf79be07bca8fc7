/*
 * Rates a bullet for a record in two independent ways. Velocity and weight give a game weight,
 * which is looked up in the ladder for a class code. A description is normalised to
 * blank-separated words and searched for marker phrases, and the resulting Expansion selects the
 * CXP text. The functions keep no state between calls.
 */
#include "tools/record_texts.h"

#include <cctype>

#include "files/class_codes.h"
#include "generators/ladder.h"

namespace tools {
namespace {

// " WORD WORD ... " with single blanks, so that a phrase is found as " PHRASE ".
std::string word_line(std::string_view text) {
  std::string line = " ";
  for (char c : text) {
    // std::isalnum and std::toupper are undefined for negative values, which a plain char above
    // 127 can have.
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) {
      line += static_cast<char>(std::toupper(u));
    } else if (line.back() != ' ') {
      line += ' ';
    }
  }
  if (line.back() != ' ') line += ' ';
  return line;
}

template <std::size_t N>
bool has_any(const std::string& line, const std::array<std::string_view, N>& words) {
  for (std::string_view word : words) {
    // The blanks force whole-word matches: "V-Max" becomes " V MAX " and is found, while "SP" is
    // not found inside "SPITZER".
    std::string phrase = " " + std::string(word) + " ";
    if (line.find(phrase) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

double optimal_game_weight(double velocity, double weight_gr) {
  // 2000 ft/s and 100 grains give 8e9 * 1e4 * 1.5e-12 = 120 lb.
  return velocity * velocity * velocity * (weight_gr * weight_gr) * 1.5e-12;
}

std::string_view class_code(double game_weight_lb) {
  std::string_view code = files::bare_class_code(0);
  for (std::size_t i = 0; i + 1 < generators::kLadder.size(); ++i) {
    // Stopping at the first weight not reached relies on the ladder rising.
    if (game_weight_lb < generators::kLadder[i].weight) break;
    code = generators::kLadder[i].code;
  }
  return code;
}

std::optional<Expansion> expansion_from_description(std::string_view description) {
  std::string line = word_line(description);
  bool solid = has_any(line, kSolidWords);
  bool expanding = has_any(line, kExpandingWords);
  // Must precede the single tests: "SWC-HP" matches both lists.
  if (solid && expanding) return Expansion::solid_or_expanding;
  if (solid) return Expansion::solid;
  if (expanding) return Expansion::expanding;
  return std::nullopt;
}

std::optional<Expansion> expansion_from_name(std::string_view name) {
  if (name == "solid") return Expansion::solid;
  if (name == "expanding") return Expansion::expanding;
  if (name == "solid or expanding") return Expansion::solid_or_expanding;
  return std::nullopt;
}

std::string_view cxp_text(Expansion expansion) {
  switch (expansion) {
    case Expansion::solid:
      return "1.0";
    case Expansion::expanding:
      return "1.5";
    case Expansion::solid_or_expanding:
      return "1.0/1.5";
  }
  return "1.5";
}

}  // namespace tools
