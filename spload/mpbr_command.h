#ifndef SPLOAD_MPBR_COMMAND_H_
#define SPLOAD_MPBR_COMMAND_H_

#include "spload/command.h"

namespace spload {

/// spload mpbr: the maximum point-blank range of one load for a vital zone.
const Command& mpbr_command();

}  // namespace spload

#endif  // SPLOAD_MPBR_COMMAND_H_
