#include "spload/shot_options.h"

#include <cmath>
#include <stdexcept>

#include "spload/columns.h"

namespace spload {

namespace {

constexpr double kFpsPerMph = 5280.0 / 3600;

}  // namespace

std::span<const OptionSpec> shot_option_group() {
  static const std::string sight_height =
      "sight above the bore, inch or mm (" + brief(ballistics::Shot{}.sight_height_in, 2) + ")";
  static const OptionSpec rows[] = {
      {"--zero", "R", "zero range, yd or m: adds the path column"},
      {"--sight-height", "H", sight_height},
      {"--wind", "S", "full-value cross wind, mph, km/h or m/s, from the left;"},
      {"", "", "negative from the right: adds the drift column"},
  };
  return rows;
}

ShotOptions read_shot(const Arguments& args) {
  ShotOptions s;
  if (std::optional<double> h = quantity_option(args, "--sight-height", kDiameter)) {
    if (!(*h >= 0)) throw UsageError("--sight-height", "must be 0 or more");
    s.shot.sight_height_in = *h;
  }
  if (std::optional<int> yd = range_option(args, "--zero")) {
    if (*yd == 0) throw UsageError("--zero", "the zero range must be above 0");
    s.shot.zero_yd = *yd;
  }
  s.wind_mph = quantity_option(args, "--wind", kWindSpeed);
  if (s.wind_mph && !(std::abs(*s.wind_mph) <= kStrongestWindMph)) {
    throw UsageError("--wind", "above " + brief(kStrongestWindMph, 0) + " mph, beyond any wind");
  }
  if (s.wind_mph) s.shot.cross_wind_fps = *s.wind_mph * kFpsPerMph;
  return s;
}

ballistics::Trajectory fly(const LoadOptions& load, const ballistics::Air& air,
                           const std::vector<int>& ranges, const ShotOptions& shot) {
  try {
    return ballistics::solve(load.load, air, std::vector<double>(ranges.begin(), ranges.end()),
                             shot.shot);
  } catch (const std::domain_error& e) {
    throw UsageError("--zero", e.what());
  }
}

std::string shot_heading(const LoadOptions& l, const ballistics::Weather& weather,
                         const ballistics::Air& air, const ShotOptions& s) {
  const ballistics::Load& load = l.load;
  std::string text = "Load:  " + fixed(load.muzzle_velocity, 0) + " ft/s, " +
                     std::string(ballistics::drag_model_name(load.drag)) + " BC " +
                     brief(load.bc.at(load.muzzle_velocity), 3);
  if (l.weight_gr) text += ", " + brief(*l.weight_gr, 1) + " gr";
  if (l.diameter_in) text += ", " + brief(*l.diameter_in, 3) + " in";
  if (l.weight_gr && l.diameter_in) {
    double sd = *l.weight_gr / 7000 / (*l.diameter_in * *l.diameter_in);
    text += " (SD " + fixed(sd, 3) + ")";
  }
  text += "\nAir:   " + weather_text(weather) + " humidity: " + fixed(air.density, 5) +
          " lb/ft^3, sound " + fixed(air.speed_of_sound, 0) + " ft/s\n";
  if (s.path() || s.wind_mph) {
    text += "Sight: ";
    if (s.path()) {
      text += "zero " + fixed(*s.shot.zero_yd, 0) + " yd, " + brief(s.shot.sight_height_in, 2) +
              " in above the bore";
    }
    if (s.path() && s.wind_mph) text += "; ";
    if (s.wind_mph) {
      text += "cross wind " + brief(std::abs(*s.wind_mph), 1) + " mph" +
              (*s.wind_mph < 0   ? " from the right"
               : *s.wind_mph > 0 ? " from the left"
                                 : "");
    }
    text += '\n';
  }
  return text;
}

std::string flight_notes(const ballistics::Trajectory& flight) {
  std::string text;
  if (const std::optional<double>& at = flight.subsonic_at_yd) {
    text += *at == 0 ? "Slower than sound from the muzzle.\n"
                     : "Slower than sound from " + fixed(*at, 0) + " yd.\n";
  }
  if (const std::optional<double>& at = flight.given_up_at_yd) {
    text += "given up at " + fixed(*at, 0) + " yd: the bullet is falling, not flying\n";
  }
  return text;
}

}  // namespace spload
