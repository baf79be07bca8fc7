/*
 * Turns the parsed command lines of add, check, export and import into calls of the functions that
 * do the file work. Each run function checks its operands and needed options first and throws
 * UsageError, so a bad command line ends before the catalog function is called; otherwise that
 * function's result becomes the status. Import also hands over two callbacks: RowLoads, which
 * computes velocities for a row that describes a load, and Progress, which reports the rows done.
 * The option tables and help texts are constants that the rest of the program reads through the
 * exported names.
 */
#include "spload/file_subcommands.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "spload/file_commands.h"

namespace spload {
namespace {

constexpr OptionSpec kAddOwn[] = {
    {"--name", "T", "cartridge name (needed)"},
    {"--class", "TEXT", "game-guide class text, as the catalogs hold it (2M)"},
    {"--cxp", "TEXT", "bullet CXP text (1.5)"},
    {"--description", "TEXT", "bullet description"},
    {"--dry-run", "", "print the record instead of adding it"},
};
// The weight and diameter that run_add insists on are not in its own table: they reach it through
// read_load.
constexpr std::span<const OptionSpec> kAddGroups[] = {kLoadOptions, kAirOptions, kAddOwn};

constexpr std::span<const std::span<const OptionSpec>> kNoOptions{};

constexpr OptionSpec kExportOwn[] = {
    {"--out", "FILE", "write the CSV to FILE (- or none: standard output)"},
};
constexpr std::span<const OptionSpec> kExportGroups[] = {kExportOwn};

constexpr OptionSpec kImportOwn[] = {
    {"--out", "FILE", "the catalog to write (needed); an old one is replaced"},
    {"--drag", "G1|G7", "drag function of rows without a drag cell (G1)"},
};
// The load options are not offered as a group, because a row's load comes from its cells. Only
// --drag is, as the value for rows without one.
constexpr std::span<const OptionSpec> kImportGroups[] = {kImportOwn, kAirOptions, kRangeOptions};

// The columns of an import that describe a load instead of its velocities: each is read
// as the option of the same name.
constexpr std::string_view kLoadColumns[] = {"mv",          "bc",       "drag",     "air",
                                             "temperature", "pressure", "altitude", "humidity"};
// RowLoads uses each name both as a column and, with "--" before it, as an option, so the two
// spellings must agree. An air option missing from this list would not reach the rows.
constexpr std::string_view kAirNames[] = {"air", "temperature", "pressure", "altitude", "humidity"};

// The result is a view of the command line's own text; callers copy it into a string before
// passing it on.
std::string_view one_operand(const Invocation& call, std::string_view what) {
  const std::vector<std::string_view>& operands = call.args.operands();
  if (operands.empty()) throw UsageError(std::string(what) + " must be given");
  if (operands.size() > 1) {
    throw UsageError("unexpected argument '" + std::string(operands[1]) + "'");
  }
  return operands[0];
}

// A left-out option and an empty one both come back as empty text, which is why run_add asks for
// --name separately.
std::string text_option(const Arguments& args, std::string_view name) {
  return std::string(args.value(name).value_or(""));
}

// Import's velocity model: a row's load cells become options, the command line's air and
// drag filling in what the row leaves out, and go through the same reading as `table`.
class RowLoads {
 public:
  // Keeps a reference, so the Arguments must outlive this object.
  explicit RowLoads(const Arguments& args) : args_(args) {}

