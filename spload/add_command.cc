#include "spload/add_command.h"

#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/file_guard.h"
#include "common/printable.h"
#include "files/catalog_file.h"
#include "files/file_kind.h"
#include "spload/catalog_edit.h"
#include "spload/check.h"
#include "spload/chrono_options.h"
#include "spload/csv_io.h"
#include "spload/data_file.h"
#include "spload/load_options.h"
#include "spload/row_load.h"
#include "spload/text_positions.h"

namespace spload {
namespace {

const OptionSpec kOwn[] = {
    {"--name", "T", "cartridge name (needed)"},
    {"--class", "TEXT", "the game-guide class code of the load, such as 2M (below)"},
    {"--cxp", "TEXT", "the bullet's CXP text: 1.5 expanding, 1.0 not (below)"},
    {"--description", "TEXT", "bullet description"},
    {"--describe-chrono", "",
     "with --chrono: the shots, mean, SD and ES into the description (after --description's "
     "text)"},
    {"--dry-run", "", "print the record instead of adding it"},
    {"--create", "", "start a new catalog at the ranges of --ranges or --to/--step"},
};

constexpr std::string_view kAbout =
    "Adds a load to a catalog: its velocities at exactly the ranges of the catalog's\n"
    "header, computed as 'spload table' computes them (bore level, no wind), and the\n"
    "record put before the end record. Every other byte of the catalog stays as it\n"
    "was; the file is written beside itself and renamed over, its permission bits\n"
    "kept. A catalog that 'spload check' finds errors in is not changed.\n"
    "--weight and --diameter are needed; a catalog holds whole yards, so its ranges\n"
    "must be whole. A diameter in mm is stored to the nearest 0.001 in.\n"
    "The record goes where the catalog's order puts it (by diameter, then weight,\n"
    "after its equals) when the catalog is in that order, else at the end. What\n"
    "'spload check' warns of in the catalog is said again.\n"
    "--class and --cxp are texts that spcalc only shows on the record's heading\n"
    "(\"GAME GUIDE= 2M, BULLET CXP= 1.5\"). The class is the game-guide class code\n"
    "the shipped catalogs give a load: the highest class (P, 1A ... 2, 2M, 3 ... 4H)\n"
    "whose game weight its optimal game weight at 100 yd reaches. The CXP text is\n"
    "the bullet's expansion figure as they hold it: 1.5 for an expanding bullet\n"
    "(soft or hollow point), 1.0 for one that does not (solid, full metal jacket,\n"
    "round ball, hard cast), 1.0/1.5 for both. Either left out is an empty text,\n"
    "and add warns of it.\n";

// The record's texts as the options give them; one the catalog cannot hold is refused
// by its option's name.
std::string text_of(const Arguments& args, std::string_view option) {
  // An option not given becomes an empty text, which the record shows as an empty field, as in
  // ".308, A, , , , 150".
  const std::string text(args.value(option).value_or(""));
  if (auto refusal = text_refusal("text", text)) throw UsageError(option, *refusal);
  return text;
}

// The chronograph's figures as a catalog description holds them, in its capitals:
// "10 SHOTS, MEAN 2780.83, SD 10.873, ES 33.6 FT/S".
std::string chrono_description(const ChronoVelocity& chrono) {
  // The figures are taken in ft/s because the text ends in FT/S, whatever units the command works
  // in.
  const chrono::Statistics stats = chrono.statistics(chrono::SpeedUnit::fps);
  std::string text = std::to_string(stats.count()) + (stats.count() == 1 ? " SHOT" : " SHOTS") +
                     ", MEAN " + stats.mean(chrono::kMeanDecimals).text();
  // Without an SD the spread is left out too, and the text goes from the mean straight to FT/S.
  // The spread is read with no test of its own, so it must exist whenever the SD does.
  if (std::optional<chrono::Fixed> sd = stats.sd(chrono::kSdDecimals)) {
    text += ", SD " + sd->text() + ", ES " + stats.spread(chrono::kSpreadDecimals)->text();
  }
  return text + " FT/S";
}

// The texts that the catalogs fill and that add leaves empty when their options are not
// given.
void warn_of_empty_texts(std::ostream& err, const files::CatalogRecord& record) {
  if (record.guide_class.empty()) {
    report(err,
           "add: warning: no --class: the record's game-guide class is left empty "
           "(the shipped catalogs give one, such as 2M)");
  }
  if (record.cxp.empty()) {
    report(err,
           "add: warning: no --cxp: the record's CXP text is left empty "
           "(1.5 expanding, 1.0 not)");
  }
}

// What the command line asks add for: the record (its velocities still to come), the load
// and air that give them, and what to do with the catalog.
struct AddRequest {
  std::string catalog;
  LoadOptions load;
  ballistics::Air air;
  files::CatalogRecord record;
  // A catalog holds inches as printed: a diameter given in mm or cm (or a plain number
  // under --units metric) is kept to the nearest 0.001 in. (7.82 mm is .308, which
  // --diameter .308:.308 of ggreport finds).
  bool metric_diameter = false;
  std::string diameter_text;  // as given, for the confirmation
  bool create = false;
  bool dry_run = false;
};

// The read: the options, checked in the order their faults are told; the chronograph's
// series, when one gives the velocity, is described on `err`.
AddRequest read_request(const Arguments& args, std::ostream& err) {
  std::string catalog(args.one_operand("the catalog (CATALOG.DAT)"));
  if (args.has("--mv-sd")) throw UsageError("--mv-sd", "not with add: a catalog holds no spread");
  LoadOptions load = read_load(args);
  if (load.chrono && load.chrono->file.cut_short) {
    // A catalog keeps the figure: a series that may have lost its last shots is not one.
    report_chrono(err, load.chrono.get());
    throw DataFileError(chrono::shown(load.chrono->file.name) +
                        ": cut short? a catalog takes no series of a file that may have lost "
                        "shots; nothing added");
  }
  if (args.has("--describe-chrono") && !load.chrono) {
    throw UsageError("--describe-chrono", "needs --chrono FILE");
  }
  if (!load.weight_gr) throw UsageError::missing("--weight", "bullet weight");
  if (!load.diameter_in) throw UsageError::missing("--diameter", "bullet diameter");
  if (!args.value("--name")) throw UsageError::missing("--name", "cartridge name");
  const ballistics::Weather weather = read_weather(args);
  read_powder(args, load, weather);  // the muzzle velocity at the powder's temperature
  files::CatalogRecord record{static_cast<float>(*load.diameter_in),
                              text_of(args, "--name"),
                              text_of(args, "--class"),
                              text_of(args, "--cxp"),
                              text_of(args, "--description"),
                              static_cast<float>(*load.weight_gr),
                              {}};
  if (record.diameter == files::kEndDiameter) {
    throw UsageError("--diameter", "a diameter of 100 in. marks the end of a catalog");
  }
  if (args.has("--describe-chrono")) {
    record.description +=
        (record.description.empty() ? "" : "; ") + chrono_description(*load.chrono);
  }
  report_chrono(err, load);
  const Measure diameter = *measure_option(args, "--diameter", kDiameter);
  const bool metric = diameter.unit != &kDiameter.units[0];
  if (metric) {
    record.diameter = static_cast<float>(std::floor(*load.diameter_in * 1000 + 0.5) / 1000);
  }
  const bool create = args.has("--create");
  for (std::string_view option : {"--ranges", "--to", "--step"}) {
    if (!create && args.has(option)) {
      throw UsageError(option, "only with --create: a catalog's header gives its ranges");
    }
  }
  return AddRequest{std::move(catalog),
                    std::move(load),
                    ballistics::air_of(weather),
                    std::move(record),
                    metric,
                    std::string(*args.value("--diameter")),
                    create,
                    args.has("--dry-run")};
}

// The catalog as it is, or with --create as it starts: its bytes and where its parts stand.
struct CatalogBytes {
  std::string bytes;
  CatalogLayout layout;
};

// The read of the catalog (add holds its lock): a catalog that check finds errors in is
// refused, and what check warns of in it is said on `err`.
CatalogBytes read_catalog(const AddRequest& request, const Arguments& args, std::ostream& err) {
  CatalogBytes catalog;
  if (!request.create) {
    catalog.bytes = read_checked_catalog(request.catalog, catalog.layout, err);
    return catalog;
  }
  std::vector<float> ranges;
  for (int yd : read_ranges(args)) ranges.push_back(static_cast<float>(yd));
  catalog.bytes = files::catalog_text(ranges, {});
  if (has_errors(check_bytes(catalog.bytes, FileKind::catalog, &catalog.layout))) {
    throw UsageError("--ranges", "a catalog's ranges start at 0 and reach at most 10000 yd");
  }
  return catalog;
}

// The record placed: its line, its number among the records, and the catalog with it, as
// check finds that.
struct Placed {
  std::string line;
  std::size_t place = 0;
  std::string changed;
  std::vector<Finding> findings;
  bool reads_back = false;  // no error, and one record more
};

// The place: the record's velocities at the catalog's ranges, then the record where the
// catalog's order puts it (by diameter, then weight), else at the end.
Placed place_record(AddRequest& request, const CatalogBytes& catalog) {
  const CatalogLayout& layout = catalog.layout;
  try {
    request.record.velocities =
        catalog_velocities(request.load.load, request.air, layout.content.ranges);
  } catch (const CellError& error) {
    throw DataFileError(request.catalog + ": " + error.what() + "; nothing added");
  }
  Placed placed;
  placed.line = record_line(request.record);
  placed.place = ordered_place(layout, request.record);
  const std::size_t at = placed.place < layout.record_starts.size()
                             ? layout.record_starts[placed.place]
                             : layout.end_record;
  placed.changed = insert_line(catalog.bytes, at, placed.line);
  CatalogLayout after;
  placed.findings = check_bytes(placed.changed, FileKind::catalog, &after);
  placed.reads_back = !has_errors(placed.findings) && after.records == layout.records + 1;
  return placed;
}

// The report: a hard link's note, what check says of the catalog as it now is (the new
// record's weight outside what firearms use, text after the end record that is never
// read ...), and the confirmation.
void report_added(const Invocation& call, const AddRequest& request, const Placed& placed,
                  const std::string& link_note) {
  if (!link_note.empty()) call.err << link_note << '\n';
  for (const Finding& f : placed.findings) call.err << format_finding(request.catalog, f) << '\n';
  call.out << common::printable(request.catalog, common::BadByteForm::hex) << ": record "
           << placed.place + 1 << " added";
  if (request.metric_diameter) {
    call.out << " (" << request.diameter_text << " kept as "
             << files::number_item(request.record.diameter) << " in.)";
  }
  call.out << ": " << placed.line << '\n';
}

CommandResult run(const Invocation& call) {
  AddRequest request = read_request(call.args, call.err);
  const std::string& catalog = request.catalog;
  struct stat existing {};
  const bool exists = ::lstat(catalog.c_str(), &existing) == 0;
  if (request.create && exists) {
    throw DataFileError(catalog + ": exists already; --create starts a new catalog only");
  }
  if (!request.create && !exists) {
    throw DataFileError(catalog +
                        ": no such file (--create --ranges 0,100,200 starts a new catalog)");
  }
  // The output rule: a catalog you may not write, or a name that is another of the suite's
  // files, is not replaced. The lock is held from before the read until after the rename,
  // so that a record another program adds meanwhile is not lost.
  check_catalog_to_change(catalog);
  common::FileLock lock(catalog);
  const Placed placed = place_record(request, read_catalog(request, call.args, call.err));
  warn_of_empty_texts(call.err, request.record);
  if (request.dry_run) {
    call.out << placed.line << '\n';
    return 0;
  }
  if (!placed.reads_back) {
    print_findings(call.err, catalog, placed.findings);
    throw DataFileError(catalog + ": the new record would not read back; nothing added");
  }
  // The write.
  const std::string link_note = hard_link_note(catalog);
  if (request.create) {
    create_data_file(catalog, placed.changed, call.notices);
  } else {
    replace_data_file(catalog, placed.changed, call.notices);
  }
  report_added(call, request, placed, link_note);
  return CommandResult::file_changed();
}

}  // namespace

const Command& add_command() {
  // Both objects are static, so the returned reference and the spans behind it stay valid after
  // the call. The command's own options come last.
  static const std::span<const OptionSpec> groups[] = {load_option_group(),
                                                       chrono_load_group(),
                                                       units_option_group(),
                                                       powder_option_group(),
                                                       air_option_group(),
                                                       range_option_group(),
                                                       kOwn};
  static const Command command{"add",
                               "CATALOG.DAT --name T --mv V --bc BC --weight W --diameter D",
                               "add a load to a catalog, its velocities at the catalog's ranges",
                               kAbout,
                               groups,
                               run};
  return command;
}

}  // namespace spload
