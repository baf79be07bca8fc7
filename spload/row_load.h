#ifndef SPLOAD_ROW_LOAD_H_
#define SPLOAD_ROW_LOAD_H_

// Cells to a load: the mv, bc, drag and air cells of an import row read as the options of
// those names, and a load's velocities at a catalog's ranges.

#include <map>
#include <string>
#include <vector>

#include "ballistics/atmosphere.h"
#include "ballistics/trajectory.h"
#include "spload/arguments.h"
#include "spload/load_options.h"

namespace spload {

/// The columns of an import that describe a load instead of its velocities: the options
/// of the load and air groups that a catalog record does not hold itself (its weight and
/// diameter have columns of their own), without their "--": mv, bc, drag, air,
/// temperature, pressure, altitude, humidity.
std::vector<std::string> load_columns();

/// The load and air of an import row: its load cells (column name to text) read as the
/// options of those names, the `command_line`'s air and drag options filling in the cells
/// a row leaves empty and its --units reading the plain numbers, by the same reading as
/// `table`. A bad value raises CellError naming the cell of the option at fault (mv when
/// none is).
struct RowLoad {
  LoadOptions load;
  ballistics::Weather weather;
};
RowLoad row_load(const std::map<std::string, std::string>& cells, const Arguments& command_line);

/// The velocities of an import row at `ranges`: its load cells (column name to text)
/// read as the options of those names, the `command_line`'s air and drag options filling
/// in the cells a row leaves empty, by the same reading as `table`. A bad value raises
/// CellError naming the cell of the option at fault (mv when none is).
std::vector<float> row_velocities(const std::map<std::string, std::string>& cells,
                                  const std::vector<float>& ranges, const Arguments& command_line);

/// The velocities of a catalog record: the load's at the ranges, whole ft/s. Ranges that
/// are not whole yards, or a bullet given up before the last range, raise CellError
/// (column "mv").
std::vector<float> catalog_velocities(const ballistics::Load& load, const ballistics::Air& air,
                                      const std::vector<float>& ranges);

}  // namespace spload

#endif  // SPLOAD_ROW_LOAD_H_
