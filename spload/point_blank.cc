/*
 * Finds the point-blank range of a setup's load for a vital zone and writes it as CSV or as text.
 * point_blank_range checks the zone and passes the load, air and sight height to the ballistics
 * solver. The figures stay in inches and yards, and the two writers convert them to the setup's
 * units only while printing.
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
  const double scale = metric ? 10 : 100;
  const double value = metric ? inches * ballistics::kCentimetresPerInch : inches;
  // 3.456 in becomes 346 hundredths, so 3.46; in metric it is 8.778 cm, 88 tenths, so 8.8.
  return fixed(std::round(value * scale) / scale, metric ? 1 : 2);
}

}  // namespace

std::span<const OptionSpec> vital_option_group() {
  // Static, because the returned span only points at the rows and must stay valid after the
  // return.
  static const OptionSpec rows[] = {
      {"--vital", "D", "diameter of the vital zone, inch or cm (cm with"},
      {"", "", "--units metric): the path stays within D/2 of the aim"},
  };
  return rows;
}

PointBlankRange point_blank_range(const Setup& setup, double vital_in) {
  // The negated form also refuses a NaN; exactly 100 in is accepted.
  if (!(vital_in > 0 && vital_in <= 100)) {
    throw UsageError("--vital", "the zone must be above 0 and at most 100 in");
  }
  try {
    return PointBlankRange{ballistics::point_blank(setup.load.drag(), setup.load.load, setup.air,
                                                   vital_in, setup.shot.shot.sight_height_in)};
  } catch (const std::domain_error& e) {
    // The solver reports a zone it cannot serve as a domain_error. Here it becomes a usage error
    // tied to the option; other exceptions pass through.
    throw UsageError("--vital", e.what());
  }
}

std::string point_blank_csv(const Setup& setup, const PointBlankRange& pbr) {
  const UnitSystem u = setup.shot.units;
  const ballistics::PointBlank& p = pbr.figures;
  const std::string len = u == UnitSystem::metric ? "cm" : "in";
  const std::string range = std::string(range_unit(u));
  // The values follow in the same order as these six names. With no near zero its cell is left
  // empty, so the later columns do not shift.
  return "vital_" + len + ",zero_" + range + ",near_zero_" + range + ",highest_" + len +
         ",highest_" + range + ",mpbr_" + range + "\n" + height(p.vital_in, u) + "," +
         whole_range(p.zero_yd, u) + "," + (p.near_zero_yd ? whole_range(*p.near_zero_yd, u) : "") +
         "," + height(p.highest.height_in, u) + "," + whole_range(p.highest.range_yd, u) + "," +
         whole_range(p.range_yd, u) + "\n";
}

std::string point_blank_text(const Setup& setup, const PointBlankRange& pbr) {
  const UnitSystem u = setup.shot.units;
  const ballistics::PointBlank& p = pbr.figures;
  const std::string range = " " + std::string(range_unit(u));
  const std::string len = u == UnitSystem::metric ? " cm" : " in";
  // The path may stray half the zone's diameter either way: an 8 in zone allows 4 in.
  const std::string half = u == UnitSystem::metric
                               ? brief(p.vital_in * ballistics::kCentimetresPerInch / 2, 1)
                               : brief(p.vital_in / 2, 2);
  std::string text =
      "\nVital zone " +
      (u == UnitSystem::metric ? brief(p.vital_in * ballistics::kCentimetresPerInch, 1)
                               : brief(p.vital_in, 2)) +
      len + ", sight " +
      (u == UnitSystem::metric
           ? brief(setup.shot.shot.sight_height_in * ballistics::kMillimetresPerInch, 1) + " mm"
           : brief(setup.shot.shot.sight_height_in, 2) + " in") +
      " above the bore:\n";
  // A start is named only when the path enters the band beyond the muzzle. With the sight 1.5 in
  // above the bore and a 2 in zone, the bullet starts 1.5 in low while only 1 in is allowed.
  text += "zero at " + whole_range(p.zero_yd, u) + range + ": no more than " + half + len +
          " high or low " +
          (p.from_yd > 0 ? "from " + whole_range(p.from_yd, u) + range + " " : std::string()) +
          "out to " + whole_range(p.range_yd, u) + range + "\n";
  text += "near zero " +
          (p.near_zero_yd ? whole_range(*p.near_zero_yd, u) + range : std::string("none")) +
          ", highest point " + height(p.highest.height_in, u) + len + " at " +
          whole_range(p.highest.range_yd, u) + range + "\n";
  return text;
}

}  // namespace spload
