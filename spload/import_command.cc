/*
 * Turns a CSV into a catalog file. run settles the options first and packs them, with callbacks
 * for warnings, computed velocities and progress, into an ImportSettings. write_catalog then reads
 * the rows with those settings, builds the whole catalog in memory, checks it by the catalog's own
 * rules and only then replaces the output. The order matters: a bad option stops the run before
 * any row is read, and an error in a row or in the finished catalog stops it before the output
 * file is touched.
 */
#include "spload/import_command.h"

#include <string>
#include <vector>

#include "common/printable.h"
#include "files/catalog_file.h"
#include "files/file_kind.h"
#include "outputs/output_rule.h"
#include "spload/check.h"
#include "spload/csv_io.h"
#include "spload/data_file.h"
#include "spload/load_options.h"
#include "spload/row_load.h"

namespace spload {
namespace {

constexpr std::string_view kAbout =
    "Writes a catalog from a CSV: either one of export's form, whose velocity\n"
    "columns (v0_fps, v100_fps ...) give the ranges, or one with mv and bc columns\n"
    "(and drag, air, temperature, pressure, altitude, humidity, read as the options\n"
    "of those names; the options below fill in the cells a row leaves empty), whose\n"
    "velocities are computed at --ranges as 'spload table' computes them. Columns\n"
    "diameter_in, name and weight_gr are needed; class, cxp and description may\n"
    "be left out. An unknown column or a bad cell is an error that names it, and\n"
    "nothing is written. A plain number in a load or air cell is read in the unit\n"
    "of --units (850 is m/s under metric); the catalog keeps yards and ft/s. A\n"
    "diameter or weight cell may give its unit (7.82mm, 9.7g); a plain one is in\n"
    "inch and grain, and a plain diameter above 2 under metric is a bad cell. A\n"
    "plain mv above 5000 under imperial is read as ft/s, with a warning.\n"
    "--out is never the CSV itself (through any name or link), nor a file you may\n"
    "not write; it replaces a file of the suite of another kind (a CSV of loads,\n"
    "*.LVL, *.CHK, DEFAULT.DFT), a chronograph export or a drag table only with\n"
    "--force (status 2).\n";

// "spload import: 12000 of 50000 rows", rewritten in place, when the standard error is a
// terminal.
class Progress {
 public:
  // The terminal is asked about once, here, so a run shows either its whole progress or none of
  // it.
  explicit Progress(std::ostream& err) : err_(err), shown_(common::standard_error_is_terminal()) {}

  void operator()(std::size_t done, std::size_t total) {
    constexpr std::size_t kEvery = 500;
    // A file of 1200 rows is shown at 500, 1000 and 1200; one of fewer than 500 rows shows
    // nothing. The test on done == total lets the last count through when it is no multiple of
    // 500.
    if (!shown_ || total < kEvery || (done % kEvery != 0 && done != total)) return;
    // The text starts with \r and has no newline until the last count, so each one overwrites the
    // one before; without the flush it could sit in a buffer unseen.
    err_ << "\rspload import: " << done << " of " << total << " rows" << (done == total ? "\n" : "")
         << std::flush;
  }

