#ifndef GAMEGUIDE_INDEX_FORMULAS_H_
#define GAMEGUIDE_INDEX_FORMULAS_H_

#include "gameguide/working.h"

namespace gameguide {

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

}  // namespace gameguide

#endif  // GAMEGUIDE_INDEX_FORMULAS_H_
