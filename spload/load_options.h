#ifndef SPLOAD_LOAD_OPTIONS_H_
#define SPLOAD_LOAD_OPTIONS_H_

// The option groups that several commands share: the load (--mv, --bc, --drag, --weight,
// --diameter), the air (--air, --temperature, --pressure, --altitude, --humidity) and the
// ranges of a table (--ranges, --to, --step), each with the reading that turns its words
// into the suite's values. A new shared option is one row in its group and a line in the
// group's reader; a limit is a named constant below, used in its message and its help.

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ballistics/atmosphere.h"
#include "ballistics/trajectory.h"
#include "spload/arguments.h"
#include "spload/quantity_words.h"

namespace spload {

/// What firearms and bullets reach: a muzzle velocity above this (ft/s) or a ballistic
/// coefficient outside these is a typing error.
inline constexpr double kFastestMuzzleVelocity = 10000;
inline constexpr double kSmallestBc = 0.01;
inline constexpr double kLargestBc = 2;
/// The most a muzzle velocity changes per degree of powder temperature (ft/s per F).
inline constexpr double kLargestPowderSensitivity = 20;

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
/// yd (metres with --units metric).
struct DefaultRanges {
  int last = kDefaultLastRange;
  int step = kDefaultRangeStep;
};

/// The ranges of a table: --ranges, or --to and --step, the help naming `defaults`. The
/// rows point into the help texts the group holds: the caller keeps the group while its
/// rows are in use (a command keeps it beside its table of groups).
class RangeOptionGroup {
 public:
  explicit RangeOptionGroup(DefaultRanges defaults);
  RangeOptionGroup(const RangeOptionGroup&) = delete;
  RangeOptionGroup& operator=(const RangeOptionGroup&) = delete;

  std::span<const OptionSpec> rows() const { return rows_; }

 private:
  std::string ranges_help_, to_help_, step_help_;
  std::array<OptionSpec, 3> rows_;
};

/// The range group with the defaults of DefaultRanges (kDefaultLastRange, kDefaultRangeStep).
std::span<const OptionSpec> range_option_group();

/// --units imperial|metric: the unit of a plain number and of what is printed.
std::span<const OptionSpec> units_option_group();

/// The powder's temperature: --mv-temp, --powder-sens, --powder-temp.
std::span<const OptionSpec> powder_option_group();

/// The system --units names (imperial when not given); another word raises UsageError.
UnitSystem unit_system(const Arguments& args);

struct ChronoVelocity;
struct MeasuredBc;

/// A load as the options give it.
struct LoadOptions {
  ballistics::Load load;
  std::optional<double> weight_gr;
  std::optional<double> diameter_in;
  /// A drag curve from a file (--drag FILE), and the file's name; none: the standard
  /// function of load.drag.
  std::shared_ptr<const ballistics::DragFunction> own_drag;
  std::string drag_file;
  /// The BC is the bullet's own, w / (7000 d^2), for its own drag curve.
  bool bc_of_the_bullet = false;
  /// The chronograph's series whose mean is the muzzle velocity (--chrono FILE).
  std::shared_ptr<const ChronoVelocity> chrono;
  /// The series whose mean measured BC is the BC (--bc-from FILE[:N]).
  std::shared_ptr<const MeasuredBc> measured;

  const ballistics::DragFunction& drag() const {
    return own_drag ? *own_drag : ballistics::standard_drag(load.drag);
  }
  /// "G1", "G7" or the file's name (its control bytes as \\xNN).
  std::string drag_name() const;
};

/// How --drag is read: a standard function only (a catalog's cells), or a file too.
enum class DragFiles { refused, read };

/// The load of load_option_group(): --mv and --bc must be given (--bc may be left out for
/// a drag curve of the bullet's own, with --weight and --diameter; --bc-from FILE[:N]
/// stands for it, not together with it); a velocity that is no muzzle velocity, a BC
/// outside kSmallestBc to kLargestBc, bands that do not fall, an
/// unknown drag function, a weight or diameter not above 0 raise UsageError naming the
/// option; a drag file that cannot be read or holds a fault raises DataFileError.
LoadOptions read_load(const Arguments& args, DragFiles files = DragFiles::refused);

/// The muzzle velocity at the powder's temperature: --mv was chronographed at --mv-temp,
/// the powder changes it by --powder-sens per degree, and --powder-temp (or, when not
/// given, the air temperature used) is the powder's temperature now. Nothing without
/// --mv-temp; --mv-temp without --powder-sens (or the other way round), or --powder-temp
/// without them, raise UsageError naming both options.
struct Powder {
  double mv_temp_f;
  double sensitivity;  // ft/s per F
  double temperature_f;
  bool temperature_given;
  double chronographed_mv;  // ft/s
};
std::optional<Powder> read_powder(const Arguments& args, LoadOptions& load,
                                  const ballistics::Weather& weather);

/// A ballistic coefficient as --bc takes it: one number, or bands "BC@V,BC@V,...,BC", each
/// applying while the speed through the air is above its V, the last one below all; the
/// velocities must fall. A decimal comma ("0,45") is named as such.
ballistics::BallisticCoefficient parse_bc(std::string_view text, UnitSystem system);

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

/// The same ranges used as given (parse_given_range: a range in metres exactly), 0 to --to
/// by --step in the step's own unit; in --ranges an item that does not rise after one of
/// digits alone is named as a possible decimal comma.
std::vector<GivenRange> read_given_ranges(const Arguments& args, DefaultRanges defaults = {});

/// The option's value as a quantity with the unit it was given in (the system's for a
/// plain number), or nothing when it is not given; a bad value raises UsageError
/// "--name: ...".
std::optional<Measure> measure_option(const Arguments& args, std::string_view name,
                                      const Quantity& quantity);

/// measure_option's value alone.
std::optional<double> quantity_option(const Arguments& args, std::string_view name,
                                      const Quantity& quantity);

/// The same, then a value outside what the quantity can be refused with a hint at the
/// unit that fits (parse_possible).
std::optional<double> possible_option(const Arguments& args, std::string_view name,
                                      const Quantity& quantity, const Possible& possible);

/// The air as the help and the tables show it: "59 F, 29.92 inHg, 0 %".
std::string weather_text(const ballistics::Weather& weather);

}  // namespace spload

#endif  // SPLOAD_LOAD_OPTIONS_H_
