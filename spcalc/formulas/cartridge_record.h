#ifndef SPCALC_FORMULAS_CARTRIDGE_RECORD_H_
#define SPCALC_FORMULAS_CARTRIDGE_RECORD_H_

#include "files/catalog_file.h"
#include "spcalc/formulas/working.h"

namespace spcalc {

/// The current cartridge takes a record of a catalog or *.CHK file: every item, and the
/// velocities of the record's slots (the other slots keep theirs).
void copy_record(const files::CatalogRecord& record, Cartridge& c);

}  // namespace spcalc

#endif  // SPCALC_FORMULAS_CARTRIDGE_RECORD_H_
