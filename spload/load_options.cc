/*
 * Reads the options that describe a shot (load, powder, air and ranges) into checked values, and
 * supplies the help rows for them. The parsers throw a UsageError that does not know its option,
 * and the readers here catch it and throw it again with the option's name. --units decides how
 * plain numbers are read by the readers that ask unit_system. The order matters for the powder:
 * read_powder takes the results of read_load and read_weather and changes the load's muzzle
 * velocity. Ranges come in two forms, whole yards from read_ranges and unrounded yards with a
 * metres flag from read_given_ranges.
 */
#include "spload/load_options.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "ballistics/drag_table.h"
#include "ballistics/units.h"
#include "common/printable.h"
#include "spload/chrono_options.h"
#include "spload/columns.h"
#include "spload/data_file.h"
#include "spload/measured_bc.h"

namespace spload {
namespace {

// Empty items are kept, so "1,,2" gives three items and an empty text gives one; the callers'
// parsers get to judge them. The items are views into the text, which must outlive them.
std::vector<std::string_view> split_list(std::string_view text) {
  std::vector<std::string_view> items;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(',', start);
    // With no comma left, npos is passed as the length and substr takes the rest.
    items.push_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return items;
    start = comma + 1;
  }
}

std::string whole(double value) { return brief(value, 0); }

std::string bc_span() { return brief(kSmallestBc, 2) + " to " + brief(kLargestBc, 2); }

// A range as parse_range reads it, a fault named by the option it came with.
int range_of(std::string_view name, std::string_view text) {
  try {
    return parse_range(text);
  } catch (const UsageError& e) {
    throw UsageError(name, e.what());
  }
}

std::string default_ranges(DefaultRanges defaults) {
  std::string list;
  // The step must be above 0 or the loop does not end. The last range is listed only if it is a
  // multiple of the step.
  for (int yd = 0; yd <= defaults.last; yd += defaults.step) {
    list += (list.empty() ? "" : ",") + std::to_string(yd);
  }
  return list;
}

}  // namespace

// Members are initialised in the order the class declares them, so the three help strings must be
// declared before rows_, which is built from them.
RangeOptionGroup::RangeOptionGroup(DefaultRanges defaults)
    : ranges_help_("ranges, yd or m (" + default_ranges(defaults) + ")"),
      to_help_("last range of 0, STEP, 2 STEP ... (" + std::to_string(defaults.last) + " yd)"),
      step_help_("step between the ranges (" + std::to_string(defaults.step) + " yd)"),
      rows_{OptionSpec{"--ranges", "R,R,...", ranges_help_}, OptionSpec{"--to", "R", to_help_},
            OptionSpec{"--step", "R", step_help_}} {}

// The rows and the strings built for them are static because the span returned refers to the array
// after the call has ended. They are built once, on the first call.
std::span<const OptionSpec> load_option_group() {
  static const std::string drag = "the drag function the coefficient belongs to (" +
                                  std::string(ballistics::drag_model_name(kDefaultDrag)) +
                                  ") or a mach,cd table (CSV or TSV); without --bc the bullet's "
                                  "own curve, BC from --weight and --diameter";
  // The limits come from the constant that read_load checks against, so the help changes along
  // with the check.
  static const std::string mv = "muzzle velocity, ft/s or m/s (" + whole(kMuzzleVelocity.lowest) +
                                " to " + whole(kMuzzleVelocity.highest) + " ft/s)";
  static const OptionSpec rows[] = {
      {"--mv", "V", mv},
      {"--bc", "BC",
       "ballistic coefficient, lb/in^2, 0.01 to 2 (the bullet box), or bands BC@V,BC@V,...,BC: "
       "each above its velocity V"},
      {"--drag", "G1|G7|FILE", drag},
      {"--weight", "W", "bullet weight, grain or g (needed for energy)"},
      {"--diameter", "D", "bullet diameter, inch or mm"},
  };
  return rows;
}

std::span<const OptionSpec> units_option_group() {
  static const OptionSpec rows[] = {
      {"--units", "imperial|metric",
       "unit of plain numbers and of what is printed: inch, grain, ft/s, yd, F, inHg, mph, "
       "ft-lbf (imperial, the default) or mm, g, m/s, m, C, hPa, km/h, J, cm"},
  };
  return rows;
}

