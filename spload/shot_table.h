#ifndef SPLOAD_SHOT_TABLE_H_
#define SPLOAD_SHOT_TABLE_H_

// The columns of a downrange table, in one place for every command that prints one:
// range, velocity, energy, time, path and drift, their angles and clicks, in the units of
// --units, as CSV or as aligned columns that widen rather than run together.

#include <string>
#include <vector>

#include "ballistics/trajectory.h"
#include "spload/shot_options.h"

namespace spload {

struct ShotColumn {
  std::string csv;                 // "range_yd"
  std::string head;                // "range"
  std::string unit;                // "yd"
  std::size_t width;               // the least width of the aligned column
  std::vector<std::string> cells;  // one a range reached; "" for none
  std::string none = "";           // what the aligned table shows for ""
};

/// The columns of the setup's table for a trajectory at its ranges. Imperial: whole ft/s
/// and ft-lbf (half up), path and drift in 2 decimals; metric: whole m/s and J, path and
/// drift in cm with 1 decimal, each rounded half away from zero from the unrounded value.
/// Angles in 2 decimals and clicks are blank at range 0.
std::vector<ShotColumn> shot_columns(const Setup& setup, const ballistics::Trajectory& flight);

/// The columns as CSV: the header of the csv names, one row a range.
std::string columns_csv(const std::vector<ShotColumn>& columns);

/// The columns aligned under their head and unit lines, each right-aligned and at least
/// one blank wider than its widest cell; an empty cell shows the column's `none`.
std::string columns_aligned(const std::vector<ShotColumn>& columns);

}  // namespace spload

#endif  // SPLOAD_SHOT_TABLE_H_
