/*
 * Writes a catalog's content as CSV and reads such a CSV back. Export goes straight through the
 * CSV writer; import runs an Importer, which splits the text into rows, lets the header decide
 * which cell index serves which field, and then reads each record by those indices. Faults become
 * findings instead of ending the work at the first one: header faults stop the import before any
 * record is read, record faults after the last row. Both directions pass numbers through
 * files::number_item, so that a value has the catalog's own form on either side.
 */
#include "spload/csv_io.h"

#include <algorithm>
#include <set>

#include "common/csv_writer.h"
#include "common/error.h"
#include "common/text_to_number.h"
#include "files/catalog_file.h"
#include "files/text_file.h"
#include "spload/catalog_edit.h"
#include "spload/load_options.h"

namespace spload {

namespace {

// A plain diameter above this (in) under metric is a number of millimetres in the inch
// column.
constexpr float kLargestPlainDiameter = 2;

// The fixed columns, in the order export writes them; the velocity columns follow.
enum class Fixed { diameter, name, guide_class, cxp, description, weight };
// A column with `needed` false may be left out of a CSV; its text is then imported as empty.
struct FixedColumn {
  std::string_view name;
  Fixed field;
  bool needed;
};
// export_csv takes its header from this order but writes the record's fields in an order of its
// own, so the two must be changed together.
constexpr FixedColumn kFixedColumns[] = {
    {"diameter_in", Fixed::diameter, true},     {"name", Fixed::name, true},
    {"class", Fixed::guide_class, false},       {"cxp", Fixed::cxp, false},
    {"description", Fixed::description, false}, {"weight_gr", Fixed::weight, true},
};

// The text of a cell: export writes a ' before a text that a spreadsheet would take for a
// formula (the CSV writer does) and before one that begins with ' itself, so that taking
// exactly one leading ' off gives every text back as it was.
std::string cell_text(std::string_view cell) {
  if (!cell.empty() && cell.front() == '\'') cell.remove_prefix(1);
  return std::string(cell);
}

// A text as export writes it: one that begins with ' gets another in front, as the CSV
// writer puts one before a formula's first sign.
void export_text(common::CsvWriter& csv, const std::string& text) {
  if (!text.empty() && text.front() == '\'') {
    // The text 'abc goes out as ''abc, and cell_text, taking one ' off, gives 'abc again.
    csv.text("'" + text);
  } else {
    csv.text(text);
  }
}

// The range of a velocity column name, or nothing when the name is not one.
std::optional<float> range_of(std::string_view name) {
  // The shortest name with a range is six characters long, as v0_fps; the length test also keeps
  // "v_fps" from reaching the cut below with an empty number.
  if (name.size() < 6 || name.front() != 'v' || !name.ends_with("_fps")) return std::nullopt;
  // Five characters are not the number's: the v and the four of "_fps". From v12.5_fps, nine long,
  // four characters from index 1 give "12.5".
  std::string_view number = name.substr(1, name.size() - 5);
  if (!files::is_number_text(number) || number.front() == '-' || number.front() == '+')
    return std::nullopt;
  try {
    // As the header of the catalog will hold it.
    return common::text_to_number(files::number_item(common::text_to_number(number)));
  } catch (const common::ProgramError&) {
    return std::nullopt;  // beyond single precision: no range, an unknown column
  }
}

// Carries the state of one import: the header fills the column maps, and each record then adds to
// content_ or to findings_. It keeps a reference to the settings, which must outlive it, and run()
// appends to its members, so an Importer serves for one run.
class Importer {
 public:
  Importer(std::string_view csv, const ImportSettings& settings) : settings_(settings) {
    // Text that cannot be split into rows leaves nothing further to check, so this one finding is
    // thrown at once.
    try {
      rows_ = read_csv(csv);
    } catch (const CsvError& error) {
      add(error.position(), error.what());
      throw ImportError(findings_);
    }
  }

  // Entry i is where the row of content record i starts; filled by run().
  const std::vector<CsvPosition>& record_rows() const { return record_rows_; }

  CatalogContent run() {
    if (rows_.empty()) {
      add({}, "the CSV is empty: it needs a header row");
      throw ImportError(findings_);
    }
    header(rows_.front());
    // record() looks up the needed columns without testing for them, so it may run only after a
    // header with no findings.
    if (!findings_.empty()) throw ImportError(findings_);
    // The header is row 0 and is not counted, so r is also the number of rows done. Skipped empty
    // rows count in both numbers.
    std::size_t total = rows_.size() - 1;
    for (std::size_t r = 1; r < rows_.size(); ++r) {
      record(rows_[r]);
      if (settings_.progress) settings_.progress(r, total);
    }
    if (!findings_.empty()) throw ImportError(findings_);
    return content_;
  }

