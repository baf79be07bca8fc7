#ifndef SPCALC_SCREENS_INDEX_SCREENS_H_
#define SPCALC_SCREENS_INDEX_SCREENS_H_

#include "spcalc/screens/screen_rows.h"

namespace console {
class Console;
}

namespace spcalc {

/// The screen of key G: WGT_IDX, PEN_IDX and DIA_IDX sections and the closing text (no
/// line end).
void show_g_screen(console::Console& console, Working& w);

/// The screen of key C: WETPK and GELL sections and the closing text (no line end).
void show_penetration_screen(console::Console& console, Working& w);

}  // namespace spcalc

#endif  // SPCALC_SCREENS_INDEX_SCREENS_H_
