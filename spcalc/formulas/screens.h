#ifndef SPCALC_FORMULAS_SCREENS_H_
#define SPCALC_FORMULAS_SCREENS_H_

#include "spcalc/formulas/working.h"

namespace common {
class Console;
class ItemWriter;
}  // namespace common

namespace spcalc {

/// Shows the current catalog record: heading lines 1 to 6 (one column when the catalog
/// kind is 5), then the screen the switches choose. While a *.LVL file is written (lvl not
/// null, display.lvlw 1) the main screen and the first eleven additional rows run and
/// write the 28 values of one row to lvl. The caller has cleared the screen.
void show_record(common::Console& console, Working& w, common::ItemWriter* lvl);

/// Shows the typed-in cartridge from heading step 4 (its own first line is printed by the
/// caller), then the screen the switches choose.
void show_typed_in(common::Console& console, Working& w);

/// The game-guide help of key H: two pages, each waiting for a line.
void show_help(common::Console& console, Working& w);

}  // namespace spcalc

#endif  // SPCALC_FORMULAS_SCREENS_H_
