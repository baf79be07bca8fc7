/*
 * Turns a subcommand's words into checked values in two stages. The Arguments constructor sorts
 * the words into operands and named options against the caller's spec groups. The read_ functions
 * then look options up by name, parse them, check their limits and fill in defaults. Values and
 * operands are kept as views, so the characters of the command line must outlive the Arguments
 * object. A bad input leaves as a UsageError that names the option, so callers never see a
 * half-read result.
 */
#include "spload/options.h"

#include <cmath>
#include <stdexcept>

#include "common/command_line.h"

namespace spload {
namespace {

// Both limits are themselves accepted: read_load refuses only what is greater.
constexpr double kFastestMuzzleVelocity = 10000;  // ft/s
constexpr double kLargestBc = 2;

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Being noreturn, this can end a catch block or a failed check in functions that return a value,
// with no dummy return after it.
[[noreturn]] void bad(std::string_view name, const std::string& what) {
  throw UsageError(std::string(name) + ": " + what);
}

// The first match in group order wins. Rows with an empty name only continue the help text of the
// row above, so they are skipped and an empty name never matches. The pointer leads into the
// caller's arrays.
const OptionSpec* find_spec(std::string_view name,
                            std::span<const std::span<const OptionSpec>> groups) {
  for (std::span<const OptionSpec> group : groups) {
    for (const OptionSpec& option : group) {
      if (!option.name.empty() && option.name == name) return &option;
    }
  }
  return nullptr;
}

// Empty items are kept, so the parser gets to judge them: "100,200" gives two items, "100," gives
// "100" and "", and an empty text gives one empty item. The result is never an empty vector.
std::vector<std::string_view> split_list(std::string_view text) {
  std::vector<std::string_view> items;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(',', start);
    // With no comma left the count is npos, which takes the rest of the text.
    items.push_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return items;
    start = comma + 1;
  }
}

}  // namespace

Arguments::Arguments(const std::vector<std::string_view>& args,
                     std::span<const std::span<const OptionSpec>> groups) {
  common::OptionWords words(args);
  while (words.next()) {
    if (words.is_operand()) {
      operands_.push_back(words.word());
      continue;
    }
    const std::string_view name = words.word();
    std::optional<std::string_view> value = words.attached_value();
    const OptionSpec* option = find_spec(name, groups);
    if (option == nullptr) throw UsageError("unknown option " + quoted(name));
    if (option->value.empty()) {
      if (value) bad(name, "takes no value");
      // A flag is stored with an empty text, so has() finds it and value() returns an empty view
      // rather than nullopt.
      value = "";
    } else if (!value) {
      value = words.take_value();
      if (!value) bad(name, "needs a value");
    }
    // emplace leaves an existing entry alone and reports false, which is how a repeated option is
    // noticed. The key is an owned copy of the name; the value is only a view.
    if (!given_.emplace(std::string(name), *value).second) bad(name, "given twice");
  }
}

std::optional<std::string_view> Arguments::value(std::string_view name) const {
  // The map's std::less<> lets find take the view directly, without building a string.
  auto it = given_.find(name);
  if (it == given_.end()) return std::nullopt;
  return it->second;
}

std::optional<double> quantity_option(const Arguments& args, std::string_view name,
                                      const Quantity& quantity) {
  std::optional<std::string_view> text = args.value(name);
  // An option not given is nullopt, kept apart from a given 0 so that callers can apply their own
  // default.
  if (!text) return std::nullopt;
  try {
    return parse_quantity(*text, quantity);
  } catch (const UsageError& e) {
    bad(name, e.what());
  }
}

