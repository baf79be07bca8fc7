#ifndef SPLOAD_REMOVE_COMMAND_H_
#define SPLOAD_REMOVE_COMMAND_H_

#include "spload/command.h"

namespace spload {

/// spload remove: takes one record out of a catalog.
const Command& remove_command();

}  // namespace spload

#endif  // SPLOAD_REMOVE_COMMAND_H_
