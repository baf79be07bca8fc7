/*
 * Rows run in table order, followed by the additional ones in the same call during a *.LVL write.
 */
#include "spcalc/screens/screen_rows.h"
#include "spcalc/screens/screens.h"

namespace spcalc {

void show_main_screen(console::Console& console, Working& w, files::ItemWriter* lvl) {
  for (const FormulaRow& row : gameguide::main_rows()) print_row(row, w, console, lvl);
  if (writing_lvl(w)) show_additional_screen(console, w, lvl);
}

}  // namespace spcalc
