/*
 * Builds a shot's load and air from one record of a catalog or CSV. read_record_load checks the
 * options, read_records loads the file and chosen_record gives the index, after which the path
 * splits. A row with load cells goes through row_load; a record with velocities takes its muzzle
 * velocity from 0 yd and its BC from --bc-from, --bc or fit. These steps share a RecordSource: its
 * number and record must be set before refuse can word an error, and fit leaves its RMS there for
 * fit_words to print.
 */
#include "spload/record_load.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "ballistics/bc_fit.h"
#include "ballistics/trajectory.h"
#include "ballistics/units.h"
#include "files/file_kind.h"
#include "spload/check.h"
#include "spload/columns.h"
#include "spload/csv_io.h"
#include "spload/data_file.h"
#include "spload/measured_bc.h"
#include "spload/record_choice.h"
#include "spload/row_load.h"

namespace spload {
namespace {

const OptionSpec kRows[] = {
    {"--from", "FILE", "the load of one record of a catalog or a CSV of loads"},
    {"--record", "N", "with --from: the record's number, 1 the first"},
    {"--name", "TEXT", "with --from: the record whose name or bullet holds TEXT"},
};

// What the record gives, and so may not be given beside --from.
constexpr std::string_view kGivenByTheRecord[] = {
    "--mv", "--weight", "--diameter", "--chrono", "--mv-temp", "--powder-sens", "--powder-temp"};
constexpr std::string_view kRangeOptions[] = {"--ranges", "--to", "--step"};

// The steps of the printed BC, and how many of them either side of the fit are tried.
constexpr double kBcStep = 0.001;
// Table velocities are whole ft/s, so the best three-decimal BC need not be the one nearest the
// least-squares value; 2 gives at most five candidates.
constexpr int kStepsTried = 2;

// The records of a file, as a catalog or a CSV holds them; for a CSV of import's form, the
// load cells of each record too.
struct FileRecords {
  CatalogContent content;
  bool catalog = false;
  std::vector<std::map<std::string, std::string>> cells;  // import's form: one per record
};

[[noreturn]] void not_used(const std::string& file, const std::vector<Finding>& findings) {
  std::vector<std::string> lines;
  for (const Finding& f : findings) {
    if (f.severity == Severity::error) lines.push_back(format_finding(file, f));
  }
  throw DataFileError(file + ": not used: it has errors", std::move(lines));
}

FileRecords read_records(const std::string& file) {
  FileRecords found;
  const std::string bytes = read_data_file(file);
  if (files::kind_to_read(file) == files::FileKind::catalog) {
    CatalogLayout layout;
    const std::vector<Finding> findings = check_bytes(bytes, FileKind::catalog, &layout);
    if (has_errors(findings)) not_used(file, findings);
    found.content = std::move(layout.content);
    found.catalog = true;
    return found;
  }
  ImportSettings settings;
  settings.load_columns = load_columns();
  // A row of import's form is read as the options read it once it is chosen; here its
  // cells are kept.
  settings.model = [&found](const std::map<std::string, std::string>& cells,
                            const std::vector<float>&) {
    // An entry here is also how read_record_load later tells import's form from a file of
    // velocities. The empty result leaves the row without velocities, since it may not be the one
    // chosen.
    found.cells.push_back(cells);
    return std::vector<float>{};
  };
  try {
    found.content = import_csv(bytes, settings);
  } catch (const ImportError& error) {
    not_used(file, error.findings());
  }
  return found;
}

// "RIFLE.DAT, record 122 (.30-06 Springfield, SOFT POINT (typical), 180 gr): " and why.
[[noreturn]] void refuse(const RecordSource& source, const std::string& why) {
  throw DataFileError(source.file + ", record " + std::to_string(source.number) + " (" +
                      record_text(source.record) + "): " + why);
}

// The root mean square of the table's velocities (whole ft/s) at `bc` against the record's,
// over all of them.
double rms_at(const RecordSource& source, const ballistics::Load& load,
              const ballistics::Air& air) {
  std::vector<float> table;
  try {
    table = catalog_velocities(load, air, source.ranges);
  } catch (const CellError& error) {
    refuse(source,
           std::string("at BC ") + fixed(load.bc.bands().front().bc, 3) + ": " + error.what());
  }
  // Table and record are paired by index, so both must follow source.ranges. Differences of 3 and
  // 4 ft/s give sqrt(25 / 2), about 3.5. An empty table would divide by zero, but fit refuses
  // fewer than two ranges first.
  double sum = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const double d = static_cast<double>(table[i]) - source.record.velocities[i];
    sum += d * d;
  }
  return std::sqrt(sum / static_cast<double>(table.size()));
}

// The BC that the record's velocities give (three decimals, the one of those next to the
// least-squares value whose table velocities come closest), and the RMS at it.
void fit(RecordSource& source, ballistics::Load& load, const ballistics::Air& air) {
  const std::vector<float>& ranges = source.ranges;
  const std::vector<float>& v = source.record.velocities;
  if (ranges.size() < 2) refuse(source, "one range only: no BC can be fitted to one velocity");
  // Places are sorted, not values, so each range keeps its velocity and source.ranges stays in the
  // file's order.
  std::vector<std::size_t> order(ranges.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return ranges[a] < ranges[b]; });
  std::vector<ballistics::MeasuredSpeed> speeds;
  for (std::size_t k = 1; k < order.size(); ++k) {
    const std::size_t before = order[k - 1], at = order[k];
    // Equal neighbours pass: velocities of 2800, 2800, 2800 go on to the fit and are refused by
    // the BC limits below.
    if (v[at] > v[before]) {
      refuse(source, "its velocities rise with range (" + files::number_item(v[before]) +
                         " ft/s at " + files::number_item(ranges[before]) + " yd, " +
                         files::number_item(v[at]) + " at " + files::number_item(ranges[at]) +
                         " yd): no BC fits them; give --bc");
    }
    // The velocity at 0 yd is already the start of the flight in load, so it is no point to fit;
    // ranges 0 to 500 by 100 leave five.
    if (ranges[at] > 0) speeds.push_back({ranges[at], v[at]});
  }
  ballistics::BcFit found;
  try {
    found =
        ballistics::fit_bc(ballistics::standard_drag(load.drag), load.muzzle_velocity, air, speeds);
  } catch (const std::invalid_argument& error) {
    refuse(source, std::string("no BC can be fitted: ") + error.what());
  }
  // The comparisons are negated so that a BC that is not a number is refused too.
  if (found.end != ballistics::FitEnd::fitted || !(found.bc >= kLowestFittedBc) ||
      !(found.bc <= kHighestFittedBc)) {
    refuse(source, "its velocities give a BC of " + fixed(found.bc, 3) + ", outside " +
                       brief(kLowestFittedBc, 2) + " to " + brief(kHighestFittedBc, 2) +
                       " (no bullet's); give --bc");
  }
  // Rounds to the 0.001 grid: 0.4147 becomes floor(414.7 + 0.5) = 415 steps, or 0.415, and 0.413
  // to 0.417 are then tried.
  const double nearest = std::floor(found.bc / kBcStep + 0.5) * kBcStep;
  double best_bc = nearest, best_rms = 0;
  // best_rms starts at 0, which no candidate could beat, so the first one tried is taken whatever
  // its RMS.
  bool tried_one = false;
  for (int k = -kStepsTried; k <= kStepsTried; ++k) {
    // Rounded again, since adding steps in floating point can drift off the grid.
    const double bc = std::floor((nearest + k * kBcStep) / kBcStep + 0.5) * kBcStep;
    // From 0.011 the step to 0.009 is skipped. The fit was at or above the limit, so nearest
    // itself remains as a candidate.
    if (bc < kLowestFittedBc) continue;
    ballistics::Load tried = load;
    tried.bc = ballistics::BallisticCoefficient(bc);
    const double rms = rms_at(source, tried, air);
    // Equal RMS goes to the BC nearer the unrounded fit: with a fit of 0.4147, 0.415 (0.0003 off)
    // beats 0.414 (0.0007 off).
    const bool closer = std::abs(bc - found.bc) < std::abs(best_bc - found.bc);
    if (!tried_one || rms < best_rms || (rms == best_rms && closer)) {
      best_bc = bc;
      best_rms = rms;
      tried_one = true;
    }
  }
  load.bc = ballistics::BallisticCoefficient(best_bc);
  source.fitted = true;
  source.rms_fps = best_rms;
}

}  // namespace

