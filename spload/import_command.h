#ifndef SPLOAD_IMPORT_COMMAND_H_
#define SPLOAD_IMPORT_COMMAND_H_

#include "spload/command.h"

namespace spload {

/// spload import FILE.csv --out CATALOG.DAT: a catalog from a CSV.
const Command& import_command();

}  // namespace spload

#endif  // SPLOAD_IMPORT_COMMAND_H_