LoadOptions read_load(const Arguments& args) {
  std::optional<double> mv = quantity_option(args, "--mv", kVelocity);
  std::optional<double> bc = quantity_option(args, "--bc", kPlainNumber);
  // Both values are parsed before either is required, so a malformed --bc is reported ahead of a
  // missing --mv.
  if (!mv) throw UsageError("--mv (muzzle velocity) must be given");
  if (!bc) throw UsageError("--bc (ballistic coefficient) must be given");
  // Written as !(x > 0) rather than x <= 0 so that a NaN is refused too; the checks below follow
  // the same pattern.
  if (!(*mv > 0)) bad("--mv", "the muzzle velocity must be above 0");
  if (*mv > kFastestMuzzleVelocity) bad("--mv", "above 10000 ft/s, beyond any firearm");
  if (!(*bc > 0)) bad("--bc", "the ballistic coefficient must be above 0");
  if (*bc > kLargestBc) bad("--bc", "above 2, beyond any bullet");
  ballistics::DragModel drag = ballistics::DragModel::g1;
  if (std::optional<std::string_view> name = args.value("--drag")) {
    std::optional<ballistics::DragModel> named = ballistics::drag_model_named(*name);
    if (!named) bad("--drag", quoted(*name) + " is not G1 or G7");
    drag = *named;
  }
  LoadOptions load{ballistics::Load{*mv, ballistics::BallisticCoefficient(*bc), drag}, {}, {}};
  load.weight_gr = quantity_option(args, "--weight", kWeight);
  if (load.weight_gr && !(*load.weight_gr > 0)) bad("--weight", "the weight must be above 0");
  load.diameter_in = quantity_option(args, "--diameter", kDiameter);
  if (load.diameter_in && !(*load.diameter_in > 0)) {
    bad("--diameter", "the diameter must be above 0");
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
      bad("--air", quoted(*air) + " is not icao or asm");
    }
  }
  if (std::optional<double> altitude = quantity_option(args, "--altitude", kAltitude)) {
    if (!(*altitude >= ballistics::kLowestAltitude && *altitude <= ballistics::kHighestAltitude)) {
      bad("--altitude", "outside -5000 to 36000 ft");
    }
    // This must come before the single readings below, because it replaces the whole weather. With
    // --altitude 5000 --temperature 70 the pressure follows the lapse, but the temperature ends at
    // 70.
    weather = ballistics::at_altitude(weather, *altitude);
  }
  if (std::optional<double> t = quantity_option(args, "--temperature", kTemperature)) {
    if (!(*t > -459.67)) bad("--temperature", "at or below absolute zero");
    weather.temperature_f = *t;
  }
  if (std::optional<double> p = quantity_option(args, "--pressure", kPressure)) {
    if (!(*p > 0)) bad("--pressure", "the pressure must be above 0");
    weather.pressure_inhg = *p;
  }
  if (std::optional<double> h = quantity_option(args, "--humidity", kHumidity)) {
    if (!(*h >= 0 && *h <= 100)) bad("--humidity", "must be 0 to 100 per cent");
    weather.humidity_percent = *h;
  }
  return weather;
}

std::vector<int> read_ranges(const Arguments& args, double default_step) {
  std::optional<std::string_view> list = args.value("--ranges");
  std::optional<std::string_view> to = args.value("--to");
  std::optional<std::string_view> step = args.value("--step");
  if (list && (to || step)) throw UsageError("--ranges: not together with --to or --step");
  auto range = [](std::string_view name, std::string_view text) {
    try {
      return parse_range(text);
    } catch (const UsageError& e) {
      bad(name, e.what());
    }
  };
  // In yards, unrounded; checked as parse_range checks.
  auto range_yards = [&range](std::string_view name, std::string_view text) {
    // Called for its checks alone. The whole-yard result is dropped because a step in metres must
    // keep its fraction: 100 m is 109.36 yd.
    range(name, text);
    return parse_quantity(text, kRange);
  };
  std::vector<int> ranges;
  if (list) {
    for (std::string_view item : split_list(*list)) {
      int yd = range("--ranges", item);
      // The comparison is in whole yards and strict, so a duplicate is refused as well as a fall.
      if (!ranges.empty() && yd <= ranges.back()) {
        bad("--ranges", quoted(item) + " (" + std::to_string(yd) + " yd) does not rise from " +
                            std::to_string(ranges.back()) + " yd");
      }
      ranges.push_back(yd);
    }
    return ranges;
  }
  // 0, step, 2 step ... up to the last range, each rounded to whole yards on its own.
  const double last = to ? range_yards("--to", *to) : 500;
  const double every = step ? range_yards("--step", *step) : default_step;
  if (!(every > 0)) bad("--step", "the step must be above 0");
  // Multiplying by k keeps rounding errors from adding up: 0 to 500 m by 100 m gives 0, 109, 219,
  // 328, 437, 547, where adding 109 each time would end at 545. The 1e-9 keeps the last range when
  // k * every lands a hair above it.
  for (long k = 0; k * every <= last + 1e-9; ++k) {
    int yd = static_cast<int>(std::floor(k * every + 0.5));
    if (!ranges.empty() && yd <= ranges.back()) {
      bad("--step", quoted(*step) + " is less than a yard: the ranges do not rise");
    }
    ranges.push_back(yd);
  }
  return ranges;
}

}  // namespace spload