 private:
  void add(const CsvPosition& at, std::string message) {
    findings_.push_back(Finding{Severity::error, at.line, at.column, std::move(message)});
  }

  // Gives, for example, "row 3, column F (weight_gr)". Positions count cells from 1 and names_
  // from 0; a cell beyond the header's last gets no name.
  std::string cell_name(const CsvCell& cell) const {
    std::string name = "row " + std::to_string(cell.position.row) + ", column " +
                       column_letters(cell.position.cell);
    if (cell.position.cell <= static_cast<int>(names_.size())) {
      name += " (" + names_[cell.position.cell - 1] + ")";
    }
    return name;
  }

  void header(const CsvRow& row) {
    std::set<std::string> seen;
    std::vector<std::string> unknown;
    for (const CsvCell& cell : row) {
      const std::string& name = cell.text;
      // Repeated and unknown names are kept too: record() compares a row's length with names_, and
      // messages look names up by cell index.
      names_.push_back(name);
      if (!seen.insert(name).second) {
        add(cell.position, "the column " + name + " is repeated");
        // A repeat goes no further, so the first column of that name keeps its index.
        continue;
      }
      auto fixed = std::find_if(std::begin(kFixedColumns), std::end(kFixedColumns),
                                [&](const FixedColumn& f) { return f.name == name; });
      if (fixed != std::end(kFixedColumns)) {
        fixed_[static_cast<int>(fixed->field)] = cell.position.cell - 1;
      } else if (std::optional<float> range = range_of(name)) {
        velocity_columns_.push_back(cell.position.cell - 1);
        // Ranges and velocity columns grow together, in the CSV's column order, so velocity i of a
        // record belongs to range i.
        content_.ranges.push_back(*range);
      } else if (std::count(settings_.load_columns.begin(), settings_.load_columns.end(), name)) {
        load_columns_[name] = cell.position.cell - 1;
      } else {
        // Unknown names are collected so that they make one finding, placed at the header's first
        // cell.
        unknown.push_back(name.empty() ? "(an empty name)" : name);
      }
    }
    const CsvPosition& at = row.front().position;
    if (!unknown.empty()) {
      std::string list;
      for (const std::string& name : unknown) list += (list.empty() ? "" : ", ") + name;
      add(at, "unknown column" + std::string(unknown.size() > 1 ? "s: " : ": ") + list);
    }
    for (const FixedColumn& f : kFixedColumns) {
      if (f.needed && !fixed_.count(static_cast<int>(f.field))) {
        add(at, "the column " + std::string(f.name) + " is missing");
      }
    }
    const bool velocities = !velocity_columns_.empty();
    const bool load = !load_columns_.empty();
    if (velocities && load) {
      add(at, "velocity columns and load columns (mv, bc ...) together: give one or the other");
    } else if (!velocities && !load) {
      add(at, "no velocity columns (v0_fps, v100_fps ...) and no mv and bc columns");
    } else if (load && !(load_columns_.count("mv") && load_columns_.count("bc"))) {
      add(at, "load columns need both mv and bc");
    }
    if (velocities && settings_.ranges_given) {
      add(at, "ranges were given, but the velocity columns name the ranges");
    }
    // Load columns name no ranges, so these come from the settings, before the count below is
    // checked, which thus holds for both kinds of CSV.
    if (load) content_.ranges = settings_.ranges;
    // The same name twice was stopped as a repeated column; this catches two spellings of one
    // number, by comparing values.
    if (velocities && std::set<float>(content_.ranges.begin(), content_.ranges.end()).size() !=
                          content_.ranges.size()) {
      add(at, "two velocity columns name the same range");
    }
    if (content_.ranges.size() > files::kMaxRanges) {
      const std::string most = std::to_string(files::kMaxRanges);
      add(at, "more than " + most + " ranges: a catalog holds at most " + most);
    }
  }

  // An empty result always comes with a finding, which is how record() knows to drop the row.
  std::optional<float> number(const CsvCell& cell, std::string_view what) {
    const std::string text = cell.text;
    if (!files::is_number_text(text)) {
      add(cell.position, cell_name(cell) + ": '" + text + "' is not a number");
      return std::nullopt;
    }
    try {
      // The value as the catalog holds it: written in the plain form (seven significant
      // digits) and read back.
      float value = common::text_to_number(files::number_item(common::text_to_number(text)));
      if (value < 0) {
        add(cell.position,
            cell_name(cell) + ": the " + std::string(what) + " " + text + " is below 0");
        return std::nullopt;
      }
      return value;
    } catch (const common::ProgramError&) {
      add(cell.position, cell_name(cell) + ": " + text + " is beyond single precision");
      return std::nullopt;
    }
  }

