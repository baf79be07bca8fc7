#ifndef SPLOAD_RECORD_LOAD_H_
#define SPLOAD_RECORD_LOAD_H_

// A load taken from the record of a catalog or a CSV of loads (--from FILE with --record N
// or --name TEXT): a catalog's record, or a CSV row of export's form, gives its weight,
// diameter, ranges and velocities, and the BC that the velocities give when fitted by
// least squares; a CSV row of import's form gives its mv, bc, drag and air cells.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ballistics/atmosphere.h"
#include "files/catalog_file.h"
#include "spload/arguments.h"
#include "spload/load_options.h"

namespace spload {

/// --from FILE, --record N, --name TEXT.
std::span<const OptionSpec> record_option_group();

/// What --from does, for the help of the commands that take it.
inline constexpr std::string_view kRecordAbout =
    "--from FILE with --record N or --name TEXT takes the load of one record of a\n"
    "catalog or a CSV of loads: its weight, diameter and velocity at 0 yd, the\n"
    "catalog's ranges, and the BC (G1, or G7 with --drag G7) whose velocities in\n"
    "the air given come closest to the record's by least squares, to 0.001, unless\n"
    "--bc gives one; a CSV row of import's form gives its mv, bc, drag and air.\n";

/// A fitted BC outside this span is no bullet's: the record is refused.
inline constexpr double kLowestFittedBc = 0.01;
inline constexpr double kHighestFittedBc = kLargestBc;

/// The record a load is taken from.
struct RecordSource {
  std::string file;
  std::size_t number = 0;       // from 1: the first record after the header, the first data row
  files::CatalogRecord record;  // its velocities at `ranges` (none in import's form)
  std::vector<float> ranges;    // yd, the catalog's; none for a CSV of import's form
  bool catalog = false;         // a catalog, not a CSV
  bool fitted = false;          // the BC is fitted to the velocities (no --bc)
  double rms_fps = 0;           // the table's velocities at the fitted BC against the record's

  bool has_velocities() const { return !ranges.empty(); }
  /// The record's own velocity at a range (yd), when its catalog lists the range.
  std::optional<float> velocity_at(double yd) const;
  /// "RIFLE.DAT record 122: .30-06 Springfield, SOFT POINT (typical), 180 gr".
  std::string label() const;
};

/// What --from gives a shot: the record, its load and the air.
struct RecordLoad {
  std::shared_ptr<const RecordSource> source;
  LoadOptions load;
  ballistics::Weather weather;
};

/// Nothing without --from. The record chosen by --record or --name (record_choice.h) of a
/// catalog, or of a CSV in export's or import's form (as 'spload import' reads it). With
/// velocities, the muzzle velocity is the record's at 0 yd and the BC (unless --bc gives
/// it) the one whose table velocities in the air of the options, with the drag function
/// of --drag (G1 or G7), come closest to the record's others by least squares, to three
/// decimals. --mv, --weight, --diameter, --chrono and the powder options, and --bc with a
/// CSV of import's form, or the range options with velocities, raise UsageError naming
/// both. A record that is not there, one without a velocity at 0 yd, and a fit of one
/// velocity, of velocities that rise with range or outside kLowestFittedBc to
/// kHighestFittedBc raise DataFileError naming the record.
std::optional<RecordLoad> read_record_load(const Arguments& args);

/// The BC's words of the Load line for a fitted BC: "(G1, fitted to the catalog's 6
/// velocities: RMS 2.1 ft/s)" (m/s under metric).
std::string fit_words(const RecordSource& source, std::string_view drag, UnitSystem units);

}  // namespace spload

#endif  // SPLOAD_RECORD_LOAD_H_
