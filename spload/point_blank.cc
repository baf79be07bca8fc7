/*
 * Solves the point-blank range for a vital zone and puts it into words. point_blank_range() checks
 * the zone and leaves the solving to the ballistics library; its figures stay in yards and inches
 * and are converted only as they are printed. point_blank_csv() and point_blank_text() show those
 * figures alone. zone_lines() gives closing lines for a vital zone and, unless the shot is sighted
 * at the best zero, also flies the setup's own zero to see how far that path stays within it.
 */
#include "spload/point_blank.h"

#include <cmath>
#include <stdexcept>

#include "ballistics/units.h"
#include "spload/columns.h"

namespace spload {
namespace {

std::string whole_range(double yd, UnitSystem units) {
  return range_text(GivenRange{yd, false}, units);
}

// A height in 0.01 in or 0.1 cm, half away from zero.
std::string height(double inches, UnitSystem units) {
  const bool metric = units == UnitSystem::metric;
  // 4 in under metric is 10.16 cm, 101.6 tenths, which rounds to 102 and is shown as 10.2; 3.996
  // in is 399.6 hundredths and is shown as 4.00.
  const double scale = metric ? 10 : 100;
  const double value = metric ? inches * ballistics::kCentimetresPerInch : inches;
  return fixed(std::round(value * scale) / scale, metric ? 1 : 2);
}

}  // namespace

std::span<const OptionSpec> vital_option_group() {
  // Static because the span returned only points at the rows.
  static const OptionSpec rows[] = {
      {"--vital", "D",
       "diameter of the vital zone, inch or cm (cm with --units metric): the path stays within "
       "D/2 of the aim"},
  };
  return rows;
}

PointBlankRange point_blank_range(const Setup& setup, double vital_in) {
  // The zone is in inches here whatever units were typed, so the limit is 254 cm under metric. The
  // negated test turns away a NaN as well.
  if (!(vital_in > 0 && vital_in <= 100)) {
    throw UsageError("--vital", "the zone must be above 0 and at most 100 in");
  }
  try {
    // Of the shot only the sight height is passed on, so wind, slope or a zero in the setup does
    // not change these figures.
    return PointBlankRange{ballistics::point_blank(setup.load.drag(), setup.load.load, setup.air,
                                                   vital_in, setup.shot.shot.sight_height_in)};
  } catch (const std::domain_error& e) {
    // A domain error from the solver becomes a usage error with the solver's own words, so the
    // user sees which option to change; other exceptions pass through.
    throw UsageError("--vital", e.what());
  }
}

std::string point_blank_csv(const Setup& setup, const PointBlankRange& pbr) {
  const UnitSystem u = setup.shot.units;
  const ballistics::PointBlank& p = pbr.figures;
  const std::string len = u == UnitSystem::metric ? "cm" : "in";
  const std::string range = std::string(range_unit(u));
  // Without a near zero its cell is left empty, which keeps the row at six columns under the six
  // names.
  return "vital_" + len + ",zero_" + range + ",near_zero_" + range + ",highest_" + len +
         ",highest_" + range + ",mpbr_" + range + "\n" + height(p.vital_in, u) + "," +
         whole_range(p.zero_yd, u) + "," + (p.near_zero_yd ? whole_range(*p.near_zero_yd, u) : "") +
         "," + height(p.highest.height_in, u) + "," + whole_range(p.highest.range_yd, u) + "," +
         whole_range(p.range_yd, u) + "\n";
}

namespace {

// "4 in" or "10 cm": half the zone, as point_blank_text() writes it.
std::string half_zone(const ballistics::PointBlank& p, UnitSystem u) {
  return u == UnitSystem::metric
             ? brief(p.vital_in * ballistics::kCentimetresPerInch / 2, 1) + " cm"
             : brief(p.vital_in / 2, 2) + " in";
}

// "8 in" or "20 cm": the zone.
std::string zone_size(const ballistics::PointBlank& p, UnitSystem u) {
  return u == UnitSystem::metric ? brief(p.vital_in * ballistics::kCentimetresPerInch, 1) + " cm"
                                 : brief(p.vital_in, 2) + " in";
}

// "an 8 in zone", "a 10 cm zone".
std::string zone_words(const ballistics::PointBlank& p, UnitSystem u) {
  const std::string size = zone_size(p, u);
  // Cuts the size at its decimal point or space, so the article follows the whole number: "11.5
  // in" gives "11" and "an", while "110 cm" gives "110" and "a". Any size that starts with 8 takes
  // "an", 80 and 8.5 included.
  const std::string whole = size.substr(0, size.find_first_of(". "));
  const bool vowel = size.starts_with('8') || whole == "11" || whole == "18";
  return std::string(vowel ? "an " : "a ") + size + " zone";
}

// "from 20 yd out to 300 yd", "out to 300 yd".
std::string span_words(double from_yd, double to_yd, UnitSystem u) {
  const std::string unit = " " + std::string(range_unit(u));
  // A start of 0 means the path is within the zone from the muzzle on, and the "from" part is
  // dropped.
  return (from_yd > 0 ? "from " + whole_range(from_yd, u) + unit + " " : std::string()) +
         "out to " + whole_range(to_yd, u) + unit;
}

}  // namespace

std::string point_blank_text(const Setup& setup, const PointBlankRange& pbr) {
  const UnitSystem u = setup.shot.units;
  const ballistics::PointBlank& p = pbr.figures;
  const std::string range = " " + std::string(range_unit(u));
  const std::string len = u == UnitSystem::metric ? " cm" : " in";
  std::string text =
      "\nVital zone " + zone_size(p, u) + ", sight " +
      (u == UnitSystem::metric
           ? brief(setup.shot.shot.sight_height_in * ballistics::kMillimetresPerInch, 1) + " mm"
           : brief(setup.shot.shot.sight_height_in, 2) + " in") +
      " above the bore:\n";
  text += "zero at " + whole_range(p.zero_yd, u) + range + ": no more than " + half_zone(p, u) +
          " high or low " + span_words(p.from_yd, p.range_yd, u) + "\n";
  text += "near zero " +
          (p.near_zero_yd ? whole_range(*p.near_zero_yd, u) + range : std::string("none")) +
          ", highest point " + height(p.highest.height_in, u) + len + " at " +
          whole_range(p.highest.range_yd, u) + range + "\n";
  return text;
}

namespace {

// "from 21 yd out to 257 yd" for a span of the path: the whole yards (metres) within it, the
// first rounded up and the last down, so that the path is within the zone at both, as a
// table by 1 yd reads it.
std::string whole_span_words(double from_yd, double to_yd, UnitSystem u) {
  const double scale = u == UnitSystem::metric ? ballistics::kMetresPerYard : 1;
  constexpr double kSame = 1e-9;  // a crossing at a whole yard is that yard
  // Converted to the shown unit first and then rounded inward: 20.3 to 257.8 yd becomes 21 to 257.
  // The small allowance keeps a computed 21.0000000001 from becoming 22 and a 256.9999999999 from
  // becoming 256.
  const double from = std::ceil(from_yd * scale - kSame), to = std::floor(to_yd * scale + kSame);
  const std::string unit = " " + std::string(range_unit(u));
  return (from > 0 ? "from " + fixed(from, 0) + unit + " " : std::string()) + "out to " +
         fixed(to, 0) + unit;
}

// "With the 200 yd zero: ..." for the path of the setup's own zero or sight-in.
std::string own_zero_line(const Setup& setup, const ballistics::PointBlank& p) {
  const UnitSystem u = setup.shot.units;
  const ShotOptions& shot = setup.shot;
  const std::string unit = " " + std::string(range_unit(u));
  // The sight-in wins when it is set; otherwise the zero is read unchecked, so the setup must have
  // one of the two.
  std::string line = shot.sight_in
                         ? "With the sight-in at " + range_text(*shot.sight_in, u) + unit + ": "
                         : "With the " + range_text(*shot.zero, u) + unit + " zero: ";
  // Flown to the longest range allowed and not to the last range of the table, since the path may
  // leave the zone beyond it. The whole shot is passed, so the setup's ground and wind count here,
  // unlike in point_blank_range().
  const ballistics::Path path =
      ballistics::trace(setup.load.drag(), setup.load.load, setup.air, shot.shot, bore_angle(setup),
                        ballistics::kLongestRange);
  const std::optional<ballistics::ZoneSpan> span =
      ballistics::zone_span(path, p.vital_in, shot.shot.sight_height_in);
  if (!span) return line + "never within " + half_zone(p, u) + " high or low\n";
  line += "no more than " + half_zone(p, u) + " high or low ";
  // No end means that the path was still within the zone when the flight stopped, so the span ends
  // at the reach of the path.
  if (!span->to_yd) {
    return line + whole_span_words(span->from_yd, path.reach_yd(), u) +
           ", where the bullet is given up\n";
  }
  return line + whole_span_words(span->from_yd, *span->to_yd, u) + "\n";
}

}  // namespace

std::string zone_lines(const Setup& setup, const PointBlankRange& pbr, bool best_zero) {
  const UnitSystem u = setup.shot.units;
  const ballistics::PointBlank& p = pbr.figures;
  // This branch returns before own_zero_line(), so a setup sighted at the best zero needs neither
  // a zero nor a sight-in of its own.
  if (best_zero) {
    return "Sighted at the best zero for " + zone_words(p, u) + ": no more than " +
           half_zone(p, u) + " high or low " + span_words(p.from_yd, p.range_yd, u) + "\n";
  }
  return own_zero_line(setup, p) + "Best zero for " + zone_words(p, u) + ": " +
         whole_range(p.zero_yd, u) + " " + std::string(range_unit(u)) + ", " +
         span_words(p.from_yd, p.range_yd, u) + "\n";
}

}  // namespace spload
