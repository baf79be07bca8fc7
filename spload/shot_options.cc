/*
 * Turns the command line's sight, wind, slope and twist options into the solver's input, runs the
 * solver, and words the lines above and below the trajectory table. read_setup joins load,
 * weather, air, shot and ranges into one Setup, in an order that matters because later parts are
 * computed from earlier ones. bore_angle, fly and fly_sighted pass that Setup to the ballistics
 * solver, and shot_heading and shot_notes print from it. Values are held in inches, yards, ft/s,
 * mph and Fahrenheit, and are converted to metric only when they are worded. Bad input leaves as a
 * UsageError, as a rule one that names the option at fault.
 */
#include "spload/shot_options.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "ballistics/spin.h"
#include "ballistics/units.h"
#include "common/printable.h"
#include "spload/chrono_options.h"
#include "spload/columns.h"
#include "spload/measured_bc.h"

namespace spload {
namespace {

using ballistics::kFahrenheitAtFreezing;
using ballistics::kFahrenheitPerCelsius;
using ballistics::kFpsPerMph;
using ballistics::kMetresPerFoot;
using ballistics::kMetresPerYard;
constexpr double kCmPerInch = ballistics::kCentimetresPerInch;
// Limits for parse_possible in read_shot, in inches even where the option was typed in
// millimetres.
constexpr Possible kTwist{3, 100, "a rifling twist"};         // in per turn
constexpr Possible kBulletLength{0.1, 5, "a bullet length"};  // in

// A value of an option read by `read`, its fault named by the option.
template <class Read>
auto option_value(std::string_view name, Read read) {
  try {
    return read();
  } catch (const UsageError& e) {
    if (!e.option().empty()) throw;
    throw UsageError(name, e.what());
  }
}

// --wind-from: "3", "10:30" (1 to 12) or "45deg" (0 to 360): degrees clockwise from 12.
double clock_angle(std::string_view text) {
  // The text must be longer than the suffix, so a bare "deg" has no number to parse and falls
  // through to the clock form, where it is refused.
  if (text.size() > 3 && same_letters(text.substr(text.size() - 3), "deg")) {
    const double deg = parse_quantity(text.substr(0, text.size() - 3), kPlainNumber);
    // Written as a negated "in range" so that a NaN, for which every comparison is false, is
    // refused too. Both 0 and 360 are accepted and mean the same direction.
    if (!(deg >= 0 && deg <= 360)) throw UsageError(quoted(text) + ": degrees 0 to 360");
    return deg;
  }
  const std::size_t colon = text.find(':');
  // Without a colon, find gives npos and substr takes the whole text as the hours.
  const std::string_view hours = text.substr(0, colon);
  // At most two characters, digits only: this refuses signs and blanks, and keeps std::stoi from
  // throwing on an empty or overlong number.
  const bool digits = !hours.empty() && hours.size() <= 2 &&
                      hours.find_first_not_of("0123456789") == std::string_view::npos;
  int h = digits ? std::stoi(std::string(hours)) : 0;
  int m = 0;
  if (colon != std::string_view::npos) {
    const std::string_view minutes = text.substr(colon + 1);
    if (minutes.size() != 2 || minutes.find_first_not_of("0123456789") != std::string_view::npos) {
      // An hour of 0 is out of range, so malformed minutes such as "3:5" end in the same error
      // below as a bad hour does.
      h = 0;
    } else {
      m = std::stoi(std::string(minutes));
    }
  }
  if (!(h >= 1 && h <= 12 && m <= 59)) {
    throw UsageError(quoted(text) + " is not a clock time 1 to 12 (H or H:MM) or Ndeg");
  }
  // The hour hand moves 30 degrees an hour and half a degree a minute, and the remainder turns 12
  // into 0. So "10:30" gives 300 + 15 = 315, and "12:30" gives 0 + 15 = 15.
  return (h % 12) * 30 + m * 0.5;
}

ballistics::Click click_of(std::string_view text) {
  using Kind = ballistics::Click::Kind;
  // The finest click of each unit that any sight has, and the coarsest.
  struct Unit {
    std::string_view name;
    Kind kind;
    double finest;
    // The limit as the error message prints it, kept beside the number so that both must be
    // changed together.
    std::string_view finest_text;
  };
  constexpr Unit kUnits[] = {{"moa", Kind::moa, 0.01, "0.01"},
                             {"in", Kind::inch_at_100yd, 0.01, "0.01"},
                             {"mil", Kind::mil, 0.01, "0.01"},
                             {"cm", Kind::cm_at_100m, 0.1, "0.1"}};
  constexpr double kCoarsest = 10;
  for (const Unit& unit : kUnits) {
    const std::size_t length = unit.name.size();
    if (text.size() > length && same_letters(text.substr(text.size() - length), unit.name)) {
      std::string_view number = text.substr(0, text.size() - length);
      while (number.ends_with(' ')) number.remove_suffix(1);
      const double size = parse_quantity(number, kPlainNumber);
      // The limits are in the click's own unit, so the coarsest is 10 moa, 10 in, 10 mil or 10 cm
      // alike. The negated form also refuses a NaN.
      if (!(size >= unit.finest && size <= kCoarsest)) {
        throw UsageError(std::string(text) + " is outside " + std::string(unit.finest_text) +
                         " to " + brief(kCoarsest, 0) + " " + std::string(unit.name));
      }
      return ballistics::Click{unit.kind, size};
    }
  }
  throw UsageError(quoted(text) + " is not a click size: 0.25moa, 0.25in, 0.1mil or 1cm");
}

// Half away from zero, as the table's rows round.
std::string whole_text(double value) { return fixed(std::round(value), 0); }

// A length in the system's unit: in with 2 places, or cm with 1.
std::string length_text(double inches, UnitSystem units) {
  return units == UnitSystem::metric ? brief(inches * kCmPerInch, 1) + " cm"
                                     : brief(inches, 2) + " in";
}

// The sight's height in the system's unit: in, or mm.
std::string sight_text(double inches, UnitSystem units) {
  return units == UnitSystem::metric ? brief(inches * ballistics::kMillimetresPerInch, 1) + " mm"
                                     : brief(inches, 2) + " in";
}

// A range (yd) as the system shows it: "23 yd", "21 m".
std::string range_words(double yd, UnitSystem units) {
  return range_text(GivenRange{yd, false}, units) + " " + std::string(range_unit(units));
}

std::string velocity_words(double fps, UnitSystem units) {
  return units == UnitSystem::metric ? whole_text(fps * kMetresPerFoot) + " m/s"
                                     : whole_text(fps) + " ft/s";
}

std::string temperature_words(double f, UnitSystem units) {
  // The offset comes off before the scaling: 59 F is 27 above freezing, and 27 / 1.8 is 15 C.
  const double c = (f - kFahrenheitAtFreezing) / kFahrenheitPerCelsius;
  return units == UnitSystem::metric ? brief(c, 1) + " C" : brief(f, 1) + " F";
}

std::string wind_words(double mph, UnitSystem units) {
  return units == UnitSystem::metric ? brief(mph * ballistics::kKilometresPerMile, 1) + " km/h"
                                     : brief(mph, 1) + " mph";
}

// The bullet's words of the Load line: ", 180 gr, 0.308 in (SD 0.271)".
std::string bullet_words(const LoadOptions& l, UnitSystem units) {
  std::string text;
  if (l.weight_gr) {
    text += ", " + (units == UnitSystem::metric
                        ? brief(*l.weight_gr / ballistics::kGrainsPerGram, 2) + " g"
                        : brief(*l.weight_gr, 1) + " gr");
  }
  if (l.diameter_in) {
    text += ", " + (units == UnitSystem::metric
                        ? brief(*l.diameter_in * ballistics::kMillimetresPerInch, 2) + " mm"
                        : brief(*l.diameter_in, 3) + " in");
  }
  if (l.weight_gr && l.diameter_in) {
    // Sectional density is pounds per square inch of diameter in both unit systems: 180 gr is 180
    // / 7000 = 0.0257 lb, and divided by 0.308 squared (0.0949) that gives 0.271.
    double sd = *l.weight_gr / ballistics::kGrainsPerPound / (*l.diameter_in * *l.diameter_in);
    text += " (SD " + fixed(sd, 3) + ")";
  }
  return text;
}

// Builds the line in its widest form first and breaks it only when it passes kHeadingWidth.
// Continuation lines are indented by seven blanks, the width of "Load:  ".
std::string load_line(const Setup& s) {
  const LoadOptions& l = s.load;
  const UnitSystem units = s.shot.units;
  const auto& bands = l.load.bc.bands();
  const std::string velocity = velocity_words(l.load.muzzle_velocity, units);
  // A fitted BC and its fit are one line, under the velocity and the bullet: the two
  // together are wider than a heading.
  if (s.record && s.record->fitted) {
    // Prints the first BC band alone, so the list of bands must not be empty here.
    return "Load:  " + velocity + bullet_words(l, units) + ",\n       BC " +
           brief(bands.front().bc, 3) + " " + fit_words(*s.record, l.drag_name(), units) + '\n';
  }
  std::string text = "Load:  " + velocity + ", ";
  if (l.own_drag) {
    text += "drag " + l.drag_name() + (l.bc_of_the_bullet ? ", BC " : " BC ");
  } else {
    text += l.drag_name() + " BC ";
  }
  // Each band but the last is printed with its lower velocity limit, and the last one gets
  // "below", since it holds under the limit printed just before it. Two bands read "0.5 above 2800
  // ft/s, 0.48 below"; a single band has neither word.
  for (std::size_t i = 0; i < bands.size(); ++i) {
    text += brief(bands[i].bc, 3);
    if (i + 1 < bands.size()) text += " above " + velocity_words(bands[i].above, units) + ", ";
  }
  if (bands.size() > 1) text += " below";
  if (l.bc_of_the_bullet) text += " (of the weight and diameter)";
  const std::string bullet = bullet_words(l, units);
  std::string measured;
  if (l.measured) {
    measured = "measured: " + std::to_string(l.measured->shots) +
               (l.measured->shots == 1 ? " shot of " : " shots of ") + l.measured->label;
    const std::string line = text + " (" + measured + ")" + bullet;
    // Everything fits, so the measured note stays between the BC and the bullet. Otherwise the
    // line is built again without the note, which is added at the end.
    if (line.size() <= kHeadingWidth) return line + '\n';
  }
  // Too wide: where the BC was measured goes on a line of its own, and then the bullet.
  std::string line = text + bullet;
  // Even without the measured note the line may be too wide, and then the bullet moves to its own
  // line. substr(2) drops its leading ", ", because the comma now ends the line before.
  if (line.size() > kHeadingWidth && !bullet.empty()) {
    line = text + ",\n       " + bullet.substr(2);
  }
  return line + (measured.empty() ? "" : "\n       " + measured) + '\n';
}

// "From:  " and the record, in lines of at most kHeadingWidth columns, the later ones
// indented under the first: broken after a comma or a colon where what follows up to the
// next one fits on a line, else at a blank.
std::string from_lines(const std::string& label) {
  const std::string head = "From:  ", indent(head.size(), ' ');
  // The room left beside the head. Later lines have the same room, because the indent is as wide
  // as the head.
  const std::size_t room = kHeadingWidth - head.size();
  if (label.size() <= room) return head + label + '\n';
  // Groups of words, each ending at a comma or a colon, that are kept together where they fit.
  // With a room of 12, "aaaa, bbbb, cc" makes three groups: the first two fill 5 + 1 + 5 = 11
  // columns, and "cc" would need 14, so it starts a new line.
  std::vector<std::vector<std::string>> parts{{}};
  for (std::size_t start = 0; start < label.size();) {
    std::size_t end = label.find(' ', start);
    if (end == std::string::npos) end = label.size();
    const std::string word = label.substr(start, end - start);
    parts.back().push_back(word);  // empty between two blanks: the blanks are kept
    // Opens the next group. When the label itself ends in a comma or colon this leaves an empty
    // last group, which the check for an empty whole skips below.
    if (!word.empty() && (word.back() == ',' || word.back() == ':')) parts.emplace_back();
    start = end + 1;
  }
  std::vector<std::string> lines{""};
  // Puts a piece on the current line, counting one for the blank between, or starts a new line
  // with it. An empty line takes the piece whatever its length, so a long first piece does not
  // leave "From:" alone on its line.
  auto add = [&](const std::string& piece) {
    if (!lines.back().empty() && lines.back().size() + 1 + piece.size() > room) {
      lines.push_back(piece);
    } else {
      lines.back() += (lines.back().empty() ? "" : " ") + piece;
    }
  };
  for (const std::vector<std::string>& part : parts) {
    std::string whole;
    for (std::size_t i = 0; i < part.size(); ++i) whole += (i == 0 ? "" : " ") + part[i];
    if (whole.size() <= room) {
      if (!whole.empty()) add(whole);
    } else {
      // The group is wider than a whole line, so it is broken at its blanks, word by word,
      // continuing on the current line.
      for (const std::string& word : part) add(word);
    }
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out += (i == 0 ? head : indent) + lines[i] + '\n';
  }
  return out;
}

// The Air line from the weather as entered and the air computed from it. The density has five
// places in lb/ft^3 and four in kg/m^3, because the same density is a number about 16 times
// smaller in lb/ft^3.
std::string air_line(const Setup& s) {
  const ballistics::Weather& w = s.weather;
  if (s.shot.units == UnitSystem::metric) {
    return "Air:   " + temperature_words(w.temperature_f, UnitSystem::metric) + ", " +
           brief(w.pressure_inhg * ballistics::kHectopascalsPerInHg, 1) + " hPa, " +
           brief(w.humidity_percent, 0) + " % humidity: " +
           fixed(s.air.density / ballistics::kPoundsPerCubicFootPerKgPerCubicMetre, 4) +
           " kg/m^3, sound " + whole_text(s.air.speed_of_sound * kMetresPerFoot) + " m/s\n";
  }
  return "Air:   " + weather_text(w) + " humidity: " + fixed(s.air.density, 5) +
         " lb/ft^3, sound " + fixed(s.air.speed_of_sound, 0) + " ft/s\n";
}

// Holds the zero or the sighting, and the wind when it came without a direction. A wind with a
// direction is left to wind_line, so the two do not both report it. Empty when there is neither a
// path nor such a wind.
std::string sight_line(const Setup& s) {
  const ShotOptions& o = s.shot;
  const UnitSystem units = o.units;
  const bool cross_only = o.wind_mph && !o.wind_from_deg;
  if (!o.path() && !cross_only) return "";
  std::string text = "Sight: ";
  if (o.shot.zero_yd) {
    text += "zero " + range_text(*o.zero, units) + " " + std::string(range_unit(units)) + ", " +
            sight_text(o.shot.sight_height_in, units) + " above the bore";
  } else if (o.shot.sight_in) {
    const double h = o.shot.sight_in->height_in;
    // The sign is spoken as "low" or "high", so the number itself is printed without it.
    text += "sighted in " + length_text(std::abs(h), units) + (h < 0 ? " low" : " high") + " at " +
            range_text(*o.sight_in, units) + " " + std::string(range_unit(units)) + ", " +
            sight_text(o.shot.sight_height_in, units) + " above the bore";
  }
  if (o.path() && cross_only) text += "; ";
  if (cross_only) {
    // Without --wind-from the sign of --wind is the side: positive from the left, negative from
    // the right. A wind of 0 names no side.
    text += "cross wind " + wind_words(std::abs(*o.wind_mph), units) +
            (*o.wind_mph < 0   ? " from the right"
             : *o.wind_mph > 0 ? " from the left"
                               : "");
  }
  return text + '\n';
}

// "Wind:  10 mph from 2 o'clock: 8.7 mph from the right, 5 mph in the face".
std::string wind_line(const Setup& s) {
  // Splits the wind into the cross and head parts that read_shot stored, dividing the ft/s back to
  // mph. Reading *o.wind_mph is sound because read_shot refuses --wind-from without --wind.
  const ShotOptions& o = s.shot;
  if (!o.wind_from_deg) return "";
  const UnitSystem units = o.units;
  const double cross = o.shot.cross_wind_fps / kFpsPerMph;
  const double head = o.shot.head_wind_fps / kFpsPerMph;
  std::string parts;
  // Parts that would round to 0.0 mph are left out. From 6 o'clock the sine of pi is not exactly
  // zero in floating point, and without this check the line would add a cross wind of 0 mph with a
  // side.
  if (std::abs(cross) >= 0.05) {
    parts +=
        wind_words(std::abs(cross), units) + (cross < 0 ? " from the right" : " from the left");
  }
  if (std::abs(head) >= 0.05) {
    parts += (parts.empty() ? "" : ", ") + wind_words(std::abs(head), units) +
             (head < 0 ? " from behind" : " in the face");
  }
  return "Wind:  " + wind_words(*o.wind_mph, units) + " from " + o.wind_from_text +
         (parts.empty() ? "" : ": " + parts) + '\n';
}

// Either zero may be absent, and so may the highest point; each is then printed as "none" rather
// than dropped, so the line keeps its shape.
std::string path_line(const Setup& s, const ballistics::Sighting& sight) {
  if (!s.shot.path()) return "";
  const UnitSystem units = s.shot.units;
  auto where = [units](const std::optional<double>& yd) {
    return yd ? range_words(*yd, units) : std::string("none");
  };
  std::string text = "Path:  near zero " + where(sight.near_zero_yd) + ", far zero " +
                     where(sight.far_zero_yd) + ", highest ";
  if (sight.highest) {
    const double h = sight.highest->height_in;
    text += (units == UnitSystem::metric ? fixed(h * kCmPerInch, 1) + " cm" : fixed(h, 2) + " in") +
            " at " + range_words(sight.highest->range_yd, units);
  } else {
    text += "none";
  }
  return text + '\n';
}

}  // namespace

// The returned span only points at the rows, so they are static and outlive the call. The wind and
// slope limits in the texts come from the same constants that read_shot checks.
std::span<const OptionSpec> shot_option_group() {
  static const std::string wind = "wind, mph, km/h or m/s (" +
                                  std::to_string(static_cast<int>(kStrongestWindMph)) +
                                  " at most): adds the drift without --wind-from a cross wind "
                                  "from 9 o'clock, negative S from 3 o'clock";
  static const std::string slope = "line of sight uphill (+) or downhill (-), degrees, " +
                                   brief(-ballistics::kSteepestSlope, 0) + " to " +
                                   brief(ballistics::kSteepestSlope, 0) +
                                   ": the bore keeps its level-ground zero";
  static const OptionSpec rows[] = {
      {"--zero", "R",
       "zero range, yd or m: adds the path column (+ above the line of sight, - below) and the "
       "near and far zero"},
      {"--sight-in", "H@R",
       "instead: the path H above the sight at R (3in@100, 7cm@100m; H below 0: low)"},
      {"--sight-height", "H", "sight above the bore, inch or mm (1.5 in)"},
      {"--wind", "S", wind},
      {"--wind-from", "DIR",
       "where the wind blows from: clock H or H:MM (12 is straight at you), or Ndeg clockwise "
       "from 12"},
      {"--slope", "DEG", slope},
      {"--twist", "1:N",
       "rifling twist, inch (1:10, 1:10L left hand) or 1:254mm; with --length: spin drift "
       "(right for right hand) and SG"},
      {"--length", "L", "bullet length, inch or mm"},
  };
  return rows;
}

std::span<const OptionSpec> sight_option_group() {
  static const OptionSpec rows[] = {
      {"--angles", "moa|mil", "adds path and drift as angles, + up and right"},
      {"--click", "SIZE",
       "adds the clicks to dial, + up and right: 0.25moa, 0.25in (at 100 yd), 0.1mil or 1cm (at "
       "100 m)"},
  };
  return rows;
}

// Reads the options in an order that lets each one check those before it: --sight-in looks for
// --zero, --wind-from for --wind, --length for --twist, and --angles and --click for a path. With
// zeroed_anyway true the last two are accepted without --zero or --sight-in. An option not given
// leaves its field at the default.
ShotOptions read_shot(const Arguments& args, bool zeroed_anyway) {
  ShotOptions s;
  // The unit system comes first because the parsers below take it as an argument.
  s.units = unit_system(args);
  const UnitSystem units = s.units;
  if (std::optional<double> h = quantity_option(args, "--sight-height", kDiameter)) {
    if (!(*h >= 0 && *h <= 10)) throw UsageError("--sight-height", "must be 0 to 10 in");
    s.shot.sight_height_in = *h;
  }
  if (std::optional<std::string_view> zero = args.value("--zero")) {
    // The range is kept twice: as given, for the headings and error messages, and in yards for the
    // solver.
    s.zero = option_value("--zero", [&] { return parse_given_range(*zero, units); });
    if (s.zero->yd == 0) throw UsageError("--zero", "the zero range must be above 0");
    s.shot.zero_yd = s.zero->yd;
  }
  if (std::optional<std::string_view> in = args.value("--sight-in")) {
    if (s.zero) throw UsageError("--sight-in", "not together with --zero");
    // Splits at the first "@": "3in@100" gives the height "3in" and the range "100".
    const std::size_t at = in->find('@');
    if (at == std::string_view::npos) {
      throw UsageError("--sight-in", quoted(*in) + " is not HEIGHT@RANGE (3in@100)");
    }
    const double h = option_value(
        "--sight-in", [&] { return parse_quantity(in->substr(0, at), kPathLength, units); });
    s.sight_in =
        option_value("--sight-in", [&] { return parse_given_range(in->substr(at + 1), units); });
    if (!(std::abs(h) <= 100)) throw UsageError("--sight-in", "more than 100 in above or below");
    if (s.sight_in->yd == 0) throw UsageError("--sight-in", "the range must be above 0");
    s.shot.sight_in = ballistics::SightIn{h, s.sight_in->yd};
  }
  s.wind_mph = quantity_option(args, "--wind", kWindSpeed);
  if (s.wind_mph && !(std::abs(*s.wind_mph) <= kStrongestWindMph)) {
    throw UsageError("--wind", "above " + brief(kStrongestWindMph, 0) + " mph, beyond any wind");
  }
  if (std::optional<std::string_view> from = args.value("--wind-from")) {
    if (!s.wind_mph) throw UsageError("--wind-from", "needs --wind (the wind's speed)");
    // A direction already tells the side, so a negative speed would be a second, conflicting sign.
    if (*s.wind_mph < 0) {
      throw UsageError("--wind", "must be 0 or more with --wind-from (which gives the side)");
    }
    s.wind_from_deg = option_value("--wind-from", [&] { return clock_angle(*from); });
    s.wind_from_text = std::string(*from);
    // Only digits and a colon means that the clock form was used, and it is quoted as typed.
    // Otherwise the parsed angle is printed, so "45deg" becomes "45 degrees".
    if (s.wind_from_text.find_first_not_of("0123456789:") == std::string::npos) {
      s.wind_from_text += " o'clock";
    } else {
      s.wind_from_text = brief(*s.wind_from_deg, 1) + " degrees";
    }
    const double theta = *s.wind_from_deg * std::numbers::pi / 180;
    // The angle is where the wind comes from, clockwise from 12, and a wind from the right counts
    // as negative, hence the minus sign. 10 mph from 2 o'clock is 60 degrees: cross -10 * 0.866 =
    // -8.7 mph, head 10 * 0.5 = 5 mph, each then stored in ft/s.
    s.shot.cross_wind_fps = -*s.wind_mph * kFpsPerMph * std::sin(theta);
    s.shot.head_wind_fps = *s.wind_mph * kFpsPerMph * std::cos(theta);
  } else if (s.wind_mph) {
    s.shot.cross_wind_fps = *s.wind_mph * kFpsPerMph;
  }
  if (std::optional<double> slope = quantity_option(args, "--slope", kAngle)) {
    if (!(std::abs(*slope) <= ballistics::kSteepestSlope)) {
      throw UsageError("--slope",
                       "beyond " + brief(ballistics::kSteepestSlope, 0) + " degrees up or down");
    }
    s.shot.slope_deg = *slope;
  }
  if (std::optional<std::string_view> twist = args.value("--twist")) {
    std::string_view t = *twist;
    if (!t.starts_with("1:")) throw UsageError("--twist", quoted(t) + " is not 1:N (1:10)");
    t.remove_prefix(2);
    // The hand letter is noted and cut off before the number is parsed: "1:10L" becomes "10L",
    // then left-handed and "10". Without a letter right_hand keeps its default.
    if (t.ends_with('L') || t.ends_with('l')) s.right_hand = false;
    if (t.ends_with('L') || t.ends_with('l') || t.ends_with('R') || t.ends_with('r')) {
      t.remove_suffix(1);
    }
    s.twist_in =
        option_value("--twist", [&] { return parse_possible(t, kDiameter, units, kTwist); });
    // Together with the check under --length this makes twist and length come as a pair, which
    // read_setup and the Spin line rely on when they read both.
    if (!args.value("--length"))
      throw UsageError("--twist", "needs --length (the bullet's length)");
  }
  if (std::optional<std::string_view> length = args.value("--length")) {
    if (!s.twist_in) throw UsageError("--length", "needs --twist (the rifling's twist)");
    s.length_in = option_value(
        "--length", [&] { return parse_possible(*length, kDiameter, units, kBulletLength); });
  }
  if (std::optional<std::string_view> angles = args.value("--angles")) {
    if (*angles == "moa" || *angles == "MOA") {
      s.angles = ballistics::AngleUnit::moa;
    } else if (*angles == "mil" || *angles == "MIL") {
      s.angles = ballistics::AngleUnit::mil;
    } else {
      throw UsageError("--angles", quoted(*angles) + " is not moa or mil");
    }
    if (!s.path() && !zeroed_anyway) {
      throw UsageError("--angles", "needs --zero or --sight-in (a path to read)");
    }
  }
  if (std::optional<std::string_view> click = args.value("--click")) {
    s.click = option_value("--click", [&] { return click_of(*click); });
    s.click_text = std::string(*click);
    if (!s.path() && !zeroed_anyway) {
      throw UsageError("--click", "needs --zero or --sight-in (a path to read)");
    }
  }
  return s;
}

// Takes load and weather from a record when the arguments name one, else from the options. The
// initialisers of Setup are positional, so a change to the order of its members must be followed
// here and in the short shot_heading.
Setup read_setup(const Arguments& args, DefaultRanges defaults, bool zeroed_anyway) {
  std::optional<RecordLoad> from = read_record_load(args);
  Setup s{from ? from->load : read_load(args, DragFiles::read),
          std::nullopt,
          from ? from->weather : read_weather(args),
          {},
          {},
          {},
          from ? from->source : nullptr};
  // Needs the load and the weather already in place. With a record this step is skipped and powder
  // stays empty.
  if (!from) s.powder = read_powder(args, s.load, s.weather);
  s.air = ballistics::air_of(s.weather);
  s.shot = read_shot(args, zeroed_anyway);
  if (s.shot.twist_in) {
    if (!s.load.weight_gr || !s.load.diameter_in) {
      throw UsageError("--twist", "needs --weight and --diameter (for the stability)");
    }
    // The stability depends on load, shot and weather together, so it is computed here and not in
    // read_shot. An SG under kStable is refused; one from there up to kWellStable passes, and
    // shot_notes adds a warning to it.
    const double sg = ballistics::miller_stability(
        ballistics::Twist{*s.load.weight_gr, *s.load.diameter_in, *s.shot.length_in,
                          *s.shot.twist_in, s.load.load.muzzle_velocity},
        s.weather);
    if (sg < ballistics::kStable) {
      throw UsageError("--twist", "stability SG " + fixed(sg, 2) + ": the bullet is not stable");
    }
    s.shot.shot.spin = ballistics::Spin{sg, s.shot.right_hand};
  }
  // A record with velocities brings its own ranges, so the range options are not read and the
  // defaults do not apply.
  if (s.record && s.record->has_velocities()) {
    for (float yd : s.record->ranges) s.ranges.push_back(GivenRange{yd, false});
  } else {
    s.ranges = read_given_ranges(args, defaults);
  }
  return s;
}

namespace {

// The solver's domain errors as the option's fault.
template <class Run>
auto shot_run(const ShotOptions& shot, Run run) {
  try {
    return run();
  } catch (const std::domain_error& e) {
    // The range as it was given, in the units of the table.
    const GivenRange& range = shot.shot.sight_in ? *shot.sight_in : *shot.zero;
    const std::string where =
        range_text(range, shot.units) + " " + std::string(range_unit(shot.units));
    // The two faults are told apart by the opening words of the solver's message, so rewording it
    // there changes which text the user gets here.
    const bool short_of = std::string_view(e.what()).starts_with("the bullet does not reach");
    throw UsageError(shot.shot.sight_in ? "--sight-in" : "--zero",
                     short_of ? "the bullet does not reach " + where
                              : "the bullet cannot be sighted at " + where);
  }
}

}  // namespace

double bore_angle(const Setup& setup) {
  return shot_run(setup.shot, [&] {
    return ballistics::bore_angle(setup.load.drag(), setup.load.load, setup.air, setup.shot.shot);
  });
}

ballistics::Trajectory fly(const Setup& setup) {
  std::vector<double> yards;
  for (const GivenRange& r : setup.ranges) yards.push_back(r.yd);
  return shot_run(setup.shot, [&] {
    return ballistics::solve(setup.load.drag(), setup.load.load, setup.air, yards, setup.shot.shot);
  });
}

ballistics::SightedTrajectory fly_sighted(const Setup& setup) {
  std::vector<double> yards;
  for (const GivenRange& r : setup.ranges) yards.push_back(r.yd);
  return shot_run(setup.shot, [&] {
    return ballistics::solve_sighted(setup.load.drag(), setup.load.load, setup.air, yards,
                                     setup.shot.shot);
  });
}

// For callers that hold a load and whole-yard ranges but no Setup; the error handling is the same.
ballistics::Trajectory fly(const LoadOptions& load, const ballistics::Air& air,
                           const std::vector<int>& ranges, const ShotOptions& shot) {
  return shot_run(shot, [&] {
    return ballistics::solve(load.drag(), load.load, air,
                             std::vector<double>(ranges.begin(), ranges.end()), shot.shot);
  });
}

// Joins the lines in a fixed order, each ending in its own newline, and those without data add
// nothing. A sighting that the caller already has saves solving for the path again; with a null
// one it is computed here, and that can throw a UsageError from bore_angle.
std::string shot_heading(const Setup& s, const ballistics::Sighting* sighting) {
  std::string text = load_line(s);
  if (s.record) {
    // Unprintable bytes are replaced before the text is broken into lines, so the widths are
    // counted on what is really printed.
    text += from_lines(common::printable(s.record->label(), common::BadByteForm::hex));
  }
  if (s.load.chrono) text += s.load.chrono->heading_line(speed_unit(s.shot.units));
  if (const std::optional<Powder>& p = s.powder) {
    const UnitSystem units = s.shot.units;
    const std::string per =
        units == UnitSystem::metric
            ? brief(p->sensitivity * kMetresPerFoot * kFahrenheitPerCelsius, 2) + " m/s per C"
            : brief(p->sensitivity, 2) + " ft/s per F";
    text += "Powder: " + velocity_words(p->chronographed_mv, units) + " at " +
            temperature_words(p->mv_temp_f, units) + ", " + per + ": " +
            velocity_words(s.load.load.muzzle_velocity, units) + " at " +
            temperature_words(p->temperature_f, units) +
            (p->temperature_given ? " (--powder-temp)" : " (the air's)") + '\n';
  }
  text += air_line(s);
  text += sight_line(s);
  if (s.shot.path()) {
    text += path_line(s, sighting ? *sighting
                                  : ballistics::sighting(s.load.drag(), s.load.load, s.air,
                                                         s.shot.shot, bore_angle(s)));
  }
  text += wind_line(s);
  if (s.shot.shot.slope_deg != 0 && !s.ranges.empty()) {
    const double slope = s.shot.shot.slope_deg;
    // The last range stands for the table in this line. Its level distance is the range times the
    // cosine of the slope: 300 yd at 30 degrees is 300 * 0.866, about 260 yd.
    const double last = s.ranges.back().yd;
    text += "Slope: " + brief(std::abs(slope), 1) + " degrees " +
            (slope > 0 ? "uphill" : "downhill") + ": " + range_text(s.ranges.back(), s.shot.units) +
            " " + std::string(range_unit(s.shot.units)) + " along the line of sight is " +
            range_words(last * std::cos(slope * std::numbers::pi / 180), s.shot.units) + " level\n";
  }
  if (s.shot.shot.spin) {
    const UnitSystem units = s.shot.units;
    text += "Spin:  1:" +
            (units == UnitSystem::metric
                 ? brief(*s.shot.twist_in * ballistics::kMillimetresPerInch, 0) + " mm"
                 : brief(*s.shot.twist_in, 2) + " in") +
            (s.shot.right_hand ? " right-hand" : " left-hand") + " twist, bullet " +
            (units == UnitSystem::metric
                 ? brief(*s.shot.length_in * ballistics::kMillimetresPerInch, 1) + " mm"
                 : brief(*s.shot.length_in, 3) + " in") +
            " long: stability SG " + fixed(s.shot.shot.spin->stability, 2) + '\n';
  }
  return text;
}

std::string shot_heading(const LoadOptions& load, const ballistics::Weather& weather,
                         const ballistics::Air& air, const ShotOptions& shot) {
  // There are no ranges and no record, so this heading has no Slope line and no From line.
  Setup s{load, std::nullopt, weather, air, shot, {}};
  return shot_heading(s);
}

std::string shot_notes(const Setup& s, const ballistics::Trajectory& flight) {
  const UnitSystem units = s.shot.units;
  std::string text;
  if (const std::optional<double>& at = flight.subsonic_at_yd) {
    // Zero means already subsonic at the muzzle, which gets its own sentence instead of "from 0
    // yd".
    text += *at == 0 ? "Slower than sound from the muzzle.\n"
                     : "Slower than sound from " + range_words(*at, units) + ".\n";
  }
  if (const std::optional<double>& at = flight.outside_drag_at_yd) {
    const auto points = s.load.drag().points();
    // Takes the first and last points of the curve as its lowest and highest Mach number, so the
    // points must be in ascending order.
    text += "The bullet leaves the drag curve's span (Mach " + brief(points.front().mach, 3) +
            " to " + brief(points.back().mach, 3) + ") at " + range_words(*at, units) +
            ": its end values hold beyond.\n";
  }
  if (const std::optional<double>& at = flight.given_up_at_yd) {
    text += "given up at " + range_words(*at, units) + ": the bullet is falling, not flying\n";
  }
  // The 1.4 in this message is written out, not taken from kWellStable, so the two have to be
  // changed together.
  if (s.shot.shot.spin && s.shot.shot.spin->stability < ballistics::kWellStable) {
    text += "Stability SG " + fixed(s.shot.shot.spin->stability, 2) +
            " is below 1.4: the bullet may not fly point first in colder or denser air.\n";
  }
  return text;
}

}  // namespace spload