  // Builds a small command line for the row and parses it. With cells mv=2810, bc=.447 and an
  // empty altitude, and --altitude 6000 given to import, the words are --bc .447 --mv 2810
  // --altitude 6000: cells first in the map's sorted order, then the fill-ins. Anything wrong with
  // them leaves as a CellError that names a column.
  std::vector<float> operator()(const std::map<std::string, std::string>& cells,
                                const std::vector<float>& ranges) const {
    std::vector<std::string> words;
    for (const auto& [column, text] : cells) {
      if (text.empty()) continue;
      words.push_back("--" + column);
      words.push_back(text);
    }
    // A filled cell wins over the command line, and the option is added only when the cell is
    // missing or empty, so no option appears twice.
    auto fill = [&](std::string_view name) {
      const std::string option = "--" + std::string(name);
      if (std::optional<std::string_view> given = args_.value(option)) {
        // count comes first because at would throw for a column the CSV does not have.
        if (!cells.count(std::string(name)) || cells.at(std::string(name)).empty()) {
          words.push_back(option);
          words.emplace_back(*given);
        }
      }
    };
    for (std::string_view name : kAirNames) fill(name);
    fill("drag");
    // The views point into the strings of words, so words must be complete by now: a later
    // push_back could move the strings and leave the views dangling.
    std::vector<std::string_view> views(words.begin(), words.end());
    constexpr std::span<const OptionSpec> groups[] = {kLoadOptions, kAirOptions};
    try {
      Arguments row(views, groups);
      LoadOptions load = read_load(row);
      return catalog_velocities(load.load, ballistics::air_of(read_weather(row)), ranges);
    } catch (const UsageError& error) {
      // "--bc: the ballistic coefficient must be above 0" belongs to the bc cell.
      std::string message = error.what();
      // A message that does not begin with an option is put down to the mv column.
      std::string column = "mv";
      if (message.starts_with("--")) {
        std::size_t colon = message.find(':');
        std::size_t blank = message.find(' ');
        // The option's name ends at the first colon or blank. "--bc: the ballistic..." has its
        // colon at 4 and blank at 5, so the column is "bc" and the first 6 characters are cut from
        // the message. When the blank comes first, as in "--name (text) ...", the message stays
        // whole. With neither, substr takes everything after the dashes.
        std::size_t end = std::min(colon, blank);
        column = message.substr(2, end - 2);
        if (colon != std::string::npos && colon == end) message.erase(0, colon + 2);
      }
      throw CellError(column, message);
    }
  }

 private:
  const Arguments& args_;
};

// "spload import: 12000 of 50000 rows", rewritten in place, when the standard error is a
// terminal.
class Progress {
 public:
  // The terminal is looked for once, on descriptor 2; err itself is not asked, so it has to be the
  // stream that writes there.
  explicit Progress(std::ostream& err) : err_(err), shown_(isatty(STDERR_FILENO) == 1) {}

  void operator()(std::size_t done, std::size_t total) {
    constexpr std::size_t kEvery = 500;
    // Imports under 500 rows stay silent. With 1200 rows the counts shown are 500, 1000 and 1200,
    // the last through done == total.
    if (!shown_ || total < kEvery || (done % kEvery != 0 && done != total)) return;
    // The carriage return goes back over the earlier count, which is never longer because done
    // only grows. The line end comes with the last count alone, so the flush is what makes the
    // others visible.
    err_ << "\rspload import: " << done << " of " << total << " rows" << (done == total ? "\n" : "")
         << std::flush;
  }

