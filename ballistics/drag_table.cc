/*
 * Reads a drag table from text, a header row and then one row per point, into a DragFunction.
 * is_drag_table() judges by the first row that is not blank, while parse_drag_table() reads on to
 * the end and throws at the first bad row with its line number. Both use header_separator(), so
 * they agree on what a header is, and the separator it finds is the one the later rows are cut at.
 */
#include "ballistics/drag_table.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace ballistics {
namespace {

// The result is a view into the same characters, so it lasts only as long as they do.
std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Changes ASCII letters alone, so the result does not depend on the locale.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// A plain decimal number: digits with at most one point, an optional exponent, an
// optional leading sign; nothing else.
bool number(std::string_view text, double& value) {
  // std::from_chars takes no leading plus, so one is dropped here; a second one, or a plus with
  // nothing after it, is refused.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // The whole cell must be used up, which refuses "0.5x". std::from_chars also reads "inf" and
  // "nan", hence the test for a finite value.
  return error == std::errc() && at == end && std::isfinite(value);
}

// The separator of a header row `mach,cd` (or `mach<TAB>cd`), or 0 when the row is none.
char header_separator(std::string_view row) {
  // A tab anywhere in the row wins over a comma.
  const char separator = row.find('\t') != std::string_view::npos ? '\t' : ',';
  const std::size_t cut = row.find(separator);
  if (cut == std::string_view::npos || lower(trimmed(row.substr(0, cut))) != "mach" ||
      lower(trimmed(row.substr(cut + 1))) != "cd") {
    return 0;
  }
  return separator;
}

}  // namespace

bool is_drag_table(std::string_view head) {
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  std::size_t start = 0;
  // "\r\n" counts as two row ends here; the empty row between them is skipped as blank, and no
  // line number depends on it.
  while (start < head.size()) {
    std::size_t end = head.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = head.size();
    const std::string_view row = head.substr(start, end - start);
    if (!trimmed(row).empty()) return header_separator(row) != 0;
    start = end + 1;
  }
  return false;
}

DragFunction parse_drag_table(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a spreadsheet's UTF-8 mark
  std::vector<DragFunction::Point> points;
  char separator = 0;
  int line = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(start, end - start);
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    ++line;
    if (trimmed(row).empty()) continue;
    // A separator of 0 means that the header has not been read yet.
    if (separator == 0) {
      separator = header_separator(row);
      if (separator == 0) {
        throw DragTableError(line, "the header must be mach,cd (or mach and cd split by a tab)");
      }
      continue;
    }
    const std::size_t cut = row.find(separator);
    if (cut == std::string_view::npos || row.find(separator, cut + 1) != std::string_view::npos) {
      throw DragTableError(line, "a row must hold two cells, the Mach number and the Cd");
    }
    DragFunction::Point point{};
    if (!number(trimmed(row.substr(0, cut)), point.mach) || !(point.mach >= 0)) {
      throw DragTableError(line, "the Mach number must be a number of 0 or more");
    }
    const std::string_view cd = trimmed(row.substr(cut + 1));
    if (!number(cd, point.cd)) throw DragTableError(line, "the Cd must be a number");
    if (!(point.cd >= kLeastCd && point.cd <= kMostCd)) {
      // No bullet's drag lies outside; a Cd far beyond would overflow the flight.
      throw DragTableError(line, "the Cd " + std::string(cd) + " is outside 0.01 to 5");
    }
    // The DragFunction constructor checks the order as well, but knows only the point's number,
    // not the line in the file.
    if (!points.empty() && !(point.mach > points.back().mach)) {
      throw DragTableError(line, "the Mach numbers must rise from row to row");
    }
    points.push_back(point);
  }
  // Text that is empty or holds blank rows alone gets here without a header.
  if (separator == 0) throw DragTableError(1, "no header: the file is empty");
  if (points.size() < 2) throw DragTableError(line, "fewer than two rows");
  return DragFunction(points);
}

}  // namespace ballistics
