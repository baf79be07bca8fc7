/*
 * Copies a cartridge item by item between the calculator's working form and a catalog record, in
 * both directions.
 */
#include "spcalc/formulas/cartridge_record.h"

#include <algorithm>

namespace spcalc {

void copy_record(const files::CatalogRecord& record, Cartridge& c) {
  c.dia = record.diameter;
  c.name = record.name;
  c.sel = record.sel;
  c.cxp = record.cxp;
  c.desc = record.description;
  c.wgt = record.weight;
  // The smaller size bounds the copy, so neither side is overrun.
  std::copy_n(record.velocities.begin(), std::min(record.velocities.size(), c.v.size()),
              c.v.begin());
  c.gamewt = record.game_weight;
}

void copy_cartridge(const Cartridge& c, files::CatalogRecord& record) {
  record.diameter = c.dia;
  record.name = c.name;
  record.sel = c.sel;
  record.cxp = c.cxp;
  record.description = c.desc;
  record.weight = c.wgt;
  // Replaces the record's whole list, so it ends with one velocity per slot of c.v.
  record.velocities.assign(c.v.begin(), c.v.end());
  record.game_weight = c.gamewt;
}

}  // namespace spcalc
