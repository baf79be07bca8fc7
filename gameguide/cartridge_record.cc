/*
 * Overwrites an existing cartridge in place, field by field, from one file record.
 */
#include "gameguide/cartridge_record.h"

#include <algorithm>

namespace gameguide {

void copy_record(const files::CatalogRecord& record, Cartridge& c) {
  c.dia = record.diameter;
  c.name = record.name;
  c.guide_class = record.guide_class;
  c.cxp = record.cxp;
  c.desc = record.description;
  c.wgt = record.weight;
  // The smaller size sets the count, so neither array is overrun.
  std::copy_n(record.velocities.begin(), std::min(record.velocities.size(), c.v.size()),
              c.v.begin());
  c.gamewt = record.game_weight;
}

}  // namespace gameguide
