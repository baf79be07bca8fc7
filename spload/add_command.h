#ifndef SPLOAD_ADD_COMMAND_H_
#define SPLOAD_ADD_COMMAND_H_

#include "spload/command.h"

namespace spload {

/// spload add CATALOG.DAT: a load computed at the catalog's ranges, put before its end
/// record.
const Command& add_command();

}  // namespace spload

#endif  // SPLOAD_ADD_COMMAND_H_
