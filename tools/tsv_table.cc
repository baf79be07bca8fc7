/*
 * Turns tab-separated text into an in-memory table and converts decimal text to numbers, raising
 * InputError for input it refuses. A file is loaded whole, cut into lines and then into cells; the
 * first non-empty line becomes the header, which fixes the width of later rows and resolves column
 * names. The single-precision conversion builds on the decimal check, so its text passes that
 * first.
 */
#include "tools/tsv_table.h"

#include <fstream>
#include <sstream>

#include "common/error.h"
#include "common/text_to_number.h"

namespace tools {
namespace {

std::string trimmed(std::string_view text) {
  std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return "";
  std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(begin, end - begin + 1));
}

std::vector<std::string> split_cells(std::string_view line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = line.find('\t', start);
    // Without a further tab the count is huge and substr clamps it to the line's end. A trailing
    // tab therefore yields a last empty cell: "a\t" gives "a" and "".
    cells.push_back(trimmed(line.substr(start, tab - start)));
    if (tab == std::string_view::npos) return cells;
    start = tab + 1;
  }
}

bool is_decimal(const std::string& text) {
  int digits = 0;
  int points = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return false;
    }
  }
  // Requiring a digit refuses "" and ".", while "5." and ".5" both pass.
  return digits > 0 && points <= 1;
}

}  // namespace

TsvTable TsvTable::parse(std::string_view text, const std::string& origin) {
  TsvTable table;
  table.origin_ = origin;
  std::size_t start = 0;
  int line_number = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    // Counted before blank lines are skipped, so errors give the line's position in the text.
    ++line_number;
    if (line.empty()) continue;
    std::vector<std::string> cells = split_cells(line);
    // An empty header means none was seen yet; split_cells returns at least one cell, so this
    // branch runs once.
    if (table.header_.empty()) {
      table.header_ = std::move(cells);
      continue;
    }
    if (cells.size() != table.header_.size()) {
      throw InputError(origin + " line " + std::to_string(line_number) + ": " +
                       std::to_string(cells.size()) + " cells, the header has " +
                       std::to_string(table.header_.size()));
    }
    table.rows_.push_back(std::move(cells));
  }
  if (table.header_.empty()) throw InputError(origin + ": no header line");
  return table;
}

TsvTable TsvTable::read(const std::filesystem::path& path) {
  return parse(read_file(path), path.filename().string());
}

bool TsvTable::has_column(std::string_view name) const {
  for (const std::string& h : header_) {
    if (h == name) return true;
  }
  return false;
}

std::size_t TsvTable::column(std::string_view name) const {
  for (std::size_t i = 0; i < header_.size(); ++i) {
    if (header_[i] == name) return i;
  }
  throw InputError(origin_ + ": no column " + std::string(name));
}

const std::string& TsvTable::cell(std::size_t row, std::string_view column_name) const {
  // Only the row needs a bounds check, because parse gave each row the header's width.
  return rows_.at(row)[column(column_name)];
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  // Closing flushes buffered bytes, so a late write failure shows in the stream state tested next.
  out.close();
  if (!out) throw InputError("cannot write " + path.string());
}

double parse_decimal(const std::string& text, const std::string& what) {
  if (!is_decimal(text)) throw InputError(what + ": not a decimal number: '" + text + "'");
  return std::stod(text);
}

float source_number(const std::string& text, const std::string& what) {
  double decimal = parse_decimal(text, what);
  float value = 0;
  try {
    value = common::text_to_number(text);
  } catch (const common::ProgramError&) {
    throw InputError(what + ": out of range: " + text);
  }
  // Compares numbers, not spelling: "100.0" becomes item "100" and still matches.
  if (std::stod(files::number_item(value)) != decimal) {
    throw InputError(what + ": more than 7 significant digits: " + text);
  }
  return value;
}

}  // namespace tools
