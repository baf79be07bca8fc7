#ifndef SPCALC_FORMULAS_INDEX_SCREENS_H_
#define SPCALC_FORMULAS_INDEX_SCREENS_H_

#include "spcalc/formulas/working.h"

namespace common {
class Console;
}

namespace spcalc {

/// Wet-pack penetration WP = WETPK_MUL x GEL at the current VEL and XP, rated against the
/// wet-pack limits.
void calc_wetpk(Working& w);

/// Gel penetration at the current VEL and XP, rated against the gel limits; a multiplier
/// equal to XD(2) (the semi-wadcutter row) counts as 1. XP is left as it was.
void calc_gell(Working& w);

/// Raw weight index WI = (XP x DIA x DWI_K)^6 lb, rated against the class weights.
void calc_wi(Working& w);

/// PEN_IDX, the game weight whose gel penetration the bullet reaches, rated against the
/// class weights.
void calc_pen_idx(Working& w);

/// WGT_IDX: the raw weight index, limited by PEN_IDX as LIMIT and GMIN say, with the marks
/// M1 and M2 set; 0 at 1 ft/s or less. Rated against the class weights.
void calc_wgt_idx(Working& w);

/// DIA_IDX for all eight multipliers.
void calc_dia_idx(Working& w);

/// The screen of key G: WGT_IDX, PEN_IDX and DIA_IDX sections and the closing text (no
/// line end).
void show_g_screen(common::Console& console, Working& w);

/// The screen of key C: WETPK and GELL sections and the closing text (no line end).
void show_penetration_screen(common::Console& console, Working& w);

}  // namespace spcalc

#endif  // SPCALC_FORMULAS_INDEX_SCREENS_H_
