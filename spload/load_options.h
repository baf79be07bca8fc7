#ifndef SPLOAD_LOAD_OPTIONS_H_
#define SPLOAD_LOAD_OPTIONS_H_

// The option groups that several commands share: the load (--mv, --bc, --drag, --weight,
// --diameter), the air (--air, --temperature, --pressure, --altitude, --humidity) and the
// ranges of a table (--ranges, --to, --step), each with the reading that turns its words
// into the suite's values. A new shared option is one row in its group and a line in the
// group's reader; a limit is a named constant below, used in its message and its help.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ballistics/atmosphere.h"
#include "ballistics/trajectory.h"
#include "spload/arguments.h"
#include "spload/units.h"

namespace spload {

/// What firearms and bullets reach: a muzzle velocity above this (ft/s) or a ballistic
/// coefficient above that is a typing error.
inline constexpr double kFastestMuzzleVelocity = 10000;
inline constexpr double kLargestBc = 2;

/// The ranges of a table when the command line gives none: 0 to kDefaultLastRange by
/// kDefaultRangeStep (yd).
inline constexpr int kDefaultLastRange = 500;
inline constexpr int kDefaultRangeStep = 100;

/// The drag function of a coefficient when --drag does not say.
inline constexpr ballistics::DragModel kDefaultDrag = ballistics::DragModel::g1;

/// The load: --mv, --bc, --drag, --weight, --diameter.
std::span<const OptionSpec> load_option_group();

/// The air: --air, --temperature, --pressure, --altitude, --humidity.
std::span<const OptionSpec> air_option_group();

/// The ranges a command takes when the command line gives none: 0 to `last` by `step`,
/// yd.
struct DefaultRanges {
  int last = kDefaultLastRange;
  int step = kDefaultRangeStep;
};

/// The ranges of a table: --ranges, or --to and --step, the help naming the defaults.
std::span<const OptionSpec> range_option_group(DefaultRanges defaults = {});

/// A load as the options give it.
struct LoadOptions {
  ballistics::Load load;
  std::optional<double> weight_gr;
  std::optional<double> diameter_in;
};

/// The load of load_option_group(): --mv and --bc must be given; a velocity or BC that is
/// not above 0 (or beyond any firearm or bullet), an unknown drag function, a weight or
/// diameter not above 0 raise UsageError naming the option.
LoadOptions read_load(const Arguments& args);

/// The weather of air_option_group(): --air's standard (ICAO when not given) at sea
/// level, brought to --altitude by the standard lapse, then --temperature, --pressure and
/// --humidity where given. A humidity outside 0-100, a temperature at or below absolute
/// zero, a pressure not above 0 or an altitude outside the standard lapse raise
/// UsageError naming the option.
ballistics::Weather read_weather(const Arguments& args);

/// The ranges of range_option_group() (yd, rising): --ranges A,B,C..., or 0 to --to by
/// --step; the default ranges when none is given. A list that does not rise, a step not
/// above 0, or --ranges with --to or --step raise UsageError.
std::vector<int> read_ranges(const Arguments& args, DefaultRanges defaults = {});

/// The option's value as a quantity, or nothing when it is not given; a bad value raises
/// UsageError "--name: ...".
std::optional<double> quantity_option(const Arguments& args, std::string_view name,
                                      const Quantity& quantity);

/// The option's value as a range in whole yards (parse_range), or nothing when it is not
/// given; a bad value raises UsageError "--name: ...".
std::optional<int> range_option(const Arguments& args, std::string_view name);

/// The air as the help and the tables show it: "59 F, 29.92 inHg, 0 %".
std::string weather_text(const ballistics::Weather& weather);

}  // namespace spload

#endif  // SPLOAD_LOAD_OPTIONS_H_
