#include "spload/load_options.h"

#include <array>
#include <cmath>
#include <list>

#include "spload/columns.h"

namespace spload {
namespace {

std::vector<std::string_view> split_list(std::string_view text) {
  std::vector<std::string_view> items;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(',', start);
    items.push_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return items;
    start = comma + 1;
  }
}

std::string whole(double value) { return brief(value, 0); }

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
  for (int yd = 0; yd <= defaults.last; yd += defaults.step) {
    list += (list.empty() ? "" : ",") + std::to_string(yd);
  }
  return list;
}

// The rows of the range group for one set of defaults, with the help texts they name.
struct RangeRows {
  explicit RangeRows(DefaultRanges d)
      : defaults(d),
        ranges("ranges, yd or m (" + default_ranges(d) + ")"),
        to("last range of 0, STEP, 2 STEP ... (" + std::to_string(d.last) + " yd)"),
        step("step between the ranges (" + std::to_string(d.step) + " yd)"),
        rows{OptionSpec{"--ranges", "R,R,...", ranges}, OptionSpec{"--to", "R", to},
             OptionSpec{"--step", "R", step}} {}

  DefaultRanges defaults;
  std::string ranges, to, step;
  std::array<OptionSpec, 3> rows;
};

}  // namespace

std::span<const OptionSpec> load_option_group() {
  static const std::string drag = "the drag function the coefficient belongs to (" +
                                  std::string(ballistics::drag_model_name(kDefaultDrag)) + ")";
  static const OptionSpec rows[] = {
      {"--mv", "V", "muzzle velocity, ft/s or m/s (from the chronograph)"},
      {"--bc", "BC", "ballistic coefficient, lb/in^2 (from the bullet box)"},
      {"--drag", "G1|G7", drag},
      {"--weight", "W", "bullet weight, grain or g (needed for energy)"},
      {"--diameter", "D", "bullet diameter, inch or mm"},
  };
  return rows;
}

std::span<const OptionSpec> air_option_group() {
  static const std::string icao =
      "standard air: ICAO " + weather_text(ballistics::kIcao) + " (the default)";
  static const std::string metro =
      "or Army Standard Metro " + weather_text(ballistics::kArmyStandardMetro);
  static const OptionSpec rows[] = {
      {"--air", "icao|asm", icao},
      {"", "", metro},
      {"--temperature", "T", "air temperature, F or C"},
      {"--pressure", "P", "station pressure, inHg or hPa"},
      {"--altitude", "A", "ft or m: pressure and temperature by the standard lapse"},
      {"", "", "where they are not given"},
      {"--humidity", "H", "relative humidity, per cent"},
  };
  return rows;
}

std::span<const OptionSpec> range_option_group(DefaultRanges defaults) {
  // Each set of defaults gets its rows once; they live as long as the program.
  static std::list<RangeRows> made;
  for (const RangeRows& r : made) {
    if (r.defaults.last == defaults.last && r.defaults.step == defaults.step) return r.rows;
  }
  return made.emplace_back(defaults).rows;
}

std::string weather_text(const ballistics::Weather& weather) {
  return brief(weather.temperature_f, 1) + " F, " + brief(weather.pressure_inhg, 2) + " inHg, " +
         brief(weather.humidity_percent, 0) + " %";
}

std::optional<double> quantity_option(const Arguments& args, std::string_view name,
                                      const Quantity& quantity) {
  std::optional<std::string_view> text = args.value(name);
  if (!text) return std::nullopt;
  try {
    return parse_quantity(*text, quantity);
  } catch (const UsageError& e) {
    throw UsageError(name, e.what());
  }
}

std::optional<int> range_option(const Arguments& args, std::string_view name) {
  std::optional<std::string_view> text = args.value(name);
  if (!text) return std::nullopt;
  return range_of(name, *text);
}

LoadOptions read_load(const Arguments& args) {
  std::optional<double> mv = quantity_option(args, "--mv", kVelocity);
  std::optional<double> bc = quantity_option(args, "--bc", kPlainNumber);
  if (!mv) throw UsageError::missing("--mv", "muzzle velocity");
  if (!bc) throw UsageError::missing("--bc", "ballistic coefficient");
  if (!(*mv > 0)) throw UsageError("--mv", "the muzzle velocity must be above 0");
  if (*mv > kFastestMuzzleVelocity) {
    throw UsageError("--mv",
                     "above " + whole(kFastestMuzzleVelocity) + " ft/s, beyond any firearm");
  }
  if (!(*bc > 0)) throw UsageError("--bc", "the ballistic coefficient must be above 0");
  if (*bc > kLargestBc) {
    throw UsageError("--bc", "above " + brief(kLargestBc, 3) + ", beyond any bullet");
  }
  ballistics::DragModel drag = kDefaultDrag;
  if (std::optional<std::string_view> name = args.value("--drag")) {
    std::optional<ballistics::DragModel> named = ballistics::drag_model_named(*name);
    if (!named) throw UsageError("--drag", quoted(*name) + " is not G1 or G7");
    drag = *named;
  }
  LoadOptions load{ballistics::Load{*mv, ballistics::BallisticCoefficient(*bc), drag}, {}, {}};
  load.weight_gr = quantity_option(args, "--weight", kWeight);
  if (load.weight_gr && !(*load.weight_gr > 0)) {
    throw UsageError("--weight", "the weight must be above 0");
  }
  load.diameter_in = quantity_option(args, "--diameter", kDiameter);
  if (load.diameter_in && !(*load.diameter_in > 0)) {
    throw UsageError("--diameter", "the diameter must be above 0");
  }
  return load;
}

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
    weather = ballistics::at_altitude(weather, *altitude);
  }
  if (std::optional<double> t = quantity_option(args, "--temperature", kTemperature)) {
    if (!(*t > ballistics::kAbsoluteZero)) {
      throw UsageError("--temperature", "at or below absolute zero");
    }
    weather.temperature_f = *t;
  }
  if (std::optional<double> p = quantity_option(args, "--pressure", kPressure)) {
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

std::vector<int> read_ranges(const Arguments& args, DefaultRanges defaults) {
  std::optional<std::string_view> list = args.value("--ranges");
  std::optional<std::string_view> to = args.value("--to");
  std::optional<std::string_view> step = args.value("--step");
  if (list && (to || step)) throw UsageError("--ranges", "not together with --to or --step");
  // In yards, unrounded; checked as parse_range checks.
  auto range_yards = [](std::string_view name, std::string_view text) {
    range_of(name, text);
    return parse_quantity(text, kRange);
  };
  std::vector<int> ranges;
  if (list) {
    for (std::string_view item : split_list(*list)) {
      int yd = range_of("--ranges", item);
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
  for (long k = 0; k * every <= last + 1e-9; ++k) {
    int yd = static_cast<int>(std::floor(k * every + 0.5));
    if (!ranges.empty() && yd <= ranges.back()) {
      throw UsageError("--step", quoted(*step) + " is less than a yard: the ranges do not rise");
    }
    ranges.push_back(yd);
  }
  return ranges;
}

}  // namespace spload