std::span<const OptionSpec> powder_option_group() {
  static const OptionSpec rows[] = {
      {"--mv-temp", "T", "temperature (F or C) at which --mv was chronographed"},
      {"--powder-sens", "S", "change of --mv per degree: 1.5 or 1.5fps/F, 0.5m/s/C"},
      {"--powder-temp", "T", "the powder's temperature now (the air temperature)"},
  };
  return rows;
}

// Without --units the answer is imperial. The match is exact, so "Metric" is refused.
UnitSystem unit_system(const Arguments& args) {
  std::optional<std::string_view> units = args.value("--units");
  if (!units || *units == "imperial") return UnitSystem::imperial;
  if (*units == "metric") return UnitSystem::metric;
  throw UsageError("--units", quoted(*units) + " is not imperial or metric");
}

std::span<const OptionSpec> air_option_group() {
  // The bounds shown here and for the pressure are the ones read_weather hands to possible_option.
  static const std::string temperature = "air temperature, F or C (" +
                                         whole(kAirTemperature.lowest) + " to " +
                                         whole(kAirTemperature.highest) + " F)";
  static const std::string pressure = "station pressure, inHg, hPa, mbar, mmHg (" +
                                      whole(kAirPressure.lowest) + " to " +
                                      whole(kAirPressure.highest) + " inHg)";
  static const std::string air = "standard air: ICAO " + weather_text(ballistics::kIcao) +
                                 " (the default) or Army Standard Metro " +
                                 weather_text(ballistics::kArmyStandardMetro);
  static const OptionSpec rows[] = {
      {"--air", "icao|asm", air},
      {"--temperature", "T", temperature},
      {"--pressure", "P", pressure},
      {"--altitude", "A",
       "ft or m: pressure and temperature by the standard lapse where they are not given"},
      {"--humidity", "H", "relative humidity, per cent"},
  };
  return rows;
}

std::span<const OptionSpec> range_option_group() {
  // Static, since the span returned refers to rows held by the group.
  static const RangeOptionGroup group{DefaultRanges{}};
  return group.rows();
}

std::string weather_text(const ballistics::Weather& weather) {
  return brief(weather.temperature_f, 1) + " F, " + brief(weather.pressure_inhg, 2) + " inHg, " +
         brief(weather.humidity_percent, 0) + " %";
}

// An option that was not given yields nullopt before --units is looked at. A fault in the text is
// thrown again under the option's name.
std::optional<Measure> measure_option(const Arguments& args, std::string_view name,
                                      const Quantity& quantity) {
  std::optional<std::string_view> text = args.value(name);
  if (!text) return std::nullopt;
  const UnitSystem system = unit_system(args);
  try {
    return parse_measure(*text, quantity, system);
  } catch (const UsageError& e) {
    throw UsageError(name, e.what());
  }
}

// Keeps only the number of the measure, for callers that do not need to know how it was written.
std::optional<double> quantity_option(const Arguments& args, std::string_view name,
                                      const Quantity& quantity) {
  std::optional<Measure> measure = measure_option(args, name, quantity);
  if (!measure) return std::nullopt;
  return measure->value;
}

// Works as measure_option does, but hands the parser the limits in possible as well.
std::optional<double> possible_option(const Arguments& args, std::string_view name,
                                      const Quantity& quantity, const Possible& possible) {
  std::optional<std::string_view> text = args.value(name);
  if (!text) return std::nullopt;
  const UnitSystem system = unit_system(args);
  try {
    return parse_possible(*text, quantity, system, possible);
  } catch (const UsageError& e) {
    throw UsageError(name, e.what());
  }
}

std::string LoadOptions::drag_name() const {
  // A file's name as every name reaches a terminal: its control bytes as \xNN.
  return own_drag ? common::printable(drag_file, common::BadByteForm::hex)
                  : std::string(ballistics::drag_model_name(load.drag));
}

