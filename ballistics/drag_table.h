#ifndef BALLISTICS_DRAG_TABLE_H_
#define BALLISTICS_DRAG_TABLE_H_

#include <stdexcept>
#include <string_view>

#include "ballistics/drag.h"

namespace ballistics {

/// The plausible drag coefficients of a row.
inline constexpr double kLeastCd = 0.01;
inline constexpr double kMostCd = 5;

/// A fault in a drag table's text; `line` is 1 for the header.
class DragTableError : public std::runtime_error {
 public:
  DragTableError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

/// A drag curve from its text: a CSV (comma) or TSV (tab) table whose header is `mach,cd`
/// (`mach<TAB>cd`; any case, blanks around a cell allowed), then one `MACH,CD` row a line,
/// at least two rows, the Mach numbers 0 or more and strictly rising, every Cd kLeastCd to
/// kMostCd. Line
/// ends LF, CR LF or CR; empty lines are skipped, and a UTF-8 byte order mark before the
/// header. The curve is linear between the points
/// and holds its end values outside them, as the standard tables do. A fault raises
/// DragTableError naming the line.
DragFunction parse_drag_table(std::string_view text);

/// Whether the first bytes of a file are those of a drag table: its first line that is not
/// blank is the header parse_drag_table takes. For the output rule, which does not replace
/// one.
bool is_drag_table(std::string_view head);

}  // namespace ballistics

#endif  // BALLISTICS_DRAG_TABLE_H_
