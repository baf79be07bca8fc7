#ifndef SPCALC_SCREENS_SCREEN_ROWS_H_
#define SPCALC_SCREENS_SCREEN_ROWS_H_

// What every screen prints a rated figure with.

#include "gameguide/formula_rows.h"
#include "spcalc/screens/class_bounds.h"
#include "spcalc/screens/guide_names.h"

namespace console {
class Console;
}  // namespace console
namespace files {
class ItemWriter;
}  // namespace files

namespace spcalc {

using gameguide::cube;
using gameguide::FormulaRow;
using gameguide::FormulaValues;

/// True while a *.LVL file is written from the *.CHK file.
inline bool writing_lvl(const Working& w) { return w.display.cat == 5 && w.display.lvlw == 1; }

/// The form of class bounds in force (key S).
LimitsForm limits_form(const Working& w);

/// Prints the current class code, then a blank and that class's bounds from the table.
void print_class(console::Console& console, const Working& w, const LimitTable& table);

/// Prints one row: column 1 computed, printed, written to lvl (when not null and the row
/// has an *.LVL column) and rated; then columns 2 and 3 unless the catalog kind is 5; then
/// the line end.
void print_row(const FormulaRow& row, Working& w, console::Console& console,
               files::ItemWriter* lvl);

}  // namespace spcalc

#endif  // SPCALC_SCREENS_SCREEN_ROWS_H_