std::span<const OptionSpec> record_option_group() { return kRows; }

std::optional<float> RecordSource::velocity_at(double yd) const {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    // An exact match, with no interpolation: among ranges 0 to 500 by 100, 300 is found and 250
    // gives nothing. The first of two equal ranges wins.
    if (ranges[i] == yd) return record.velocities[i];
  }
  return std::nullopt;
}

std::string RecordSource::label() const { return file + " " + record_label(number, record); }

std::optional<RecordLoad> read_record_load(const Arguments& args) {
  const std::optional<std::string_view> from = args.value("--from");
  if (!from) {
    for (std::string_view option : {"--record", "--name"}) {
      if (args.has(option)) throw UsageError(option, "needs --from FILE");
    }
    return std::nullopt;
  }
  if (from->empty()) throw UsageError("--from", "names no file");
  // Checked before the file is opened, so a wrong command line is reported even when the file is
  // missing.
  for (std::string_view option : kGivenByTheRecord) {
    if (args.has(option)) throw UsageError(option, "not together with --from: the record gives it");
  }
  const RecordChoice choice = read_record_choice(args);
  auto source = std::make_shared<RecordSource>();
  source->file = std::string(*from);
  const FileRecords records = read_records(source->file);
  const std::size_t index =
      chosen_record(source->file, records.content.records, choice, records.catalog);
  source->number = index + 1;
  source->record = records.content.records[index];
  source->catalog = records.catalog;
  // chosen_record has thrown by now if the file holds no record, so an empty list of cells means
  // velocities, not an empty CSV.
  const bool velocities = records.cells.empty();
  if (velocities) source->ranges = records.content.ranges;
  if (!(source->record.weight > 0) || !(source->record.diameter > 0)) {
    refuse(*source, "a weight and a diameter above 0 are needed");
  }
  // out shares source rather than copying it, so the fitted flag and RMS that fit writes later are
  // seen through out.source. Muzzle velocity 0 and BC 1 last until one of the branches below sets
  // both.
  RecordLoad out{source,
                 LoadOptions{ballistics::Load{0, ballistics::BallisticCoefficient(1), kDefaultDrag},
                             {},
                             {},
                             {},
                             {},
                             {},
                             {},
                             {}},
                 ballistics::Weather{}};
  // These refusals wait for the file, since its form decides which options clash: --bc is allowed
  // beside velocities, and the range options beside load cells.
  if (!velocities) {
    for (std::string_view option : {"--bc", "--bc-from"}) {
      if (args.has(option)) {
        throw UsageError(option,
                         "not together with --from " + source->file + ": its rows give the BC");
      }
    }
    try {
      RowLoad row = row_load(records.cells[index], args);
      out.load = std::move(row.load);
      out.weather = row.weather;
    } catch (const CellError& error) {
      refuse(*source, "the " + error.column() + " cell: " + error.what());
    }
  } else {
    for (std::string_view option : kRangeOptions) {
      if (args.has(option)) {
        throw UsageError(option, "not together with --from " + source->file +
                                     ": the catalog's ranges are the record's");
      }
    }
    out.weather = read_weather(args);
    ballistics::DragModel drag = kDefaultDrag;
    if (std::optional<std::string_view> name = args.value("--drag")) {
      std::optional<ballistics::DragModel> named = ballistics::drag_model_named(*name);
      if (!named) throw UsageError("--drag", quoted(*name) + " is not G1 or G7");
      drag = *named;
    }
    // A CSV whose velocities begin at 100 yd stops here, before any BC is read or fitted; fit
    // needs this velocity as its start.
    const std::optional<float> mv = source->velocity_at(0);
    if (!mv || !(*mv > 0)) refuse(*source, "no velocity at 0 yd to start from");
    out.load.load = ballistics::Load{*mv, ballistics::BallisticCoefficient(1), drag};
    if (args.has("--bc-from")) {
      if (args.has("--bc")) {
        throw UsageError("--bc-from", "not together with --bc: the measured mean is the --bc");
      }
      out.load.measured = read_bc_from(args);
      out.load.load.bc = ballistics::BallisticCoefficient(out.load.measured->bc);
    } else if (std::optional<std::string_view> bc = args.value("--bc")) {
      try {
        out.load.load.bc = parse_bc(*bc, unit_system(args));
      } catch (const UsageError& e) {
        throw UsageError("--bc", e.what());
      }
    } else {
      fit(*source, out.load.load, ballistics::air_of(out.weather));
    }
  }
  // Set after both branches, because row_load's result replaces out.load whole and would overwrite
  // an earlier value.
  out.load.weight_gr = source->record.weight;
  out.load.diameter_in = source->record.diameter;
  return out;
}

std::string fit_words(const RecordSource& source, std::string_view drag, UnitSystem units) {
  // The RMS is kept in ft/s and converted when printed: 523.5 ft/s is shown as 159.6 m/s.
  const std::string rms = units == UnitSystem::metric
                              ? fixed(source.rms_fps * ballistics::kMetresPerFoot, 1) + " m/s"
                              : fixed(source.rms_fps, 1) + " ft/s";
  // The count takes in the velocity at 0 yd, as the RMS does, though the fit starts from it.
  return "(" + std::string(drag) + ", fitted to the " + (source.catalog ? "catalog's " : "CSV's ") +
         std::to_string(source.ranges.size()) + " velocities: RMS " + rms + ")";
}

}  // namespace spload
