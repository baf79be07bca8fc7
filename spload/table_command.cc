#include "spload/table_command.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "ballistics/trajectory.h"
#include "spload/columns.h"
#include "spload/shot_options.h"

namespace spload {
namespace {

const OptionSpec kOwn[] = {
    {"--csv", "", "CSV instead of aligned columns"},
};

struct Table {
  LoadOptions load;
  ballistics::Weather weather;
  ballistics::Air air;
  ShotOptions shot;
  bool path = false;
  bool drift = false;
  ballistics::Trajectory flight;
};

Table compute(const Arguments& args) {
  Table t{read_load(args), read_weather(args), {}, {}, false, false, {}};
  std::vector<int> ranges = read_ranges(args);
  t.air = ballistics::air_of(t.weather);
  t.shot = read_shot(args);
  t.path = t.shot.path();
  t.drift = t.shot.wind_mph.has_value();
  t.flight = fly(t.load, t.air, ranges, t.shot);
  return t;
}

std::string energy_text(const Table& t, double velocity) {
  if (!t.load.weight_gr) return "";
  return fixed(std::floor(ballistics::energy_ftlbf(*t.load.weight_gr, velocity) + 0.5), 0);
}

std::string csv(const Table& t) {
  std::string text = "range_yd,velocity_fps,energy_ftlbf,time_s";
  if (t.path) text += ",path_in";
  if (t.drift) text += ",drift_in";
  text += '\n';
  for (const ballistics::RangePoint& p : t.flight.points) {
    text += fixed(p.range_yd, 0) + ',' + std::to_string(ballistics::whole_fps(p.velocity_fps)) +
            ',' + energy_text(t, p.velocity_fps) + ',' + fixed(p.time_s, 3);
    if (t.path) text += ',' + fixed(p.path_in, 2);
    if (t.drift) text += ',' + fixed(p.drift_in, 2);
    text += '\n';
  }
  return text;
}

std::string aligned(const Table& t) {
  std::string text = shot_heading(t.load, t.weather, t.air, t.shot);
  std::string head = "\n range  velocity  energy    time",
              units = "    yd      ft/s   ft-lb       s";
  if (t.path) head += "    path", units += "      in";
  if (t.drift) head += "   drift", units += "      in";
  text += head + '\n' + units + '\n';
  for (const ballistics::RangePoint& p : t.flight.points) {
    std::string energy = energy_text(t, p.velocity_fps);
    text += pad(fixed(p.range_yd, 0), 6) +
            pad(std::to_string(ballistics::whole_fps(p.velocity_fps)), 10) +
            pad(energy.empty() ? "-" : energy, 8) + pad(fixed(p.time_s, 3), 8);
    if (t.path) text += pad(fixed(p.path_in, 2), 8);
    if (t.drift) text += pad(fixed(p.drift_in, 2), 8);
    text += '\n';
  }
  std::string after = flight_notes(t.flight);
  return after.empty() ? text : text + '\n' + after;
}

constexpr std::string_view kAbout =
    "Prints the downrange table of one load, from its muzzle velocity and ballistic\n"
    "coefficient: velocity, energy and time of flight at each range and, with\n"
    "--zero, the path above (+) or below (-) the line of sight; with --wind, the\n"
    "drift. Point-mass model, G1 or G7 drag, air from temperature, station pressure\n"
    "and humidity. Plain numbers are in inch, grain, ft/s, yd, F, inHg, mph and\n"
    "per cent; a unit may follow the number instead (9.7g, 823m/s, 300m, 15C,\n"
    "1013hPa, 16km/h). A range in metres is rounded to the nearest whole yard.\n";

int run(const Invocation& call) {
  call.args.no_operands();
  Table t = compute(call.args);
  if (call.args.has("--csv")) {
    call.out << csv(t);
    // The notes go beside the CSV, one line each.
    std::string after = flight_notes(t.flight);
    for (std::size_t start = 0; start < after.size();) {
      std::size_t end = after.find('\n', start);
      report(call.err, std::string_view(after).substr(start, end - start));
      start = end + 1;
    }
  } else {
    call.out << aligned(t);
  }
  return 0;
}

}  // namespace

const Command& table_command() {
  static const std::span<const OptionSpec> groups[] = {
      load_option_group(), air_option_group(), range_option_group(), shot_option_group(), kOwn};
  static const Command command{
      "table", "--mv V --bc BC [options]", "the downrange table of one load", kAbout, groups, run};
  return command;
}

}  // namespace spload
