#ifndef SPLOAD_CSV_IO_H_
#define SPLOAD_CSV_IO_H_

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/catalog_file.h"
#include "spload/check.h"
#include "spload/csv_reader.h"
#include "spload/quantity_words.h"

namespace spload {

/// The catalog as CSV (RFC 4180, CR LF): a header row `diameter_in, name, class, cxp,
/// description, weight_gr` and a velocity column per range (`v300_fps`), then one row per
/// record. Numbers are written as the catalog writes them; a text that a spreadsheet
/// would take for a formula (it begins with = + - or @), or that begins with ' itself, gets
/// a leading '; import takes exactly one leading ' off, so every text comes back.
std::string export_csv(const CatalogContent& catalog);

/// The velocity column of a range: "v300_fps", "v12.5_fps".
std::string velocity_column(float range);

/// A cell whose value cannot be used, thrown by a velocity model; `column` names it.
class CellError : public std::runtime_error {
 public:
  CellError(std::string column, const std::string& message)
      : std::runtime_error(message), column_(std::move(column)) {}
  const std::string& column() const { return column_; }

 private:
  std::string column_;
};

/// Works out a row's velocities at the ranges (rounded to whole ft/s) from its load
/// cells: column name to text, for the columns of `load_columns` that the CSV has.
/// Throws CellError for a cell it cannot use.
using VelocityModel = std::function<std::vector<float>(
    const std::map<std::string, std::string>& cells, const std::vector<float>& ranges)>;

struct ImportSettings {
  /// The columns a load may give instead of velocity columns ("mv", "bc", "drag", the
  /// air); "mv" and "bc" are needed when any is used.
  std::vector<std::string> load_columns;
  VelocityModel model;
  /// The ranges of a catalog made from load columns.
  std::vector<float> ranges;
  /// The ranges were asked for: a CSV whose velocity columns name them is then an error.
  bool ranges_given = false;
  /// Called after each row with the rows done and the rows in all.
  std::function<void(std::size_t done, std::size_t total)> progress;
  /// --units: under metric a plain diameter above 2 (in) is a bad cell; under imperial a
  /// plain mv above kFastPlainMv is a warning.
  UnitSystem units = UnitSystem::imperial;
  /// Called with each warning, as it is found.
  std::function<void(const Finding&)> warn;
};

/// A plain mv cell above this (ft/s) under imperial is warned of: another unit, perhaps.
inline constexpr double kFastPlainMv = 5000;

/// Everything wrong with a CSV, each finding at its cell.
class ImportError : public std::runtime_error {
 public:
  explicit ImportError(std::vector<Finding> findings)
      : std::runtime_error("the CSV cannot be imported"), findings_(std::move(findings)) {}
  const std::vector<Finding>& findings() const { return findings_; }

 private:
  std::vector<Finding> findings_;
};

/// Reads a CSV of export_csv's form, or one whose velocity columns are replaced by load
/// columns, into a catalog's content. An unknown or repeated column, a bad cell (a number
/// that is not one, a diameter of 100, which ends a catalog, a text a catalog cannot hold,
/// under metric a plain diameter above 2)
/// and a row of another length than the header raise ImportError with every finding;
/// empty lines are skipped. Numbers are taken as the catalog will hold them, to seven
/// significant digits; a diameter or weight cell may give its unit as the options do
/// (7.82mm, 9.7g), a plain one is in the column's unit (in, gr).
/// `rows`, when given, gets where the row of each record starts.
CatalogContent import_csv(std::string_view csv, const ImportSettings& settings,
                          std::vector<CsvPosition>* rows = nullptr);

}  // namespace spload

#endif  // SPLOAD_CSV_IO_H_
