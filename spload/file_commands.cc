/*
 * Carries out check, add, export and import on named files, reporting on the streams it is given
 * and returning 0 or 1. Add and export start from a catalog that has passed its check, import from
 * a parsed CSV. Add and import build the complete new catalog in memory and check it before they
 * replace the file, so a result with errors leaves the old file alone. File and cell errors are
 * caught here and become messages, while UsageError passes on to the caller.
 */
#include "spload/file_commands.h"

#include <cmath>
#include <stdexcept>

#include "files/catalog_file.h"
#include "spload/catalog_edit.h"
#include "spload/check.h"
#include "spload/data_file.h"
#include "spload/text_positions.h"
#include "spload/units.h"

namespace spload {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;

void print(std::ostream& out, const std::string& name, const std::vector<Finding>& findings) {
  for (const Finding& f : findings) out << format_finding(name, f) << '\n';
}

// std::to_string of a double would print 500 as 500.000000. The cast drops a fraction, so callers
// round first.
std::string whole(double value) { return std::to_string(static_cast<long long>(value)); }

// Reads a catalog and checks it; nothing when it cannot be used (the reason is printed).
std::optional<std::string> checked_catalog(const std::string& name, CatalogLayout& layout,
                                           std::ostream& err) {
  std::string bytes;
  try {
    bytes = read_data_file(name);
  } catch (const DataFileError& error) {
    err << "spload: " << error.what() << '\n';
    return std::nullopt;
  }
  // One pass both finds the errors and fills the layout, which is meant for use only when the
  // bytes are returned. Findings that are not errors are not printed here.
  std::vector<Finding> findings = check_bytes(bytes, FileKind::catalog, &layout);
  if (has_errors(findings)) {
    print(err, name, findings);
    err << "spload: " << name << ": not used: it has errors (spload check lists them)\n";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

int check_files(const std::vector<std::string>& names, std::ostream& out, std::ostream& err) {
  int status = kDone;
  for (const std::string& name : names) {
    std::optional<FileKind> kind = kind_of(name);
    if (!kind) {
      err << "spload: " << name << ": not a *.DAT, *.CHK, *.LVL or *.DFT file\n";
      // A bad name does not stop the loop: the remaining files are still checked, and nothing sets
      // the status back to 0.
      status = kFailed;
      continue;
    }
    try {
      std::vector<Finding> findings = check_bytes(read_data_file(name), *kind);
      print(out, name, findings);
      if (has_errors(findings)) status = kFailed;
    } catch (const DataFileError& error) {
      err << "spload: " << error.what() << '\n';
      status = kFailed;
    }
  }
  return status;
}

std::vector<float> catalog_velocities(const ballistics::Load& load, const ballistics::Air& air,
                                      const std::vector<float>& ranges) {
  std::vector<int> yards;
  for (float range : ranges) {
    // The flight takes whole yards, and the cast below would silently turn 12.5 into 12.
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
    // Retold as CellError, so that callers handle a load the flight refuses in the same way as an
    // unusable range.
    throw CellError("mv", error.what());
  }
  // Fewer points than ranges means that the flight ended early. yards has at least one element
  // here, so back() has something to return. The distance is rounded to the nearest yard: 812.6 +
  // 0.5 has the floor 813.
  if (flight.points.size() < yards.size()) {
    throw CellError("mv", "given up at " + whole(std::floor(*flight.given_up_at_yd + 0.5)) +
                              " yd, before the catalog's last range of " + whole(yards.back()) +
                              " yd: the bullet is falling, not flying");
  }
  std::vector<int> velocities;
  for (const ballistics::RangePoint& p : flight.points) {
    velocities.push_back(ballistics::whole_fps(p.velocity_fps));
  }
  // Catalog records hold floats, but the values have already been made whole numbers by whole_fps.
  return std::vector<float>(velocities.begin(), velocities.end());
}

int add_to_catalog(const std::string& catalog, const NewLoad& load, bool dry_run, std::ostream& out,
                   std::ostream& err) {
  const std::pair<const char*, const std::string*> texts[] = {{"--name", &load.name},
                                                              {"--class", &load.sel},
                                                              {"--cxp", &load.cxp},
                                                              {"--description", &load.description}};
  // Runs before the catalog is opened, so a bad argument raises UsageError even when the catalog
  // is missing or broken. The first refused text ends the command.
  for (const auto& [option, text] : texts) {
    if (auto refusal = text_refusal("text", *text)) {
      throw UsageError(std::string(option) + ": " + *refusal);
    }
  }
  // Such a record would be read as the end record, and the records after it would be lost to the
  // reader.
  if (load.diameter == files::kEndDiameter) {
    throw UsageError("--diameter: a diameter of 100 in. marks the end of a catalog");
  }
  CatalogLayout layout;
  std::optional<std::string> bytes = checked_catalog(catalog, layout, err);
  if (!bytes) return kFailed;
  // The velocities start empty: they depend on the catalog's ranges, which are known only from the
  // layout just read.
  files::CatalogRecord record{load.diameter,    load.name,   load.sel, load.cxp,
                              load.description, load.weight, {}};
  try {
    record.velocities = catalog_velocities(load.load, load.air, layout.content.ranges);
  } catch (const CellError& error) {
    err << "spload: " << catalog << ": " << error.what() << "; nothing added\n";
    return kFailed;
  }
  const std::string line = record_line(record);
  // A dry run has passed the argument, catalog and range checks by now; it ends before the changed
  // text is built.
  if (dry_run) {
    out << line << '\n';
    return kDone;
  }
  const std::string changed = insert_before_end(*bytes, layout, line);
  CatalogLayout after;
  std::vector<Finding> findings = check_bytes(changed, FileKind::catalog, &after);
  // The count must rise by exactly one, say from 12 to 13. This also catches a line that raises no
  // error but reads back as no record or as several.
  if (has_errors(findings) || after.records != layout.records + 1) {
    print(err, catalog, findings);
    err << "spload: " << catalog << ": the new record would not read back; nothing added\n";
    return kFailed;
  }
  try {
    replace_data_file(catalog, changed);
  } catch (const DataFileError& error) {
    err << "spload: " << error.what() << '\n';
    return kFailed;
  }
  // The new record's own warnings (a weight outside what firearms use, say).
  const int new_line = TextPositions(changed).at(changed.find(line)).line;
  for (const Finding& f : findings) {
    // Findings on the older records are left out, since they have nothing to do with this
    // addition.
    if (f.line == new_line) err << format_finding(catalog, f) << '\n';
  }
  // The new record goes in just before the end record, so the new count is also its number.
  out << catalog << ": record " << after.records << " added: " << line << '\n';
  return kDone;
}

int export_catalog(const std::string& catalog, const std::optional<std::string>& out_name,
                   std::ostream& out, std::ostream& err) {
  CatalogLayout layout;
  // Only the layout is needed: the CSV is made from the parsed content, not from the raw bytes.
  if (!checked_catalog(catalog, layout, err)) return kFailed;
  const std::string csv = export_csv(layout.content);
  if (!out_name || *out_name == "-") {
    out << csv;
    return kDone;
  }
  try {
    write_output_file(*out_name, csv);
  } catch (const DataFileError& error) {
    err << "spload: " << error.what() << '\n';
    return kFailed;
  }
  return kDone;
}

int import_catalog(const std::string& csv, const std::string& out_name,
                   const ImportSettings& settings, std::ostream& out, std::ostream& err) {
  CatalogContent content;
  std::vector<CsvPosition> rows;
  try {
    // rows receives the CSV position of each row kept, in record order; the findings below are
    // traced back through it.
    content = import_csv(read_data_file(csv), settings, &rows);
  } catch (const DataFileError& error) {
    err << "spload: " << error.what() << '\n';
    return kFailed;
  } catch (const ImportError& error) {
    print(err, csv, error.findings());
    err << "spload: " << out_name << ": not written\n";
    return kFailed;
  }
  const std::string bytes = files::catalog_text(content.ranges, content.records);
  // The catalog's own rules (a diameter of 0, a velocity that rises), shown at the rows:
  // line k + 1 of the catalog holds the record of the k-th row kept.
  std::vector<Finding> findings = check_bytes(bytes, FileKind::catalog);
  // Each finding is copied because its text and place are rewritten, while the original list is
  // still needed for has_errors.
  for (Finding f : findings) {
    const std::size_t record = static_cast<std::size_t>(f.line) - 1;
    const CsvPosition at = record >= 1 && record <= rows.size() ? rows[record - 1] : CsvPosition{};
    f.message = "row " + std::to_string(at.row) + ", " + f.message;
    f.line = at.line;
    // A column in the catalog line means nothing in the CSV line, so the finding points at the
    // row's start.
    f.column = 1;
    err << format_finding(csv, f) << '\n';
  }
  // Findings short of an error have been printed above but do not stop the write.
  if (has_errors(findings)) {
    err << "spload: " << out_name << ": not written\n";
    return kFailed;
  }
  try {
    replace_data_file(out_name, bytes);
  } catch (const DataFileError& error) {
    err << "spload: " << error.what() << '\n';
    return kFailed;
  }
  out << out_name << ": " << content.records.size()
      << (content.records.size() == 1 ? " record at " : " records at ") << content.ranges.size()
      << " ranges\n";
  return kDone;
}

}  // namespace spload
