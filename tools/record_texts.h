#ifndef TOOLS_RECORD_TEXTS_H_
#define TOOLS_RECORD_TEXTS_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tools {

/// Optimal game weight in lb of a bullet of `weight_gr` grains at `velocity` ft/s:
/// V^3 x W^2 x 1.5e-12.
double optimal_game_weight(double velocity, double weight_gr);

/// The code of the highest class "1A" ... "4H" of the generators' ladder whose game weight
/// the game weight reaches, "P" below "1A". The ladder's last weight, 25600 lb, is the
/// upper bound of "4H", not a class of its own.
std::string_view class_code(double game_weight_lb);

/// What a bullet does in game, as far as its description tells.
enum class Expansion { solid, expanding, solid_or_expanding };

/// The words of a description that mark a non-expanding and an expanding bullet; a
/// description is read as upper-case words (letters and digits; any other character
/// separates them) and a phrase matches whole words.
inline constexpr std::array<std::string_view, 12> kSolidWords{
    "FMJ",       "TMJ",  "SOLID", "DGS", "ROUND BALL", "MINIE",
    "HARD CAST", "LEAD", "LRN",   "LFN", "WFNGC",      "SWC"};
inline constexpr std::array<std::string_view, 42> kExpandingWords{
    "SOFT",          "SP",        "PSP",          "JSP",           "JHP",
    "SJHP",          "HP",        "HOLLOW POINT", "XTP",           "HYDRA SHOK",
    "POWER POINT",   "CORE LOKT", "PARTITION",    "BALLISTIC TIP", "ELD X",
    "ELD MATCH",     "SST",       "FTX",          "SILVERTIP",     "A FRAME",
    "TROPHY BONDED", "BLITZ",     "ORYX",         "ECOSTRIKE",     "FAIL SAFE",
    "MEGA",          "DGX",       "SPITZER",      "SPIRE POINT",   "MATCHKING",
    "BTHP",          "INTERLOCK", "V MAX",        "TSX",           "BARNES X",
    "VOR TX",        "ACCUBOND",  "WELDCORE",     "VULKAN",        "DOPPELKERN",
    "MONOFLEX",      "EXPANDING"};

/// Solid when only solid words occur, expanding when only expanding words occur, both
/// when both occur (a row that stands for a soft point and a solid), nothing otherwise.
std::optional<Expansion> expansion_from_description(std::string_view description);

/// Reads "solid", "expanding" or "solid or expanding" as written in the assumption table.
std::optional<Expansion> expansion_from_name(std::string_view name);

/// The CXP text of a record: "1.0" solid, "1.5" expanding, "1.0/1.5" both.
std::string_view cxp_text(Expansion expansion);

}  // namespace tools

#endif  // TOOLS_RECORD_TEXTS_H_