 private:
  std::ostream& err_;
  bool shown_;
};

// The catalog that the CSV describes; nothing is written when the CSV, or the catalog
// made from it, has errors (they are listed at their cells and rows).
CommandResult write_catalog(const std::string& csv, const std::string& out_name,
                            const ImportSettings& settings, const Invocation& call) {
  std::ostream& out = call.out;
  std::ostream& err = call.err;
  const std::string not_written = out_name + ": not written";
  CatalogContent content;
  std::vector<CsvPosition> rows;
  try {
    // import_csv also fills rows with the CSV position of each record it keeps, in the records'
    // order. The loop below relies on that to turn a catalog line back into a CSV row.
    content = import_csv(read_data_file(csv), settings, &rows);
  } catch (const ImportError& error) {
    print_findings(err, csv, error.findings());
    throw DataFileError(not_written);
  }
  // The same bytes are checked and then written, so what passed the check is exactly what goes
  // into the file.
  const std::string bytes = files::catalog_text(content.ranges, content.records);
  // The catalog's own rules (a diameter of 0, a velocity that rises), shown at the rows:
  // line k + 1 of the catalog holds the record of the k-th row kept.
  std::vector<Finding> findings = check_bytes(bytes, FileKind::catalog);
  for (Finding f : findings) {
    const std::size_t record = static_cast<std::size_t>(f.line) - 1;
    const CsvPosition at = record >= 1 && record <= rows.size() ? rows[record - 1] : CsvPosition{};
    f.message = "row " + std::to_string(at.row) + ", " + f.message;
    f.line = at.line;
    // The catalog's column says nothing about the CSV's cells, so the finding points at the start
    // of the row.
    f.column = 1;
    err << format_finding(csv, f) << '\n';
  }
  // Findings that are only warnings have been printed by now and do not stop the catalog from
  // being written.
  if (has_errors(findings)) throw DataFileError(not_written);
  replace_data_file(out_name, bytes, call.notices);
  out << common::printable(out_name, common::BadByteForm::hex) << ": " << content.records.size()
      << (content.records.size() == 1 ? " record at " : " records at ") << content.ranges.size()
      << " ranges\n";
  return CommandResult::file_changed();
}

CommandResult run(const Invocation& call) {
  const std::string csv(call.args.one_operand("the CSV file"));
  std::optional<std::string_view> out = call.args.value("--out");
  if (!out) throw UsageError::missing("--out", "the catalog to write");
  if (*out == "-") throw UsageError("--out", "a catalog is written to a file");
  // The CSV is passed along as an input that the output must not be. This comes before the rows
  // are read, so a refused --out costs no computing.
  outputs::check_output(std::string(*out), files::FileKind::catalog, {csv},
                        call.args.has("--force"));
  ImportSettings settings;
  settings.load_columns = load_columns();
  // settings.ranges is filled from read_ranges either way; this flag keeps apart ranges the user
  // asked for and ranges that are there without any of the three options.
  settings.ranges_given =
      call.args.has("--ranges") || call.args.has("--to") || call.args.has("--step");
  for (int range : read_ranges(call.args)) settings.ranges.push_back(static_cast<float>(range));
  settings.units = unit_system(call.args);  // a bad --units: a usage error before any row
  // This and the callbacks below capture locals by reference, which holds because write_catalog
  // returns before run does.
  settings.warn = [&call, &csv](const Finding& finding) {
    call.err << format_finding(csv, finding) << '\n';
  };
  // The result is dropped: the call is made for the errors it throws. The model below is handed
  // the same arguments again for each row.
  read_weather(call.args);  // a bad air option is a usage error before any row is read
  settings.model = [&call](const std::map<std::string, std::string>& cells,
                           const std::vector<float>& ranges) {
    return row_velocities(cells, ranges, call.args);
  };
  Progress progress(call.err);
  settings.progress = [&](std::size_t done, std::size_t total) { progress(done, total); };
  return write_catalog(csv, std::string(*out), settings, call);
}

}  // namespace

// The statics are built on the first call and in this order, as each uses the one before. own has
// to be static because groups keeps a span over it, which would dangle once the function returned.
const Command& import_command() {
  static const std::string drag = "drag function of rows without a drag cell (" +
                                  std::string(ballistics::drag_model_name(kDefaultDrag)) + ")";
  static const OptionSpec own[] = {
      {"--out", "FILE", "the catalog to write (needed); an old one is replaced"},
      {"--force", "", "let --out replace a CSV of loads or other suite file"},
      {"--drag", "G1|G7", drag},
  };
  static const std::span<const OptionSpec> groups[] = {own, units_option_group(),
                                                       air_option_group(), range_option_group()};
  static const Command command{"import",
                               "FILE.csv --out CATALOG.DAT [options]",
                               "write a catalog from a CSV",
                               kAbout,
                               groups,
                               run};
  return command;
}

}  // namespace spload
