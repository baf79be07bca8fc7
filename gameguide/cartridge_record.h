#ifndef GAMEGUIDE_CARTRIDGE_RECORD_H_
#define GAMEGUIDE_CARTRIDGE_RECORD_H_

#include "files/catalog_file.h"
#include "gameguide/working.h"

namespace gameguide {

/// The current cartridge takes a record of a catalog or *.CHK file: every item, and the
/// velocities of the record's slots (the other slots keep theirs).
void copy_record(const files::CatalogRecord& record, Cartridge& c);

}  // namespace gameguide

#endif  // GAMEGUIDE_CARTRIDGE_RECORD_H_
