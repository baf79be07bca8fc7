#ifndef SPLOAD_SHOT_OPTIONS_H_
#define SPLOAD_SHOT_OPTIONS_H_

#include <optional>
#include <span>
#include <string>

#include "ballistics/atmosphere.h"
#include "ballistics/trajectory.h"
#include "spload/load_options.h"

namespace spload {

/// How the rifle is sighted and what the wind does: --zero, --sight-height, --wind.
std::span<const OptionSpec> shot_option_group();

/// The strongest wind taken (mph): anything above is a typing error.
inline constexpr double kStrongestWindMph = 200;

/// The shot as the options give it.
struct ShotOptions {
  ballistics::Shot shot;
  std::optional<double> wind_mph;  // given: the drift applies
  bool path() const { return shot.zero_yd.has_value(); }
};

/// The shot of shot_option_group(). A sight height below 0, a zero range that is 0 or no range,
/// or a wind above 200 mph raise UsageError naming the option.
ShotOptions read_shot(const Arguments& args);

/// The trajectory of the shot; a zero the bullet does not reach raises UsageError.
ballistics::Trajectory fly(const LoadOptions& load, const ballistics::Air& air,
                           const std::vector<int>& ranges, const ShotOptions& shot);

/// The heading lines of a table, each ended: "Load:  2700 ft/s, G1 BC 0.608, 140 gr ...",
/// "Air:   59 F, 29.92 inHg ...", and "Sight: zero 200 yd ...; cross wind ..." when the
/// path or the drift applies.
std::string shot_heading(const LoadOptions& load, const ballistics::Weather& weather,
                         const ballistics::Air& air, const ShotOptions& shot);

/// The lines below a table, each ended: where the bullet went slower than sound and where it
/// was given up; "" when neither.
std::string flight_notes(const ballistics::Trajectory& flight);

}  // namespace spload

#endif  // SPLOAD_SHOT_OPTIONS_H_
