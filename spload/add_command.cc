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
    {"--describe-chrono", "", "with --chrono: the shots, mean, SD and ES into the"},
    {"", "", "description (after --description's text)"},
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
  const std::string text(args.value(option).value_or(""));
  if (auto refusal = text_refusal("text", text)) throw UsageError(option, *refusal);
  return text;
}

// The chronograph's figures as a catalog description holds them, in its capitals:
// "10 SHOTS, MEAN 2780.83, SD 10.873, ES 33.6 FT/S".
std::string chrono_description(const ChronoVelocity& chrono) {
  const chrono::Statistics stats = chrono.statistics(chrono::SpeedUnit::fps);
  std::string text = std::to_string(stats.count()) + (stats.count() == 1 ? " SHOT" : " SHOTS") +
                     ", MEAN " + stats.mean(chrono::kMeanDecimals).text();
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

int run(const Invocation& call) {
  const std::string catalog(call.args.one_operand("the catalog (CATALOG.DAT)"));
  if (call.args.has("--mv-sd")) {
    throw UsageError("--mv-sd", "not with add: a catalog holds no spread");
  }
  LoadOptions load = read_load(call.args);
  if (call.args.has("--describe-chrono") && !load.chrono) {
    throw UsageError("--describe-chrono", "needs --chrono FILE");
  }
  if (!load.weight_gr) throw UsageError::missing("--weight", "bullet weight");
  if (!load.diameter_in) throw UsageError::missing("--diameter", "bullet diameter");
  if (!call.args.value("--name")) throw UsageError::missing("--name", "cartridge name");
  const ballistics::Weather weather = read_weather(call.args);
  read_powder(call.args, load, weather);  // the muzzle velocity at the powder's temperature
  const ballistics::Air air = ballistics::air_of(weather);
  files::CatalogRecord record{static_cast<float>(*load.diameter_in),
                              text_of(call.args, "--name"),
                              text_of(call.args, "--class"),
                              text_of(call.args, "--cxp"),
                              text_of(call.args, "--description"),
                              static_cast<float>(*load.weight_gr),
                              {}};
  if (record.diameter == files::kEndDiameter) {
    throw UsageError("--diameter", "a diameter of 100 in. marks the end of a catalog");
  }
  if (call.args.has("--describe-chrono")) {
    record.description +=
        (record.description.empty() ? "" : "; ") + chrono_description(*load.chrono);
  }
  report_chrono(call.err, load.chrono.get());
  // A catalog holds inches as printed: a metric diameter is kept to the nearest 0.001 in.
  // (7.82 mm is .308, which --diameter .308:.308 of ggreport finds).
  const std::string diameter_text(call.args.value("--diameter").value_or(""));
  const bool metric =
      diameter_text.find("mm") != std::string::npos ||
      (diameter_text.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos &&
       unit_system(call.args) == UnitSystem::metric);
  if (metric) {
    record.diameter = static_cast<float>(std::floor(*load.diameter_in * 1000 + 0.5) / 1000);
  }
  const bool create = call.args.has("--create");
  const bool ranges_given =
      call.args.has("--ranges") || call.args.has("--to") || call.args.has("--step");
  if (ranges_given && !create) {
    throw UsageError(call.args.has("--ranges") ? "--ranges"
                     : call.args.has("--to")   ? "--to"
                                               : "--step",
                     "only with --create: a catalog's header gives its ranges");
  }
  struct stat existing {};
  const bool exists = ::lstat(catalog.c_str(), &existing) == 0;
  if (create && exists) {
    throw DataFileError(catalog + ": exists already; --create starts a new catalog only");
  }
  if (!create && !exists) {
    throw DataFileError(catalog +
                        ": no such file (--create --ranges 0,100,200 starts a new catalog)");
  }
  // The output rule: a write-protected catalog, or a name that is another of the suite's
  // files, is not replaced. The lock is held from before the read until after the rename,
  // so that a record another program adds meanwhile is not lost.
  files::check_output(catalog, files::FileKind::catalog, {}, false);
  common::FileLock lock(catalog);
  CatalogLayout layout;
  std::string bytes;
  if (create) {
    std::vector<float> ranges;
    for (int yd : read_ranges(call.args)) ranges.push_back(static_cast<float>(yd));
    bytes = files::catalog_text(ranges, {});
    if (has_errors(check_bytes(bytes, FileKind::catalog, &layout))) {
      throw UsageError("--ranges", "a catalog's ranges start at 0 and reach at most 10000 yd");
    }
  } else {
    bytes = read_checked_catalog(catalog, layout, call.err);
  }
  try {
    record.velocities = catalog_velocities(load.load, air, layout.content.ranges);
  } catch (const CellError& error) {
    throw DataFileError(catalog + ": " + error.what() + "; nothing added");
  }
  const std::string line = record_line(record);
  warn_of_empty_texts(call.err, record);
  if (call.args.has("--dry-run")) {
    call.out << line << '\n';
    return 0;
  }
  // Where the catalog's order puts it (by diameter, then weight), else at the end.
  const std::size_t place = ordered_place(layout, record);
  const std::size_t at =
      place < layout.record_starts.size() ? layout.record_starts[place] : layout.end_record;
  const std::string changed = insert_line(bytes, at, line);
  CatalogLayout after;
  std::vector<Finding> findings = check_bytes(changed, FileKind::catalog, &after);
  if (has_errors(findings) || after.records != layout.records + 1) {
    print_findings(call.err, catalog, findings);
    throw DataFileError(catalog + ": the new record would not read back; nothing added");
  }
  const std::string link_note = hard_link_note(catalog);
  if (create) {
    create_data_file(catalog, changed);
  } else {
    replace_data_file(catalog, changed);
  }
  call.changed = true;
  if (!link_note.empty()) call.err << link_note << '\n';
  // What check says of the catalog as it now is (the new record's weight outside what
  // firearms use, text after the end record that is never read ...).
  for (const Finding& f : findings) call.err << format_finding(catalog, f) << '\n';
  call.out << common::printable(catalog, common::BadByteForm::hex) << ": record " << place + 1
           << " added";
  if (metric)
    call.out << " (" << diameter_text << " kept as " << files::number_item(record.diameter)
             << " in.)";
  call.out << ": " << line << '\n';
  return 0;
}

}  // namespace

const Command& add_command() {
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
