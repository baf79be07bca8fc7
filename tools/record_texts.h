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

/// The lower bounds in lb of the game-guide classes "1A" to "4H"; below the first is "P".
inline constexpr std::array<double, 15> kClassWeights{
    0.78, 1.56, 3.125, 6.25, 12.5, 25, 50, 100, 200, 400, 800, 1600, 3200, 6400, 12800};
inline constexpr std::array<std::string_view, 16> kClassCodes{
    "P", "1A", "1B", "1C", "1D", "1E", "1F", "1G", "2L", "2", "2M", "3", "3D", "4", "4M", "4H"};

/// The code of the highest class whose lower bound the game weight reaches.
std::string_view class_code(double game_weight_lb);

/// What a bullet does in game, as far as its description tells.
enum class Expansion { solid, expanding, solid_or_expanding };

/// The words of a description that mark a non-expanding and an expanding bullet; a
/// description is read as upper-case words (letters and digits; any other character
/// separates them) and a phrase matches whole words.
inline constexpr std::array<std::string_view, 12> kSolidWords{
    "FMJ",       "TMJ",  "SOLID", "DGS", "ROUND BALL", "MINIE",
    "HARD CAST", "LEAD", "LRN",   "LFN", "WFNGC",      "SWC"};
inline constexpr std::array<std::string_view, 31> kExpandingWords{
    "SOFT",          "SP",        "PSP",          "JSP",           "JHP",
    "SJHP",          "HP",        "HOLLOW POINT", "XTP",           "HYDRA SHOK",
    "POWER POINT",   "CORE LOKT", "PARTITION",    "BALLISTIC TIP", "ELD X",
    "ELD MATCH",     "SST",       "FTX",          "SILVERTIP",     "A FRAME",
    "TROPHY BONDED", "BLITZ",     "ORYX",         "ECOSTRIKE",     "FAIL SAFE",
    "MEGA",          "DGX",       "SPITZER",      "SPIRE POINT",   "MATCHKING",
    "BTHP"};

/// Solid when only solid words occur, expanding when only expanding words occur, both
/// when both occur (a row that stands for a soft point and a solid), nothing otherwise.
std::optional<Expansion> expansion_from_description(std::string_view description);

/// Reads "solid" or "expanding" as written in the assumption table.
std::optional<Expansion> expansion_from_name(std::string_view name);

/// The CXP text of a record: "1.0" solid, "1.5" expanding, "1.0/1.5" both.
std::string_view cxp_text(Expansion expansion);

}  // namespace tools

#endif  // TOOLS_RECORD_TEXTS_H_