  // A diameter or weight cell: a plain number in the column's unit, or a number with a unit
  // of the quantity (7.82mm, 9.7g), as the options take it.
  std::optional<float> measure(const CsvCell& cell, const Quantity& quantity,
                               std::string_view what) {
    const std::string& text = cell.text;
    // A plain number is taken in the column's unit whatever the settings' units are; these only
    // decide whether a large diameter is refused.
    if (files::is_number_text(text)) {
      std::optional<float> value = number(cell, what);
      // The quantity is recognised by its address, so callers must pass kDiameter itself. Under
      // metric, 7.82 is refused with the hint to write 7.82mm, while .308 passes, as does 2
      // exactly.
      if (value && &quantity == &kDiameter && settings_.units == UnitSystem::metric &&
          *value > kLargestPlainDiameter) {
        add(cell.position, cell_name(cell) + ": " + text +
                               " is a diameter in inch, the column's "
                               "unit; write " +
                               text + "mm");
        return std::nullopt;
      }
      return value;
    }
    try {
      const double value = parse_measure(text, quantity, UnitSystem::imperial).value;
      if (value < 0) {
        add(cell.position,
            cell_name(cell) + ": the " + std::string(what) + " " + text + " is below 0");
        return std::nullopt;
      }
      // Brought to the same seven digits as a plain number: 7.82mm is 0.30787402 in and is held as
      // .307874.
      return common::text_to_number(files::number_item(common::to_single(value)));
    } catch (const UsageError& error) {
      // "150lb": a number and a unit not of this quantity; "heavy": no number at all.
      const bool numeric = !text.empty() && std::string_view("0123456789.+-").find(text[0]) !=
                                                std::string_view::npos;
      add(cell.position,
          cell_name(cell) + ": " +
              (numeric ? std::string(error.what()) : "'" + text + "' is not a number"));
    } catch (const common::ProgramError&) {
      add(cell.position, cell_name(cell) + ": " + text + " is beyond single precision");
    }
    return std::nullopt;
  }

  // A column the CSV lacks gives an empty text without a finding. A refused text is still
  // returned, but its finding keeps the record out of the catalog.
  std::string text(const CsvRow& row, Fixed field) {
    auto found = fixed_.find(static_cast<int>(field));
    if (found == fixed_.end()) return "";
    const CsvCell& cell = row[found->second];
    std::string value = cell_text(cell.text);
    if (auto refusal = text_refusal(names_[found->second], value)) {
      add(cell.position, cell_name(cell) + ": " + *refusal);
    }
    return value;
  }

  void record(const CsvRow& row) {
    // An empty line arrives as one unquoted empty cell. A quoted empty cell is a real row and goes
    // on to the length check.
    if (row.size() == 1 && row.front().text.empty() && !row.front().quoted) return;
    // Must come before any cell is read: the indices used below come from the header and hold only
    // for a row of its length.
    if (row.size() != names_.size()) {
      const std::size_t cells = row.size() + static_cast<std::size_t>(row.back().more);
      add(row.front().position, "row " + std::to_string(row.front().position.row) + " has " +
                                    std::to_string(cells) + " cells, the header " +
                                    std::to_string(names_.size()));
      return;
    }
    // The count at the row's start tells later whether this row added a fault. Reading goes on
    // past a bad cell, so one pass names all the bad cells it meets.
    const std::size_t errors = findings_.size();
    files::CatalogRecord record;
    const CsvCell& dia_cell = row[fixed_[static_cast<int>(Fixed::diameter)]];
    std::optional<float> dia = measure(dia_cell, kDiameter, "diameter");
    // Compared after rounding to the catalog's form, so 100.000001 is caught as well.
    if (dia && *dia == files::kEndDiameter) {
      add(dia_cell.position, cell_name(dia_cell) + ": a diameter of 100 marks a catalog's end");
    }
    record.name = text(row, Fixed::name);
    record.guide_class = text(row, Fixed::guide_class);
    record.cxp = text(row, Fixed::cxp);
    record.description = text(row, Fixed::description);
    std::optional<float> weight =
        measure(row[fixed_[static_cast<int>(Fixed::weight)]], kWeight, "weight");
    for (int column : velocity_columns_) {
      std::optional<float> v = number(row[column], "velocity");
      // The 0 only keeps the place of a bad cell; number() has added a finding, so the record is
      // dropped below.
      record.velocities.push_back(v.value_or(0));
    }
    // The model runs only for a row whose other cells are good. The header allows no velocity
    // columns beside load columns, so nothing read above is overwritten.
    if (!load_columns_.empty() && findings_.size() == errors) computed(row, record);
    // Past this point both dia and weight hold a value, since an empty one would have brought a
    // finding.
    if (findings_.size() != errors) return;
    record.diameter = *dia;
    record.weight = *weight;
    content_.records.push_back(std::move(record));
    // Added together with the record, and only then, so that the two lists stay in step when rows
    // are skipped.
    record_rows_.push_back(row.front().position);
  }

