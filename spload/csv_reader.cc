/*
 * Splits CSV bytes into rows of cells that know their place. One cursor moves forward through the
 * bytes, and each level stops where its caller goes on: cell() leaves it at a comma or a row end,
 * row() steps over that, and rows() repeats until the bytes run out. A quoting fault throws at
 * once, so no partial result comes back. The first row's width limits how many cells of later rows
 * are kept.
 */
#include "spload/csv_reader.h"

namespace spload {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class CsvScanner {
 public:
  explicit CsvScanner(std::string_view bytes) : bytes_(bytes) {
    if (bytes_.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      at_ = kByteOrderMark.size();
      // The line starts after the mark, so the first cell is at column 1 and not 4.
      line_start_ = at_;
    }
  }

  std::vector<CsvRow> rows() {
    std::vector<CsvRow> rows;
    // Skipped empty lines still take a number. A line break inside quotes raises line_ but not the
    // row number.
    for (int number = 1; at_ < bytes_.size(); ++number) {
      CsvRow cells = row(number);
      // An empty line after the header adds nothing: it is not kept, so that a file of
      // line ends takes no more memory than its bytes.
      if (number > 1 && cells.size() == 1 && cells.front().text.empty() && !cells.front().quoted) {
        continue;
      }
      if (number == 1) most_cells_ = cells.size() + 1;
      rows.push_back(std::move(cells));
    }
    return rows;
  }

 private:
  CsvPosition here(int row, int cell) const {
    return {line_, static_cast<int>(at_ - line_start_) + 1, row, cell};
  }

  // Steps over one byte, counting lines at LF.
  void advance() {
    if (bytes_[at_] == '\n') {
      ++line_;
      line_start_ = at_ + 1;
    }
    ++at_;
  }

  bool at_row_end() const {
    // A CR ends a row only before an LF or as the last byte; elsewhere it is cell text.
    return at_ >= bytes_.size() || bytes_[at_] == '\n' ||
           (bytes_[at_] == '\r' && at_ + 1 < bytes_.size() && bytes_[at_ + 1] == '\n') ||
           (bytes_[at_] == '\r' && at_ + 1 == bytes_.size());
  }

  void skip_row_end() {
    while (at_ < bytes_.size() && (bytes_[at_] == '\r' || bytes_[at_] == '\n')) {
      bool line_feed = bytes_[at_] == '\n';
      advance();
      // Stops after one LF, so that a following empty line is read as a row of its own.
      if (line_feed) return;
    }
  }

  // A row after the header keeps one cell more than the header has; the cells after that
  // are read and counted, not kept.
  CsvRow row(int number) {
    CsvRow cells;
    int dropped = 0;
    for (int cell_number = 1;; ++cell_number) {
      CsvCell read = cell(number, cell_number);
      if (cells.size() < most_cells_) {
        cells.push_back(std::move(read));
      } else {
        ++dropped;
      }
      if (at_row_end()) break;
      // Another cell is always read after a comma, so "a," gives two cells, the second empty.
      advance();  // the comma
    }
    cells.back().more = dropped;
    skip_row_end();
    return cells;
  }

  CsvCell cell(int row, int number) {
    CsvCell result;
    result.position = here(row, number);
    if (at_ < bytes_.size() && bytes_[at_] == '"') {
      result.quoted = true;
      quoted_text(result);
      return result;
    }
    while (at_ < bytes_.size() && bytes_[at_] != ',' && !at_row_end()) {
      if (bytes_[at_] == '"') {
        throw CsvError("a double quote inside a cell that does not start with one",
                       here(row, number));
      }
      result.text += bytes_[at_];
      advance();
    }
    return result;
  }

  void quoted_text(CsvCell& result) {
    // Kept for the error of an unclosed quote, which is noticed only at the end of the bytes.
    const CsvPosition opening = result.position;
    advance();
    for (;;) {
      if (at_ >= bytes_.size()) throw CsvError("the quote opened here is not closed", opening);
      if (bytes_[at_] == '"') {
        advance();
        if (at_ < bytes_.size() && bytes_[at_] == '"') {
          result.text += '"';
          advance();
          continue;
        }
        break;
      }
      result.text += bytes_[at_];
      advance();
    }
    if (at_ < bytes_.size() && bytes_[at_] != ',' && !at_row_end()) {
      throw CsvError("text after the closing quote of a cell", here(opening.row, opening.cell));
    }
  }

  std::string_view bytes_;
  std::size_t most_cells_ = static_cast<std::size_t>(-1);  // none before the header is read
  std::size_t at_ = 0;
  std::size_t line_start_ = 0;
  int line_ = 1;
};

}  // namespace

std::vector<CsvRow> read_csv(std::string_view bytes) { return CsvScanner(bytes).rows(); }

std::string column_letters(int cell) {
  std::string letters;
  // These digits run from 1 to 26 with no zero, hence n - 1: 26 gives Z and stops, 27 gives A,
  // then 1 gives another A, "AA".
  for (int n = cell; n > 0; n = (n - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return letters;
}

}  // namespace spload
