/*
 * Turns the load cells of an import row into a load and its velocities by way of the command
 * line's own option parser. The cells become "--name value" words, the command line fills in empty
 * drag and air cells, and the words are parsed and read as options. The load is then flown to the
 * catalog's ranges. Bad input on either part of this path becomes a CellError, so that the import
 * can point at a column.
 */
#include "spload/row_load.h"

#include <cmath>
#include <stdexcept>

#include "files/catalog_file.h"
#include "spload/columns.h"
#include "spload/csv_io.h"
#include "spload/load_options.h"

namespace spload {
namespace {

// The load options a record holds in columns of its own (diameter_in, weight_gr).
constexpr std::string_view kRecordOptions[] = {"--weight", "--diameter"};

// The options whose value the command line gives a row that leaves the cell empty.
bool filled_from_command_line(std::string_view option) {
  // Drag and air may be shared by a whole import, while mv and bc describe one load, so an empty
  // mv or bc cell is not filled from the command line.
  if (option == "--drag") return true;
  for (const OptionSpec& air : air_option_group()) {
    if (air.name == option) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> load_columns() {
  std::vector<std::string> columns;
  for (std::span<const OptionSpec> group : {load_option_group(), air_option_group()}) {
    for (const OptionSpec& option : group) {
      bool own = false;
      for (std::string_view record : kRecordOptions) own = own || option.name == record;
      if (!own) columns.emplace_back(option.name.substr(2));
    }
  }
  return columns;
}

RowLoad row_load(const std::map<std::string, std::string>& cells, const Arguments& command_line) {
  std::vector<std::string> words;
  for (const auto& [column, text] : cells) {
    // An empty cell counts as an option not given, which leaves it to the command line below or to
    // the reader's own handling of a missing option.
    if (text.empty()) continue;
    words.push_back("--" + column);
    words.push_back(text);
  }
  for (const std::string& column : load_columns()) {
    const std::string option = "--" + column;
    if (!filled_from_command_line(option)) continue;
    std::optional<std::string_view> given = command_line.value(option);
    auto cell = cells.find(column);
    if (given && (cell == cells.end() || cell->second.empty())) {
      words.push_back(option);
      words.emplace_back(*given);
    }
  }
  // --units says how the plain numbers of every row are read (850 is m/s under metric).
  if (std::optional<std::string_view> units = command_line.value("--units")) {
    words.emplace_back("--units");
    words.emplace_back(*units);
  }
  // The views point into the strings of `words`, so they are made after the last push_back: a
  // vector that grows moves its strings and would leave earlier views dangling.
  std::vector<std::string_view> views(words.begin(), words.end());
  const std::span<const OptionSpec> groups[] = {load_option_group(), air_option_group(),
                                                units_option_group()};
  try {
    Arguments row(views, groups);
    LoadOptions load = read_load(row);
    return RowLoad{std::move(load), read_weather(row)};
  } catch (const UsageError& error) {
    // "--bc: the ballistic coefficient must be above 0" belongs to the bc cell.
    if (error.option().empty()) throw CellError("mv", error.what());
    throw CellError(error.option().substr(2), error.detail());
  }
}

std::vector<float> row_velocities(const std::map<std::string, std::string>& cells,
                                  const std::vector<float>& ranges, const Arguments& command_line) {
  const RowLoad row = row_load(cells, command_line);
  return catalog_velocities(row.load.load, ballistics::air_of(row.weather), ranges);
}

std::vector<float> catalog_velocities(const ballistics::Load& load, const ballistics::Air& air,
                                      const std::vector<float>& ranges) {
  std::vector<int> yards;
  for (float range : ranges) {
    // The flight takes whole yards as int, and a cast alone would turn 150.5 into 150 and give the
    // velocity of another range.
    if (range != std::floor(range)) {
      throw CellError(
          "mv", "the range " + files::number_item(range) + " yd is not a whole number of yards");
    }
    yards.push_back(static_cast<int>(range));
  }
  ballistics::Trajectory flight;
  try {
    flight = ballistics::catalog_flight(load, air, yards);
  } catch (const std::invalid_argument& error) {
    throw CellError("mv", error.what());
  }
  if (flight.points.size() < yards.size()) {
    // Fewer points than ranges means there is at least one range, so back() has an element. Adding
    // 0.5 before the floor rounds to the nearest yard: 612.5 is shown as 613.
    throw CellError("mv", "given up at " + brief(std::floor(*flight.given_up_at_yd + 0.5), 0) +
                              " yd, before the catalog's last range of " +
                              std::to_string(yards.back()) +
                              " yd: the bullet is falling, not flying");
  }
  std::vector<float> velocities;
  for (const ballistics::RangePoint& p : flight.points) {
    velocities.push_back(static_cast<float>(ballistics::whole_fps(p.velocity_fps)));
  }
  return velocities;
}

}  // namespace spload
