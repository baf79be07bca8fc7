#ifndef SPLOAD_OPTIONS_H_
#define SPLOAD_OPTIONS_H_

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ballistics/atmosphere.h"
#include "ballistics/trajectory.h"
#include "spload/units.h"

namespace spload {

/// An option a subcommand takes: "--name VALUE", or a flag when `value` is empty.
struct OptionSpec {
  std::string_view name;   // "--mv"
  std::string_view value;  // "V" in the help; "" for a flag
  std::string_view help;   // one line, within the help's 79 columns
};

/// The arguments of a subcommand, split by its options: "--name value", "--name=value", flags,
/// and the operands (anything else; "--" ends the options).
class Arguments {
 public:
  /// An option that none of `groups` holds, a value missing, a flag given a value, or an
  /// option given twice raises UsageError naming it.
  Arguments(const std::vector<std::string_view>& args,
            std::span<const std::span<const OptionSpec>> groups);

  std::optional<std::string_view> value(std::string_view name) const;
  bool has(std::string_view name) const { return given_.count(std::string(name)) > 0; }
  const std::vector<std::string_view>& operands() const { return operands_; }

 private:
  std::map<std::string, std::string_view, std::less<>> given_;
  std::vector<std::string_view> operands_;
};

/// The ballistic options shared by every subcommand that computes a load: --mv, --bc,
/// --drag, --weight, --diameter.
inline constexpr OptionSpec kLoadOptionList[] = {
    {"--mv", "V", "muzzle velocity, ft/s or m/s (from the chronograph)"},
    {"--bc", "BC", "ballistic coefficient, lb/in^2 (from the bullet box)"},
    {"--drag", "G1|G7", "the drag function the coefficient belongs to (G1)"},
    {"--weight", "W", "bullet weight, grain or g (needed for energy)"},
    {"--diameter", "D", "bullet diameter, inch or mm"},
};

inline constexpr std::span<const OptionSpec> kLoadOptions = kLoadOptionList;

/// The air: --air, --temperature, --pressure, --altitude, --humidity.
inline constexpr OptionSpec kAirOptionList[] = {
    {"--air", "icao|asm", "standard air: ICAO 59 F, 29.92 inHg, 0 % (the default)"},
    {"", "", "or Army Standard Metro 59 F, 29.53 inHg, 78 %"},
    {"--temperature", "T", "air temperature, F or C"},
    {"--pressure", "P", "station pressure, inHg or hPa"},
    {"--altitude", "A", "ft or m: pressure and temperature by the standard lapse"},
    {"", "", "where they are not given"},
    {"--humidity", "H", "relative humidity, per cent"},
};

inline constexpr std::span<const OptionSpec> kAirOptions = kAirOptionList;

/// The ranges of a table: --ranges, or --to and --step.
inline constexpr OptionSpec kRangeOptionList[] = {
    {"--ranges", "R,R,...", "ranges, yd or m (0,100,200,300,400,500)"},
    {"--to", "R", "last range of 0, STEP, 2 STEP ... (500 yd)"},
    {"--step", "R", "step between the ranges (100 yd)"},
};

inline constexpr std::span<const OptionSpec> kRangeOptions = kRangeOptionList;

/// A load as the options give it.
struct LoadOptions {
  ballistics::Load load;
  std::optional<double> weight_gr;
  std::optional<double> diameter_in;
};

/// The load of kLoadOptions: --mv and --bc must be given; a velocity or BC that is not
/// above 0 (or beyond any firearm or bullet), an unknown drag function, a weight or
/// diameter not above 0 raise UsageError naming the option.
LoadOptions read_load(const Arguments& args);

/// The weather of kAirOptions: --air's standard (ICAO when not given) at sea level, brought
/// to --altitude by the standard lapse, then --temperature, --pressure and --humidity where
/// given. A humidity outside 0-100, a temperature at or below absolute zero, a pressure not
/// above 0 or an altitude outside the standard lapse raise UsageError naming the option.
ballistics::Weather read_weather(const Arguments& args);

/// The ranges of kRangeOptions (yd, rising): --ranges A,B,C..., or 0 to --to by --step;
/// 0 to 500 by `default_step` when none is given. A list that does not rise, a step not
/// above 0, or --ranges with --to or --step raise UsageError.
std::vector<int> read_ranges(const Arguments& args, double default_step = 100);

/// The option's value as a quantity, or nothing when it is not given; a bad value raises
/// UsageError "--name: ...".
std::optional<double> quantity_option(const Arguments& args, std::string_view name,
                                      const Quantity& quantity);

}  // namespace spload

#endif  // SPLOAD_OPTIONS_H_