// Reads one coefficient or a list of bands from the fastest down. "0.505@2800,0.496@1800,0.485"
// becomes 0.505 above 2800, 0.496 above 1800 and 0.485 above 0. Faults in the list as a whole
// carry no option name here; read_load adds --bc.
ballistics::BallisticCoefficient parse_bc(std::string_view text, UnitSystem system) {
  const std::vector<std::string_view> items = split_list(text);
  auto plain_digits = [](std::string_view item) {
    // An empty item does not count as digits, so "45," is no decimal comma and fails in the loop,
    // where its first item lacks an @ velocity.
    return !item.empty() && item.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // "0,45": two items of digits alone, the first no band: a decimal comma.
  if (items.size() == 2 && plain_digits(items[0]) && plain_digits(items[1])) {
    throw UsageError(quoted(text) + " has a decimal comma: write " + std::string(items[0]) + "." +
                     std::string(items[1]) + " (a comma separates bands)");
  }
  std::vector<ballistics::BallisticCoefficient::Band> bands;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string_view item = items[i];
    const std::size_t at = item.find('@');
    const bool last = i + 1 == items.size();
    // The two sides must agree: the last item has no @ and each item before it has one. A lone
    // number is its own last item and passes.
    if (last != (at == std::string_view::npos)) {
      throw UsageError(last ? quoted(item) + ": the last band has no @ velocity"
                            : quoted(item) + ": every band but the last needs @ velocity");
    }
    // For the last band at is npos, and substr then gives the whole item.
    const std::string_view number = item.substr(0, at);
    const double bc = parse_quantity(number, kPlainNumber);
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too. The other limits in these readers use the same form.
    if (!(bc >= kSmallestBc && bc <= kLargestBc)) {
      throw UsageError(std::string(number) + " is outside " + bc_span());
    }
    // Stays 0 for the last band, which so reaches down to standstill.
    double above = 0;
    if (!last) {
      above = parse_quantity(item.substr(at + 1), kVelocity, system);
      // A band's lower bound is a speed a bullet flies at: 100 to 10000 ft/s.
      if (!(above >= 100 && above <= kFastestMuzzleVelocity)) {
        throw UsageError(quoted(item) + ": the velocity is outside 100 to 10000 ft/s");
      }
      // Equal velocities are refused as well, since a band between them would be empty.
      if (!bands.empty() && !(above < bands.back().above)) {
        throw UsageError(quoted(item) + ": the band velocities must fall");
      }
    }
    bands.push_back({above, bc});
  }
  return ballistics::BallisticCoefficient(bands);
}

