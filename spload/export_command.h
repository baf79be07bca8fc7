#ifndef SPLOAD_EXPORT_COMMAND_H_
#define SPLOAD_EXPORT_COMMAND_H_

#include "spload/command.h"

namespace spload {

/// spload export CATALOG.DAT: the catalog as CSV.
const Command& export_command();

}  // namespace spload

#endif  // SPLOAD_EXPORT_COMMAND_H_