 private:
  std::ostream& err_;
  bool shown_;
};

}  // namespace

const std::string_view kAddAbout =
    "Adds a load to a catalog: its velocities at exactly the ranges of the catalog's\n"
    "header, computed as 'spload table' computes them (bore level, no wind), and the\n"
    "record put before the end record. Every other byte of the catalog stays as it\n"
    "was; the file is written beside itself and renamed over, its permission bits\n"
    "kept. A catalog that 'spload check' finds errors in is not changed.\n"
    "--weight and --diameter are needed; a catalog holds whole yards, so its ranges\n"
    "must be whole.\n";
const OptionGroups kAddOptions = kAddGroups;

const std::string_view kCheckAbout =
    "Checks catalogs (*.DAT), *.CHK, *.LVL and DEFAULT.DFT files item by item as\n"
    "spcalc reads them, and reports each problem as FILE:LINE:COLUMN: error|warning:\n"
    "message, with the record and what spcalc would do. The status is 0 when no file\n"
    "has an error (warnings allowed), 1 otherwise.\n";
const OptionGroups kCheckOptions = kNoOptions;

const std::string_view kExportAbout =
    "Writes a catalog as CSV (RFC 4180): a header row diameter_in, name, class, cxp,\n"
    "description, weight_gr and a column per range (v300_fps), then a row per\n"
    "record.\n"
    "A text that a spreadsheet would take for a formula (it begins with = + - or @)\n"
    "is written with a ' before it; import takes it off again.\n";
const OptionGroups kExportOptions = kExportGroups;

const std::string_view kImportAbout =
    "Writes a catalog from a CSV: either one of export's form, whose velocity\n"
    "columns (v0_fps, v100_fps ...) give the ranges, or one with mv and bc columns\n"
    "(and drag, air, temperature, pressure, altitude, humidity, read as the options\n"
    "of those names; the options below fill in the cells a row leaves empty), whose\n"
    "velocities are computed at --ranges as 'spload table' computes them. Columns\n"
    "diameter_in, name and weight_gr are needed; class, cxp and description may\n"
    "be left out. An unknown column or a bad cell is an error that names it, and\n"
    "nothing is written.\n";
const OptionGroups kImportOptions = kImportGroups;

int run_add(const Invocation& call) {
  const std::string catalog(one_operand(call, "the catalog (CATALOG.DAT)"));
  LoadOptions load = read_load(call.args);
  // The needed options are tested before the optionals are dereferenced below. When several are
  // missing, the first test decides the message: weight, then diameter, then name.
  if (!load.weight_gr) throw UsageError("--weight (bullet weight) must be given");
  if (!load.diameter_in) throw UsageError("--diameter (bullet diameter) must be given");
  if (!call.args.value("--name")) throw UsageError("--name (cartridge name) must be given");
  NewLoad added{text_option(call.args, "--name"),
                text_option(call.args, "--class"),
                text_option(call.args, "--cxp"),
                text_option(call.args, "--description"),
                static_cast<float>(*load.diameter_in),
                static_cast<float>(*load.weight_gr),
                load.load,
                ballistics::air_of(read_weather(call.args))};
  return add_to_catalog(catalog, added, call.args.has("--dry-run"), call.out, call.err);
}

int run_check(const Invocation& call) {
  const std::vector<std::string_view>& operands = call.args.operands();
  // Only the middle of what the user sees: the "spload: check:" before it and the usage after it
  // are added where the error is caught.
  if (operands.empty()) throw UsageError("no file to check");
  return check_files(std::vector<std::string>(operands.begin(), operands.end()), call.out,
                     call.err);
}

int run_export(const Invocation& call) {
  const std::string catalog(one_operand(call, "the catalog (CATALOG.DAT)"));
  std::optional<std::string> out;
  // An absent --out stays an empty optional, while a given name, "-" included, is passed on
  // unchanged for export_catalog to interpret.
  if (std::optional<std::string_view> name = call.args.value("--out")) out = std::string(*name);
  return export_catalog(catalog, out, call.out, call.err);
}

int run_import(const Invocation& call) {
  const std::string csv(one_operand(call, "the CSV file"));
  std::optional<std::string_view> out = call.args.value("--out");
  if (!out) throw UsageError("--out (the catalog to write) must be given");
  // Unlike export, import has no standard output form, so "-" is refused here instead of being
  // taken as a file name.
  if (*out == "-") throw UsageError("--out: a catalog is written to a file");
  ImportSettings settings;
  for (std::string_view column : kLoadColumns) settings.load_columns.emplace_back(column);
  // Recorded separately because settings.ranges is filled from read_ranges either way, and the
  // list alone would not tell whether the user asked for it. Any one of the three options counts.
  settings.ranges_given =
      call.args.has("--ranges") || call.args.has("--to") || call.args.has("--step");
  for (int range : read_ranges(call.args)) settings.ranges.push_back(static_cast<float>(range));
  read_weather(call.args);  // a bad air option is a usage error before any row is read
  RowLoads model(call.args);
  // Both callbacks capture locals by reference, so they are valid only until this function
  // returns; import_catalog must use them during the call and not keep them.
  settings.model = [&](const std::map<std::string, std::string>& cells,
                       const std::vector<float>& ranges) { return model(cells, ranges); };
  Progress progress(call.err);
  settings.progress = [&](std::size_t done, std::size_t total) { progress(done, total); };
  return import_catalog(csv, std::string(*out), settings, call.out, call.err);
}

}  // namespace spload