// The drag, weight and diameter are read before the coefficient because without --bc or --bc-from
// it may have to be worked out from them.
LoadOptions read_load(const Arguments& args, DragFiles files) {
  const UnitSystem system = unit_system(args);
  // --chrono FILE stands for --mv: the mean of its series, each shot as the device gave it.
  std::shared_ptr<const ChronoVelocity> chrono = read_chrono_velocity(args);
  // The device's shots are averaged in ft/s, the unit that the limits below are in. --mv is read
  // here only when there is no chronograph file.
  std::optional<double> mv =
      chrono ? std::optional<double>(chrono->statistics(chrono::SpeedUnit::fps).mean_value())
             : quantity_option(args, "--mv", kVelocity);
  if (!mv) throw UsageError::missing("--mv", "muzzle velocity");
  // Checked on its own so that the message names --chrono and shows the mean, which the user has
  // not typed.
  if (chrono && !(*mv >= kMuzzleVelocity.lowest && *mv <= kMuzzleVelocity.highest)) {
    throw UsageError("--chrono", "the mean, " + whole(*mv) + " ft/s, is not " +
                                     std::string(kMuzzleVelocity.noun));
  }
  // This check and the next come before possible_option so that zero, negative and far too fast
  // values get their own messages.
  if (!(*mv > 0)) throw UsageError("--mv", "the muzzle velocity must be above 0");
  if (*mv > kFastestMuzzleVelocity) {
    // 5000 under metric is 16404 ft/s: the hint says that 5000ft/s is a muzzle velocity.
    const std::string hint = chrono
                                 ? ""
                                 : unit_hint(parse_measure(*args.value("--mv"), kVelocity, system),
                                             kVelocity, kMuzzleVelocity);
    throw UsageError("--mv",
                     "above " + whole(kFastestMuzzleVelocity) + " ft/s, beyond any firearm" + hint);
  }
  // Called for its check alone; the value is already in mv.
  possible_option(args, "--mv", kVelocity, kMuzzleVelocity);
  // The coefficient of 1 only fills the place: each branch at the end of this function either sets
  // a real one or throws. The default drag stays unless --drag names another model.
  LoadOptions load{ballistics::Load{*mv, ballistics::BallisticCoefficient(1), kDefaultDrag},
                   {},
                   {},
                   nullptr,
                   "",
                   false,
                   nullptr,
                   nullptr};
  if (std::optional<std::string_view> name = args.value("--drag")) {
    // The model names are tried first, so a text that names a model is not opened as a file.
    std::optional<ballistics::DragModel> named = ballistics::drag_model_named(*name);
    if (named) {
      load.load.drag = *named;
    } else if (files == DragFiles::refused) {
      throw UsageError("--drag", quoted(*name) + " is not G1 or G7");
    } else {
      const std::string file(*name);
      try {
        load.own_drag = std::make_shared<const ballistics::DragFunction>(
            ballistics::parse_drag_table(read_data_file(file)));
      } catch (const ballistics::DragTableError& e) {
        // A fault in the table is reported as file, line and reason, in the form "my.csv:12: ...".
        throw DataFileError(file + ":" + std::to_string(e.line()) + ": " + e.what());
      }
      load.drag_file = file;
      // The points of a standard table are that table.
      for (ballistics::DragModel model : {ballistics::DragModel::g1, ballistics::DragModel::g7}) {
        auto standard = ballistics::standard_drag(model).points();
        auto own = load.own_drag->points();
        if (std::equal(
                standard.begin(), standard.end(), own.begin(), own.end(),
                [](const auto& a, const auto& b) { return a.mach == b.mach && a.cd == b.cd; })) {
          load.own_drag = nullptr;
          load.load.drag = model;
        }
      }
    }
  }
  // A catalog holds both in single precision, as ggreport reads them.
  constexpr double kLargestFloat = std::numeric_limits<float>::max();
  load.weight_gr = quantity_option(args, "--weight", kWeight);
  // Zero must not pass: the weight and the diameter may go into the quotient below, where the
  // diameter is squared and divides.
  if (load.weight_gr && !(*load.weight_gr > 0)) {
    throw UsageError("--weight", "the weight must be above 0");
  }
  if (load.weight_gr && *load.weight_gr > kLargestFloat) {
    throw UsageError("--weight", "beyond single precision");
  }
  load.diameter_in = quantity_option(args, "--diameter", kDiameter);
  if (load.diameter_in && !(*load.diameter_in > 0)) {
    throw UsageError("--diameter", "the diameter must be above 0");
  }
  if (load.diameter_in && *load.diameter_in > kLargestFloat) {
    throw UsageError("--diameter", "beyond single precision");
  }
  // A measured coefficient takes the place of a typed one, so giving both is refused rather than
  // ranked. The whole measurement is kept in the load beside the mean.
  if (args.has("--bc-from")) {
    if (args.has("--bc")) {
      throw UsageError("--bc-from", "not together with --bc: the measured mean is the --bc");
    }
    load.measured = read_bc_from(args);
    load.load.bc = ballistics::BallisticCoefficient(load.measured->bc);
  } else if (std::optional<std::string_view> bc = args.value("--bc")) {
    try {
      load.load.bc = parse_bc(*bc, system);
    } catch (const UsageError& e) {
      throw UsageError("--bc", e.what());
    }
  } else if (load.own_drag) {
    // A curve measured for this very bullet needs no form factor, so its coefficient is the
    // sectional density, which takes both weight and diameter.
    if (!load.weight_gr || !load.diameter_in) {
      throw UsageError("--drag",
                       "a curve of the bullet's own without --bc needs --weight and --diameter");
    }
    // Weight in pounds over the diameter in inches squared. For 175 grains and 0.308 inch that is
    // 0.025 / 0.094864, about 0.264.
    const double own =
        *load.weight_gr / ballistics::kGrainsPerPound / (*load.diameter_in * *load.diameter_in);
    if (!(own >= kSmallestBc && own <= kLargestBc)) {
      char shown[32];
      // Three significant digits keep a tiny value readable: 0.0041 would show as 0.00 with two
      // decimals.
      std::snprintf(shown, sizeof shown, "%.3g", own);
      throw UsageError("--drag", "the BC of --weight and --diameter, " + std::string(shown) +
                                     ", is outside " + bc_span());
    }
    load.load.bc = ballistics::BallisticCoefficient(own);
    load.bc_of_the_bullet = true;
  } else {
    throw UsageError::missing("--bc", "ballistic coefficient");
  }
  // Moved last, because the checks above still ask whether there is a chronograph file.
  load.chrono = std::move(chrono);
  return load;
}

