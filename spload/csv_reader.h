#ifndef SPLOAD_CSV_READER_H_
#define SPLOAD_CSV_READER_H_

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace spload {

/// Where a cell starts in the file: line and column counted from 1 (columns in bytes, a
/// line ends at LF), and its place in the table: row from 1 (the header is row 1, as a
/// spreadsheet counts) and cell from 1.
struct CsvPosition {
  int line = 1;
  int column = 1;
  int row = 1;
  int cell = 1;
};

struct CsvCell {
  std::string text;  // quotes removed, "" made one quote
  CsvPosition position;
  bool quoted = false;
  int more = 0;  // in a row's last cell: the cells after it that were read, not kept
};

using CsvRow = std::vector<CsvCell>;

/// A text that is not CSV: the message and where the fault stands.
class CsvError : public std::runtime_error {
 public:
  CsvError(const std::string& message, CsvPosition position)
      : std::runtime_error(message), position_(position) {}
  const CsvPosition& position() const { return position_; }

 private:
  CsvPosition position_;
};

/// Reads CSV in the form of RFC 4180: cells separated by commas, rows by CR LF (LF alone
/// is taken too), a quoted cell may hold commas, line ends and quotes doubled. A line end
/// after the last row adds no row; a byte-order mark before the first cell is skipped.
/// A quote inside an unquoted cell, text after a closing quote and a quote never closed
/// raise CsvError. Empty lines after the first row are not kept. A row after the first
/// keeps at most one cell more than the first row has: the rest are counted in its last
/// cell's `more`, so that an endless row of empty cells takes no memory.
std::vector<CsvRow> read_csv(std::string_view bytes);

/// The spreadsheet name of a cell column: 1 is "A", 26 "Z", 27 "AA".
std::string column_letters(int cell);

}  // namespace spload

#endif  // SPLOAD_CSV_READER_H_
