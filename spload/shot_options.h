#ifndef SPLOAD_SHOT_OPTIONS_H_
#define SPLOAD_SHOT_OPTIONS_H_

// The shot a hunter takes with a load: how the rifle is sighted (--zero or --sight-in,
// --sight-height), the ground and the wind (--slope, --wind, --wind-from), the spin
// (--twist, --length), and how the path is read (--angles, --click). Every command that
// computes a shot reads them here, with the load, the air and the ranges, into one Setup.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ballistics/angles.h"
#include "ballistics/atmosphere.h"
#include "ballistics/trajectory.h"
#include "spload/load_options.h"
#include "spload/record_load.h"

namespace spload {

/// --zero, --sight-in, --sight-height, --wind, --wind-from, --slope, --twist, --length.
std::span<const OptionSpec> shot_option_group();

/// How the path is read: --angles, --click.
std::span<const OptionSpec> sight_option_group();

/// The strongest wind taken (mph): anything above is a typing error.
inline constexpr double kStrongestWindMph = 200;

/// The shot as the options give it.
struct ShotOptions {
  ballistics::Shot shot;
  std::optional<double> wind_mph;  // given: the drift applies
  /// --wind-from as a clock angle, degrees clockwise from 12, and as typed.
  std::optional<double> wind_from_deg;
  std::string wind_from_text;
  std::optional<GivenRange> zero;      // --zero as given
  std::optional<GivenRange> sight_in;  // the range of --sight-in as given
  /// --twist and --length: inches per turn, the hand, the bullet's length (in).
  std::optional<double> twist_in;
  bool right_hand = true;
  std::optional<double> length_in;
  std::optional<ballistics::AngleUnit> angles;
  std::optional<ballistics::Click> click;
  std::string click_text;
  UnitSystem units = UnitSystem::imperial;

  bool path() const { return shot.zero_yd.has_value() || shot.sight_in.has_value(); }
  bool drift() const { return wind_mph.has_value() || shot.spin.has_value(); }
};

/// The shot of shot_option_group() and sight_option_group(). A sight height below 0, a
/// zero range that is 0 or no range, a wind above 200 mph, a slope beyond 80 degrees, a
/// sight-in higher than 100 in raise UsageError naming the option; options that do not go
/// together raise UsageError naming both. The spin needs the load and the air: see
/// read_setup(). With `zeroed_anyway` (a command that zeroes the rifle itself when neither
/// --zero nor --sight-in is given), --angles and --click need neither.
ShotOptions read_shot(const Arguments& args, bool zeroed_anyway = false);

/// Everything a shot needs, as the options give it.
struct Setup {
  LoadOptions load;
  std::optional<Powder> powder;
  ballistics::Weather weather;
  ballistics::Air air;
  ShotOptions shot;
  std::vector<GivenRange> ranges;
  std::shared_ptr<const RecordSource> record = nullptr;  // the load of --from
};

/// The load (drag files read; with --from the record's, record_load.h), the air, the powder, the
/// shot (the spin's stability from the load and the air: below 1.0 refused as not stable) and the
/// ranges of a table.
Setup read_setup(const Arguments& args, DefaultRanges defaults = {}, bool zeroed_anyway = false);

/// The trajectory of the shot at the setup's ranges; a zero or sight-in the bullet does
/// not reach raises UsageError naming the option.
ballistics::Trajectory fly(const Setup& setup);

/// The same and where its path meets the line of sight, from one flight where it can.
ballistics::SightedTrajectory fly_sighted(const Setup& setup);

/// The trajectory of the shot at ranges in whole yards (the old form of fly()).
ballistics::Trajectory fly(const LoadOptions& load, const ballistics::Air& air,
                           const std::vector<int>& ranges, const ShotOptions& shot);

/// The bore angle of the setup's zero or sight-in (0 without either), errors as fly().
double bore_angle(const Setup& setup);

/// The heading lines of a table, each ended: "Load:  2700 ft/s, G1 BC 0.608, 140 gr ...",
/// "Powder: ..." with --mv-temp, "Air:   59 F, 29.92 inHg ...", "Sight: zero 200 yd ...;
/// near zero ..., far zero ..., highest ..." when the path applies, "Wind: ..." with the
/// wind, "Slope: ..." on a slope, "Spin:  ..." with a twist. The sighting is the setup's
/// when known (fly_sighted()), found again otherwise.
std::string shot_heading(const Setup& setup, const ballistics::Sighting* sighting = nullptr);

/// The same for a load, air and shot without powder (the old form).
std::string shot_heading(const LoadOptions& load, const ballistics::Weather& weather,
                         const ballistics::Air& air, const ShotOptions& shot);

/// The notes below a table, each ended: where the bullet went subsonic, left its drag
/// curve, was given up; a stability below 1.4.
std::string shot_notes(const Setup& setup, const ballistics::Trajectory& flight);

}  // namespace spload

#endif  // SPLOAD_SHOT_OPTIONS_H_