// Corrects the muzzle velocity in load for the powder's temperature and returns what the
// correction was made from, or nullopt with the load untouched when the options are absent. Call
// it once per load: a second call would take the corrected velocity for the chronographed one and
// shift it again.
std::optional<Powder> read_powder(const Arguments& args, LoadOptions& load,
                                  const ballistics::Weather& weather) {
  std::optional<double> t0 = possible_option(args, "--mv-temp", kTemperature, kPowderTemperature);
  std::optional<double> sens = quantity_option(args, "--powder-sens", kSensitivity);
  std::optional<double> now =
      possible_option(args, "--powder-temp", kTemperature, kPowderTemperature);
  if (t0 && !sens) throw UsageError("--mv-temp", "needs --powder-sens (the change per degree)");
  if (sens && !t0)
    throw UsageError("--powder-sens", "needs --mv-temp (the chronograph's temperature)");
  // By this point --mv-temp and --powder-sens are either both given or both absent, so testing one
  // of them is enough.
  if (now && !t0) throw UsageError("--powder-temp", "needs --mv-temp and --powder-sens");
  if (!t0) return std::nullopt;
  // The limit is on the size alone, so a powder that slows down with heat may have a negative
  // value.
  if (!(std::abs(*sens) <= kLargestPowderSensitivity)) {
    throw UsageError("--powder-sens", "beyond " + whole(kLargestPowderSensitivity) +
                                          " ft/s per F, beyond any powder");
  }
  // Without --powder-temp the powder is taken to be as warm as the air, so the weather must be
  // read before this. The flag records whether the temperature was given.
  Powder powder{*t0, *sens, now.value_or(weather.temperature_f), now.has_value(),
                load.load.muzzle_velocity};
  // 2700 ft/s measured at 70 F with 1.5 per degree gives 2700 + 1.5 * (30 - 70) = 2640 at 30 F.
  const double mv = powder.chronographed_mv + powder.sensitivity * (powder.temperature_f - *t0);
  // The typed velocity was checked in read_load, but the shift can carry it out of the limits.
  if (!(mv >= kMuzzleVelocity.lowest && mv <= kMuzzleVelocity.highest)) {
    throw UsageError("--powder-sens", "the muzzle velocity would be " + whole(mv) + " ft/s");
  }
  load.load.muzzle_velocity = mv;
  return powder;
}

// Goes from the general to the particular: the standard air, then the altitude, then the single
// values given. Each step writes over the one before.
ballistics::Weather read_weather(const Arguments& args) {
  ballistics::Weather weather = ballistics::kIcao;
  if (std::optional<std::string_view> air = args.value("--air")) {
    if (*air == "icao" || *air == "ICAO") {
      weather = ballistics::kIcao;
    } else if (*air == "asm" || *air == "ASM") {
      weather = ballistics::kArmyStandardMetro;
    } else {
      throw UsageError("--air", quoted(*air) + " is not icao or asm");
    }
  }
  if (std::optional<double> altitude = quantity_option(args, "--altitude", kAltitude)) {
    if (!(*altitude >= ballistics::kLowestAltitude && *altitude <= ballistics::kHighestAltitude)) {
      throw UsageError("--altitude", "outside " + whole(ballistics::kLowestAltitude) + " to " +
                                         whole(ballistics::kHighestAltitude) + " ft");
    }
    // Must come before --temperature and --pressure, so that a measured value replaces the one
    // worked out from the altitude and not the other way round.
    weather = ballistics::at_altitude(weather, *altitude);
  }
  if (std::optional<double> t =
          possible_option(args, "--temperature", kTemperature, kAirTemperature)) {
    if (!(*t > ballistics::kAbsoluteZero)) {
      throw UsageError("--temperature", "at or below absolute zero");
    }
    weather.temperature_f = *t;
  }
  if (std::optional<double> p = possible_option(args, "--pressure", kPressure, kAirPressure)) {
    if (!(*p > 0)) throw UsageError("--pressure", "the pressure must be above 0");
    weather.pressure_inhg = *p;
  }
  if (std::optional<double> h = quantity_option(args, "--humidity", kHumidity)) {
    if (!(*h >= ballistics::kDriestAir && *h <= ballistics::kWettestAir)) {
      throw UsageError("--humidity", "must be " + whole(ballistics::kDriestAir) + " to " +
                                         whole(ballistics::kWettestAir) + " per cent");
    }
    weather.humidity_percent = *h;
  }
  return weather;
}

