#ifndef TOOLS_TSV_TABLE_H_
#define TOOLS_TSV_TABLE_H_

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/catalog_file.h"

namespace tools {

/// A fault in the builder's input (a missing column, a bad number, an unmatched row, a
/// record the catalog writer cannot hold); the builder stops with its message.
using InputError = files::FormatError;

/// A tab-separated table: one header line, then rows with one cell per header column.
/// Cells are kept as written, without surrounding blanks; empty cells are "".
class TsvTable {
 public:
  /// Parses the text of a table; `origin` names it in error messages. Rows with a different
  /// number of cells than the header raise InputError. A CR before a line end is dropped.
  static TsvTable parse(std::string_view text, const std::string& origin);
  /// Reads and parses a file.
  static TsvTable read(const std::filesystem::path& path);

  const std::string& origin() const { return origin_; }
  const std::vector<std::string>& header() const { return header_; }
  std::size_t size() const { return rows_.size(); }
  bool has_column(std::string_view name) const;
  /// Index of a named column; a missing one raises InputError.
  std::size_t column(std::string_view name) const;
  /// The cell of a row in a named column.
  const std::string& cell(std::size_t row, std::string_view column_name) const;

 private:
  std::string origin_;
  std::vector<std::string> header_;
  std::vector<std::vector<std::string>> rows_;
};

/// The bytes of a file; a file that cannot be read raises InputError.
std::string read_file(const std::filesystem::path& path);

/// Creates or overwrites a file with the bytes; a failure raises InputError.
void write_file(const std::filesystem::path& path, const std::string& bytes);

/// A decimal number written as digits with at most one point (".308", "0.308", "2820").
/// Anything else raises InputError naming `what`.
double parse_decimal(const std::string& text, const std::string& what);

/// A decimal of a source table as the single-precision value a catalog holds. The value
/// must write back as the same decimal number (so no more than seven significant digits);
/// otherwise, or when the text is not a decimal, InputError naming `what`.
float source_number(const std::string& text, const std::string& what);

}  // namespace tools

#endif  // TOOLS_TSV_TABLE_H_