  // Fills the record's velocities from the model, which gets the load cells as text, keyed by
  // column name, and owes one velocity for each range in order.
  void computed(const CsvRow& row, files::CatalogRecord& record) {
    std::map<std::string, std::string> cells;
    for (const auto& [name, column] : load_columns_) cells[name] = row[column].text;
    // A plain mv read as ft/s that no hunting load reaches: perhaps written in another unit.
    const CsvCell& mv = row[load_columns_.at("mv")];
    if (settings_.units == UnitSystem::imperial && settings_.warn &&
        files::is_number_text(mv.text)) {
      const double value = common::text_to_number(mv.text);
      // A warning goes to the caller and not into findings_, so the row is still imported. A plain
      // 5000 passes in silence; 5001 is the first whole number warned of.
      if (value > kFastPlainMv && value <= kFastestMuzzleVelocity) {
        settings_.warn(Finding{Severity::warning, mv.position.line, mv.position.column,
                               cell_name(mv) + ": " + mv.text + " is read as ft/s, above " +
                                   std::to_string(static_cast<int>(kFastPlainMv)) + "; write " +
                                   mv.text + "fps to say so, or its unit"});
      }
    }
    try {
      record.velocities = settings_.model(cells, content_.ranges);
    } catch (const CellError& error) {
      // The model names a column, not a cell. When the CSV lacks that column, the finding is put
      // at the row's first cell.
      auto found = load_columns_.find(error.column());
      const CsvCell& cell = row[found != load_columns_.end() ? found->second : 0];
      add(cell.position, cell_name(cell) + ": " + error.what());
    }
  }

  const ImportSettings& settings_;
  std::vector<CsvRow> rows_;
  std::vector<std::string> names_;
  // Optional columns the CSV lacks have no entry, so they are looked up with find(); operator[]
  // would insert index 0 and read the wrong cell.
  std::map<int, int> fixed_;  // Fixed to cell index
  std::vector<int> velocity_columns_;
  std::map<std::string, int> load_columns_;
  CatalogContent content_;
  std::vector<CsvPosition> record_rows_;
  std::vector<Finding> findings_;
};

}  // namespace

// The inverse of range_of(): 12.5 gives "v12.5_fps", from which import reads 12.5 again.
std::string velocity_column(float range) { return "v" + files::number_item(range) + "_fps"; }

std::string export_csv(const CatalogContent& catalog) {
  std::string out;
  common::CsvWriter csv(out);
  for (const FixedColumn& f : kFixedColumns) csv.text(f.name);
  for (float range : catalog.ranges) csv.text(velocity_column(range));
  csv.end_row();
  // Numbers in the catalog's own form, so that they import back to the same bytes.
  for (const files::CatalogRecord& r : catalog.records) {
    csv.number_text(files::number_item(r.diameter));
    // The order of kFixedColumns between diameter and weight.
    for (const std::string* text : {&r.name, &r.guide_class, &r.cxp, &r.description}) {
      export_text(csv, *text);
    }
    csv.number_text(files::number_item(r.weight));
    // A record needs as many velocities as there are ranges; otherwise its row differs in length
    // from the header and import refuses it.
    for (float v : r.velocities) csv.number_text(files::number_item(v));
    csv.end_row();
  }
  return out;
}

CatalogContent import_csv(std::string_view csv, const ImportSettings& settings,
                          std::vector<CsvPosition>* rows) {
  Importer importer(csv, settings);
  CatalogContent content = importer.run();
  // Reached only when run() did not throw, so after an ImportError the caller's `rows` is
  // unchanged.
  if (rows) *rows = importer.record_rows();
  return content;
}

}  // namespace spload