// The ranges rise strictly, whether listed or stepped. --units is not consulted here.
std::vector<int> read_ranges(const Arguments& args, DefaultRanges defaults) {
  std::optional<std::string_view> list = args.value("--ranges");
  std::optional<std::string_view> to = args.value("--to");
  std::optional<std::string_view> step = args.value("--step");
  if (list && (to || step)) throw UsageError("--ranges", "not together with --to or --step");
  // In yards, unrounded; checked as parse_range checks.
  auto range_yards = [](std::string_view name, std::string_view text) {
    // Called only for its checks. Its rounded result is dropped because rounding the step would
    // add up: 100 m is 109.36 yd, so the third range is 328 yd, not 3 * 109 = 327.
    range_of(name, text);
    return parse_quantity(text, kRange);
  };
  std::vector<int> ranges;
  if (list) {
    for (std::string_view item : split_list(*list)) {
      int yd = range_of("--ranges", item);
      // Compared after rounding, so two items that fall on the same whole yard are refused.
      if (!ranges.empty() && yd <= ranges.back()) {
        throw UsageError("--ranges", quoted(item) + " (" + std::to_string(yd) +
                                         " yd) does not rise from " +
                                         std::to_string(ranges.back()) + " yd");
      }
      ranges.push_back(yd);
    }
    return ranges;
  }
  // 0, step, 2 step ... up to the last range, each rounded to whole yards on its own.
  const double last = to ? range_yards("--to", *to) : defaults.last;
  const double every = step ? range_yards("--step", *step) : defaults.step;
  if (!(every > 0)) throw UsageError("--step", "the step must be above 0");
  // Each range is a product, not a running sum, so errors do not pile up. The small allowance
  // keeps the last range when k * every lands just above it.
  for (long k = 0; k * every <= last + 1e-9; ++k) {
    int yd = static_cast<int>(std::floor(k * every + 0.5));
    // A step below one yard can round two multiples to the same yard: 0.6 would give 0, 1 and 1.
    if (!ranges.empty() && yd <= ranges.back()) {
      throw UsageError("--step", quoted(*step) + " is less than a yard: the ranges do not rise");
    }
    ranges.push_back(yd);
  }
  return ranges;
}

}  // namespace spload

namespace spload {

// Unlike read_ranges, this keeps fractions of a yard, reads plain numbers in the system of --units
// and notes for each range whether it is in metres.
std::vector<GivenRange> read_given_ranges(const Arguments& args, DefaultRanges defaults) {
  std::optional<std::string_view> list = args.value("--ranges");
  std::optional<std::string_view> to = args.value("--to");
  std::optional<std::string_view> step = args.value("--step");
  if (list && (to || step)) throw UsageError("--ranges", "not together with --to or --step");
  const UnitSystem system = unit_system(args);
  auto given = [system](std::string_view name, std::string_view text) {
    try {
      return parse_given_range(text, system);
    } catch (const UsageError& e) {
      throw UsageError(name, e.what());
    }
  };
  std::vector<GivenRange> ranges;
  if (list) {
    const std::vector<std::string_view> items = split_list(*list);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const GivenRange r = given("--ranges", items[i]);
      if (!ranges.empty() && !(r.yd > ranges.back().yd)) {
        // A later item of digits alone that does not rise may be the tail of a decimal comma:
        // "100,5" gets the hint to write 100.5. items[i - 1] exists, since an earlier range has
        // been stored.
        const bool digits = items[i].find_first_not_of("0123456789") == std::string_view::npos;
        throw UsageError("--ranges",
                         quoted(items[i]) + " does not rise from " + quoted(items[i - 1]) +
                             (digits ? " (a decimal comma? write " + std::string(items[i - 1]) +
                                           "." + std::string(items[i]) + ")"
                                     : ""));
      }
      ranges.push_back(r);
    }
    return ranges;
  }
  // Under metric the default figures count as metres: a default of 500 becomes 500 / 0.9144, about
  // 546.8 yd, and is marked as metres.
  const GivenRange last =
      to ? given("--to", *to)
         : GivenRange{system == UnitSystem::metric ? defaults.last / ballistics::kMetresPerYard
                                                   : defaults.last,
                      system == UnitSystem::metric};
  const GivenRange every =
      step ? given("--step", *step)
           : GivenRange{system == UnitSystem::metric ? defaults.step / ballistics::kMetresPerYard
                                                     : defaults.step,
                        system == UnitSystem::metric};
  if (!(every.yd > 0)) throw UsageError("--step", "the step must be above 0");
  // The allowance lets through a step of one yard that was written in metres and came out a hair
  // short.
  if (!(every.yd >= 1 - 1e-9)) throw UsageError("--step", "less than a yard");
  for (long k = 0; k * every.yd <= last.yd + 1e-9; ++k) {
    // The metres flag comes from the step, so it is the step and not --to that decides how the
    // whole series is marked.
    ranges.push_back(GivenRange{k * every.yd, every.metres});
  }
  return ranges;
}

}  // namespace spload
