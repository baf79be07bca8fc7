#ifndef SPLOAD_FILE_COMMANDS_H_
#define SPLOAD_FILE_COMMANDS_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ballistics/atmosphere.h"
#include "ballistics/trajectory.h"
#include "spload/csv_io.h"

namespace spload {

/// The subcommands that work on files: check, add, export and import. Each writes its
/// results to `out`, its messages ("spload: ..." and the findings) to `err`, and returns
/// the exit status: 0 done, 1 a file problem or errors found. A bad argument raises
/// UsageError.

/// Checks each file by the kind its name tells (*.DAT, *.CHK, *.LVL, *.DFT) and lists the
/// findings on `out`. 1 when any file has an error or cannot be read.
int check_files(const std::vector<std::string>& names, std::ostream& out, std::ostream& err);

/// A load to add: the record's texts and numbers, and what its velocities come from.
struct NewLoad {
  std::string name, sel, cxp, description;  // --name, --class, --cxp, --description
  float diameter = 0;                       // in
  float weight = 0;                         // gr
  ballistics::Load load;
  ballistics::Air air;
};

/// Adds the load to a catalog before its end record, with its velocities at the catalog's
/// ranges; the other bytes of the file stay as they were. A catalog with check errors is
/// not changed (the findings are listed). With `dry_run` the record line is printed
/// instead. A text the catalog cannot hold raises UsageError naming its option.
int add_to_catalog(const std::string& catalog, const NewLoad& load, bool dry_run, std::ostream& out,
                   std::ostream& err);

/// Writes a catalog as CSV to `out`, or to the file `out_name` ("-" for `out`).
int export_catalog(const std::string& catalog, const std::optional<std::string>& out_name,
                   std::ostream& out, std::ostream& err);

/// Writes the catalog that a CSV describes to `out_name`. Nothing is written when the CSV,
/// or the catalog made from it, has errors.
int import_catalog(const std::string& csv, const std::string& out_name,
                   const ImportSettings& settings, std::ostream& out, std::ostream& err);

/// The velocities of a catalog record: the load's at the ranges, whole ft/s. Ranges that
/// are not whole yards, or a bullet given up before the last range, raise CellError
/// (column "mv").
std::vector<float> catalog_velocities(const ballistics::Load& load, const ballistics::Air& air,
                                      const std::vector<float>& ranges);

}  // namespace spload

#endif  // SPLOAD_FILE_COMMANDS_H_
